#pragma once

#include "look/GlassLook.h"

#include <array>
#include <functional>
#include <memory>

namespace sleeve
{
/** The per-control properties this look reads from the control itself (never from its parents). */
namespace styleKey
{
    inline constexpr const char* sleeveStyle = "sleeveStyle"; // "segment" or "nav" for the lit styles
    inline constexpr const char* primary = "primary";         // bool: the plain button is the main action
    inline constexpr const char* marks = "marks";             // "A|B|C": labels printed around a panel knob
    inline constexpr const char* selector = "selector";       // bool: a pointer-shaped selector plate
}

/** The one installed look of the interface.

    Every JUCE control inside the editor draws with it: buttons in four styles, the modern dark
    knob or, in the Gear view, the 1970s panel knob, linear sliders, combo boxes and popup menus.
    It picks one of the four Inter typefaces for every font by the font's style name.
*/
class SleeveLook final : public glass::GlassLook
{
public:
    /** Gives the panel-knob picture for a skin, or a null image when there is none. */
    using KnobPictureSource = std::function<juce::Image (int skin)>;

    /** The embedded typefaces and the embedded knob pictures. */
    SleeveLook();

    /** A look over the given typefaces and knob pictures. */
    SleeveLook (InterTypefaces typefaces, KnobPictureSource knobPictureSource);

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    /** The ink of a text button's label as this look draws it: on a lit accent, on the dim
        ground of an unlit segment or tab, on a plain button or on the Gear panel's keys.
    */
    static juce::Colour buttonTextColour (const juce::Button&, bool highlighted);

private:
    /** Plain ink: near-black on a light background, white on a dark one. */
    static juce::Colour inkOf (const juce::Component&);

    void drawDarkKnob (juce::Graphics&, juce::Rectangle<float> area, float sliderPos,
                       float startAngle, float endAngle, juce::Slider&);
    void drawPanelKnob (juce::Graphics&, juce::Rectangle<float> area, float sliderPos,
                        float startAngle, float endAngle, juce::Slider&);
    const juce::Image& knobPictureFor (int skin);

    KnobPictureSource knobPictureSource;
    std::array<juce::Image, 2> knobImages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SleeveLook)
};

/** The one SleeveLook of the process, shared by every open editor; a new one is made when the
    last holder has let go of the previous one. A spin lock guards the process-wide reference, so
    two editors opening at once still get the same look.
*/
std::shared_ptr<SleeveLook> sharedSleeveLook();
} // namespace sleeve
