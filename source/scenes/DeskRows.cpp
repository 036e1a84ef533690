#include "scenes/DeskRows.h"

#include "scenes/PixelKernels.h"

#include <array>
#include <cstring>

namespace
{
    constexpr int one = carPixels::weightOne;

    // The kernels read this many words past any column, and widen whole runs of sixteen.
    constexpr int wordsRead = 32;

    // A sample falls where carPixels puts it, so the stretch gives carPixels' own pixels.
    using carPixels::Tap;
    using carPixels::tapAt;
}

DeskRows::DeskRows() : DeskRows (processorKernels()) {}

DeskRows::DeskRows (const DeskRowKernels* k) : kernels (k) {}

const DeskRowKernels* DeskRows::processorKernels() noexcept
{
    // Chosen once, even when threads race for it.
    static const auto chosen = []
    {
        std::pair<bool, DeskRowKernels> found { false, {} };

        if (widestPixelKernelLevel() == PixelKernelLevel::avx512)
            found.first = deskRowKernelsAvx512 (found.second);

        return found;
    }();

    return chosen.first ? &chosen.second : nullptr;
}

void DeskRows::fillColumns (carPixels::Sampling sampling, int sourceWidth, int targetWidth)
{
    columns.resize ((size_t) targetWidth);
    weights.resize ((size_t) targetWidth);

    for (int i = 0; i < targetWidth; ++i)
    {
        const auto tap = tapAt (sampling.origin.x + (float) i * sampling.step.x, sourceWidth);
        columns[(size_t) i] = tap.index;
        weights[(size_t) i] = (std::uint16_t) tap.weight;
    }
}

const std::uint32_t* DeskRows::widened (const std::uint8_t* rgb, int width)
{
    // The last pixel repeated, for the pair at the row's end (which its weight of 0 ignores).
    words.resize ((size_t) (width + 1 + wordsRead));
    kernels->widen (rgb, words.data(), width);
    words[(size_t) width] = words[(size_t) width - 1];
    return words.data();
}

void DeskRows::stretchMixingFirst (const juce::Image::BitmapData& from, carPixels::Sampling sampling, juce::Image::BitmapData& to)
{
    // Fewer target rows than source rows: each target row mixes its two source rows at the
    // source's width, then stretches that one row across.
    const auto width = from.width;
    mixed.resize ((size_t) (width * 3));
    Tap rowTap { -1, -1 };
    const std::uint32_t* row = nullptr;

    for (int j = 0; j < to.height; ++j)
    {
        const auto tap = tapAt (sampling.origin.y + (float) j * sampling.step.y, from.height);

        if (tap.index != rowTap.index || tap.weight != rowTap.weight)
        {
            rowTap = tap;
            const auto* upper = from.getLinePointer (tap.index);
            const auto* lower = from.getLinePointer (juce::jmin (from.height - 1, tap.index + 1));
            pixelKernels().mixBytes (upper, lower, mixed.data(), width * 3, (std::uint32_t) tap.weight);
            row = widened (mixed.data(), width);
        }

        kernels->stretch (row, to.getLinePointer (j), columns.data(), weights.data(), to.width);
    }
}

void DeskRows::stretchAcrossFirst (const juce::Image::BitmapData& from, carPixels::Sampling sampling, juce::Image::BitmapData& to)
{
    // More target rows than source rows: each source row is stretched across once, and each
    // target row mixes the two stretched rows around it.
    const auto rowBytes = (size_t) (to.width * 3);
    stretched.resize (2 * rowBytes);
    const std::array<std::uint8_t*, 2> rows { stretched.data(), stretched.data() + rowBytes };
    std::array<int, 2> holds { -1, -1 };     // the source row each stretched row holds

    const auto stretchedRow = [&] (int index, int avoid) -> const std::uint8_t*
    {
        for (size_t k = 0; k < 2; ++k)
            if (holds[k] == index)
                return rows[k];

        const auto k = holds[0] == avoid ? (size_t) 1 : (size_t) 0;
        kernels->stretch (widened (from.getLinePointer (index), from.width), rows[k], columns.data(), weights.data(), to.width);
        holds[k] = index;
        return rows[k];
    };

    for (int j = 0; j < to.height; ++j)
    {
        const auto tap = tapAt (sampling.origin.y + (float) j * sampling.step.y, from.height);
        auto* out = to.getLinePointer (j);
        const auto* upper = stretchedRow (tap.index, -1);

        if (tap.weight == 0)
        {
            std::memcpy (out, upper, rowBytes);
            continue;
        }

        const auto* lower = stretchedRow (juce::jmin (from.height - 1, tap.index + 1), tap.index);
        pixelKernels().mixBytes (upper, lower, out, (int) rowBytes, (std::uint32_t) tap.weight);
    }
}

void DeskRows::stretch (const juce::Image& source, carPixels::Sampling sampling, juce::Image& target)
{
    if (kernels == nullptr || ! source.isValid() || ! target.isValid() || source.getFormat() != juce::Image::RGB
        || target.getFormat() != juce::Image::RGB)
    {
        carPixels::stretch (source, sampling, target, fallback);
        return;
    }

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);

    if (from.pixelStride != 3 || to.pixelStride != 3)
        return;

    fillColumns (sampling, from.width, to.width);

    if (sampling.step.y < 1.0f)
        stretchAcrossFirst (from, sampling, to);
    else
        stretchMixingFirst (from, sampling, to);
}
