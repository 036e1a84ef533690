#include "controls/PatternEditor.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include "Ramp.h"
#include "SimulatedHost.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
    // 665 wide gives panes 599 pixels wide, so that the middle of the bar falls on a pixel centre.
    constexpr int editorWidth = 665;
    constexpr int editorHeight = 400;

    /** A model with slot 0 made flat, and a pattern editor showing it. */
    struct PatternEditorFixture : testing::Test
    {
        PatternEditorFixture()
        {
            model.loadStartingPattern (0, -1);
            editor = std::make_unique<PatternEditor> (model);
            editor->setSize (editorWidth, editorHeight);
            editor->reload();
            editor->onChange = [this] { ++changes; };
        }

        /** A position given as fractions across and down a line's pane. */
        juce::Point<float> at (int line, float across, float down) const
        {
            const auto pane = editor->getPanes().pane (line);
            return { pane.getX() + across * pane.getWidth(), pane.getY() + down * pane.getHeight() };
        }

        juce::Point<float> onPoint (int line, int index) const
        {
            return PatternEditor::screenPosition (editor->getPanes(), line, editor->getLine (line).points[(size_t) index]);
        }

        void click (juce::Point<float> position, bool free = false)
        {
            editor->press (position, false, free);
            editor->release();
        }

        /** Puts a line into the model and lets the editor read it. */
        void store (int line, std::initializer_list<PatternLine::Point> points)
        {
            PatternLine l;

            for (auto p : points)
                l.addPoint (p.x, p.y);

            model.setPatternLine (0, line, l);
            editor->reload();
        }

        bool modelMatchesEditor() const
        {
            return model.getPatternLine (0, PatternModel::timeLine) == editor->getLine (PatternModel::timeLine)
                && model.getPatternLine (0, PatternModel::volumeLine) == editor->getLine (PatternModel::volumeLine);
        }

        PatternModel model;
        std::unique_ptr<PatternEditor> editor;
        int changes = 0;
    };

    bool nearlySame (juce::Colour a, juce::Colour b)
    {
        const auto close = [] (int p, int q) { return std::abs (p - q) <= 2; };
        return close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen()) && close (a.getBlue(), b.getBlue())
            && close (a.getAlpha(), b.getAlpha());
    }

    constexpr int timeLine = PatternModel::timeLine;
    constexpr int volumeLine = PatternModel::volumeLine;
}

TEST_F (PatternEditorFixture, PanesFollowTheLayoutRules)
{
    const auto& panes = editor->getPanes();
    const auto near = [] (juce::Rectangle<float> a, juce::Rectangle<float> b)
    {
        return a.getPosition().getDistanceFrom (b.getPosition()) < 0.01f
            && a.getBottomRight().getDistanceFrom (b.getBottomRight()) < 0.01f;
    };

    EXPECT_TRUE (near (panes.ruler, { 64.0f, 0.0f, 599.0f, 20.0f }));
    EXPECT_TRUE (near (panes.volume, { 64.0f, 279.0f, 599.0f, 111.0f }));   // 0.3 of the 370 below the ruler
    EXPECT_TRUE (near (panes.time, { 64.0f, 20.0f, 599.0f, 237.0f }));      // 22 pixels above it for the caption

    // However low the editor (the page at 740 x 520 gives it under a hundred pixels), the time
    // line the user draws keeps at least half the height under the ruler, and the "VOLUME"
    // caption its own row between the panes.
    for (const auto height : { 60.0f, 80.0f, 95.0f, 120.0f, 160.0f, 240.0f, 400.0f, 800.0f })
    {
        const auto p = PatternPanes::layout (600.0f, height);
        const auto underRuler = p.volume.getBottom() - p.time.getY();
        EXPECT_GE (p.time.getHeight(), 0.5f * underRuler - 0.01f) << height;
        EXPECT_GE (p.time.getHeight(), p.volume.getHeight()) << height;
        EXPECT_GE (p.volume.getY() - p.time.getBottom(), PatternPanes::leastPaneGap - 0.01f) << height;
    }

    // A tiny editor keeps every rectangle non-negative.
    const auto tiny = PatternPanes::layout (20.0f, 8.0f);
    for (const auto& r : { tiny.ruler, tiny.time, tiny.volume })
        EXPECT_TRUE (r.getWidth() >= 0.0f && r.getHeight() >= 0.0f);
}

TEST_F (PatternEditorFixture, AClickAddsASnappedPointThatTheModelHoldsAtOnce)
{
    struct Case
    {
        int line;
        float across, down;
        bool free;
        float x, y;
    };

    const Case cases[] = {
        { timeLine, 0.37f, 0.5f, false, 0.375f, 0.5f },          // sixteenths across, 1/64 down
        { timeLine, 0.37f, 0.5f, true, 0.37f, 0.5f },            // Alt: exactly under the mouse
        { timeLine, 0.61f, 0.3f, false, 0.625f, 19.0f / 64.0f },
        { volumeLine, 0.37f, 0.33f, false, 0.375f, 0.65f },      // volume in steps of 0.05
        { volumeLine, 0.52f, 0.12f, false, 0.5f, 0.9f },
        { volumeLine, 0.52f, 0.12f, true, 0.52f, 0.88f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "line " << c.line << " at " << c.across << ", " << c.down << (c.free ? " free" : ""));
        model.loadStartingPattern (0, -1);
        editor->reload();
        changes = 0;

        editor->press (at (c.line, c.across, c.down), false, c.free);

        const auto& line = editor->getLine (c.line);
        ASSERT_EQ (line.count, 3);
        EXPECT_NEAR (line.points[1].x, c.x, 1.0e-4f);
        EXPECT_NEAR (line.points[1].y, c.y, 1.0e-4f);
        EXPECT_EQ (editor->getDragged(), (PatternPointRef { c.line, 1 }));   // the new point is held
        EXPECT_TRUE (modelMatchesEditor());
        EXPECT_EQ (changes, 1);
        editor->release();
    }
}

TEST_F (PatternEditorFixture, AClickUpToFourPixelsOutsideAPaneAddsClampedToItsEdge)
{
    const auto time = editor->getPanes().time;
    const auto volume = editor->getPanes().volume;

    click ({ time.getX() - 3.5f, time.getCentreY() });       // left of the time pane
    click ({ time.getCentreX() + 40.0f, time.getBottom() + 3.5f });   // into the gap below it
    click ({ volume.getCentreX(), volume.getBottom() + 3.5f });       // below the volume pane

    const auto& t = editor->getLine (timeLine);
    ASSERT_EQ (t.count, 4);
    EXPECT_EQ (t.points[1].x, 0.0f);
    EXPECT_EQ (t.points[2].y, 1.0f);

    const auto& v = editor->getLine (volumeLine);
    ASSERT_EQ (v.count, 3);
    EXPECT_EQ (v.points[1].y, 0.0f);

    // Further out, in the middle of the gap or beside the panes, nothing is added.
    changes = 0;
    click ({ time.getCentreX(), (time.getBottom() + volume.getY()) / 2.0f });
    click ({ time.getRight() + 5.0f, time.getCentreY() });
    click ({ 10.0f, time.getCentreY() });
    EXPECT_EQ (editor->getLine (timeLine).count, 4);
    EXPECT_EQ (editor->getLine (volumeLine).count, 3);
    EXPECT_EQ (changes, 0);
    EXPECT_FALSE (editor->getDragged().isValid());
}

TEST_F (PatternEditorFixture, TheSixtyFifthPointIsRefused)
{
    PatternLine full;

    for (int i = 0; i < PatternLine::maxPoints; ++i)
        full.addPoint ((float) i / 63.0f, (i % 2) * 0.5f);

    model.setPatternLine (0, timeLine, full);
    editor->reload();
    changes = 0;

    click (at (timeLine, 0.508f, 0.9f));

    EXPECT_EQ (editor->getLine (timeLine).count, PatternLine::maxPoints);
    EXPECT_EQ (model.getPatternLine (0, timeLine), full);
    EXPECT_EQ (changes, 0);
}

TEST_F (PatternEditorFixture, EndPointsAreNeverRemovedAndInnerPointsAre)
{
    store (timeLine, { { 0.0f, 0.0f }, { 0.5f, 0.25f }, { 1.0f, 0.5f } });
    store (volumeLine, { { 0.0f, 1.0f }, { 0.25f, 0.5f }, { 1.0f, 1.0f } });
    changes = 0;

    for (const int line : { timeLine, volumeLine })
    {
        editor->doubleClickAt (onPoint (line, 0));
        editor->doubleClickAt (onPoint (line, 2));
        editor->press (onPoint (line, 0), true, false);
        editor->press (onPoint (line, 2), true, false);
        EXPECT_EQ (editor->getLine (line).count, 3);
    }

    EXPECT_EQ (changes, 0);

    editor->doubleClickAt (onPoint (timeLine, 1));
    editor->press (onPoint (volumeLine, 1), true, false);

    EXPECT_EQ (editor->getLine (timeLine).count, 2);
    EXPECT_EQ (editor->getLine (volumeLine).count, 2);
    EXPECT_TRUE (modelMatchesEditor());
    EXPECT_EQ (changes, 2);
}

TEST_F (PatternEditorFixture, DragsStopAtTheNeighboursAndEndPointsKeepTheirX)
{
    store (timeLine, { { 0.0f, 0.0f }, { 0.25f, 0.125f }, { 0.5f, 0.25f }, { 1.0f, 0.0f } });

    // An inner point dragged far right stops at its right neighbour, far left at its left one.
    editor->press (onPoint (timeLine, 1), false, false);
    editor->dragTo (at (timeLine, 0.9f, 0.75f), false);
    EXPECT_EQ (editor->getLine (timeLine).points[1].x, 0.5f);
    EXPECT_EQ (editor->getLine (timeLine).points[1].y, 0.75f);
    EXPECT_TRUE (modelMatchesEditor());

    editor->dragTo (at (timeLine, -0.3f, 0.2f), false);
    EXPECT_EQ (editor->getLine (timeLine).points[1].x, 0.0f);
    editor->release();

    // The first and last points move up and down only.
    editor->press (onPoint (timeLine, 0), false, false);
    editor->dragTo (at (timeLine, 0.4f, 0.5f), false);
    editor->release();
    editor->press (onPoint (timeLine, 3), false, false);
    editor->dragTo (at (timeLine, 0.6f, 1.0f), false);
    editor->release();

    const auto& line = editor->getLine (timeLine);
    ASSERT_EQ (line.count, 4);
    EXPECT_EQ (line.points[0].x, 0.0f);
    EXPECT_EQ (line.points[0].y, 0.5f);
    EXPECT_EQ (line.points[3].x, 1.0f);
    EXPECT_EQ (line.points[3].y, 1.0f);

    for (int i = 1; i < line.count; ++i)
        EXPECT_LE (line.points[(size_t) i - 1].x, line.points[(size_t) i].x);

    EXPECT_TRUE (modelMatchesEditor());
}

TEST_F (PatternEditorFixture, TheNearestPointWithinNinePixelsIsPicked)
{
    store (timeLine, { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 0.0f } });
    const auto& panes = editor->getPanes();
    const auto centre = onPoint (timeLine, 1);
    const auto& time = editor->getLine (timeLine);
    const auto& volume = editor->getLine (volumeLine);

    EXPECT_EQ (PatternEditor::pointAt (panes, time, volume, centre + juce::Point<float> (8.9f, 0.0f)), (PatternPointRef { timeLine, 1 }));
    EXPECT_FALSE (PatternEditor::pointAt (panes, time, volume, centre + juce::Point<float> (0.0f, 9.0f)).isValid());

    // Two points close together: the nearer one wins, whichever comes first.
    store (timeLine, { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.51f, 0.5f }, { 1.0f, 0.0f } });
    const auto between = onPoint (timeLine, 2) + juce::Point<float> (-1.0f, 0.0f);
    EXPECT_EQ (PatternEditor::pointAt (panes, editor->getLine (timeLine), volume, between), (PatternPointRef { timeLine, 2 }));

    // Hovering picks the same point, and leaving the pane drops it.
    editor->hoverAt (between);
    EXPECT_EQ (editor->getHovered(), (PatternPointRef { timeLine, 2 }));
    editor->hoverAt ({ 5.0f, 5.0f });
    EXPECT_FALSE (editor->getHovered().isValid());
}

TEST_F (PatternEditorFixture, TitleAndDescriptionFollowTheSlot)
{
    PatternModel fresh;
    EXPECT_EQ (PatternEditor::titleText (fresh, 2), "Pattern 3:  Stutter 1/8");
    EXPECT_EQ (PatternEditor::descriptionText (fresh, 2), "The second 1/8 of every beat repeats the first.");

    EXPECT_EQ (PatternEditor::titleText (model, 0), "Pattern 1:  Flat");
    EXPECT_EQ (PatternEditor::descriptionText (model, 0), "Live, at full volume: draw your own.");

    // An edit on a slot loaded from a starting pattern.
    model.loadStartingPattern (0, 4);
    editor->reload();
    click (at (timeLine, 0.3f, 0.6f));
    EXPECT_EQ (PatternEditor::titleText (model, 0), "Pattern 1:  Reverse  (edited)");
    EXPECT_EQ (PatternEditor::descriptionText (model, 0), "Your own version. \"Load pattern...\" puts a starting one back.");
}

TEST_F (PatternEditorFixture, TheLoadMenuPutsAStartingPatternBackThroughASafeReference)
{
    editor->setSlot (5);
    const auto menu = PatternEditor::loadPatternMenu (5);
    juce::StringArray texts;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        texts.add (it.getItem().text);

    EXPECT_EQ (texts[0], "Put into slot 6");
    EXPECT_EQ (texts[1], "Half speed  -  The whole bar plays at half speed, an octave lower.");
    EXPECT_TRUE (texts.contains ("Flat: live, full volume (draw your own)"));

    click (at (timeLine, 0.3f, 0.6f));
    ASSERT_TRUE (model.isPatternEdited (5));
    changes = 0;

    auto handler = PatternEditor::loadPatternHandler (editor.get());
    handler (0);                                         // dismissed
    EXPECT_TRUE (model.isPatternEdited (5));

    handler (3);                                         // "Stutter 1/8"
    EXPECT_FALSE (model.isPatternEdited (5));
    EXPECT_EQ (model.getPatternSource (5), 2);
    EXPECT_EQ (editor->getLine (timeLine).count, 17);
    EXPECT_EQ (changes, 1);

    handler (PatternEditor::flatMenuItem);
    EXPECT_EQ (model.getPatternSource (5), -1);
    EXPECT_EQ (editor->getLine (timeLine).count, 2);

    // The editor closes while the menu is open: the late result changes nothing.
    editor.reset();
    handler (1);
    EXPECT_EQ (model.getPatternSource (5), -1);
}

TEST_F (PatternEditorFixture, ThePlayheadShowsInTheAccentOnlyForThisSlot)
{
    const auto time = editor->getPanes().time;
    const auto volume = editor->getPanes().volume;
    const juce::Point<int> inTime ((int) (time.getX() + 0.5f * time.getWidth()), (int) time.getCentreY());
    const juce::Point<int> inVolume (inTime.x, (int) volume.getCentreY());

    const auto pixels = [&] (float progress, bool active)
    {
        editor->setPlayhead (progress, active);
        const auto picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        return std::pair (picture.getPixelAt (inTime.x, inTime.y), picture.getPixelAt (inVolume.x, inVolume.y));
    };

    const auto accent = juce::Colour (glass::defaultAccent), grey = juce::Colour (0xff686c74);
    EXPECT_EQ (pixels (0.5f, true), std::pair (accent, accent));
    EXPECT_EQ (pixels (0.5f, false), std::pair (grey, grey));

    // The host stopped (or a progress that is not a number): only the dark bar line is left there.
    for (const auto progress : { -1.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        const auto [timePixel, volumePixel] = pixels (progress, true);
        EXPECT_LT (timePixel.getBrightness(), 0.2f);
        EXPECT_LT (volumePixel.getBrightness(), 0.2f);
    }
}

TEST_F (PatternEditorFixture, TheLineAndItsPointsAreDrawnWhereTheyAre)
{
    store (timeLine, { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 0.0f } });
    editor->hoverAt (onPoint (timeLine, 1));
    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    const auto hovered = onPoint (timeLine, 1).toInt();
    EXPECT_EQ (picture.getPixelAt (hovered.x + 3, hovered.y), juce::Colour (glass::defaultAccent));   // inside the 10-pixel dot

    const auto first = onPoint (timeLine, 0).toInt();
    EXPECT_EQ (picture.getPixelAt (first.x + 1, first.y + 1), juce::Colour (0xffe9e9eb));           // the plain 7-pixel dot

    // Under the line, towards the top edge, the faint fill; far below it the bare pane.
    const auto time = editor->getPanes().time;
    const auto underLine = picture.getPixelAt ((int) (time.getX() + 0.27f * time.getWidth()), (int) (time.getY() + 0.1f * time.getHeight()));
    const auto belowLine = picture.getPixelAt ((int) (time.getX() + 0.27f * time.getWidth()), (int) (time.getY() + 0.9f * time.getHeight()));
    EXPECT_GT (underLine.getBrightness(), belowLine.getBrightness());
    EXPECT_EQ (belowLine, juce::Colour (0xff0d0d11));
}

TEST (PatternEditorEngine, ADrawnHalfSpeedLineLagsABeatAfterTheNextBlock)
{
    constexpr int blockSize = 480;
    constexpr double sampleRate = 48000.0;    // at 120 bpm, 24000 samples a beat

    SimulatedTransport playHead { SimulatedTransport::Song {} };

    MorvaneProcessor processor;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.getPatterns().loadStartingPattern (0, -1);
    setInUnits (*processor.getParameterState().getParameter (ParameterIds::pattern), 1.0f);

    PatternEditor editor (processor.getPatterns());
    editor.setSize (editorWidth, editorHeight);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    long long written = 0;

    const auto playBlock = [&]
    {
        playHead.moveTo (written);

        testSignals::fill (buffer, written, ramp::at);

        processor.processBlock (buffer, midi);
        written += blockSize;
        return ramp::lagOf (written - 1, buffer.getSample (0, blockSize - 1));
    };

    // The flat slot plays live; then the last point is dragged down to half a bar of lag, which
    // is a half-speed line: halfway through the bar the sound is a beat behind.
    while (written < 24000)
        EXPECT_NEAR (playBlock(), 0.0, 0.01);

    const auto lastPoint = PatternEditor::screenPosition (editor.getPanes(), PatternModel::timeLine, { 1.0f, 0.0f });
    editor.press (lastPoint, false, false);
    editor.dragTo ({ lastPoint.x, editor.getPanes().time.getY() + 0.5f * editor.getPanes().time.getHeight() }, false);
    editor.release();
    ASSERT_EQ (processor.getPatterns().getPatternLine (0, PatternModel::timeLine).points[1].y, 0.5f);

    double lag = 0.0;
    while (written < 48000)
        lag = playBlock();

    EXPECT_NEAR (lag, 24000.0 * (47999.0 / 48000.0), 1.0);
    processor.setPlayHead (nullptr);
}

TEST_F (PatternEditorFixture, ADragStepRepaintsEverythingItChanges)
{
    store (timeLine, { { 0.0f, 0.0f }, { 0.25f, 0.2f }, { 0.5f, 0.6f }, { 0.75f, 0.1f }, { 1.0f, 0.3f } });
    editor->setPlayhead (0.6f, true);
    editor->press (onPoint (timeLine, 2), false, false);
    auto picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    // Far down and sideways: the point stops at its neighbour, the line and its fill move.
    editor->dragTo (at (timeLine, 0.95f, 0.9f), false);
    // What the window does: the area is cleared to what lies behind, then painted again.
    picture.clear (editor->dragArea (editor->getDragged()));
    {
        juce::Graphics g (picture);
        g.reduceClipRegion (editor->dragArea (editor->getDragged()));
        editor->paintEntireComponent (g, true);
    }

    const auto whole = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    // Anti-aliasing inside a clip may differ by a level; a moved line differs by far more.
    for (int y = 0; y < whole.getHeight(); ++y)
        for (int x = 0; x < whole.getWidth(); ++x)
            ASSERT_TRUE (nearlySame (picture.getPixelAt (x, y), whole.getPixelAt (x, y))) << x << ", " << y;
}
