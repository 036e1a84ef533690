#pragma once

#include <cstdint>

/** The Disc view's desk stretched across on the rows with AVX-512 (F and BW): a row of RGB
    pixels widened to words, and a row of words stretched to RGB pixels with each run of
    sixteen target pixels taken from one pair of registers by permutes rather than a pixel at
    a time. Compiled with those instructions in a file of their own; only called when the
    processor runs them (pixelKernels' choice of AVX-512).
*/
struct DeskRowKernels
{
    /** pixels RGB pixels to words, the fourth byte of each clear. */
    void (*widen) (const std::uint8_t* rgb, std::uint32_t* words, int pixels) noexcept;

    /** width target RGB pixels: pixel i mixes word columns[i] toward the one after it by
        weights[i] (out of 256), rounded as carPixels mixes a pair. The words may be read up to
        32 past any column; exactly the target's bytes are written.
    */
    void (*stretch) (const std::uint32_t* words, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                     int width) noexcept;
};

/** The AVX-512 kernels, or none where the compiler cannot build them. */
bool deskRowKernelsAvx512 (DeskRowKernels& kernels) noexcept;
