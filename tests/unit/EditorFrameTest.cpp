/*
 * Opens real editor windows on a processor and checks the frame around their controls, partly
 * through layout numbers and partly through the pixels of a rendered image. Preferences go into
 * the processor's state before a window opens, so tests that loop over them close the window at
 * the end of each round. Meter tests run in a fixed order: set a speed, tick the editor until the
 * needle has settled, take a snapshot, then work out the geometry for the same speed to know where
 * to look. The last tests build editors without the fixture and follow the shared look from the
 * first window opened to the last one closed.
 */
#include "editor/FrameInks.h"
#include "editor/MorvaneEditor.h"
#include "editor/SpeedMeter.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "scenes/GearPanel.h"

#include "ViewOrder.h"

#include "EditorFixture.h"

#include "Pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    /** A processor, interface preferences stored in it before the window opens, and its editor. */
    struct EditorFrameFixture : EditorFixture
    {
        /** Lets the editor's timer follow the engine's speed until the meter has settled on it. */
        void settleSpeed (float speed)
        {
            // The speed has to be in the status before the ticks, because it is the editor's timer
            // that carries it to the meter being drawn.
            processor.getStatus().speed = speed;

            // The needle approaches a new speed over several ticks. A snapshot taken too early
            // would show it somewhere between the old speed and the new one.
            ticks (40);
        }

        // Works out the meter's geometry from the current layout and the speed passed in, not from
        // what the editor is showing. It matches a snapshot only when settleSpeed has run with the
        // same speed and the window has kept its size since.
        SpeedMeter meter (float speed) const
        {
            const auto& l = editor->getLayout();
            return SpeedMeter::place (l.meterArea, l.uiScale, speed);
        }
    };

    // Takes the strongest channel rather than an average, so a saturated colour counts as bright:
    // (255, 40, 0) gives 255.
    int brightness (juce::Colour c)
    {
        return juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
    }

    /** The brightest channel around a point, so a thin line is found whatever its anti-aliasing. */
    int brightnessAround (const juce::Image& image, juce::Point<int> p)
    {
        int most = 0;

        // Looks at the nine pixels centred on the point. Pixels beyond the image's edge read as
        // transparent black, so they add nothing to the maximum.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                most = juce::jmax (most, brightness (image.getPixelAt (p.x + dx, p.y + dy)));

        return most;
    }
}

//==============================================================================
TEST_F (EditorFrameFixture, OpensAtTheDefaultSizeWithItsLimits)
{
    auto& e = open();
    EXPECT_EQ (e.getWidth(), 840);
    EXPECT_EQ (e.getHeight(), 580);
    EXPECT_TRUE (e.isResizable());

    // A resizable editor may have no constrainer, and the limits below are read through this
    // pointer, so a null one has to end the test here.
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 740);
    EXPECT_EQ (constrainer->getMinimumHeight(), 520);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1800);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1300);
    // An opaque component promises to fill its whole area, since nothing behind it is repainted
    // first.
    EXPECT_TRUE (e.isOpaque());
}

TEST_F (EditorFrameFixture, ResizingLaysTheFrameOutAgain)
{
    auto& e = open();
    e.setSize (1800, 1300);
    EXPECT_EQ (e.getLayout().margin, 52);
    // The controls band keeps 12 pixels clear of the window's bottom edge, so here it ends at
    // 1288.
    EXPECT_EQ (e.getLayout().controlsBand.getBottom(), 1300 - 12);

    // One pixel above the minimum in both directions. The margin has shrunk from 52 to 39, and one
    // on each side leaves 741 - 78 = 663 for the content.
    e.setSize (741, 521);
    EXPECT_EQ (e.getLayout().innerWidth, 741 - 2 * 39);
}

//==============================================================================
TEST_F (EditorFrameFixture, BackgroundFollowsTheThemeAndTheGearFinish)
{
    // The rows are chosen so that theme and finish disagree. Theme 1 is light in views 0 and 1 but
    // black in view 2 with finish 0, while theme 0 turns light in view 2 with finish 2 or 3. Only
    // the finish can explain both results.
    struct Case
    {
        int theme;
        int finish;
        int view;
        // Written as ARGB with full alpha, because a pixel read from an RGB image comes back
        // opaque and the colours are compared whole.
        juce::uint32 background;
    };

    // The Gear view takes light or dark from its finish: Silver and Cream are light.
    const Case cases[] = {
        { 0, 0, 0, 0xff000000 },
        { 1, 0, 0, 0xfff2efea },
        { 1, 0, 1, 0xfff2efea },
        { 1, 0, 2, 0xff000000 },
        { 0, 2, 2, 0xfff2efea },
        { 0, 3, 2, 0xfff2efea },
        { 0, 4, 2, 0xff000000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("theme " + std::to_string (c.theme) + " finish " + std::to_string (c.finish) + " view " + std::to_string (c.view));
        store ("theme", c.theme);
        store ("finish", c.finish);
        store ("view", c.view);
        auto& e = open();

        // The frame's own painting, without its children: in the Gear view the panel covers it.
        juce::Image image (juce::Image::RGB, e.getWidth(), e.getHeight(), true);
        {
            // The inner scope ends the drawing context before any pixel is read, so whatever it
            // still holds has reached the image.
            juce::Graphics g (image);
            e.paint (g);
        }

        // The left margin beside the view and the gap between the tabs and the band hold no control.
        EXPECT_EQ (image.getPixelAt (3, e.getHeight() / 2), juce::Colour (c.background));
        EXPECT_EQ (image.getPixelAt (e.getWidth() - 3, 50), juce::Colour (c.background));
        // With this window closed, the next round stores its preferences while none is open, and
        // the next window starts from them.
        editor.reset();
    }
}

TEST_F (EditorFrameFixture, GearPanelShowsBehindEverythingInTheGearViewWithTheLayoutsAreas)
{
    store ("view", 2);
    auto& e = open();

    auto* panel = findChild<GearPanel> (e);
    ASSERT_NE (panel, nullptr);

    // Pairs of view and page. The last one leaves the Gear view, where the panel must be hidden
    // yet still follow the window's bounds and the layout's areas.
    for (const auto& step : { std::pair { 2, 0 }, std::pair { 2, 3 }, std::pair { 2, 1 }, std::pair { 0, 0 } })
    {
        e.setView (step.first);
        e.setPage (step.second);
        // The widths run 900, 1200, 1000 and 900 after the opening 840, so each step differs from
        // the one before and a panel that kept its old bounds would be noticed.
        e.setSize (900 + 100 * step.second, 600);
        SCOPED_TRACE ("view " + std::to_string (step.first) + " page " + std::to_string (step.second));

        const auto& l = e.getLayout();
        EXPECT_EQ (panel->isVisible(), step.first == 2);
        EXPECT_TRUE (isBehindEveryControl (e, *panel));
        EXPECT_EQ (panel->getBounds(), e.getLocalBounds());
        EXPECT_EQ (panel->getAreas().viewArea, l.gear.window);
        EXPECT_EQ (panel->getAreas().plate, l.gear.knobArea);
        // The layout's meter area becomes the panel's logo area, as the frame draws no speed meter
        // in the Gear view.
        EXPECT_EQ (panel->getAreas().logoArea, l.meterArea.toFloat());
        EXPECT_EQ (panel->getAreas().trimTop, l.topBarArea.getBottom());
        EXPECT_EQ (panel->getMeters().speed, l.gear.meter1);
        EXPECT_EQ (panel->getMeters().lamps, l.gear.lamps);
    }

    // The panel takes no clicks: they go to whatever lies under it.
    auto self = true, children = true;
    // Both flags start as true and are overwritten by the call, so the checks for false cannot
    // pass on their starting values.
    panel->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

//==============================================================================
TEST (SpeedMeter, ReadoutText)
{
    // The readout drops the sign and shows two decimals, but the test for standstill comes before
    // the rounding: 0.0099 would round to 0.01 and still has to read "stopped", while 0.01 itself
    // reads "0.01x". Speeds past the needle's scale are shown in full, as with -2.5.
    struct Case
    {
        float speed;
        const char* text;
    };

    const Case cases[] = {
        { 0.0f, "stopped" }, { 0.0099f, "stopped" }, { -0.0099f, "stopped" }, { 0.01f, "0.01x" },
        { -0.5f, "0.50x" },  { 1.0f, "1.00x" },      { 1.2f, "1.20x" },       { -2.5f, "2.50x" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SpeedMeter::readoutText (c.speed), c.text) << c.speed;
}

// The needle stands up at a standstill, halfway to BACK at -0.5, and pins at the scale's ends
// beyond +-1.
TEST_F (EditorFrameFixture, MeterNeedlePointsAtTheSpeed)
{
    // Angles are in radians from upright, negative towards BACK. The speed is limited to -1 to 1
    // and multiplied by a quarter turn: -0.5 gives -pi/4, and 1.6 counts as 1 and gives pi/2.
    struct Case
    {
        float speed;
        float angle;
    };

    const Case cases[] = {
        { 0.0f, 0.0f }, { -0.5f, -pi / 4.0f }, { 0.5f, pi / 4.0f }, { 1.0f, pi / 2.0f },
        { 1.6f, pi / 2.0f }, { -1.0f, -pi / 2.0f }, { -3.0f, -pi / 2.0f },
    };

    // One window serves all the cases, so the needle starts each case from where the previous one
    // left it.
    open();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.speed);
        settleSpeed (c.speed);
        const auto image = snapshot();
        const auto m = meter (c.speed);
        // The probe points below are placed by the expected angle, so the geometry has to agree
        // with it before the pixels can mean anything.
        ASSERT_NEAR (m.needleAngle, c.angle, 1.0e-6f);

        const auto onNeedle = m.pointAt (c.angle, m.radius * 0.6f).roundToInt();
        // The dark probe lies 0.6 radians from the needle, turned back towards upright when the
        // needle leans. At pi/2 it sits at about 0.97; turning the other way would take it past
        // the end of the scale. At 0.6 of the radius the two probes are about a third of a radius
        // apart, well clear of the needle's width.
        const auto offNeedle = m.pointAt (c.angle + (c.angle > 0.0f ? -0.6f : 0.6f), m.radius * 0.6f).roundToInt();
        EXPECT_GT (brightnessAround (image, onNeedle), 220) << onNeedle.toString();
        EXPECT_LT (brightnessAround (image, offNeedle), 40) << offNeedle.toString();
    }
}

// The readout is drawn in the meter's bold font, centred under the hub: compare it with the
// expected text drawn alone on the dark frame.
TEST_F (EditorFrameFixture, MeterReadoutShowsTheTrueMagnitude)
{
    struct Case
    {
        float speed;
        const char* text;
    };

    const Case cases[] = { { 0.0f, "stopped" }, { -0.5f, "0.50x" }, { 1.2f, "1.20x" }, { 1.0f, "1.00x" } };

    auto& e = open();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        settleSpeed (c.speed);
        const auto image = snapshot();
        const auto m = meter (c.speed);
        const auto u = e.getLayout().uiScale;
        // The text box spans the meter's width and runs from 10 to 26 scaled units below the hub.
        // It has to match the box the meter draws in, or the glyphs would be shifted and the
        // comparison would fail.
        const auto box = juce::Rectangle<float> ((float) m.area.getX(), m.centreY + 10.0f * u, (float) m.area.getWidth(), 16.0f * u);

        // The expected image has the window's full size, so the text falls on the same coordinates
        // as in the snapshot and its edges are smoothed alike.
        juce::Image expected (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
        {
            juce::Graphics g (expected);
            // The glyph edges blend with what lies beneath them, so the background must be the
            // frame's black before the text is drawn.
            g.fillAll (juce::Colours::black);
            g.setColour (frameInk::text (e));
            g.setFont (glass::boldFont (14.5f * u));
            g.drawText (c.text, box, juce::Justification::centred, false);
        }

        // The middle of the readout, clear of the BACK and 1X marks at the scale's ends.
        const auto middle = box.toNearestInt().withSizeKeepingCentre (juce::roundToInt (m.radius), box.toNearestInt().getHeight());
        EXPECT_TRUE (sameRegion (image, expected, middle));
    }
}

// The Gear view has its own meters: the frame draws neither the speed meter nor its caption.
TEST_F (EditorFrameFixture, NoSpeedMeterInTheGearView)
{
    for (const auto view : { 0, 1, 2 })
    {
        SCOPED_TRACE (view);
        auto& e = open();
        e.setView (view);
        // Read after setView, so that it is the area laid out for the view under test.
        const auto area = e.getLayout().meterArea;

        settleSpeed (1.0f);
        const auto atSpeed = snapshot();
        // Speeds 1 and -1 put the needle at opposite ends of the scale while the readout stays
        // "1.00x", so any difference between the two images comes from the needle.
        settleSpeed (-1.0f);
        const auto backwards = snapshot();

        const auto captionRow = area.withHeight (e.getLayout().scaled (14));
        // Counts pixels close to the caption's ink in the top 14 scaled units of the meter. The
        // tolerance of 24 lets slightly blended pixels count too.
        const auto captionPixels = pixelsNear (atSpeed, captionRow, frameInk::captionAccent (e), 24);

        if (view == 2)
        {
            // Only the meter's own area is compared, because the panel's meters elsewhere may move
            // with the speed.
            EXPECT_TRUE (sameRegion (atSpeed, backwards, area));
            EXPECT_EQ (captionPixels, 0);
        }
        else
        {
            EXPECT_FALSE (sameRegion (atSpeed, backwards, area));
            EXPECT_GT (captionPixels, 5);
        }

        editor.reset();
    }
}

TEST_F (EditorFrameFixture, TheMakersLineGivesWayToThePresetBarInBothSkins)
{
    for (const auto skin : { 0, 1 })
    {
        SCOPED_TRACE (skin);
        store ("skin", skin);
        auto& e = open();
        const auto& bar = e.getLayout().topBarArea;

        // The row under the logo, up to the page tabs, holds nothing of the frame's own
        // lettering: only the preset bar draws there.
        const auto strip = juce::Rectangle<int>::leftTopRightBottom (bar.getX(), bar.getY() + 20,
                                                                     e.getLayout().pageTabs[0].getX() - 2, bar.getY() + 32);
        EXPECT_LE (e.getLayout().presetBar.getRight(), e.getLayout().pageTabs[0].getX());
        // Shows that the strip really crosses the preset bar. Without this, the zero count below
        // could come from looking in an empty place.
        EXPECT_GT (pixelsOtherThan (snapshot(), strip, juce::Colours::black), 30);

        // With the bar hidden, anything still drawn in the strip would have to come from the
        // frame.
        e.getPresetBar().setVisible (false);
        EXPECT_EQ (pixelsOtherThan (snapshot(), strip, juce::Colours::black), 0);
        editor.reset();
    }
}

// STOP and REVERSE are named under their buttons: in the lifted accent over the Disc and Car
// views, in the panel's title ink over the Gear view.
TEST_F (EditorFrameFixture, StopAndReverseCaptionsUnderTheirButtons)
{
    for (const auto view : { 0, 1, 2 })
    {
        SCOPED_TRACE (view);
        auto& e = open();
        e.setView (view);
        const auto image = snapshot();
        const auto& l = e.getLayout();
        const auto ink = view == 2 ? frameInk::title (e) : frameInk::captionAccent (e);

        for (const auto& button : { l.stopButton, l.reverseButton })
        {
            // The row starts at the button's lower edge and reaches 20 pixels past it on both
            // sides, since a caption may be wider than its button.
            const auto row = juce::Rectangle<int> (button.getX() - 20, button.getBottom(), button.getWidth() + 40, l.scaled (16));
            EXPECT_GT (pixelsNear (image, row, ink, 24), 5) << button.toString();
        }

        editor.reset();
    }
}

TEST_F (EditorFrameFixture, TitleAndMakerAreDrawnInTheTopBar)
{
    auto& e = open();
    const auto image = snapshot();
    const auto& bar = e.getLayout().topBarArea;

    // The title is recognised by its ink. The row below is only checked for anything that is not
    // black, and the preset bar is visible here, so its pixels count as well.
    EXPECT_GT (pixelsNear (image, { bar.getX(), bar.getY() + 1, 100, 18 }, frameInk::title (e), 16), 20);
    EXPECT_GT (pixelsOtherThan (image, { bar.getX(), bar.getY() + 20, 50, 12 }, juce::Colours::black), 20);
}

//==============================================================================
TEST_F (EditorFrameFixture, ViewSwitchSetsTheGearPropertyAndRemembersTheView)
{
    auto& e = open();
    EXPECT_FALSE ((bool) e.getProperties()["gear"]);
    // Opening a window writes no view into the state. The property appears only once a view is
    // set.
    EXPECT_FALSE (processor.getParameterState().state.hasProperty ("view"));

    e.setView (2);
    EXPECT_TRUE ((bool) e.getProperties()["gear"]);
    EXPECT_EQ ((int) processor.getParameterState().state["view"], 2);

    // Views run from 0 to 2. After 9 the state still holds 2, and -4 then gives 0, so a number
    // below the range is brought to its nearest end rather than ignored.
    e.setView (9);
    EXPECT_EQ ((int) processor.getParameterState().state["view"], 2);

    e.setView (-4);
    EXPECT_FALSE ((bool) e.getProperties()["gear"]);
    EXPECT_EQ ((int) processor.getParameterState().state["view"], 0);

    // A reopened window comes back in the remembered view.
    e.setView (1);
    editor.reset();
    open();
    // The reference e belonged to the closed window, so the new one is reached through the
    // fixture's pointer.
    EXPECT_EQ ((int) processor.getParameterState().state["view"], 1);
    EXPECT_FALSE ((bool) editor->getProperties()["gear"]);
}

TEST_F (EditorFrameFixture, PagesChangeTheLayout)
{
    auto& e = open();
    EXPECT_EQ (e.getLayout().page, EditorPage::deck);

    e.setPage ((int) EditorPage::sound);
    EXPECT_EQ (e.getLayout().controlsBaseHeight, 190);
    // At the default size the frame's scale is 1, so the base height and the height laid out are
    // the same.
    EXPECT_EQ (e.getLayout().controlsArea.getHeight(), 190);

    e.setPage ((int) EditorPage::cues);
    EXPECT_EQ (e.getLayout().splitHandle.getHeight(), 7);
}

//==============================================================================
TEST_F (EditorFrameFixture, SplitDragsStoreSharesWithinZeroAndOne)
{
    auto& e = open();
    e.setSize (1400, 1000);
    // A reference to the editor's own layout, so it shows the new values after each drag. It must
    // not be used once this editor is closed.
    const auto& l = e.getLayout();

    // In this layout the height of the drag sets the share. A position far above the window stops
    // at 0, and one far below stops at 1.
    e.dragSplitTo ({ 700, -3000 });
    EXPECT_EQ ((double) processor.getParameterState().state["shareTop"], 0.0);
    EXPECT_GT (e.getLayout().uiScale, 1.5f);

    e.dragSplitTo ({ 700, 9000 });
    EXPECT_EQ ((double) processor.getParameterState().state["shareTop"], 1.0);
    EXPECT_FLOAT_EQ (l.uiScale, l.frameScale);   // never smaller than the frame: 1400 / 840 here

    // Layout 1 puts the split at the side, where the horizontal position counts and a separate
    // share is stored. It is set before the new window opens, and e and l end with the old one.
    store ("layout", 1);
    editor.reset();
    auto& side = open();
    side.setSize (1400, 1000);

    side.dragSplitTo ({ -3000, 500 });
    EXPECT_EQ ((double) processor.getParameterState().state["shareSide"], 0.0);
    side.dragSplitTo ({ 9000, 500 });
    EXPECT_EQ ((double) processor.getParameterState().state["shareSide"], 1.0);
}

TEST_F (EditorFrameFixture, DoubleClickOnTheSplitResetsBothShares)
{
    for (const auto layoutMode : { 0, 1 })
    {
        SCOPED_TRACE (layoutMode);
        store ("layout", layoutMode);
        // Both shares start away from their defaults, so a reset that only touched the share of
        // the current layout would fail in one of the two rounds.
        store ("shareTop", 0.2);
        store ("shareSide", 0.9);
        auto& e = open();

        e.resetSplit();
        EXPECT_EQ ((double) processor.getParameterState().state["shareTop"], 1.0);
        // 0.6 has no exact binary form, so it is compared with a tolerance, whereas 1.0 is exact.
        EXPECT_NEAR ((double) processor.getParameterState().state["shareSide"], 0.6, 1.0e-6);
        EXPECT_EQ ((int) processor.getParameterState().state["layout"], layoutMode);
        editor.reset();
    }
}

//==============================================================================
// Every editor installs the shared look as the framework's default; the last one to close
// takes it out again, so nothing of it outlives the windows.
TEST (EditorLifetime, OpensAndClosesRepeatedlyAndReleasesTheLook)
{
    MorvaneProcessor processor;
    // A weak pointer watches the look without owning it. A shared one would keep it alive and hide
    // whether the windows had released it.
    std::weak_ptr<sleeve::SleeveLook> lastLook;

    // Twelve rounds pair each of the three views with each of the four pages exactly once, since 3
    // and 4 share no factor: round 7 is view 1 on page 3. The sizes grow to 1340 by 930, within
    // the window's limits.
    for (int round = 0; round < 12; ++round)
    {
        {
            MorvaneEditor editor (processor);
            ASSERT_EQ (MorvaneEditor::openEditorCount(), 1);
            // Declared after the editor, so it is released first when the scope ends, and the
            // editor is then the one to let go of the look last.
            auto shared = sleeve::sharedSleeveLook();
            ASSERT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared.get());
            ASSERT_EQ (&editor.getLookAndFeel(), shared.get());
            lastLook = shared;
            editor.setSize (900 + round * 40, 600 + round * 30);
            editor.setView (round % 3);
            editor.setPage (round % 4);
        }

        ASSERT_EQ (MorvaneEditor::openEditorCount(), 0);
        ASSERT_TRUE (lastLook.expired()) << "round " << round;
        // The framework must have its own default back, or later components would be drawn through
        // a look that no longer exists.
        ASSERT_EQ (dynamic_cast<sleeve::SleeveLook*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }
}

TEST (EditorLifetime, TwoInstancesShareOneLookAndReleaseIt)
{
    MorvaneProcessor first, second;
    std::weak_ptr<sleeve::SleeveLook> look;

    auto a = std::make_unique<MorvaneEditor> (first);
    auto b = std::make_unique<MorvaneEditor> (second);
    // The shared pointer returned here is a temporary, so after this line only the two editors
    // keep the look alive.
    look = sleeve::sharedSleeveLook();

    EXPECT_EQ (MorvaneEditor::openEditorCount(), 2);
    EXPECT_EQ (&a->getLookAndFeel(), &b->getLookAndFeel());
    EXPECT_EQ (&a->getLookAndFeel(), look.lock().get());

    // The first to close leaves the look in place for the other.
    a.reset();
    EXPECT_FALSE (look.expired());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), look.lock().get());
    EXPECT_EQ (MorvaneEditor::openEditorCount(), 1);

    b.reset();
    EXPECT_TRUE (look.expired());
    EXPECT_EQ (MorvaneEditor::openEditorCount(), 0);
    EXPECT_EQ (dynamic_cast<sleeve::SleeveLook*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
