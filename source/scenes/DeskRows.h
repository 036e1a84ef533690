#pragma once

#include "scenes/CarPixels.h"
#include "scenes/DeskRowKernels.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

/** The Disc view's desk stretched on its rows: carPixels::stretch's bilinear sampling of an
    RGB picture, to the same pixels, with the rows stretched across sixteen pixels at a time
    where the processor has AVX-512. Elsewhere it is carPixels::stretch itself.
*/
class DeskRows
{
public:
    /** With the kernels of this processor, if it has any. */
    DeskRows();

    /** With the given kernels, or none (carPixels::stretch's own loops). */
    explicit DeskRows (const DeskRowKernels* kernels);

    /** Fills an RGB target with an RGB source sampled bilinearly (edges held), exactly as
        carPixels::stretch does; anything else is left to carPixels::stretch.
    */
    void stretch (const juce::Image& source, carPixels::Sampling sampling, juce::Image& target);

    /** The AVX-512 kernels when this processor runs them and its system saves their registers. */
    static const DeskRowKernels* processorKernels() noexcept;

private:
    void fillColumns (carPixels::Sampling sampling, int sourceWidth, int targetWidth);
    const std::uint32_t* widened (const std::uint8_t* rgb, int width);
    void stretchMixingFirst (const juce::Image::BitmapData& from, carPixels::Sampling sampling, juce::Image::BitmapData& to);
    void stretchAcrossFirst (const juce::Image::BitmapData& from, carPixels::Sampling sampling, juce::Image::BitmapData& to);

    const DeskRowKernels* kernels;
    carPixels::Scratch fallback;
    std::vector<std::int32_t> columns;
    std::vector<std::uint16_t> weights;
    std::vector<std::uint8_t> mixed, stretched;
    std::vector<std::uint32_t> words;
};
