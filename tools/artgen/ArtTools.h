#pragma once

#include <juce_graphics/juce_graphics.h>

/** Drawing helpers shared by every scene of the art generator: canvases, blurs and soft
    shadows, light pools, surface noise and the file encoders.
*/
namespace art
{
    /** The two skins every skin picture is drawn in. */
    enum class Skin
    {
        normal,   // cool black and white, lit in purple and blue
        nova      // sunset wood and neon
    };

    constexpr std::array<Skin, 2> bothSkins { Skin::normal, Skin::nova };

    /** "normal_" or "special_": the resource prefix of a skin. */
    juce::String skinPrefix (Skin skin);

    /** A transparent ARGB canvas, or an opaque RGB one filled with a colour. */
    juce::Image transparentCanvas (int width, int height);
    juce::Image opaqueCanvas (int width, int height, juce::Colour fill);

    /** Blurs an image in place with three box passes of the given radius (a near-Gaussian). */
    void blur (juce::Image& image, int radius);

    /** Draws a soft shadow of a shape: filled in the colour, blurred by the radius, offset.
        The blur runs on a reduced copy, so wide shadows stay cheap.
    */
    void softShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                     juce::Point<float> offset = {});

    /** A soft glowing blob: a radial gradient from the colour to transparent. */
    void lightPool (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour);

    /** An elliptical light pool, squashed vertically by the given ratio. */
    void lightPool (juce::Graphics& g, juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour);

    /** Adds seeded brightness noise of the given amplitude (0..1) inside an area. */
    void addNoise (juce::Image& image, juce::Rectangle<int> area, float amplitude, juce::int64 seed);

    /** Fills a path with a vertical gradient between two colours over its bounds. */
    void fillVertical (juce::Graphics& g, const juce::Path& path, juce::Colour top, juce::Colour bottom);

    /** Fills a path with a gradient between two points. */
    void fillLinear (juce::Graphics& g, const juce::Path& path, juce::Colour c1, juce::Point<float> p1,
                     juce::Colour c2, juce::Point<float> p2);

    /** Strokes a thin line along the upper edge of a path, clipped to it: the lit top edge of an object. */
    void rimLight (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness);

    /** A diagonal sheen of white across a shape, as glass reflects the room. */
    void glassSheen (juce::Graphics& g, const juce::Path& shape, float alpha);

    /** The colour at a share t (0..1) of the way from a to b. */
    juce::Colour mix (juce::Colour a, juce::Colour b, float t);

    /** Encodes a picture for its file name: PNG (RGBA) or baseline JPEG (RGB). */
    juce::MemoryBlock encode (const juce::Image& image, const juce::String& fileName);

    /** A smooth 0..1 step between two edges. */
    float smoothStep (float edge0, float edge1, float x);
}
