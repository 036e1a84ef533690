#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <span>
#include <vector>

/** Pixel work of the Car view done on the pictures' rows directly, where JUCE's general
    resampler would cost several times as much per pixel: stretching a picture to the size it
    shows at on screen, and laying one picture over another at an opacity.
*/
namespace carPixels
{
    /** Weights are fixed point: this is the whole of a pixel. */
    constexpr int weightOne = 256;

    /** Where a sample falls: the pixel before it and the weight of the one after it. */
    struct Tap
    {
        int index, weight;
    };

    /** The tap of a position in source pixels along a row or column of size pixels, clamped
        to its first and last pixel. Inline: the stretches take one for every column and row. */
    inline Tap tapAt (float position, int size) noexcept
    {
        const auto clamped = juce::jlimit (0.0f, (float) (size - 1), position);
        const auto index = juce::jmin (size - 1, (int) clamped);
        return { index, juce::jlimit (0, weightOne - 1, (int) ((clamped - (float) index) * (float) weightOne)) };
    }

    /** Where target pixel (i, j) samples its source: at (origin.x + i step.x, origin.y + j step.y),
        in source pixels, measured between pixel centres.
    */
    struct Sampling
    {
        juce::Point<float> origin, step;

        /** The sampling that stretches the whole source over the whole target. */
        static Sampling stretching (juce::Rectangle<int> source, juce::Rectangle<int> target) noexcept;

        /** The sampling for a target of screen pixels starting at a screen point, from a source
            that covers a screen rectangle.
        */
        static Sampling covering (juce::Rectangle<float> sourceOnScreen, juce::Point<int> sourceSize, juce::Point<int> targetTopLeft) noexcept;
    };

    /** Reusable row buffers, so that stretching allocates only when a picture grows. */
    struct Scratch
    {
        std::vector<std::int32_t> columns;
        std::vector<std::uint16_t> columnWeights;
        std::vector<juce::uint8> row;
    };

    /** Fills the target with the source sampled bilinearly (edges held). Both pictures must be of
        one format, RGB or ARGB (premultiplied, as JUCE keeps it); anything else is left alone.
    */
    void stretch (const juce::Image& source, Sampling sampling, juce::Image& target, Scratch& scratch);

    /** The same into a rectangle of the target, its other pixels left alone; the sampling is
        that of the rectangle's own pixels, and the part outside the target is passed over.
    */
    void stretch (const juce::Image& source, Sampling sampling, juce::Image& target, juce::Rectangle<int> into, Scratch& scratch);

    /** An ARGB source stretched into a rectangle as stretch does and laid over the RGB target's
        pixels there, a row at a time, with no picture of the stretched layer between.
    */
    void stretchOver (const juce::Image& source, Sampling sampling, juce::Image& target, juce::Rectangle<int> into, Scratch& scratch);

    /** Fills an ARGB target with an ARGB source drawn through a transform (source pixels to
        target pixels), sampled bilinearly, clear outside the source; anything else is left alone.
    */
    void transform (const juce::Image& source, const juce::AffineTransform& sourceToTarget, juce::Image& target);

    /** target = top at an opacity over bottom (premultiplied "over"); all three of one size and
        format. An opacity of 0 copies the bottom; other formats or sizes leave the target alone.
    */
    void layOver (const juce::Image& bottom, const juce::Image& top, float opacity, juce::Image& target);

    /** Lays a picture repeated side by side into the columns `across` of the target: target
        pixel (x, y) takes the picture's pixel ((x - origin.x) modulo its width, y - origin.y) at
        an opacity (1 copies it, less mixes the target toward it). Rows beyond the picture are
        left alone. Both are of one format, RGB or ARGB, or the picture is ARGB and the target
        RGB, and the picture is laid over.
    */
    void repeatAcross (const juce::Image& tile, juce::Point<int> origin, float opacity, juce::Image& target, juce::Range<int> across);

    /** The columns of each row of a premultiplied ARGB picture from its first pixel that is
        not clear to its last, empty for a row all clear; none for another format. Made once
        with a layer, so that laying it over passes its clear ends by without reading them.
    */
    std::vector<juce::Range<int>> coveredColumns (const juce::Image& picture);

    /** repeatAcross of an ARGB picture laid over an RGB target, touching only the columns of
        each of its rows that coveredColumns gave for it: the same pixels, as a clear pixel laid
        over changes nothing. With one range for each of the picture's rows; otherwise, or for
        other formats, it lays every column as repeatAcross does.
    */
    void repeatAcross (const juce::Image& tile, std::span<const juce::Range<int>> covered, juce::Point<int> origin, float opacity,
                       juce::Image& target, juce::Range<int> across);

    /** The picture repeated across twice in one pass, as repeatAcross at opacity 1 from origin
        and then at an opacity from the shifted origin give it, to the bit: each target pixel is
        written once, from both. Pictures of another format than the target's, or rows that do
        not line up, take the two passes.
    */
    void repeatMixedAcross (const juce::Image& tile, juce::Point<int> origin, juce::Point<int> shiftedOrigin, float opacityOfShifted,
                            juce::Image& target, juce::Range<int> across);

    /** Lays a soft disc of a grey (0..1) over a premultiplied ARGB picture: the alpha at its
        centre, clear at its radius, falling off straight with the distance as a two-stop radial
        gradient does. Centre and radius are in the picture's pixels.
    */
    void stampDisc (juce::Image::BitmapData& pixels, juce::Point<float> centre, float radius, float grey, float alpha);

    /** Fades an RGB picture toward a colour at its edges, as bands of a gradient from the colour
        to clear laid over it do: pixel (x, y) keeps keepAcross[x] x keepDown[y] of itself (each
        out of 256) and takes the rest from the colour. Pixels kept whole are not touched; the
        spans must be as long as the picture is wide and tall, or it is left alone.
    */
    void fadeEdges (juce::Image& target, juce::Colour colour, std::span<const std::uint16_t> keepAcross, std::span<const std::uint16_t> keepDown);

    /** The edge fades of fadeEdges as a layer kept between frames: for each pixel the colour
        at the share it takes and what it keeps of itself (PixelKernels::fadeRgb's words), laid
        over the bands where anything fades. Made again only when the colour or a keep changed.
    */
    struct EdgeFades
    {
        juce::Image layer;
        juce::Colour colour;
        std::vector<std::uint16_t> keepAcross, keepDown;
        juce::Range<int> wholeAcross, wholeDown;    // the columns and rows between the bands
        int builds = 0;                             // how often the layer was made
    };

    void prepareFades (EdgeFades& fades, juce::Colour colour, std::span<const std::uint16_t> keepAcross, std::span<const std::uint16_t> keepDown);

    /** Lays the fades over an RGB picture of the layer's size; anything else is left alone. */
    void layFades (juce::Image& target, const EdgeFades& fades);

    /** What each of a run of pixels keeps of itself (out of 256) under fades reaching `fade`
        units in from both ends of [start, end]: nothing at the ends, all of itself `fade` in.
        Pixel k of the run has its centre at (firstPixel + k + 0.5) / pixelsPerUnit units.
    */
    void edgeKeeps (std::vector<std::uint16_t>& keeps, int firstPixel, float pixelsPerUnit, juce::Range<float> span, float fade);

    /** A picture of a format and size, kept while it fits: made only when either changes. */
    void fit (juce::Image& image, juce::Image::PixelFormat format, int width, int height);
}
