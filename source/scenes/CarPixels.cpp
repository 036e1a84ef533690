#include "scenes/CarPixels.h"

#include <cmath>
#include <cstring>

namespace carPixels
{
namespace
{
    // Weights are fixed point: 256 is the whole of a pixel.
    constexpr int one = 256;

    int channelsOf (juce::Image::PixelFormat format) noexcept
    {
        return format == juce::Image::RGB ? 3 : format == juce::Image::ARGB ? 4 : 0;
    }

    /** v / 255 rounded, for v up to 255 * 255, without dividing. */
    constexpr std::uint32_t divideBy255 (std::uint32_t v) noexcept
    {
        return (v + 128u + ((v + 128u) >> 8)) >> 8;
    }

    static_assert (divideBy255 (255u * 255u) == 255u && divideBy255 (127u) == 0u && divideBy255 (128u) == 1u);

    /** Where a sample falls: the pixel before it and the weight of the one after it. */
    struct Tap
    {
        int index, weight;
    };

    Tap tapAt (float position, int size) noexcept
    {
        const auto clamped = juce::jlimit (0.0f, (float) (size - 1), position);
        const auto index = juce::jmin (size - 1, (int) clamped);
        return { index, juce::jlimit (0, one - 1, (int) ((clamped - (float) index) * (float) one)) };
    }

    template <int channels>
    void stretchRows (const juce::Image::BitmapData& from, Sampling sampling, juce::Image::BitmapData& to, Scratch& scratch)
    {
        const auto width = from.width;
        scratch.columns.resize ((size_t) to.width);
        scratch.columnWeights.resize ((size_t) to.width);

        for (int i = 0; i < to.width; ++i)
        {
            const auto tap = tapAt (sampling.origin.x + (float) i * sampling.step.x, width);
            scratch.columns[(size_t) i] = tap.index * channels;
            scratch.columnWeights[(size_t) i] = (std::uint16_t) tap.weight;
        }

        // One row of the source blended between the two rows around the sample, with the last
        // pixel repeated so that the pixel after the edge can always be read.
        scratch.row.resize ((size_t) ((width + 1) * channels));
        auto* row = scratch.row.data();
        Tap rowTap { -1, -1 };

        for (int j = 0; j < to.height; ++j)
        {
            const auto tap = tapAt (sampling.origin.y + (float) j * sampling.step.y, from.height);

            if (tap.index != rowTap.index || tap.weight != rowTap.weight)
            {
                rowTap = tap;
                const auto* upper = from.getLinePointer (tap.index);
                const auto* lower = from.getLinePointer (juce::jmin (from.height - 1, tap.index + 1));
                const auto wl = tap.weight, wu = one - tap.weight;

                for (int k = 0; k < width * channels; ++k)
                    row[k] = (std::uint16_t) (upper[k] * wu + lower[k] * wl);

                for (int c = 0; c < channels; ++c)
                    row[width * channels + c] = row[(width - 1) * channels + c];
            }

            auto* out = to.getLinePointer (j);
            const auto* columns = scratch.columns.data();
            const auto* weights = scratch.columnWeights.data();

            for (int i = 0; i < to.width; ++i)
            {
                const auto* left = row + columns[i];
                const auto wr = (std::uint32_t) weights[i], wl = (std::uint32_t) one - wr;

                for (int c = 0; c < channels; ++c)
                    out[c] = (juce::uint8) ((left[c] * wl + left[c + channels] * wr + (1u << 15)) >> 16);

                out += channels;
            }
        }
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
    const auto channels = channelsOf (source.getFormat());

    if (! source.isValid() || ! target.isValid() || channels == 0 || target.getFormat() != source.getFormat())
        return;

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);

    if (from.pixelStride != channels || to.pixelStride != channels)
        return;

    if (channels == 3)
        stretchRows<3> (from, sampling, to, scratch);
    else
        stretchRows<4> (from, sampling, to, scratch);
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
            for (int k = 0; k < rowBytes; ++k)
                out[k] = (juce::uint8) ((b[k] * (one - weight) + t[k] * weight + 128u) >> 8);

            continue;
        }

        // Premultiplied: the top at the opacity, and the bottom showing through what it leaves.
        for (int x = 0; x < rowBytes; x += 4)
        {
            const auto alpha = (t[x + juce::PixelARGB::indexA] * weight + 128u) >> 8;
            const auto through = 255u - alpha;

            for (int c = 0; c < 4; ++c)
                out[x + c] = (juce::uint8) (((t[x + c] * weight + 128u) >> 8) + divideBy255 (b[x + c] * through));
        }
    }
}

void repeatAcross (const juce::Image& tile, juce::Point<int> origin, float opacity, juce::Image& target)
{
    const auto channels = channelsOf (tile.getFormat());

    if (channels == 0 || target.getFormat() != tile.getFormat())
        return;

    const juce::Image::BitmapData from (tile, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::readWrite);

    if (from.pixelStride != channels || to.pixelStride != channels)
        return;

    const auto weight = (std::uint32_t) juce::jlimit (0, one, juce::roundToInt (opacity * (float) one));
    const auto firstColumn = ((-origin.x) % from.width + from.width) % from.width;

    for (int y = juce::jmax (0, origin.y); y < juce::jmin (to.height, origin.y + from.height); ++y)
    {
        const auto* source = from.getLinePointer (y - origin.y);
        auto* out = to.getLinePointer (y);

        // Runs of the target that read one stretch of the picture without wrapping.
        for (int x = 0, column = firstColumn; x < to.width; column = 0)
        {
            const auto run = juce::jmin (to.width - x, from.width - column) * channels;
            const auto* in = source + column * channels;
            auto* dest = out + x * channels;

            if (weight == (std::uint32_t) one)
                std::memcpy (dest, in, (size_t) run);
            else
                for (int k = 0; k < run; ++k)
                    dest[k] = (juce::uint8) ((dest[k] * (one - weight) + in[k] * weight + 128u) >> 8);

            x += run / channels;
        }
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
