#include "controls/PitchKnob.h"
#include "controls/RoundButton.h"
#include "controls/SplitHandle.h"

#include "MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
    juce::MouseEvent eventOn (juce::Component& c, juce::ModifierKeys mods, juce::Point<float> at = { 20.0f, 20.0f })
    {
        return mouseEventOn (c, at, mods);
    }

    const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
    const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
}

// A right click only asks for help: the button is never pressed, toggled or clicked.
TEST (RoundButton, RightClickNeverPresses)
{
    for (const auto kind : { RoundButton::Kind::stop, RoundButton::Kind::reverse })
    {
        RoundButton button (kind, "Button");
        button.setBounds (0, 0, 60, 60);
        button.setVisible (true);
        button.setClickingTogglesState (true);
        int clicks = 0, rightClicks = 0, stateChanges = 0;
        button.onClick = [&] { ++clicks; };
        button.onRightClick = [&] { ++rightClicks; };
        button.onStateChange = [&] { ++stateChanges; };

        button.mouseDown (eventOn (button, rightButton));
        button.mouseDrag (eventOn (button, rightButton, { 200.0f, 5.0f }));
        button.mouseUp (eventOn (button, rightButton));

        EXPECT_EQ (rightClicks, 1);
        EXPECT_EQ (clicks, 0);
        EXPECT_EQ (stateChanges, 0);
        EXPECT_FALSE (button.getToggleState());
        EXPECT_EQ (button.getState(), juce::Button::buttonNormal);

        // The left button still presses it.
        button.mouseDown (eventOn (button, leftButton));
        EXPECT_EQ (button.getState(), juce::Button::buttonDown);
        EXPECT_EQ (rightClicks, 1);
    }
}

TEST (RoundButton, GlyphsGlowAndDisc)
{
    using K = RoundButton::Kind;
    using G = RoundButton::Glyph;
    EXPECT_EQ (RoundButton::glyphFor (K::stop, false), G::pause);
    EXPECT_EQ (RoundButton::glyphFor (K::stop, true), G::play);
    EXPECT_EQ (RoundButton::glyphFor (K::reverse, true), G::rewind);

    // REVERSE has no glow at rest; STOP always a faint one.
    EXPECT_FLOAT_EQ (RoundButton::flatGlowAlpha (K::reverse, false, false), 0.0f);
    EXPECT_FLOAT_EQ (RoundButton::flatGlowAlpha (K::stop, false, false), 0.028f);
    EXPECT_FLOAT_EQ (RoundButton::flatGlowAlpha (K::reverse, false, true), 0.055f);
    EXPECT_FLOAT_EQ (RoundButton::flatGlowAlpha (K::reverse, true, true), 0.09f);

    EXPECT_EQ (RoundButton::discBounds (74.0f, 74.0f), juce::Rectangle<float> (5.0f, 5.0f, 64.0f, 64.0f));
    EXPECT_EQ (RoundButton::discBounds (80.0f, 40.0f), juce::Rectangle<float> (25.0f, 5.0f, 30.0f, 30.0f));
    EXPECT_TRUE (RoundButton::discBounds (6.0f, 6.0f).isEmpty());
}

// A lit STOP shows the play triangle: the pixel right of the centre is the glyph's, where the
// pause bars leave a gap.
TEST (RoundButton, LitStopShowsThePlayGlyph)
{
    RoundButton button (RoundButton::Kind::stop, "Stop");
    button.setBounds (0, 0, 74, 74);

    const auto centreInk = [&button] (bool lit)
    {
        button.setLit (lit);
        const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
        return image.getPixelAt (37, 37);
    };

    // At rest the centre is the dark disc between the bars; lit, the dark glyph over the accent disc.
    const auto rest = centreInk (false);
    const auto lit = centreInk (true);
    EXPECT_LT (rest.getBrightness(), 0.3f);
    EXPECT_LT (lit.getBrightness(), 0.2f);

    button.setLit (true);
    const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    const auto disc = image.getPixelAt (37, 15);       // above the glyph: the lit accent
    EXPECT_GT (disc.getBrightness(), 0.5f);
    const auto leftOfTriangle = image.getPixelAt (37 - 9, 37 + 9);   // outside the triangle's lower left
    EXPECT_GT (leftOfTriangle.getBrightness(), 0.4f);
}

TEST (PitchKnob, LandsOnWholeSemitonesUnlessFine)
{
    struct Case
    {
        double attempted;
        bool fine;
        double landed;
    };

    const Case cases[] = { { 3.4, false, 3.0 }, { 3.4, true, 3.4 }, { -11.6, false, -12.0 }, { 0.49, false, 0.0 }, { 23.99, true, 23.99 } };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (PitchKnob::snapToSemitone (c.attempted, c.fine), c.landed) << c.attempted;

    // Through the slider itself, with no modifier held.
    PitchKnob knob;
    EXPECT_DOUBLE_EQ (knob.snapValue (3.4, juce::Slider::absoluteDrag), 3.0);
}

// Dragged as the window sets it up, the knob moves by distance with Ctrl or Shift held, and
// both land between semitones: Ctrl never switches it to a velocity drag.
TEST (PitchKnob, CtrlAndShiftBothDragFinelyByDistance)
{
    struct Case
    {
        int held;
        double landed;
    };

    // 37 pixels of a 240-pixel drag over 24 semitones.
    const Case cases[] = { { 0, 4.0 }, { juce::ModifierKeys::shiftModifier, 3.7 }, { juce::ModifierKeys::ctrlModifier, 3.7 } };

    for (const auto& c : cases)
    {
        PitchKnob knob;
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setRange (-12.0, 12.0);
        knob.setMouseDragSensitivity (240);
        knob.setBounds (0, 0, 100, 100);
        knob.setValue (0.0);

        const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | c.held);
        knob.mouseDown (eventOn (knob, mods, { 50.0f, 50.0f }));
        knob.mouseDrag (eventOn (knob, mods, { 50.0f, 13.0f }));
        knob.mouseUp (eventOn (knob, juce::ModifierKeys (c.held), { 50.0f, 13.0f }));
        EXPECT_NEAR (knob.getValue(), c.landed, 1.0e-6) << c.held;
    }
}

TEST (SplitHandle, GripAndDrags)
{
    EXPECT_EQ (SplitHandle::gripBounds (120.0f, 9.0f, true), juce::Rectangle<float> (28.0f, 2.5f, 64.0f, 4.0f));
    EXPECT_EQ (SplitHandle::gripBounds (40.0f, 9.0f, true), juce::Rectangle<float> (0.0f, 2.5f, 40.0f, 4.0f));
    EXPECT_EQ (SplitHandle::gripBounds (12.0f, 300.0f, false), juce::Rectangle<float> (4.0f, 118.0f, 4.0f, 64.0f));

    SplitHandle handle;
    handle.setBounds (100, 200, 120, 9);
    int drags = 0;
    juce::Point<int> last;
    handle.onDrag = [&] (juce::Point<int> p) { ++drags; last = p; };

    // Without a parent a drag does nothing.
    handle.mouseDrag (eventOn (handle, leftButton, { 10.0f, 3.0f }));
    EXPECT_EQ (drags, 0);

    juce::Component parent;
    parent.setBounds (0, 0, 400, 400);
    parent.addAndMakeVisible (handle);
    handle.mouseDrag (eventOn (handle, leftButton, { 10.4f, 3.6f }));
    EXPECT_EQ (drags, 1);
    EXPECT_EQ (last, juce::Point<int> (110, 204));

    handle.setHorizontal (false);
    EXPECT_FALSE (handle.isHorizontal());
    handle.onDrag = nullptr;
    handle.mouseDrag (eventOn (handle, leftButton));
}
