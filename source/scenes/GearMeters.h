#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The Gear panel's two moving-coil meters and its lamp column: where they sit in the view
    area, and how a meter's face and needle are drawn in the space of the meter picture.
*/
namespace gearMeters
{
    /** The two meters and the lamp column for a view area. Wide areas put the meters side by
        side with the lamps between; tall ones stack them with the lamps to their right.
    */
    struct Layout
    {
        juce::Rectangle<float> speed, level, lamps;
        bool stacked = false;
    };

    Layout layout (juce::Rectangle<float> viewArea) noexcept;

    /** The side of each square lamp in a lamp column. */
    float lampSize (juce::Rectangle<float> column) noexcept;

    /** How far a lamp column has grown past its widest at the default window size (1 up to
        1.8): the lamps and their captions grow with it, beside meters that grew. */
    float lampGrowth (juce::Rectangle<float> column) noexcept;

    /** The growth for a panel window of this height. */
    float lampGrowthFor (float windowHeight) noexcept;

    /** Lamp k's centre (0 LIVE at the top down to 3 REVERSE). */
    juce::Point<float> lampCentre (juce::Rectangle<float> column, int k) noexcept;

    /** Where the glow of lamp k can reach: the circle of 1.3 lamp sides around its centre. */
    juce::Rectangle<float> lampGlowBounds (juce::Rectangle<float> column, int k) noexcept;

    /** The panel's ink: dark on the pale finishes, cream in the Nova skin, silver-white otherwise. */
    juce::Colour panelInk (bool light, int skin) noexcept;

    enum class Meter
    {
        speed,
        level
    };

    /** The lettering of a meter: what it shows, its scale and where its red zone starts. */
    struct Scale
    {
        const char* title;
        const char* caption;
        std::array<float, 5> ticks;
        std::array<const char*, 5> labels;
        float redFrom;              // 1: no red zone
    };

    /** The needle's angle from straight up for a value, 0 at the left end of the scale and 1 at
        the right; values a little past the ends still show, as a pinned needle would. */
    float needleAngle (float value) noexcept;

    /** The shadow a meter casts on the panel, drawn before its picture. */
    void drawFaceShadow (juce::Graphics& g, juce::Rectangle<float> meter);

    /** What is printed on a meter's face over its picture: scale arc, red zone, ticks, labels,
        title and caption. */
    void drawFaceLettering (juce::Graphics& g, juce::Rectangle<float> meter, Meter which);

    /** Draws the needles, caps and glare over the faces; holds its paths so that a paint
        allocates nothing of its own. */
    class NeedlePainter
    {
    public:
        void draw (juce::Graphics& g, juce::Rectangle<float> meter, float value, const juce::Image& cap);

    private:
        juce::Path faceClip, line;
    };
}
