#pragma once

#include <cstddef>
#include <cstdint>

/** The inner loops of carPixels (source/scenes/CarPixels.*) that run over every pixel of a
    frame: a row sampled through a transform, a row stretched across, and runs of bytes mixed.
    Each instruction set the processor may have gets its own compiled copy; pixelKernels()
    picks the widest one this processor runs. Every copy gives the plain loops' pixels exactly.
*/

/** A premultiplied ARGB picture's rows, read only. */
struct SourcePixels
{
    const std::uint8_t* pixels;
    std::ptrdiff_t lineStride;
    int width, height;
};

struct PixelKernels
{
    /** count target pixels of a picture sampled bilinearly through a transform, clear outside
        it: pixel k samples the source at (u + k stepU, v + k stepV), fixed point with 16 bits
        of fraction (the top 8 of them the weight), whole numbers on the source's pixel centres.
    */
    void (*transformRow) (const SourcePixels& from, std::int64_t u, std::int64_t v, std::int64_t stepU, std::int64_t stepV,
                          std::uint32_t* out, int count) noexcept;

    /** One row of three- (RGB) or four-byte (ARGB) pixels stretched across: target pixel i
        mixes source pixel columns[i] toward the one after it by weights[i] (out of 256). The
        row has its last pixel repeated and room for reading eight bytes at any pixel; the
        target has room for writing four bytes at its last pixel when spare is set.
    */
    void (*stretchRgb) (const std::uint8_t* row, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                        int width, bool spare) noexcept;
    void (*stretchArgb) (const std::uint8_t* row, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                         int width) noexcept;

    /** out = a toward b by a weight out of 256, byte by byte, rounded to nearest. */
    void (*mixBytes) (const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int count, std::uint32_t weightOfB) noexcept;

    /** A run of premultiplied ARGB pixels at an opacity (out of 256) over a run of opaque RGB
        ones, with the rounding of mixing by a weight out of 256; clear pixels leave them alone.
    */
    void (*layOverRgb) (const std::uint8_t* argb, std::uint8_t* rgb, int pixels, std::uint32_t weight) noexcept;

    /** A run of opaque RGB pixels faded toward a colour, truncating as JUCE lays a colour
        over: each fade word holds the colour at its share in its RGB bytes and what the pixel
        keeps of itself (out of 256, at most 255) in its fourth.
    */
    void (*fadeRgb) (const std::uint8_t* fade, std::uint8_t* rgb, int pixels) noexcept;
};

/** The instruction sets the kernels are compiled for, narrowest first: the plain loops (what
    a processor without AVX2 runs), AVX2, and AVX-512 with its byte and word instructions.
*/
enum class PixelKernelLevel { scalar, avx2, avx512 };

/** The kernels for the processor that runs this, chosen once. */
const PixelKernels& pixelKernels() noexcept;

/** The kernels of the widest set this processor runs and its system saves the registers of,
    no wider than widest.
*/
PixelKernels choosePixelKernels (PixelKernelLevel widest) noexcept;

/** The widest level this processor runs. */
PixelKernelLevel widestPixelKernelLevel() noexcept;

PixelKernels scalarPixelKernels() noexcept;
PixelKernels avx2PixelKernels() noexcept;
PixelKernels avx512PixelKernels() noexcept;
