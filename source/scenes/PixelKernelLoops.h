#pragma once

// carPixels' inner loops, written once and compiled by one source file per instruction set
// (with that set's compiler flags), so that nothing here may be shared between them:
// everything lives in an unnamed namespace, and nothing of JUCE's or the standard library's
// that the compiler could emit once for every file is called.

#include "scenes/PixelKernels.h"

#include <xsimd/xsimd.hpp>

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace
{
    /** The plain loops: one pixel at a time, two bytes mixed in the halves of each word. */
    struct ScalarPixelLoops
    {
        static constexpr std::uint32_t one = 256;

        /** Two pixels of four bytes mixed, two bytes at a time in the halves of each word. */
        static std::uint32_t mixPacked (std::uint32_t a, std::uint32_t b, std::uint32_t weightOfB) noexcept
        {
            constexpr std::uint32_t lanes = 0x00ff00ffu, half = 0x00800080u;
            const auto weightOfA = one - weightOfB;
            const auto evens = ((((a & lanes) * weightOfA + (b & lanes) * weightOfB) + half) >> 8) & lanes;
            const auto odds = ((((a >> 8) & lanes) * weightOfA + ((b >> 8) & lanes) * weightOfB) + half) & ~lanes;
            return evens | odds;
        }

        static std::uint32_t pixelAt (const SourcePixels& from, int x, int y) noexcept
        {
            if (x < 0 || y < 0 || x >= from.width || y >= from.height)
                return 0u;

            std::uint32_t pixel;
            std::memcpy (&pixel, from.pixels + y * from.lineStride + 4 * x, 4);
            return pixel;
        }

        /** One target pixel of transformRow. */
        static std::uint32_t sampled (const SourcePixels& from, std::int64_t u, std::int64_t v) noexcept
        {
            const auto x = (int) (u >> 16), y = (int) (v >> 16);

            if (x < -1 || y < -1 || x >= from.width || y >= from.height)
                return 0u;

            const auto wx = (std::uint32_t) ((u >> 8) & 0xff), wy = (std::uint32_t) ((v >> 8) & 0xff);

            if (x >= 0 && y >= 0 && x + 1 < from.width && y + 1 < from.height)
            {
                std::uint32_t p[4];
                const auto* at = from.pixels + y * from.lineStride + 4 * x;
                std::memcpy (p, at, 8);
                std::memcpy (p + 2, at + from.lineStride, 8);
                return mixPacked (mixPacked (p[0], p[1], wx), mixPacked (p[2], p[3], wx), wy);
            }

            return mixPacked (mixPacked (pixelAt (from, x, y), pixelAt (from, x + 1, y), wx),
                              mixPacked (pixelAt (from, x, y + 1), pixelAt (from, x + 1, y + 1), wx), wy);
        }

        static void transformRow (const SourcePixels& from, std::int64_t u, std::int64_t v, std::int64_t stepU, std::int64_t stepV,
                                  std::uint32_t* out, int count) noexcept
        {
            for (int i = 0; i < count; ++i, u += stepU, v += stepV)
                out[i] = sampled (from, u, v);
        }

        /** A pixel at p mixed toward the one after it, both read as one eight-byte word. */
        template <int bytes>
        static std::uint32_t mixedPair (const std::uint8_t* p, std::uint32_t weightOfNext) noexcept
        {
            std::uint64_t pair;
            std::memcpy (&pair, p, 8);
            constexpr auto pixelMask = bytes == 4 ? 0xffffffffull : 0x00ffffffull;
            return mixPacked ((std::uint32_t) (pair & pixelMask), (std::uint32_t) ((pair >> (8 * bytes)) & pixelMask), weightOfNext);
        }

        /** Target pixels from..to of a stretched row; RGB pixels are written as words whose
            spare byte the next pixel overwrites, so `to` must not be the last one but where
            the target has room to spare.
        */
        template <int bytes>
        static void stretchPixels (const std::uint8_t* row, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                                   int from, int to) noexcept
        {
            for (int i = from; i < to; ++i)
            {
                const auto pixel = mixedPair<bytes> (row + columns[i] * bytes, weights[i]);
                std::memcpy (out + i * bytes, &pixel, 4);
            }
        }

        /** The last pixel of an RGB row, byte by byte where the target has no room to spare. */
        static void stretchLastRgb (const std::uint8_t* row, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                                    int width, bool spare) noexcept
        {
            const auto last = width - 1;

            if (last < 0)
                return;

            const auto pixel = mixedPair<3> (row + columns[last] * 3, weights[last]);

            if (spare)
            {
                std::memcpy (out + last * 3, &pixel, 4);
                return;
            }

            out[last * 3] = (std::uint8_t) pixel;
            out[last * 3 + 1] = (std::uint8_t) (pixel >> 8);
            out[last * 3 + 2] = (std::uint8_t) (pixel >> 16);
        }

        static void stretchRgb (const std::uint8_t* row, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                                int width, bool spare) noexcept
        {
            stretchPixels<3> (row, out, columns, weights, 0, width - 1);
            stretchLastRgb (row, out, columns, weights, width, spare);
        }

        static void stretchArgb (const std::uint8_t* row, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                                 int width) noexcept
        {
            stretchPixels<4> (row, out, columns, weights, 0, width);
        }

        static std::uint32_t readRgb (const std::uint8_t* p) noexcept
        {
            return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16);
        }

        static void writeRgb (std::uint8_t* p, std::uint32_t pixel) noexcept
        {
            p[0] = (std::uint8_t) pixel;
            p[1] = (std::uint8_t) (pixel >> 8);
            p[2] = (std::uint8_t) (pixel >> 16);
        }

        /** One premultiplied ARGB pixel at an opacity over an opaque RGB one: the colour it
            lays over, and what it lets through of the pixel under it.
        */
        static std::uint32_t laidOver (std::uint32_t source, std::uint32_t under, std::uint32_t weight) noexcept
        {
            const auto pixel = mixPacked (0u, source, weight);
            const auto through = 255u - (pixel >> 24);
            return (pixel & 0x00ffffffu) + (through == 0 ? 0u : mixPacked (0u, under, through + (through >> 7)));
        }

        static void layOverRgb (const std::uint8_t* argb, std::uint8_t* rgb, int pixels, std::uint32_t weight) noexcept
        {
            for (int i = 0; i < pixels; ++i, argb += 4, rgb += 3)
            {
                std::uint32_t source;
                std::memcpy (&source, argb, 4);

                if (source != 0u)       // clear: much of a foreground layer
                    writeRgb (rgb, laidOver (source, readRgb (rgb), weight));
            }
        }

        /** A pixel's bytes times a weight out of 256, each truncated, as JUCE blends. */
        static std::uint32_t truncated (std::uint32_t pixel, std::uint32_t weight) noexcept
        {
            constexpr std::uint32_t lanes = 0x00ff00ffu;
            return ((((pixel & lanes) * weight) >> 8) & lanes) | ((((pixel >> 8) & lanes) * weight) & ~lanes);
        }

        static void fadeRgb (const std::uint8_t* fade, std::uint8_t* rgb, int pixels) noexcept
        {
            for (int i = 0; i < pixels; ++i, fade += 4, rgb += 3)
            {
                std::uint32_t over;
                std::memcpy (&over, fade, 4);
                writeRgb (rgb, (over & 0x00ffffffu) + truncated (readRgb (rgb), over >> 24));
            }
        }

        /** Written plainly in 16-bit sums, which never overflow (at most 255 x 256 + 128), so
            that the compiler mixes a vector register of bytes at a time.
        */
        static void mixBytes (const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int count, std::uint32_t weightOfB) noexcept
        {
            const auto weightB = (std::uint16_t) weightOfB, weightA = (std::uint16_t) (one - weightOfB);

            for (int k = 0; k < count; ++k)
                out[k] = (std::uint8_t) ((std::uint16_t) (a[k] * weightA + b[k] * weightB + 128) >> 8);
        }

        static PixelKernels kernels() noexcept
        {
            return { transformRow, stretchRgb, stretchArgb, mixBytes, layOverRgb, fadeRgb };
        }
    };

    /** The same loops over xsimd's batches: a batch of pixels' neighbours is read pixel by
        pixel (a gather measured no faster), and mixed as 16-bit lanes, exactly as mixPacked
        mixes the halves of a word.
    */
    template <class Arch>
    struct VectorPixelLoops
    {
        using Words = xsimd::batch<std::uint32_t, Arch>;
        using Halves = xsimd::batch<std::uint16_t, Arch>;
        using Positions = xsimd::batch<std::int32_t, Arch>;
        static constexpr std::size_t laneCount = Words::size;
        static constexpr int lanes = (int) laneCount;
        using Scalar = ScalarPixelLoops;

        static Words mix (Words a, Words b, Words weightOfB) noexcept
        {
            const auto weightB = xsimd::bitwise_cast<Halves> (weightOfB | (weightOfB << 16));
            const auto weightA = Halves ((std::uint16_t) Scalar::one) - weightB;
            const auto first = xsimd::bitwise_cast<Halves> (a), second = xsimd::bitwise_cast<Halves> (b);
            const Halves low (0x00ff), half (0x0080), high (0xff00);
            const auto evens = ((first & low) * weightA + (second & low) * weightB + half) >> 8;
            const auto odds = ((first >> 8) * weightA + (second >> 8) * weightB + half) & high;
            return xsimd::bitwise_cast<Words> (evens | odds);
        }

        static bool fitsLanes (std::int64_t value) noexcept
        {
            constexpr std::int64_t reach = std::int64_t (1) << 30;
            return value > -reach && value < reach;
        }

        static void transformRow (const SourcePixels& from, std::int64_t u, std::int64_t v, std::int64_t stepU, std::int64_t stepV,
                                  std::uint32_t* out, int count) noexcept
        {
            int i = 0;
            const auto blockU = stepU * lanes, blockV = stepV * lanes;

            // The positions in 32-bit lanes, while the whole row's stay well inside them.
            if (fitsLanes (u) && fitsLanes (v) && fitsLanes (u + stepU * count) && fitsLanes (v + stepV * count)
                && fitsLanes (blockU) && fitsLanes (blockV))
            {
                alignas (64) std::int32_t laneIndex[laneCount], xs[laneCount], ys[laneCount];
                alignas (64) std::uint32_t corners[4][laneCount];

                for (int k = 0; k < lanes; ++k)
                    laneIndex[k] = k;

                const auto index = Positions::load_aligned (laneIndex);
                auto us = Positions ((std::int32_t) u) + index * Positions ((std::int32_t) stepU);
                auto vs = Positions ((std::int32_t) v) + index * Positions ((std::int32_t) stepV);
                const Positions zero (0), lastX (from.width - 1), lastY (from.height - 1), weightBits (0xff);

                for (; i + lanes <= count; i += lanes, us += Positions ((std::int32_t) blockU), vs += Positions ((std::int32_t) blockV))
                {
                    const auto x = us >> 16, y = vs >> 16;

                    // A block that reaches past the picture's edges: pixel by pixel.
                    if (! xsimd::all ((x >= zero) & (y >= zero) & (x < lastX) & (y < lastY)))
                    {
                        Scalar::transformRow (from, u + stepU * i, v + stepV * i, stepU, stepV, out + i, lanes);
                        continue;
                    }

                    x.store_aligned (xs);
                    y.store_aligned (ys);

                    for (int k = 0; k < lanes; ++k)
                    {
                        const auto* at = from.pixels + ys[k] * from.lineStride + 4 * xs[k];
                        std::memcpy (&corners[0][k], at, 4);
                        std::memcpy (&corners[1][k], at + 4, 4);
                        std::memcpy (&corners[2][k], at + from.lineStride, 4);
                        std::memcpy (&corners[3][k], at + from.lineStride + 4, 4);
                    }

                    const auto wx = xsimd::bitwise_cast<Words> ((us >> 8) & weightBits);
                    const auto wy = xsimd::bitwise_cast<Words> ((vs >> 8) & weightBits);
                    const auto upper = mix (Words::load_aligned (corners[0]), Words::load_aligned (corners[1]), wx);
                    const auto lower = mix (Words::load_aligned (corners[2]), Words::load_aligned (corners[3]), wx);
                    mix (upper, lower, wy).store_unaligned (out + i);
                }
            }

            Scalar::transformRow (from, u + stepU * i, v + stepV * i, stepU, stepV, out + i, count - i);
        }

        /** Target pixels from `from` on, a batch at a time, up to a whole batch before `to`;
            returns where it stopped.
        */
        template <int bytes>
        static int stretchBatches (const std::uint8_t* row, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                                   int to) noexcept
        {
            constexpr auto pixelMask = bytes == 4 ? 0xffffffffull : 0x00ffffffull;
            alignas (64) std::uint32_t first[laneCount], second[laneCount], weight[laneCount], mixed[laneCount];
            int i = 0;

            for (; i + lanes <= to; i += lanes)
            {
                for (int k = 0; k < lanes; ++k)
                {
                    std::uint64_t pair;
                    std::memcpy (&pair, row + columns[i + k] * bytes, 8);
                    first[k] = (std::uint32_t) (pair & pixelMask);
                    second[k] = (std::uint32_t) ((pair >> (8 * bytes)) & pixelMask);
                    weight[k] = weights[i + k];
                }

                const auto pixels = mix (Words::load_aligned (first), Words::load_aligned (second), Words::load_aligned (weight));

                if constexpr (bytes == 4)
                {
                    pixels.store_unaligned (reinterpret_cast<std::uint32_t*> (out + 4 * i));
                }
                else
                {
                    pixels.store_aligned (mixed);

                    for (int k = 0; k < lanes; ++k)
                        std::memcpy (out + 3 * (i + k), mixed + k, 4);
                }
            }

            return i;
        }

        static void stretchRgb (const std::uint8_t* row, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                                int width, bool spare) noexcept
        {
            const auto done = stretchBatches<3> (row, out, columns, weights, width - 1);
            Scalar::stretchPixels<3> (row, out, columns, weights, done, width - 1);
            Scalar::stretchLastRgb (row, out, columns, weights, width, spare);
        }

        static void stretchArgb (const std::uint8_t* row, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights,
                                 int width) noexcept
        {
            const auto done = stretchBatches<4> (row, out, columns, weights, width);
            Scalar::stretchPixels<4> (row, out, columns, weights, done, width);
        }

        /** The byte shuffles between a batch of RGB pixels, three bytes each, and words: each
            128-bit lane holds four pixels, which spread to its four words with clear fourth
            bytes, and pack back into its first twelve bytes.
        */
        static __m128i spreadingBytes() noexcept { return _mm_setr_epi8 (0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1); }
        static __m128i packingBytes() noexcept { return _mm_setr_epi8 (0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1); }

        /** A batch of RGB pixels read into words, clear in their fourth bytes as the plain
            loops read them, reading no byte past the batch's own.
        */
        static Words loadRgb (const std::uint8_t* rgb) noexcept
        {
#if XSIMD_WITH_AVX512BW
            if constexpr (std::is_same_v<Arch, xsimd::avx512bw>)
            {
                const auto packed = _mm512_maskz_loadu_epi32 ((__mmask16) 0x0fff, rgb);
                const auto spread = _mm512_permutexvar_epi32 (_mm512_setr_epi32 (0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8, 8, 9, 10, 11, 11), packed);
                return Words (_mm512_shuffle_epi8 (spread, _mm512_broadcast_i32x4 (spreadingBytes())));
            }
            else
#endif
            {
                static_assert (std::is_same_v<Arch, xsimd::avx2>);
                const auto low = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (rgb));
                const auto high = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (rgb + 16));
                const auto packed = _mm256_inserti128_si256 (_mm256_castsi128_si256 (low), high, 1);
                const auto spread = _mm256_permutevar8x32_epi32 (packed, _mm256_setr_epi32 (0, 1, 2, 2, 3, 4, 5, 5));
                return Words (_mm256_shuffle_epi8 (spread, _mm256_broadcastsi128_si256 (spreadingBytes())));
            }
        }

        /** A batch of words written back as RGB pixels, their fourth bytes dropped, writing no
            byte past the batch's own.
        */
        static void storeRgb (std::uint8_t* rgb, Words pixels) noexcept
        {
#if XSIMD_WITH_AVX512BW
            if constexpr (std::is_same_v<Arch, xsimd::avx512bw>)
            {
                const auto lanesPacked = _mm512_shuffle_epi8 (pixels, _mm512_broadcast_i32x4 (packingBytes()));
                const auto packed = _mm512_permutexvar_epi32 (_mm512_setr_epi32 (0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0, 0, 0, 0), lanesPacked);
                _mm512_mask_storeu_epi32 (rgb, (__mmask16) 0x0fff, packed);
            }
            else
#endif
            {
                const auto lanesPacked = _mm256_shuffle_epi8 (pixels, _mm256_broadcastsi128_si256 (packingBytes()));
                const auto packed = _mm256_permutevar8x32_epi32 (lanesPacked, _mm256_setr_epi32 (0, 1, 2, 4, 5, 6, 0, 0));
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (rgb), _mm256_castsi256_si128 (packed));
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (rgb + 16), _mm256_extracti128_si256 (packed, 1));
            }
        }

        /** A batch of pixels at a time; a batch all clear is passed over. A clear pixel lays
            nothing and lets all through, as the plain loop's passing over it leaves the pixel.
        */
        static void layOverRgb (const std::uint8_t* argb, std::uint8_t* rgb, int pixels, std::uint32_t weight) noexcept
        {
            const Words weights (weight), clear (0u), opaque (255u), colour (0x00ffffffu);
            int i = 0;

            for (; i + lanes <= pixels; i += lanes)
            {
                const auto source = Words::load_unaligned (reinterpret_cast<const std::uint32_t*> (argb + 4 * i));

                if (xsimd::all (source == clear))
                    continue;

                const auto found = loadRgb (rgb + 3 * i);
                const auto pixel = mix (clear, source, weights);
                const auto through = opaque - (pixel >> 24);
                storeRgb (rgb + 3 * i, (pixel & colour) + mix (clear, found, through + (through >> 7)));
            }

            Scalar::layOverRgb (argb + 4 * i, rgb + 3 * i, pixels - i, weight);
        }

        static void fadeRgb (const std::uint8_t* fade, std::uint8_t* rgb, int pixels) noexcept
        {
            const Words colour (0x00ffffffu);
            const Halves low (0x00ff), high (0xff00);
            int i = 0;

            for (; i + lanes <= pixels; i += lanes)
            {
                const auto over = Words::load_unaligned (reinterpret_cast<const std::uint32_t*> (fade + 4 * i));
                const auto keep = over >> 24;
                const auto weight = xsimd::bitwise_cast<Halves> (keep | (keep << 16));
                const auto pixel = xsimd::bitwise_cast<Halves> (loadRgb (rgb + 3 * i));
                const auto kept = xsimd::bitwise_cast<Words> ((((pixel & low) * weight) >> 8) | (((pixel >> 8) * weight) & high));
                storeRgb (rgb + 3 * i, (over & colour) + kept);
            }

            Scalar::fadeRgb (fade + 4 * i, rgb + 3 * i, pixels - i);
        }

        static PixelKernels kernels() noexcept
        {
            // The plain byte mix, which the compiler vectorises at this file's width.
            return { transformRow, stretchRgb, stretchArgb, Scalar::mixBytes, layOverRgb, fadeRgb };
        }
    };
}
