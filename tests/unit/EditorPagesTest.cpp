#include "editor/FrameInks.h"
#include "editor/MorvaneEditor.h"
#include "look/Contrast.h"
#include "look/Theme.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include "EditorFixture.h"

#include "MouseEvents.h"

#include "Pixels.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

// The framework's own message pump for a single pass; the tests run without modal loops.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    /** A processor playing a tone to a host at 120 bpm, its editor, and the controls found by what they show. */
    struct PagesFixture : EditorFixture
    {
        PagesFixture()
        {
            processor.setPlayHead (&head);
            processor.setRateAndBufferSizeDetails (48000.0, 512);
            processor.prepareToPlay (48000.0, 512);
        }

        ~PagesFixture() override
        {
            editor.reset();
            processor.setPlayHead (nullptr);
            processor.releaseResources();
        }

        void playBlock()
        {
            juce::AudioBuffer<float> buffer (2, 512);

            testSignals::fill (buffer, played, [] (long long n) { return 0.25f * std::sin (0.03f * (float) n); });

            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            played += 512;
            head.advance (512);
        }

        /** Pumps the message loop until STOP is let go, for at most a few seconds. */
        bool waitForStopRelease()
        {
            const auto deadline = juce::Time::getMillisecondCounter() + 5000;

            while (value (ParameterIds::stop) > 0.5f && juce::Time::getMillisecondCounter() < deadline)
            {
                juce::dispatchNextMessageOnSystemQueue (true);
                juce::Thread::sleep (1);
            }

            return value (ParameterIds::stop) < 0.5f;
        }

        RoundButton& roundButton (RoundButton::Kind kind)
        {
            for (auto* child : editor->getChildren())
                if (auto* button = dynamic_cast<RoundButton*> (child); button != nullptr && button->getKind() == kind)
                    return *button;

            throw std::runtime_error ("no round button");
        }

        juce::MouseEvent mouse (juce::Component& c, juce::ModifierKeys mods)
        {
            return mouseEventOn (c, c.getLocalBounds().getCentre().toFloat(), mods);
        }

        SimulatedTransport head { SimulatedTransport::Song {} };
        juce::int64 played = 0;
    };

    /** Counts the host gestures and value changes of one parameter. */
    struct GestureCounter final : juce::AudioProcessorParameter::Listener
    {
        explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~GestureCounter() override { parameter.removeListener (this); }

        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }

        juce::AudioProcessorParameter& parameter;
        int begins = 0, ends = 0, changes = 0;
    };

    constexpr int untilLetGo = 0;
    constexpr int stayNone = 1;

}

//==============================================================================
// "Until let go": one click stops and keeps it standing, the next starts it again.
TEST_F (PagesFixture, StopClickTogglesUntilLetGo)
{
    set (ParameterIds::stayStopped, untilLetGo);
    open();
    auto& stop = roundButton (RoundButton::Kind::stop);

    stop.onClick();
    EXPECT_GT (value (ParameterIds::stop), 0.5f);
    ticks (10);
    EXPECT_GT (value (ParameterIds::stop), 0.5f);

    stop.onClick();
    EXPECT_LT (value (ParameterIds::stop), 0.5f);
}

// With a standstill of its own, a click is a short press: the processor lets it go a moment
// later, whatever the window's timer does, and the audio thread still sees it through the
// pulse after the release.
TEST_F (PagesFixture, StopClickIsAShortPressThatTheAudioStillSees)
{
    set (ParameterIds::stayStopped, stayNone);
    open();
    playBlock();

    editor->toggleStop();
    EXPECT_GT (value (ParameterIds::stop), 0.5f);
    ticks (10);
    EXPECT_TRUE (waitForStopRelease());

    // No block ran in between: the press reaches the engine only through the pulse.
    playBlock();
    EXPECT_EQ (processor.getStatus().stopState.load(), (int) StopState::stopping);
    EXPECT_LT (processor.getStatus().speed.load(), 1.0f);
}

// A click's release does not need the window: closed straight after the click, the press is
// still let go, so the host and a saved project never keep STOP down.
TEST_F (PagesFixture, StopClickIsLetGoWhenTheWindowClosesAtOnce)
{
    set (ParameterIds::stayStopped, stayNone);
    open();
    GestureCounter gestures (*processor.getParameterState().getParameter (ParameterIds::stop));

    editor->toggleStop();
    editor.reset();
    EXPECT_TRUE (waitForStopRelease());
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
}

// STOP acts when the left button goes down, as a finger tapping in time expects; the release
// adds nothing and a right press only asks for help.
TEST_F (PagesFixture, StopActsOnThePress)
{
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };

    for (const auto stay : { untilLetGo, stayNone })
    {
        set (ParameterIds::stayStopped, (float) stay);
        set (ParameterIds::stop, 0.0f);
        open();
        auto& stop = roundButton (RoundButton::Kind::stop);
        GestureCounter gestures (*processor.getParameterState().getParameter (ParameterIds::stop));

        stop.mouseDown (mouse (stop, left));
        EXPECT_GT (value (ParameterIds::stop), 0.5f) << stay;
        EXPECT_EQ (gestures.begins, 1) << stay;
        stop.mouseUp (mouse (stop, {}));
        EXPECT_EQ (gestures.begins, 1) << stay;
        editor.reset();
    }
}

// REVERSE is on exactly while the button is down: let go, or dragged off, it ends.
TEST_F (PagesFixture, ReverseHeldWhileTheButtonIsDown)
{
    open();
    auto& reverse = roundButton (RoundButton::Kind::reverse);
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };

    reverse.mouseDown (mouse (reverse, left));
    EXPECT_GT (value (ParameterIds::reverse), 0.5f);
    reverse.mouseUp (mouse (reverse, {}));
    EXPECT_LT (value (ParameterIds::reverse), 0.5f);

    reverse.mouseDown (mouse (reverse, left));
    EXPECT_GT (value (ParameterIds::reverse), 0.5f);
    reverse.mouseDrag (mouse (reverse, left));     // the mouse is no longer over the button
    EXPECT_LT (value (ParameterIds::reverse), 0.5f);

    // A right click on either button presses nothing.
    const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
    auto& stop = roundButton (RoundButton::Kind::stop);
    stop.mouseDown (mouse (stop, right));
    stop.mouseUp (mouse (stop, right));
    reverse.mouseDown (mouse (reverse, right));
    EXPECT_LT (value (ParameterIds::stop), 0.5f);
    EXPECT_LT (value (ParameterIds::reverse), 0.5f);
}

// A segment button sets its choice in one gesture, and follows the parameter back.
TEST_F (PagesFixture, SegmentButtonsSetAndFollowTheirChoice)
{
    auto& e = open();
    const auto& p = e.getPageLayout();

    struct Case
    {
        int page;
        juce::Rectangle<int> bounds;
        const char* id;
        int index;
    };

    const Case cases[] = {
        { 0, p.quantizeButtons[1], ParameterIds::quantize, 1 },
        { 0, p.quantizeButtons[2], ParameterIds::quantize, 2 },
        { 0, p.startButtons[1], ParameterIds::start, 1 },
        { 3, {}, ParameterIds::machine, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id + std::to_string (c.index));
        e.setPage (c.page);
        const auto bounds = c.page == 3 ? e.getPageLayout().machineButtons[(size_t) c.index] : c.bounds;
        auto* button = childAt<juce::TextButton> (bounds);
        ASSERT_NE (button, nullptr);
        ASSERT_TRUE (button->isVisible());

        GestureCounter counter (*processor.getParameterState().getParameter (c.id));
        button->setToggleState (true, juce::dontSendNotification);
        button->onClick();
        EXPECT_EQ (juce::roundToInt (value (c.id)), c.index);
        EXPECT_EQ (counter.begins, 1);
        EXPECT_EQ (counter.ends, 1);

        // The host moves it elsewhere: the timer lights the matching button.
        set (c.id, 0.0f);
        ticks (1);
        EXPECT_FALSE (button->getToggleState());
        set (c.id, (float) c.index);
        ticks (1);
        EXPECT_TRUE (button->getToggleState());
    }
}

TEST_F (PagesFixture, PagesAndViewsShowTheirControls)
{
    auto& e = open();

    const auto visibleAt = [this] (juce::Rectangle<int> bounds) -> bool
    {
        for (auto* child : editor->getChildren())
            if (child->getBounds() == bounds && child->isVisible())
                return true;

        return false;
    };

    for (const auto view : { 0, 2 })
    {
        e.setView (view);
        e.setPage ((int) EditorPage::deck);
        const auto deck = e.getPageLayout();
        EXPECT_TRUE (visibleAt (deck.dials[0]));
        EXPECT_EQ (visibleAt (deck.stopCurve), view != 2);
        EXPECT_EQ (visibleAt (deck.quantizeButtons[0]), view != 2);
        EXPECT_EQ (visibleAt (deck.selectors[0]), view == 2);

        e.setPage ((int) EditorPage::sound);
        const auto sound = e.getPageLayout();
        EXPECT_TRUE (visibleAt (sound.soundKnobs[0]));
        EXPECT_EQ (visibleAt (sound.machineButtons[0]), view != 2);
        EXPECT_EQ (visibleAt (sound.machineKnob), view == 2);
        EXPECT_FALSE (visibleAt (deck.dials[0]) && deck.dials[0] != sound.soundKnobs[0]);
    }

    e.setPage ((int) EditorPage::patterns);
    EXPECT_FALSE (visibleAt (e.getPageLayout().dials[0]));
    EXPECT_FALSE (visibleAt (e.getPageLayout().soundKnobs[0]));
}

// A change of view, page or look lays the window out once, not once per step.
TEST_F (PagesFixture, ViewAndPageChangesLayOutOnce)
{
    auto& e = open();
    const auto before = e.layoutCount();
    e.setView (2);
    EXPECT_EQ (e.layoutCount(), before + 1);
    e.setPage ((int) EditorPage::sound);
    EXPECT_EQ (e.layoutCount(), before + 2);
}

TEST_F (PagesFixture, LampsAndReadoutsFollowTheEngineAndTheDials)
{
    set (ParameterIds::stayStopped, untilLetGo);
    set (ParameterIds::stopShape, -0.5f);
    set (ParameterIds::start, 0.0f);
    auto& e = open();
    auto& stop = roundButton (RoundButton::Kind::stop);
    auto& reverse = roundButton (RoundButton::Kind::reverse);

    ticks (1);
    EXPECT_FALSE (stop.isLit());
    EXPECT_FALSE (reverse.isLit());

    processor.getStatus().stopState = (int) StopState::stopping;
    processor.getStatus().reversing = true;
    ticks (1);
    EXPECT_TRUE (stop.isLit());
    EXPECT_TRUE (reverse.isLit());

    // Waiting for the beat lights a stop that ends by itself, not one held until let go.
    processor.getStatus().stopState = (int) StopState::waiting;
    ticks (1);
    EXPECT_FALSE (stop.isLit());
    set (ParameterIds::stayStopped, stayNone);
    ticks (1);
    EXPECT_TRUE (stop.isLit());

    const auto& p = e.getPageLayout();
    auto* shape = childAt<juce::Label> (p.dialReadouts[1]);
    auto* spin = childAt<juce::Label> (p.dialReadouts[3]);
    ASSERT_NE (shape, nullptr);
    ASSERT_NE (spin, nullptr);
    EXPECT_EQ (shape->getText(), "drops early");
    EXPECT_FLOAT_EQ (spin->getAlpha(), 0.4f);

    set (ParameterIds::start, 1.0f);
    ticks (1);
    EXPECT_FLOAT_EQ (spin->getAlpha(), 1.0f);

    e.setPage ((int) EditorPage::sound);
    set (ParameterIds::pitch, -12.0f);
    set (ParameterIds::scratch, 0.0f);
    ticks (1);
    EXPECT_EQ (childAt<juce::Label> (e.getPageLayout().soundReadouts[0])->getText(), "-12 st");
    EXPECT_EQ (childAt<juce::Label> (e.getPageLayout().soundReadouts[2])->getText(), "silent");
}

//==============================================================================
// The dot of the stop curve sits where the published state says, in both themes.
TEST_F (PagesFixture, StopCurveDotSitsOnThePublishedState)
{
    for (const auto theme : { 0, 1 })
    {
        SCOPED_TRACE (theme);
        store ("theme", theme);
        auto& e = open();
        auto* curve = childAt<StopCurve> (e.getPageLayout().stopCurve);
        ASSERT_NE (curve, nullptr);

        processor.getStatus().stopState = (int) StopState::stopping;
        processor.getStatus().speed = 0.5f;
        ticks (1);

        const auto dot = curve->geometry().dot (StopState::stopping, 0.5f).roundToInt() + curve->getPosition();
        const auto image = snapshot();
        const auto ink = theme == 1 ? juce::Colour (0xff17141b) : juce::Colours::white;
        EXPECT_GT (pixelsNear (image, juce::Rectangle<int> (5, 5).withCentre (dot), ink, 40), 8) << dot.toString();

        // Standing, the dot moves to the middle of the standstill and leaves the slow-down.
        processor.getStatus().stopState = (int) StopState::playing;
        processor.getStatus().speed = 1.0f;
        ticks (1);
        const auto after = snapshot();
        EXPECT_EQ (pixelsNear (after, juce::Rectangle<int> (3, 3).withCentre (dot), ink, 40), 0) << dot.toString();
        editor.reset();
    }
}

// Page captions take the accent as it is on a light background and lifted toward white on a
// dark one; "SPEED" is lifted in both.
TEST_F (PagesFixture, PageCaptionInkInBothThemes)
{
    for (const auto theme : { 0, 1 })
    {
        SCOPED_TRACE (theme);
        store ("theme", theme);
        auto& e = open();
        const auto image = snapshot();
        const auto accent = glass::accentOf (e);
        const auto lifted = frameInk::towardWhite (accent, 1.15f);
        EXPECT_EQ (frameInk::pageCaption (e), theme == 1 ? accent : lifted);

        const auto& curve = e.getPageLayout().stopCurve;
        const auto captionRow = juce::Rectangle<int> (curve.getX(), curve.getY() - e.getLayout().scaled (17), 80, e.getLayout().scaled (12));
        EXPECT_GT (pixelsNear (image, captionRow, frameInk::pageCaption (e), 12), 10);

        const auto& meter = e.getLayout().meterArea;
        EXPECT_GT (pixelsNear (image, meter.withHeight (e.getLayout().scaled (14)), frameInk::captionAccent (e), 24), 5);
        editor.reset();
    }
}

// A host that scales the window by a transform never lays it out again: the frame pictures
// are made again at the scale they are painted at, so the lettering stays sharp.
TEST_F (PagesFixture, FramePicturesFollowTheDrawingScale)
{
    auto& e = open();
    EXPECT_EQ (e.framePictureBounds().getWidth(), 840);

    const auto sharp = e.createComponentSnapshot (e.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (sharp.getWidth(), 1680);
    EXPECT_EQ (e.framePictureBounds().getWidth(), 1680);
    EXPECT_EQ (e.framePictureBounds().getHeight(), 1160);

    // The title drawn at scale 2 has hard edges: some of its pixels are fully the title ink.
    const auto& bar = e.getLayout().topBarArea;
    const auto titleBox = juce::Rectangle<int> (bar.getX() * 2, (bar.getY() + 1) * 2, 200, 36);
    EXPECT_GT (pixelsNear (sharp, titleBox, frameInk::title (e), 2), 150);

    e.setTransform (juce::AffineTransform::scale (1.5f));
    juce::Image picture (juce::Image::RGB, 1260, 870, true);
    {
        juce::Graphics g (picture);
        g.addTransform (juce::AffineTransform::scale (1.5f));
        e.paintEntireComponent (g, true);
    }
    EXPECT_EQ (e.framePictureBounds().getWidth(), 1260);

    const auto plain = snapshot();
    EXPECT_EQ (e.framePictureBounds().getWidth(), 840);
    juce::ignoreUnused (plain);
}

// The frame's lettering in the light theme: the title in its dark ink, STOP and REVERSE named
// in the lifted accent, the page captions in the plain accent.
TEST_F (PagesFixture, LightThemeLettering)
{
    store ("theme", 1);
    auto& e = open();
    const auto image = snapshot();
    const auto& l = e.getLayout();
    const auto& bar = l.topBarArea;

    EXPECT_EQ (frameInk::title (e), juce::Colour (0xff1e1a22));
    EXPECT_GT (pixelsNear (image, { bar.getX(), bar.getY() + 1, 100, 18 }, frameInk::title (e), 16), 20);

    for (const auto& button : { l.stopButton, l.reverseButton })
    {
        const auto row = juce::Rectangle<int> (button.getX() - 20, button.getBottom(), button.getWidth() + 40, l.scaled (16));
        EXPECT_GT (pixelsNear (image, row, frameInk::captionAccent (e), 24), 5) << button.toString();
    }

    // The dial captions stand in the plain accent over the light background.
    const auto& dial = e.getPageLayout().dials[0];
    const auto captionRow = juce::Rectangle<int> (dial.getX() - 20, dial.getY() - l.scaled (17), dial.getWidth() + 40, l.scaled (12));
    EXPECT_GT (pixelsNear (image, captionRow, glass::accentOf (e), 12), 10);
}

// STOP and REVERSE take the panel style over the Gear view; the readouts take the strong ink
// and the machine's description the soft one, for the view and theme that show.
TEST_F (PagesFixture, ButtonStyleAndLabelInksFollowTheLook)
{
    struct Case
    {
        int view;
        int theme;
        int finish;
        juce::uint32 strong;
        juce::uint32 soft;
    };

    const Case cases[] = {
        { 0, 0, 0, 0xfff6efe6, 0xffb5a99c },
        { 0, 1, 0, 0xff1e1a22, 0xff5f5965 },
        { 2, 0, 0, 0xffe9e8ee, 0xbfe9e8ee },
        { 2, 0, 2, 0xff221d18, 0xbf221d18 },     // the Silver finish is light, its printing deepened to read on it
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("view " + std::to_string (c.view) + " theme " + std::to_string (c.theme));
        store ("theme", c.theme);
        store ("finish", c.finish);
        store ("view", c.view);
        auto& e = open();

        EXPECT_EQ (roundButton (RoundButton::Kind::stop).usesPanelStyle(), c.view == 2);
        EXPECT_EQ (roundButton (RoundButton::Kind::reverse).usesPanelStyle(), c.view == 2);

        const auto& p = e.getPageLayout();
        const auto face = glass::groundOf (e);

        // Each ink is the look's own wherever it reads on the face, else moved until it does.
        const auto expectInk = [face] (juce::Colour shown, juce::Colour own)
        {
            if (contrast::ratio (own, face) >= contrast::bodyText)
                EXPECT_EQ (shown, own);
            else
                EXPECT_GE (contrast::ratio (shown, face), contrast::bodyText);
        };

        expectInk (childAt<juce::Label> (p.dialReadouts[0])->findColour (juce::Label::textColourId), juce::Colour (c.strong));
        expectInk (childAt<juce::Label> (p.soundReadouts[1])->findColour (juce::Label::textColourId), juce::Colour (c.strong));
        expectInk (childAt<juce::Label> (p.machineDescription)->findColour (juce::Label::textColourId), juce::Colour (c.soft));
        editor.reset();
    }
}
