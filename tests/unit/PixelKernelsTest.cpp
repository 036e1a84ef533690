/*
 * Runs each pixel loop twice on the same seeded noise, once through the plain loops and once
 * through a wider table of kernels, and requires identical results. The plain loops are the
 * reference, so most tests say nothing of whether a picture is right, only that the levels agree.
 * Where both buffers start as copies of one another, bytes beyond the run are compared too, and a
 * stray write shows. Two tests check against the untouched input instead, and these take in the
 * plain loops as well.
 */
#include "scenes/PixelKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{
    /** Every level wider than the plain loops that this processor runs, with its name. */
    std::vector<std::pair<std::string, PixelKernels>> vectorLevels()
    {
        // The list stays empty on a processor that has neither level. Each table is asked for only
        // once the processor is known to reach its level, since running an instruction the
        // processor lacks ends the process.
        std::vector<std::pair<std::string, PixelKernels>> levels;
        const auto widest = widestPixelKernelLevel();

        // At least, not equal: a processor whose widest level is AVX-512 gets both tables, so its
        // narrower loops are tested as well. This relies on the levels being declared from narrow
        // to wide.
        if (widest >= PixelKernelLevel::avx2)
            levels.emplace_back ("AVX2", avx2PixelKernels());

        if (widest >= PixelKernelLevel::avx512)
            levels.emplace_back ("AVX-512", avx512PixelKernels());

        return levels;
    }

    std::vector<std::uint8_t> noise (std::size_t bytes, unsigned seed)
    {
        // The standard fixes the numbers this generator gives for a seed, so a failing case comes
        // back with the same bytes on every run and platform.
        std::mt19937 random (seed);
        std::vector<std::uint8_t> values (bytes);

        for (auto& v : values)
            v = (std::uint8_t) (random() & 0xff);

        return values;
    }

    // Turns a position in pixels into 16.16 fixed point. Floor rounds downwards on both sides of
    // zero, where a bare cast would round towards it: -3.3 becomes -216269, not -216268. The
    // result needs 64 bits, as 40000.0 becomes 2621440000, more than a signed 32-bit number holds.
    std::int64_t fixed (double v) { return (std::int64_t) std::floor (v * 65536.0); }
}

TEST (PixelKernels, ChoosingALevelNeverGoesWiderThanIt)
{
    // Compares which function the tables hold and calls none of them, so no wide instruction is
    // run here.
    const auto scalar = scalarPixelKernels();
    EXPECT_EQ (choosePixelKernels (PixelKernelLevel::scalar).transformRow, scalar.transformRow);

    if (widestPixelKernelLevel() >= PixelKernelLevel::avx2)
    {
        EXPECT_EQ (choosePixelKernels (PixelKernelLevel::avx2).transformRow, avx2PixelKernels().transformRow);
    }

    // The table handed out by default must be the one for the widest level found.
    EXPECT_EQ (pixelKernels().transformRow, choosePixelKernels (widestPixelKernelLevel()).transformRow);
}

TEST (PixelKernels, EveryInstructionSetSamplesThroughATransformAsThePlainLoopsDo)
{
    // Without wider levels the loops below would compare nothing and still pass, so the test
    // reports itself as skipped.
    if (vectorLevels().empty())
        GTEST_SKIP() << "this processor runs the plain loops only";

    // Pictures of odd sizes, sampled from inside, across their edges and from far outside.
    struct Case
    {
        int width, height;
        // Start and step in source pixels, turned into fixed point at the call. Target pixel i
        // samples at u + i * stepU, v + i * stepV.
        double u, v, stepU, stepV;
        int count;
    };

    // The second row shows how a case crosses edges: it starts at u = -3.3, and its last pixel
    // lies at -3.3 + 79 * 0.73 = 54.37, beyond the width of 37. One run thus goes from outside to
    // inside and out again.
    const Case cases[] = {
        { 37, 23, 0.0, 0.0, 1.0, 0.0, 37 },          // copied
        { 37, 23, -3.3, 4.25, 0.73, 0.0, 80 },      // blown up, in from the left edge
        { 37, 23, 2.1, -1.6, 1.61, 0.02, 30 },      // shrunk, across the top edge
        { 200, 90, -20.0, 10.0, 0.998, 0.035, 260 },// turned a little, out of both sides
        { 200, 90, 190.0, 80.0, -0.87, -0.5, 240 }, // turned a lot, backwards
        { 200, 90, 5.5, 88.7, 1.0, 0.0, 190 },      // along the last row
        { 64, 64, -5000.0, -7000.0, 3.0, 2.0, 50 }, // far outside
        { 64, 64, 10.0, 10.0, 0.5, 0.25, 0 },       // nothing
        { 64, 64, 10.0, 10.0, 0.5, 0.25, 5 },       // less than a batch
        { 1, 1, -0.5, -0.5, 0.1, 0.0, 20 },         // one pixel
        { 64, 64, 40000.0, 2.0, 1.0, 0.0, 40 },     // positions beyond 32-bit lanes
    };

    const auto scalar = scalarPixelKernels();

    for (const auto& [name, kernels] : vectorLevels())
        for (const auto& c : cases)
        {
            // Twelve bytes follow the pixels of each row, so 37 pixels take 160 bytes, not 148. A
            // kernel that stepped rows by width rather than stride would read shifted pixels.
            const auto stride = 4 * c.width + 12;
            const auto pixels = noise ((std::size_t) (stride * c.height), (unsigned) (c.width * 31 + c.count));
            const SourcePixels from { pixels.data(), stride, c.width, c.height };
            // One element more than the run, filled with a marker. The whole vectors are compared,
            // so a kernel that writes one pixel too many differs from the plain loop. It also
            // leaves something to compare when count is 0.
            std::vector<std::uint32_t> expected ((std::size_t) c.count + 1, 0xdeadbeefu), actual = expected;

            scalar.transformRow (from, fixed (c.u), fixed (c.v), fixed (c.stepU), fixed (c.stepV), expected.data(), c.count);
            kernels.transformRow (from, fixed (c.u), fixed (c.v), fixed (c.stepU), fixed (c.stepV), actual.data(), c.count);
            EXPECT_EQ (actual, expected) << name << ", " << c.width << " x " << c.height << " from " << c.u << ", " << c.v;
        }
}

TEST (PixelKernels, EveryInstructionSetStretchesARowAsThePlainLoopsDo)
{
    if (vectorLevels().empty())
        GTEST_SKIP() << "this processor runs the plain loops only";

    // Rows of source and target widths, blown up and shrunk, RGB and ARGB, with and without
    // room to spare after the last target pixel.
    const std::pair<int, int> widths[] = { { 1, 1 }, { 2, 9 }, { 10, 3 }, { 17, 17 }, { 31, 100 }, { 300, 77 }, { 64, 1 } };
    const auto scalar = scalarPixelKernels();

    for (const auto& [name, kernels] : vectorLevels())
        for (const auto& [sourceWidth, targetWidth] : widths)
            for (const auto bytes : { 3, 4 })
                for (const auto spare : { false, true })
                {
                    // The largest column is sourceWidth - 1, so the extra pixel keeps a read of
                    // its right-hand neighbour inside the buffer, and the eight further bytes
                    // leave room for a wider load.
                    const auto row = noise ((std::size_t) ((sourceWidth + 1) * bytes + 8), (unsigned) (sourceWidth * 7 + targetWidth));
                    std::mt19937 random ((unsigned) targetWidth);
                    std::vector<std::int32_t> columns ((std::size_t) targetWidth);
                    std::vector<std::uint16_t> weights ((std::size_t) targetWidth);

                    for (int i = 0; i < targetWidth; ++i)
                    {
                        // Rounds down to the source pixel each target pixel starts from: 10 to 3
                        // gives 0, 3, 6, and 2 to 9 gives five zeros, then four ones. The result
                        // stays below sourceWidth.
                        columns[(size_t) i] = (std::int32_t) ((std::int64_t) i * sourceWidth / targetWidth);
                        // Every third weight is zero, which puts plain copies between the mixed
                        // pixels of a batch. The others run from 0 to 255.
                        weights[(size_t) i] = (std::uint16_t) (i % 3 == 0 ? 0 : random() % 256);
                    }

                    // Four bytes more than the target pixels fill, for the RGB loop to spill into
                    // when it is told there is room to spare.
                    std::vector<std::uint8_t> expected ((std::size_t) (targetWidth * bytes + 4), 0x5a), actual = expected;

                    if (bytes == 3)
                    {
                        scalar.stretchRgb (row.data(), expected.data(), columns.data(), weights.data(), targetWidth, spare);
                        kernels.stretchRgb (row.data(), actual.data(), columns.data(), weights.data(), targetWidth, spare);
                    }
                    else
                    {
                        scalar.stretchArgb (row.data(), expected.data(), columns.data(), weights.data(), targetWidth);
                        kernels.stretchArgb (row.data(), actual.data(), columns.data(), weights.data(), targetWidth);
                    }

                    // Only the target's own bytes must match: the spare room may hold anything.
                    expected.resize ((std::size_t) (targetWidth * bytes));
                    actual.resize (expected.size());
                    EXPECT_EQ (actual, expected) << name << ", " << bytes << " bytes, " << sourceWidth << " to " << targetWidth;
                }
}

TEST (PixelKernels, EveryInstructionSetMixesBytesAsThePlainLoopsDo)
{
    // The counts lie on and around multiples of 16, so whole batches, leftovers and runs of
    // leftovers alone all occur. The weights take both ends, 0 and 256, and the two values about
    // the middle; 256 does not fit a byte, so a kernel that narrowed it would mix as if for 0.
    const auto scalar = scalarPixelKernels();

    for (const auto& [name, kernels] : vectorLevels())
        for (const auto count : { 0, 1, 15, 16, 33, 64, 200 })
            for (const auto weight : { 0u, 1u, 127u, 128u, 255u, 256u })
            {
                // Different seeds, because mixing two equal buffers could hide a wrong weight.
                // With a count of 0 the pointers may be null, and the kernels must then leave them
                // alone.
                const auto a = noise ((std::size_t) count, 1u), b = noise ((std::size_t) count, 2u);
                std::vector<std::uint8_t> expected ((std::size_t) count), actual ((std::size_t) count);
                scalar.mixBytes (a.data(), b.data(), expected.data(), count, weight);
                kernels.mixBytes (a.data(), b.data(), actual.data(), count, weight);
                EXPECT_EQ (actual, expected) << name << ", " << count << " bytes at " << weight;
            }
}

TEST (PixelKernels, EveryInstructionSetLaysPixelsOverAsThePlainLoopsDo)
{
    if (vectorLevels().empty())
        GTEST_SKIP() << "this processor runs the plain loops only";

    const auto scalar = scalarPixelKernels();

    for (const auto& [name, kernels] : vectorLevels())
        for (const auto count : { 0, 1, 16, 17, 40, 97 })
            for (const auto weight : { 0u, 100u, 255u, 256u })
            {
                // Premultiplied pixels, a run of them clear, some opaque.
                auto argb = noise ((std::size_t) (4 * count), (unsigned) count);

                for (int k = 0; k < count; ++k)
                {
                    auto* p = argb.data() + 4 * k;
                    // Every fifth pixel is opaque, the others among the first twenty are clear,
                    // and later ones keep their noise. Pixels 0, 5, 10 and 15 are therefore opaque
                    // with four clear ones after each, so one batch holds both kinds.
                    const auto alpha = k % 5 == 0 ? 255 : k < 20 ? 0 : p[3];

                    // Scales each colour by its alpha, so that no colour exceeds it: 200 at alpha
                    // 100 becomes 20000 / 255 = 78.
                    for (int c = 0; c < 3; ++c)
                        p[c] = (std::uint8_t) (p[c] * alpha / 255);

                    p[3] = (std::uint8_t) alpha;
                }

                // The one byte after the run belongs to no pixel and is compared with the rest.
                // The kernels work in place, so each needs its own copy of the same background.
                const auto under = noise ((std::size_t) (3 * count + 1), (unsigned) count + 9u);
                auto expected = under, actual = under;
                scalar.layOverRgb (argb.data(), expected.data(), count, weight);
                kernels.layOverRgb (argb.data(), actual.data(), count, weight);
                EXPECT_EQ (actual, expected) << name << ", " << count << " pixels at " << weight;
            }
}

TEST (PixelKernels, AClearPixelLaidOverLeavesThePixelUnderItAtEveryOpacityAndInstructionSet)
{
    // What lets a layer's clear ends be passed by unread: a batch with one coloured pixel in
    // it is mixed whole by the vector loops, and its clear pixels must still change nothing.
    auto levels = vectorLevels();
    // The plain loops can join in because the result is held against the background, not against
    // their own output.
    levels.emplace_back ("plain", scalarPixelKernels());
    constexpr int count = 64;

    for (const auto& [name, kernels] : levels)
        for (const auto coloured : { 0, 7, 31, 63 })
            for (std::uint32_t weight = 0; weight <= 256; ++weight)
            {
                // Clear pixels are zero in all four bytes, colour included, and one opaque white
                // pixel is set among them. Its places are the first, the last and two between.
                std::vector<std::uint8_t> argb (4 * count, 0);
                std::fill_n (argb.begin() + 4 * coloured, 4, (std::uint8_t) 255);
                const auto under = noise (3 * count, weight);
                auto laid = under;
                kernels.layOverRgb (argb.data(), laid.data(), count, weight);

                for (int k = 0; k < count; ++k)
                {
                    // The coloured pixel may change with the weight, so it is left out; only its
                    // neighbours must stay as they were.
                    if (k == coloured)
                        continue;

                    for (int c = 0; c < 3; ++c)
                    {
                        ASSERT_EQ (laid[(std::size_t) (3 * k + c)], under[(std::size_t) (3 * k + c)])
                            << name << ", pixel " << k << " beside " << coloured << " at " << weight;
                    }
                }
            }
}

TEST (PixelKernels, EveryInstructionSetFadesPixelsAsThePlainLoopsDo)
{
    if (vectorLevels().empty())
        GTEST_SKIP() << "this processor runs the plain loops only";

    const auto scalar = scalarPixelKernels();

    for (const auto& [name, kernels] : vectorLevels())
        for (const auto count : { 0, 1, 16, 17, 40, 97 })
        {
            // A colour at a share, what is kept of the pixel beside it (the fourth byte).
            auto fade = noise ((std::size_t) (4 * count), (unsigned) count + 3u);

            for (int k = 0; k < count; ++k)
            {
                // Read before the colours are scaled and left as it is, since the kernel needs it
                // too.
                const auto keep = (unsigned) fade[(size_t) (4 * k + 3)];

                // Scales the colour by what the kept share leaves: 200 with keep 64 becomes 200 *
                // 192 / 256 = 150. The colour is then at most 255 * (256 - keep) / 256, so adding
                // up to 255 * keep / 256 of the pixel under it cannot pass 255.
                for (int c = 0; c < 3; ++c)
                    fade[(size_t) (4 * k + c)] = (std::uint8_t) (fade[(size_t) (4 * k + c)] * (256u - keep) / 256u);
            }

            const auto under = noise ((std::size_t) (3 * count + 1), (unsigned) count + 11u);
            auto expected = under, actual = under;
            scalar.fadeRgb (fade.data(), expected.data(), count);
            kernels.fadeRgb (fade.data(), actual.data(), count);
            EXPECT_EQ (actual, expected) << name << ", " << count << " pixels";
        }
}

TEST (PixelKernels, LayingAndFadingRgbRunsTouchNoByteBeyondThem)
{
    // Whole batches of pixels, read and written three bytes each by byte shuffles: the bytes
    // round the run (a neighbour's pixels on the row) must come out as they went in, and the
    // run as the plain loops make it.
    constexpr std::size_t guard = 64;
    const auto scalar = scalarPixelKernels();
    auto levels = vectorLevels();
    // For the plain loops the comparison with expected is one with themselves; the guard checks at
    // the end are what tests them.
    levels.emplace_back ("plain", scalar);

    for (const auto& [name, kernels] : levels)
        for (const auto count : { 8, 16, 24, 32, 48, 64 })
        {
            const auto bytes = (std::size_t) (3 * count);
            auto argb = noise ((std::size_t) (4 * count), (unsigned) count + 21u);

            for (int k = 0; k < count; ++k)
            {
                auto* p = argb.data() + 4 * k;

                for (int c = 0; c < 3; ++c)
                    p[c] = (std::uint8_t) (p[c] * p[3] / 255);
            }

            // Guard, run, guard: for 8 pixels that is 64 + 24 + 64 = 152 bytes. The noise in the
            // guards differs from byte to byte, so even a shifted copy would be noticed.
            const auto row = noise (bytes + 2 * guard, (unsigned) count + 23u);
            auto expected = row, laid = row, faded = row;
            scalar.layOverRgb (argb.data(), expected.data() + guard, count, 200u);
            kernels.layOverRgb (argb.data(), laid.data() + guard, count, 200u);
            EXPECT_EQ (laid, expected) << name << ", " << count << " pixels laid over";

            // The plain loop has laid pixels into expected, so it goes back to the untouched row
            // before the fade. Otherwise the two fades would start from different backgrounds.
            expected = row;
            scalar.fadeRgb (argb.data(), expected.data() + guard, count);
            kernels.fadeRgb (argb.data(), faded.data() + guard, count);
            EXPECT_EQ (faded, expected) << name << ", " << count << " pixels faded";

            // Compares with the row as it went in rather than with expected, which would carry the
            // same stray bytes if both loops wrote them.
            for (std::size_t k = 0; k < guard; ++k)
            {
                ASSERT_EQ (laid[k], row[k]) << name;
                ASSERT_EQ (laid[guard + bytes + k], row[guard + bytes + k]) << name;
                ASSERT_EQ (faded[guard + bytes + k], row[guard + bytes + k]) << name;
            }
        }
}
