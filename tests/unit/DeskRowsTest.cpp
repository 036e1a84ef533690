/*
 * Checks that DeskRows::stretch gives, byte for byte, the picture carPixels::stretch gives for the
 * same source and sampling, once with the processor's kernels and once with none. Seeded noise is
 * stretched by both, and the results are compared row by row. The first test also writes into a
 * window of a larger picture and looks at the pixels around it.
 */
#include "scenes/CarPixels.h"
#include "scenes/DeskRows.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    // The same seed gives the same bytes on each run, so a failure can be repeated. The picture
    // starts uncleared because the loops write all width * 3 bytes of each row.
    juce::Image noisePicture (int width, int height, unsigned seed)
    {
        std::mt19937 random (seed);
        juce::Image picture (juce::Image::RGB, width, height, false);
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 3; ++x)
                pixels.getLinePointer (y)[x] = (juce::uint8) (random() & 0xff);

        return picture;
    }

    /** The first pixel at which two RGB pictures differ, or -1 when they are the same. */
    int firstDifference (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);

        // Rows are compared whole, three bytes a pixel without any padding, so the result is the
        // row's number y. Both pictures must be RGB and of one size, as only a's size is read.
        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (3 * a.getWidth())) != 0)
                return y;

        return -1;
    }
}

TEST (DeskRows, TheWideKernelsStretchToCarPixelsOwnPixels)
{
    if (DeskRows::processorKernels() == nullptr)
        GTEST_SKIP() << "this processor has no AVX-512: the desk is carPixels::stretch's own";

    DeskRows rows;
    carPixels::Scratch scratch;

    // Magnified and shrunk by up to nearly two (runs in registers) and more (a pixel at a
    // time), from inside the picture and past its edges, into widths round the run length,
    // and from and into parts of larger pictures, as the desk is read and written.
    const auto whole = noisePicture (211, 67, 7);
    // A clipped image shares the pixels of the whole, so its rows keep the stride of 211-pixel
    // rows though only 180 pixels are its own.
    const auto part = whole.getClippedImage ({ 13, 5, 180, 57 });

    struct Case
    {
        float stepX, stepY, originX, originY;
        int width, height;
    };

    const Case cases[] = {
        { 0.37f, 0.41f, -0.5f, -0.3f, 301, 97 },   { 0.75f, 0.75f, 3.2f, 1.7f, 16, 9 },
        { 0.999f, 1.0f, 0.0f, 0.0f, 17, 33 },       { 1.0f, 1.0f, 0.25f, 0.5f, 179, 56 },
        { 1.37f, 1.37f, 1.1f, 2.9f, 129, 40 },      { 1.8f, 1.6f, -2.0f, 0.4f, 95, 31 },
        { 1.95f, 2.0f, 0.6f, 0.6f, 48, 20 },        { 2.5f, 1.2f, 0.0f, 3.0f, 70, 45 },
        { 0.6f, 1.9f, 150.0f, 10.0f, 63, 25 },      { 1.2f, 0.5f, 0.0f, 0.0f, 1, 1 },
    };

    for (const auto& source : { whole, part })
        for (const auto& c : cases)
        {
            const carPixels::Sampling sampling { { c.originX, c.originY }, { c.stepX, c.stepY } };
            // The 9 extra columns and 3 extra rows leave a black frame round the window at (4, 2):
            // 4 columns left, 5 right, 2 rows above and 1 below.
            juce::Image expected (juce::Image::RGB, c.width, c.height, true), got (juce::Image::RGB, c.width + 9, c.height + 3, true);
            auto into = got.getClippedImage ({ 4, 2, c.width, c.height });

            carPixels::stretch (source, sampling, expected, scratch);
            rows.stretch (source, sampling, into);

            EXPECT_EQ (firstDifference (expected, into), -1) << "step " << c.stepX << " x " << c.stepY << " into " << c.width << " x " << c.height
                                                             << (source.getWidth() == whole.getWidth() ? "" : ", from a part");

            // Nothing is written beside the target's pixels.
            const juce::Image::BitmapData around (got, juce::Image::BitmapData::readOnly);
            auto touched = 0;

            for (int y = 0; y < got.getHeight(); ++y)
                for (int x = 0; x < got.getWidth(); ++x)
                    if (! juce::Rectangle<int> (4, 2, c.width, c.height).contains (x, y))
                        touched += got.getPixelAt (x, y).getARGB() != 0xff000000u ? 1 : 0;

            EXPECT_EQ (touched, 0);
        }
}

TEST (DeskRows, WithoutTheWideKernelsItIsCarPixelsStretch)
{
    // Null kernels force the plain path, so this test needs no skip on processors without the wide
    // ones.
    DeskRows plain (nullptr);
    carPixels::Scratch scratch;
    const auto source = noisePicture (90, 40, 3);
    const carPixels::Sampling sampling { { 0.3f, -0.2f }, { 0.7f, 1.3f } };
    juce::Image expected (juce::Image::RGB, 120, 30, true), got (juce::Image::RGB, 120, 30, true);

    carPixels::stretch (source, sampling, expected, scratch);
    plain.stretch (source, sampling, got);
    EXPECT_EQ (firstDifference (expected, got), -1);
}
