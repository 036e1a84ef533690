// The desk's row loops for AVX-512 (F and BW), compiled with those instructions enabled. Only
// intrinsics and plain integers here: nothing this file could emit for the rest of the program.
#include "scenes/DeskRowKernels.h"

#if defined(__AVX512F__) && defined(__AVX512BW__)
#include <immintrin.h>

namespace
{
    constexpr int lanes = 16;           // pixels in a register of words
    constexpr int reach = 2 * lanes;    // words a pair of registers holds
    constexpr __mmask64 rgbRun = (__mmask64 (1) << (3 * lanes)) - 1;

    /** Two pixels' bytes mixed in 16-bit halves, as carPixels' mixPacked: each byte of a
        toward b by a weight out of 256, plus a half, shifted down.
    */
    __m512i mix (__m512i a, __m512i b, __m512i weightOfB) noexcept
    {
        const auto weightB = _mm512_or_si512 (weightOfB, _mm512_slli_epi32 (weightOfB, 16));
        const auto weightA = _mm512_sub_epi16 (_mm512_set1_epi16 (256), weightB);
        const auto low = _mm512_set1_epi16 (0x00ff), half = _mm512_set1_epi16 (0x0080), high = _mm512_set1_epi16 ((short) 0xff00);
        const auto evens = _mm512_srli_epi16 (_mm512_add_epi16 (_mm512_add_epi16 (_mm512_mullo_epi16 (_mm512_and_si512 (a, low), weightA),
                                                                                  _mm512_mullo_epi16 (_mm512_and_si512 (b, low), weightB)),
                                                                half),
                                              8);
        const auto odds = _mm512_and_si512 (_mm512_add_epi16 (_mm512_add_epi16 (_mm512_mullo_epi16 (_mm512_srli_epi16 (a, 8), weightA),
                                                                                 _mm512_mullo_epi16 (_mm512_srli_epi16 (b, 8), weightB)),
                                                               half),
                                            high);
        return _mm512_or_si512 (evens, odds);
    }

    /** Sixteen words' first three bytes, packed into the register's first 48 bytes. */
    __m512i packRgb (__m512i words) noexcept
    {
        const auto inLanes = _mm512_shuffle_epi8 (words, _mm512_set_epi8 (-1, -1, -1, -1, 14, 13, 12, 10, 9, 8, 6, 5, 4, 2, 1, 0,
                                                                          -1, -1, -1, -1, 14, 13, 12, 10, 9, 8, 6, 5, 4, 2, 1, 0,
                                                                          -1, -1, -1, -1, 14, 13, 12, 10, 9, 8, 6, 5, 4, 2, 1, 0,
                                                                          -1, -1, -1, -1, 14, 13, 12, 10, 9, 8, 6, 5, 4, 2, 1, 0));
        return _mm512_permutexvar_epi32 (_mm512_set_epi32 (0, 0, 0, 0, 14, 13, 12, 10, 9, 8, 6, 5, 4, 2, 1, 0), inLanes);
    }

    /** Sixteen RGB pixels from the first 48 bytes of a register, one to a word. */
    __m512i unpackRgb (__m512i bytes) noexcept
    {
        const auto spread = _mm512_permutexvar_epi32 (_mm512_set_epi32 (11, 11, 10, 9, 8, 8, 7, 6, 5, 5, 4, 3, 2, 2, 1, 0), bytes);
        return _mm512_shuffle_epi8 (spread, _mm512_set_epi8 (-1, 11, 10, 9, -1, 8, 7, 6, -1, 5, 4, 3, -1, 2, 1, 0,
                                                             -1, 11, 10, 9, -1, 8, 7, 6, -1, 5, 4, 3, -1, 2, 1, 0,
                                                             -1, 11, 10, 9, -1, 8, 7, 6, -1, 5, 4, 3, -1, 2, 1, 0,
                                                             -1, 11, 10, 9, -1, 8, 7, 6, -1, 5, 4, 3, -1, 2, 1, 0));
    }

    void widen (const std::uint8_t* rgb, std::uint32_t* words, int pixels) noexcept
    {
        int i = 0;

        for (; i + lanes <= pixels; i += lanes)
            _mm512_storeu_si512 (words + i, unpackRgb (_mm512_maskz_loadu_epi8 (rgbRun, rgb + 3 * i)));

        for (; i < pixels; ++i)
            words[i] = (std::uint32_t) rgb[3 * i] | ((std::uint32_t) rgb[3 * i + 1] << 8) | ((std::uint32_t) rgb[3 * i + 2] << 16);
    }

    /** One target pixel as carPixels mixes it: the pair's bytes, two at a time in a word. */
    std::uint32_t mixedPair (std::uint32_t a, std::uint32_t b, std::uint32_t weightOfB) noexcept
    {
        constexpr std::uint32_t byteLanes = 0x00ff00ffu, half = 0x00800080u;
        const auto weightOfA = 256u - weightOfB;
        const auto evens = ((((a & byteLanes) * weightOfA + (b & byteLanes) * weightOfB) + half) >> 8) & byteLanes;
        const auto odds = ((((a >> 8) & byteLanes) * weightOfA + ((b >> 8) & byteLanes) * weightOfB) + half) & ~byteLanes;
        return evens | odds;
    }

    void stretch (const std::uint32_t* words, std::uint8_t* out, const std::int32_t* columns, const std::uint16_t* weights, int width) noexcept
    {
        const auto one = _mm512_set1_epi32 (1);
        int i = 0;

        for (; i + lanes <= width; i += lanes)
        {
            const auto base = columns[i];

            // The run's sixteen pairs lie within one pair of registers unless it shrinks by
            // nearly two or more; those runs go a pixel at a time.
            if (columns[i + lanes - 1] + 1 - base < reach)
            {
                const auto* at = words + base;
                const auto first = _mm512_loadu_si512 (at), second = _mm512_loadu_si512 (at + lanes);
                const auto index = _mm512_sub_epi32 (_mm512_loadu_si512 (columns + i), _mm512_set1_epi32 (base));
                const auto left = _mm512_permutex2var_epi32 (first, index, second);
                const auto right = _mm512_permutex2var_epi32 (first, _mm512_add_epi32 (index, one), second);
                const auto weight = _mm512_cvtepu16_epi32 (_mm256_loadu_si256 (reinterpret_cast<const __m256i*> (weights + i)));
                _mm512_mask_storeu_epi8 (out + 3 * i, rgbRun, packRgb (mix (left, right, weight)));
                continue;
            }

            for (int k = i; k < i + lanes; ++k)
            {
                const auto pixel = mixedPair (words[columns[k]], words[columns[k] + 1], weights[k]);
                out[3 * k] = (std::uint8_t) pixel;
                out[3 * k + 1] = (std::uint8_t) (pixel >> 8);
                out[3 * k + 2] = (std::uint8_t) (pixel >> 16);
            }
        }

        for (; i < width; ++i)
        {
            const auto pixel = mixedPair (words[columns[i]], words[columns[i] + 1], weights[i]);
            out[3 * i] = (std::uint8_t) pixel;
            out[3 * i + 1] = (std::uint8_t) (pixel >> 8);
            out[3 * i + 2] = (std::uint8_t) (pixel >> 16);
        }
    }
}

bool deskRowKernelsAvx512 (DeskRowKernels& kernels) noexcept
{
    kernels = { widen, stretch };
    return true;
}
#else
bool deskRowKernelsAvx512 (DeskRowKernels&) noexcept
{
    return false;
}
#endif
