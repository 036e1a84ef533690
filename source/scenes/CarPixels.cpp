#include "scenes/CarPixels.h"

#include "scenes/PixelKernelLoops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace carPixels
{
namespace
{
    constexpr int one = weightOne;

    int channelsOf (juce::Image::PixelFormat format) noexcept
    {
        return format == juce::Image::RGB ? 3 : format == juce::Image::ARGB ? 4 : 0;
    }

    void fillColumns (Sampling sampling, int sourceWidth, int targetWidth, Scratch& scratch)
    {
        scratch.columns.resize ((size_t) targetWidth);
        scratch.columnWeights.resize ((size_t) targetWidth);

        for (int i = 0; i < targetWidth; ++i)
        {
            const auto tap = tapAt (sampling.origin.x + (float) i * sampling.step.x, sourceWidth);
            scratch.columns[(size_t) i] = tap.index;
            scratch.columnWeights[(size_t) i] = (std::uint16_t) tap.weight;
        }
    }

    /** Two pixels of four bytes mixed, two bytes at a time in the halves of each word. */
    constexpr auto mixPacked = &ScalarPixelLoops::mixPacked;

    /** Each byte of a pixel times a weight out of 256, rounded. */
    inline std::uint32_t scalePacked (std::uint32_t a, std::uint32_t weight) noexcept
    {
        return mixPacked (0u, a, weight);
    }

    /** Runs of bytes mixed: out = a toward b by a weight out of 256, rounded as mixPacked
        rounds each byte, in the widest vector registers the processor has.
    */
    void mixBytes (const juce::uint8* a, const juce::uint8* b, juce::uint8* out, int count, std::uint32_t weightOfB) noexcept
    {
        pixelKernels().mixBytes (a, b, out, count, weightOfB);
    }

    // An RGB pixel's three bytes sit where an ARGB pixel keeps its colour, so one read into a
    // word can be mixed as a four-byte pixel (with no alpha).
    static_assert ((int) juce::PixelRGB::indexR == (int) juce::PixelARGB::indexR && (int) juce::PixelRGB::indexG == (int) juce::PixelARGB::indexG
                   && (int) juce::PixelRGB::indexB == (int) juce::PixelARGB::indexB && (int) juce::PixelARGB::indexA == 3);

    /** Premultiplied ARGB pixels at an opacity over opaque RGB ones. */
    void layPixelsOver (const juce::uint8* argb, juce::uint8* rgb, int pixels, std::uint32_t weight) noexcept
    {
        pixelKernels().layOverRgb (argb, rgb, pixels, weight);
    }

    // A stretched row reads eight bytes at any pixel of its source row.
    constexpr int pairBytes = 8;

    /** One row stretched across (PixelKernels::stretchRgb and stretchArgb). */
    template <int bytes>
    void stretchAcross (const juce::uint8* row, juce::uint8* out, const Scratch& scratch, int width, bool spare) noexcept
    {
        if constexpr (bytes == 4)
            pixelKernels().stretchArgb (row, out, scratch.columns.data(), scratch.columnWeights.data(), width);
        else
            pixelKernels().stretchRgb (row, out, scratch.columns.data(), scratch.columnWeights.data(), width, spare);
    }

    /** A source row copied with its last pixel repeated, ready for stretchAcross. */
    void padRow (const juce::uint8* source, int width, int bytes, juce::uint8* row) noexcept
    {
        std::memcpy (row, source, (size_t) (width * bytes));
        std::memcpy (row + width * bytes, row + (width - 1) * bytes, (size_t) bytes);
    }

    /** Where a stretch puts its rows: straight into the target's own rows. */
    struct IntoRows
    {
        juce::Image::BitmapData& to;

        juce::uint8* row (int j) const noexcept { return to.getLinePointer (j); }
        void done (int) const noexcept {}
    };

    /** ...or into one row of scratch, laid over the target's row before the next is made, so
        that a premultiplied layer reaches the screen without a picture of its own between.
    */
    struct OverRows
    {
        juce::Image::BitmapData& to;
        juce::uint8* scratchRow;

        juce::uint8* row (int) const noexcept { return scratchRow; }
        void done (int j) const noexcept { layPixelsOver (scratchRow, to.getLinePointer (j), to.width, (std::uint32_t) one); }
    };

    /** Fewer target rows than source rows (or as many): each target row mixes its two source
        rows first, at the source's width, then stretches that one row across.
    */
    template <int bytes, class Sink>
    void stretchMixingFirst (const juce::Image::BitmapData& from, Sampling sampling, int width, int height, Sink sink, Scratch& scratch)
    {
        const auto sourceWidth = from.width;
        auto* row = scratch.row.data();
        Tap rowTap { -1, -1 };

        for (int j = 0; j < height; ++j)
        {
            const auto tap = tapAt (sampling.origin.y + (float) j * sampling.step.y, from.height);

            if (tap.index != rowTap.index || tap.weight != rowTap.weight)
            {
                rowTap = tap;
                const auto* upper = from.getLinePointer (tap.index);
                const auto* lower = from.getLinePointer (juce::jmin (from.height - 1, tap.index + 1));
                mixBytes (upper, lower, row, sourceWidth * bytes, (std::uint32_t) tap.weight);
                std::memcpy (row + sourceWidth * bytes, row + (sourceWidth - 1) * bytes, (size_t) bytes);
            }

            stretchAcross<bytes> (row, sink.row (j), scratch, width, false);
            sink.done (j);
        }
    }

    /** More target rows than source rows, as a zoom or a soft layer blown up to the screen has:
        each source row is stretched across once, and each target row mixes the two stretched
        rows around it, a run of bytes at the target's width, which vectorises.
    */
    template <int bytes, class Sink>
    void stretchAcrossFirst (const juce::Image::BitmapData& from, Sampling sampling, int width, int height, Sink sink, Scratch& scratch)
    {
        const auto sourceWidth = from.width;
        const auto stretchedBytes = (size_t) (width * bytes + pairBytes);
        auto* row = scratch.row.data();
        std::array<juce::uint8*, 2> stretched { row + (sourceWidth + 1) * bytes + pairBytes, nullptr };
        stretched[1] = stretched[0] + stretchedBytes;
        std::array<int, 2> holds { -1, -1 };     // the source row each stretched row holds

        const auto stretchedRow = [&] (int index, int avoid) -> const juce::uint8*
        {
            for (size_t k = 0; k < 2; ++k)
                if (holds[k] == index)
                    return stretched[k];

            const auto k = holds[0] == avoid ? (size_t) 1 : (size_t) 0;
            padRow (from.getLinePointer (index), sourceWidth, bytes, row);
            stretchAcross<bytes> (row, stretched[k], scratch, width, true);
            holds[k] = index;
            return stretched[k];
        };

        for (int j = 0; j < height; ++j)
        {
            const auto tap = tapAt (sampling.origin.y + (float) j * sampling.step.y, from.height);
            auto* out = sink.row (j);
            const auto* upper = stretchedRow (tap.index, -1);

            if (tap.weight == 0)
                std::memcpy (out, upper, (size_t) (width * bytes));
            else
                mixBytes (upper, stretchedRow (juce::jmin (from.height - 1, tap.index + 1), tap.index), out, width * bytes,
                          (std::uint32_t) tap.weight);

            sink.done (j);
        }
    }

    /** Room in the scratch row for either way round: a padded source row, two stretched rows,
        and a row a sink may take.
    */
    juce::uint8* prepareRows (Scratch& scratch, int sourceWidth, int width, int bytes)
    {
        const auto padded = (size_t) ((sourceWidth + 1) * bytes + pairBytes);
        const auto stretched = (size_t) (width * bytes + pairBytes);
        scratch.row.resize (padded + 3 * stretched);
        return scratch.row.data() + padded + 2 * stretched;
    }

    /** Three- or four-byte pixels (RGB or ARGB), each mixed as one word. */
    template <int bytes, class Sink>
    void stretchRows (const juce::Image::BitmapData& from, Sampling sampling, int width, int height, Sink sink, Scratch& scratch)
    {
        static_assert (bytes == 3 || bytes == 4);
        fillColumns (sampling, from.width, width, scratch);

        if (sampling.step.y < 1.0f)
            stretchAcrossFirst<bytes> (from, sampling, width, height, sink, scratch);
        else
            stretchMixingFirst<bytes> (from, sampling, width, height, sink, scratch);
    }

    /** The sampling of the part of a rectangle inside the target, and that part. */
    std::pair<Sampling, juce::Rectangle<int>> cutToTarget (Sampling sampling, juce::Rectangle<int> into, const juce::Image& target) noexcept
    {
        const auto inside = into.getIntersection (target.getBounds());
        const auto skipped = inside.getPosition() - into.getPosition();
        sampling.origin += { (float) skipped.x * sampling.step.x, (float) skipped.y * sampling.step.y };
        return { sampling, inside };
    }
}

Sampling Sampling::stretching (juce::Rectangle<int> source, juce::Rectangle<int> target) noexcept
{
    const juce::Point<float> step { (float) source.getWidth() / (float) juce::jmax (1, target.getWidth()),
                                    (float) source.getHeight() / (float) juce::jmax (1, target.getHeight()) };
    return { { 0.5f * step.x - 0.5f, 0.5f * step.y - 0.5f }, step };
}

Sampling Sampling::covering (juce::Rectangle<float> sourceOnScreen, juce::Point<int> sourceSize, juce::Point<int> targetTopLeft) noexcept
{
    const juce::Point<float> step { (float) sourceSize.x / juce::jmax (1.0e-3f, sourceOnScreen.getWidth()),
                                    (float) sourceSize.y / juce::jmax (1.0e-3f, sourceOnScreen.getHeight()) };
    return { { ((float) targetTopLeft.x + 0.5f - sourceOnScreen.getX()) * step.x - 0.5f,
               ((float) targetTopLeft.y + 0.5f - sourceOnScreen.getY()) * step.y - 0.5f },
             step };
}

void stretch (const juce::Image& source, Sampling sampling, juce::Image& target, Scratch& scratch)
{
    stretch (source, sampling, target, target.getBounds(), scratch);
}

void stretch (const juce::Image& source, Sampling sampling, juce::Image& target, juce::Rectangle<int> into, Scratch& scratch)
{
    const auto channels = channelsOf (source.getFormat());

    if (! source.isValid() || ! target.isValid() || channels == 0 || target.getFormat() != source.getFormat())
        return;

    const auto [cut, inside] = cutToTarget (sampling, into, target);

    if (inside.isEmpty())
        return;

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, inside.getX(), inside.getY(), inside.getWidth(), inside.getHeight(), juce::Image::BitmapData::writeOnly);

    if (from.pixelStride != channels || to.pixelStride != channels)
        return;

    prepareRows (scratch, from.width, to.width, channels);

    if (channels == 3)
        stretchRows<3> (from, cut, to.width, to.height, IntoRows { to }, scratch);
    else
        stretchRows<4> (from, cut, to.width, to.height, IntoRows { to }, scratch);
}

void stretchOver (const juce::Image& source, Sampling sampling, juce::Image& target, juce::Rectangle<int> into, Scratch& scratch)
{
    if (! source.isValid() || ! target.isValid() || source.getFormat() != juce::Image::ARGB || target.getFormat() != juce::Image::RGB)
        return;

    const auto [cut, inside] = cutToTarget (sampling, into, target);

    if (inside.isEmpty())
        return;

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, inside.getX(), inside.getY(), inside.getWidth(), inside.getHeight(), juce::Image::BitmapData::readWrite);

    if (from.pixelStride != 4 || to.pixelStride != 3)
        return;

    auto* row = prepareRows (scratch, from.width, to.width, 4);
    stretchRows<4> (from, cut, to.width, to.height, OverRows { to, row }, scratch);
}

void transform (const juce::Image& source, const juce::AffineTransform& sourceToTarget, juce::Image& target)
{
    if (! source.isValid() || ! target.isValid() || source.getFormat() != juce::Image::ARGB || target.getFormat() != juce::Image::ARGB
        || sourceToTarget.getDeterminant() == 0.0f)
        return;

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);

    if (from.pixelStride != 4 || to.pixelStride != 4)
        return;

    // Pixel centres of the target into the source, less half a pixel, so that whole numbers
    // fall on the source's pixel centres; in fixed point with 16 bits of fraction, the top 8
    // of them the weight.
    const auto back = sourceToTarget.inverted();
    const auto toFixed = [] (float v) { return (std::int64_t) std::floor ((double) v * 65536.0); };
    const auto stepXu = toFixed (back.mat00), stepXv = toFixed (back.mat10);
    const SourcePixels pixels { from.data, from.lineStride, from.width, from.height };
    const auto& kernels = pixelKernels();

    for (int j = 0; j < to.height; ++j)
    {
        const auto start = juce::Point<float> (0.5f, (float) j + 0.5f).transformedBy (back) - juce::Point<float> (0.5f, 0.5f);
        kernels.transformRow (pixels, toFixed (start.x), toFixed (start.y), stepXu, stepXv,
                              reinterpret_cast<std::uint32_t*> (to.getLinePointer (j)), to.width);
    }
}

void layOver (const juce::Image& bottom, const juce::Image& top, float opacity, juce::Image& target)
{
    const auto format = bottom.getFormat();
    const auto channels = channelsOf (format);

    if (channels == 0 || top.getFormat() != format || target.getFormat() != format
        || top.getBounds() != bottom.getBounds() || target.getBounds() != bottom.getBounds())
        return;

    const juce::Image::BitmapData under (bottom, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData over (top, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);

    if (under.pixelStride != channels || over.pixelStride != channels || to.pixelStride != channels)
        return;

    const auto weight = (std::uint32_t) juce::jlimit (0, one, juce::roundToInt (opacity * (float) one));
    const auto rowBytes = under.width * channels;

    for (int y = 0; y < under.height; ++y)
    {
        const auto* b = under.getLinePointer (y);
        const auto* t = over.getLinePointer (y);
        auto* out = to.getLinePointer (y);

        if (channels == 3)
        {
            mixBytes (b, t, out, rowBytes, weight);
            continue;
        }

        // Premultiplied: the top at the opacity, and the bottom showing through what it leaves.
        const auto* bottomPixels = reinterpret_cast<const std::uint32_t*> (b);
        const auto* topPixels = reinterpret_cast<const std::uint32_t*> (t);
        auto* outPixels = reinterpret_cast<std::uint32_t*> (out);

        for (int x = 0; x < under.width; ++x)
        {
            const auto faded = scalePacked (topPixels[x], weight);
            const auto through = 255u - ((faded >> (8 * juce::PixelARGB::indexA)) & 0xffu);
            outPixels[x] = faded + scalePacked (bottomPixels[x], through + (through >> 7));
        }
    }
}

std::vector<juce::Range<int>> coveredColumns (const juce::Image& picture)
{
    if (picture.getFormat() != juce::Image::ARGB)
        return {};

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);

    if (pixels.pixelStride != 4)
        return {};

    std::vector<juce::Range<int>> covered ((size_t) pixels.height);

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = pixels.getLinePointer (y);
        const auto isClear = [row] (int x)
        {
            std::uint32_t pixel;
            std::memcpy (&pixel, row + 4 * x, 4);
            return pixel == 0u;
        };

        int first = 0, end = pixels.width;

        while (first < end && isClear (first))
            ++first;

        while (end > first && isClear (end - 1))
            --end;

        covered[(size_t) y] = first < end ? juce::Range<int> { first, end } : juce::Range<int>();
    }

    return covered;
}

void repeatAcross (const juce::Image& tile, juce::Point<int> origin, float opacity, juce::Image& target, juce::Range<int> across)
{
    repeatAcross (tile, {}, origin, opacity, target, across);
}

void repeatAcross (const juce::Image& tile, std::span<const juce::Range<int>> covered, juce::Point<int> origin, float opacity,
                   juce::Image& target, juce::Range<int> across)
{
    const auto channels = channelsOf (tile.getFormat());
    const auto targetChannels = channelsOf (target.getFormat());
    const auto over = channels == 4 && targetChannels == 3;

    if (channels == 0 || (target.getFormat() != tile.getFormat() && ! over))
        return;

    const juce::Image::BitmapData from (tile, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::readWrite);

    if (from.pixelStride != channels || to.pixelStride != targetChannels)
        return;

    const auto weight = (std::uint32_t) juce::jlimit (0, one, juce::roundToInt (opacity * (float) one));
    const auto skipsClear = over && covered.size() == (size_t) from.height;
    across = across.getIntersectionWith ({ 0, to.width });

    for (int y = juce::jmax (0, origin.y); y < juce::jmin (to.height, origin.y + from.height); ++y)
    {
        const auto* source = from.getLinePointer (y - origin.y);
        auto* out = to.getLinePointer (y);
        const auto laidColumns = skipsClear ? covered[(size_t) (y - origin.y)] : juce::Range<int> { 0, from.width };

        if (laidColumns.isEmpty())
            continue;

        // Runs of the target that read one stretch of the picture without wrapping.
        for (int x = across.getStart(); x < across.getEnd();)
        {
            const auto column = ((x - origin.x) % from.width + from.width) % from.width;
            const auto pixels = juce::jmin (across.getEnd() - x, from.width - column);
            const auto* in = source + column * channels;
            auto* dest = out + x * targetChannels;

            if (over)
            {
                const auto laid = laidColumns.getIntersectionWith ({ column, column + pixels });

                if (! laid.isEmpty())
                    layPixelsOver (source + laid.getStart() * channels, dest + (laid.getStart() - column) * targetChannels, laid.getLength(), weight);
            }
            else if (weight == (std::uint32_t) one)
                std::memcpy (dest, in, (size_t) (pixels * channels));
            else
                mixBytes (dest, in, dest, pixels * channels, weight);

            x += pixels;
        }
    }
}

void repeatMixedAcross (const juce::Image& tile, juce::Point<int> origin, juce::Point<int> shiftedOrigin, float opacityOfShifted,
                        juce::Image& target, juce::Range<int> across)
{
    const auto channels = channelsOf (tile.getFormat());

    if (channels == 0 || target.getFormat() != tile.getFormat() || origin.y != shiftedOrigin.y)
    {
        repeatAcross (tile, origin, 1.0f, target, across);
        repeatAcross (tile, shiftedOrigin, opacityOfShifted, target, across);
        return;
    }

    const juce::Image::BitmapData from (tile, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::readWrite);

    if (from.pixelStride != channels || to.pixelStride != channels)
        return;

    const auto weight = (std::uint32_t) juce::jlimit (0, one, juce::roundToInt (opacityOfShifted * (float) one));
    const auto columnOf = [w = from.width] (int x, int originX) { return ((x - originX) % w + w) % w; };
    across = across.getIntersectionWith ({ 0, to.width });

    for (int y = juce::jmax (0, origin.y); y < juce::jmin (to.height, origin.y + from.height); ++y)
    {
        const auto* source = from.getLinePointer (y - origin.y);
        auto* out = to.getLinePointer (y);

        // Runs that read both stretches of the picture without either wrapping.
        for (int x = across.getStart(); x < across.getEnd();)
        {
            const auto column = columnOf (x, origin.x), shifted = columnOf (x, shiftedOrigin.x);
            const auto pixels = juce::jmin (across.getEnd() - x, from.width - column, from.width - shifted);
            mixBytes (source + column * channels, source + shifted * channels, out + x * channels, pixels * channels, weight);
            x += pixels;
        }
    }
}

void stampDisc (juce::Image::BitmapData& pixels, juce::Point<float> centre, float radius, float grey, float alpha)
{
    // 1 - distance, looked up by the squared distance (a share of the squared radius).
    constexpr int steps = 1024;
    static const auto falloff = []
    {
        std::array<float, steps + 1> table {};

        for (int k = 0; k <= steps; ++k)
            table[(size_t) k] = 1.0f - std::sqrt ((float) k / (float) steps);

        return table;
    }();

    if (radius <= 0.0f || alpha <= 0.0f || pixels.pixelFormat != juce::Image::ARGB || pixels.pixelStride != 4)
        return;

    // The arithmetic of JUCE's own blending of a stamped picture, truncating at each step, so
    // that hundreds of faint overlapping discs build up to the same density they always had.
    const auto opacity = (std::uint32_t) juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f);
    const auto grey8 = (std::uint32_t) juce::roundToInt (juce::jlimit (0.0f, 1.0f, grey) * 255.0f);
    const auto perSquare = (float) steps / (radius * radius);
    const auto x0 = juce::jmax (0, (int) std::floor (centre.x - radius)), x1 = juce::jmin (pixels.width, (int) std::ceil (centre.x + radius));
    const auto y0 = juce::jmax (0, (int) std::floor (centre.y - radius)), y1 = juce::jmin (pixels.height, (int) std::ceil (centre.y + radius));
    constexpr std::uint32_t lanes = 0x00ff00ffu;

    for (int y = y0; y < y1; ++y)
    {
        const auto dy = (float) y + 0.5f - centre.y;
        const auto dy2 = dy * dy;

        if (dy2 >= radius * radius)
            continue;

        // Only the chord of the disc on this row.
        const auto halfChord = std::sqrt (radius * radius - dy2);
        const auto from = juce::jmax (x0, (int) std::floor (centre.x - halfChord - 0.5f));
        const auto to = juce::jmin (x1, (int) std::ceil (centre.x + halfChord + 0.5f));
        auto* row = reinterpret_cast<std::uint32_t*> (pixels.getLinePointer (y));

        for (int x = from; x < to; ++x)
        {
            const auto dx = (float) x + 0.5f - centre.x;
            const auto share = (dx * dx + dy2) * perSquare;

            if (share >= (float) steps)
                continue;

            const auto discAlpha = (std::uint32_t) (255.0f * falloff[(size_t) share] + 0.5f);
            const auto a = (discAlpha * opacity) >> 8;

            if (a == 0)
                continue;

            const auto g = (((grey8 * (discAlpha + 1)) >> 8) * opacity) >> 8;
            const auto keep = 256u - a;
            const auto disc = (a << (8 * juce::PixelARGB::indexA)) | (g << (8 * juce::PixelARGB::indexR))
                            | (g << (8 * juce::PixelARGB::indexG)) | (g << (8 * juce::PixelARGB::indexB));
            const auto under = row[x];
            row[x] = disc + ((((under & lanes) * keep) >> 8) & lanes) + ((((under >> 8) & lanes) * keep) & ~lanes);
        }
    }
}

void fadeEdges (juce::Image& target, juce::Colour colour, std::span<const std::uint16_t> keepAcross, std::span<const std::uint16_t> keepDown)
{
    EdgeFades fades;
    prepareFades (fades, colour, keepAcross, keepDown);
    layFades (target, fades);
}

namespace
{
    /** The run of a span's entries kept whole between its fading ends (empty if none is). */
    juce::Range<int> keptWhole (std::span<const std::uint16_t> keeps) noexcept
    {
        int first = 0, end = (int) keeps.size();

        while (first < end && keeps[(size_t) first] < (std::uint16_t) one)
            ++first;

        while (end > first && keeps[(size_t) end - 1] < (std::uint16_t) one)
            --end;

        return { first, end };
    }
}

void prepareFades (EdgeFades& fades, juce::Colour colour, std::span<const std::uint16_t> keepAcross, std::span<const std::uint16_t> keepDown)
{
    const auto same = [] (const std::vector<std::uint16_t>& kept, std::span<const std::uint16_t> keeps)
    {
        return std::equal (kept.begin(), kept.end(), keeps.begin(), keeps.end());
    };

    if (fades.layer.isValid() && colour == fades.colour && same (fades.keepAcross, keepAcross) && same (fades.keepDown, keepDown))
        return;

    fades.colour = colour;
    fades.keepAcross.assign (keepAcross.begin(), keepAcross.end());
    fades.keepDown.assign (keepDown.begin(), keepDown.end());
    fades.wholeAcross = keptWhole (keepAcross);
    fades.wholeDown = keptWhole (keepDown);
    ++fades.builds;

    const auto width = (int) keepAcross.size(), height = (int) keepDown.size();

    if (width == 0 || height == 0)
    {
        fades.layer = {};
        return;
    }

    fit (fades.layer, juce::Image::ARGB, width, height);
    juce::Image::BitmapData pixels (fades.layer, juce::Image::BitmapData::readWrite);

    // The colour over each pixel at the share it does not keep, truncated as JUCE lays a
    // colour over, beside what the pixel keeps (at most 255: only fading pixels are laid).
    constexpr std::uint32_t lanes = 0x00ff00ffu;
    const auto toward = (std::uint32_t) colour.getRed() << (8 * juce::PixelRGB::indexR)
                      | (std::uint32_t) colour.getGreen() << (8 * juce::PixelRGB::indexG)
                      | (std::uint32_t) colour.getBlue() << (8 * juce::PixelRGB::indexB);

    for (int y = 0; y < height; ++y)
    {
        const auto down = (std::uint32_t) keepDown[(size_t) y];
        auto* row = reinterpret_cast<std::uint32_t*> (pixels.getLinePointer (y));

        for (int x = 0; x < width; ++x)
        {
            const auto across = (std::uint32_t) keepAcross[(size_t) x];
            const auto keep = juce::jmin (255u, down < (std::uint32_t) one ? (down * across + (std::uint32_t) one / 2) >> 8 : across);
            const auto alpha = (std::uint32_t) one - keep;
            const auto over = ((((toward & lanes) * alpha) >> 8) & lanes) | ((((toward >> 8) & lanes) * alpha) & ~lanes);
            row[x] = over | (keep << 24);
        }
    }
}

void layFades (juce::Image& target, const EdgeFades& fades)
{
    if (! target.isValid() || ! fades.layer.isValid() || target.getFormat() != juce::Image::RGB || target.getBounds() != fades.layer.getBounds())
        return;

    const juce::Image::BitmapData from (fades.layer, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::readWrite);

    if (from.pixelStride != 4 || to.pixelStride != 3)
        return;

    const auto width = to.width;
    const auto& kernels = pixelKernels();

    for (int y = 0; y < to.height; ++y)
    {
        auto* row = to.getLinePointer (y);

        if (! fades.wholeDown.contains (y))
        {
            kernels.fadeRgb (from.getLinePointer (y), row, width);
            continue;
        }

        // The rows between fade only across, all alike: each reads the first of them, which
        // stays in the cache, instead of a row of the layer of its own from memory.
        const auto* layer = from.getLinePointer (fades.wholeDown.getStart());

        // Only the bands at the sides fade on the rows between.
        const auto left = juce::jmin (fades.wholeAcross.getStart(), width), right = juce::jmax (left, fades.wholeAcross.getEnd());
        kernels.fadeRgb (layer, row, left);
        kernels.fadeRgb (layer + 4 * right, row + 3 * right, width - right);
    }
}

void edgeKeeps (std::vector<std::uint16_t>& keeps, int firstPixel, float pixelsPerUnit, juce::Range<float> span, float fade)
{
    for (size_t k = 0; k < keeps.size(); ++k)
    {
        const auto at = ((float) firstPixel + (float) k + 0.5f) / juce::jmax (1.0e-3f, pixelsPerUnit);
        const auto inside = juce::jmin (at - span.getStart(), span.getEnd() - at);
        const auto kept = fade > 0.0f ? juce::jlimit (0.0f, 1.0f, inside / fade) : 1.0f;
        keeps[k] = (std::uint16_t) juce::roundToInt (kept * (float) one);
    }
}

void fit (juce::Image& image, juce::Image::PixelFormat format, int width, int height)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    if (! image.isValid() || image.getFormat() != format || image.getWidth() != width || image.getHeight() != height)
        image = juce::Image (format, width, height, false);
}
}
