/*
 * Turns paths into grids of floats, smooths and combines them, and reads them as surfaces to be
 * lit. Coverage from ofPath can be rounded by blurred, joined by add or multiply, then read by
 * normalAt, whose result suits reflectView. Neighbour reads go through the clamped at, so border
 * pixels need no special case.
 */
#include "ShadeField.h"

namespace art
{
// Sizes below 1 become 1, so there is at least one value and the clamping in at has a valid range.
ShadeField::ShadeField (int w, int h)
    : width (juce::jmax (1, w)), height (juce::jmax (1, h)), values ((size_t) (width * height), 0.0f)
{
}

ShadeField ShadeField::ofPath (const juce::Path& path, int w, int h, const juce::AffineTransform& transform)
{
    ShadeField field (w, h);
    juce::Image mask (juce::Image::SingleChannel, field.width, field.height, true);

    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.fillPath (path, transform);
    }

    // The Graphics has gone out of scope by now, so its drawing is finished before the pixels are
    // read.
    const juce::Image::BitmapData data (mask, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < field.height; ++y)
    {
        const auto* line = data.getLinePointer (y);

        for (int x = 0; x < field.width; ++x)
            field (x, y) = (float) line[x * data.pixelStride] / 255.0f;
    }

    return field;
}

float ShadeField::at (int x, int y) const noexcept
{
    x = juce::jlimit (0, width - 1, x);
    y = juce::jlimit (0, height - 1, y);
    return values[(size_t) (y * width + x)];
}

namespace
{
    // One box pass along a line of floats, the edges held at their end values.
    void boxLine (float* first, int count, int step, int radius, std::vector<float>& scratch)
    {
        scratch.resize ((size_t) count);
        const auto scale = 1.0f / (float) (2 * radius + 1);
        auto at = [&] (int i) { return first[juce::jlimit (0, count - 1, i) * step]; };
        auto sum = 0.0f;

        for (int i = -radius; i <= radius; ++i)
            sum += at (i);

        for (int i = 0; i < count; ++i)
        {
            scratch[(size_t) i] = sum * scale;
            sum += at (i + radius + 1) - at (i - radius);
        }

        // Written back only after the whole line is done, because the running sum still subtracts
        // original values.
        for (int i = 0; i < count; ++i)
            first[i * step] = scratch[(size_t) i];
    }
}

ShadeField ShadeField::blurred (int radius) const
{
    auto copy = *this;

    if (radius < 1)
        return copy;

    std::vector<float> scratch;

    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < height; ++y)
            boxLine (copy.values.data() + y * width, width, 1, radius, scratch);

        for (int x = 0; x < width; ++x)
            boxLine (copy.values.data() + x, height, width, radius, scratch);
    }

    return copy;
}

void ShadeField::add (const ShadeField& other, float weight)
{
    jassert (other.width == width && other.height == height);

    for (size_t i = 0; i < values.size(); ++i)
        values[i] += other.values[i] * weight;
}

void ShadeField::multiply (const ShadeField& other)
{
    jassert (other.width == width && other.height == height);

    for (size_t i = 0; i < values.size(); ++i)
        values[i] *= other.values[i];
}

void ShadeField::invert()
{
    for (auto& v : values)
        v = 1.0f - v;
}

juce::Point<float> ShadeField::slope (int x, int y) const noexcept
{
    // On a border one neighbour is the pixel itself, so the result is half the one-sided
    // difference.
    return { (at (x + 1, y) - at (x - 1, y)) * 0.5f, (at (x, y + 1) - at (x, y - 1)) * 0.5f };
}

Vec3 Vec3::normalised() const noexcept
{
    const auto length = std::sqrt (x * x + y * y + z * z);
    return length > 0.0f ? Vec3 { x / length, y / length, z / length } : Vec3 { 0.0f, 0.0f, 1.0f };
}

Vec3 normalAt (const ShadeField& height, int x, int y)
{
    const auto s = height.slope (x, y);
    return Vec3 { -s.x, -s.y, 1.0f }.normalised();
}

// Needs a unit normal: (0.6, 0, 0.8) gives (0.96, 0, 0.28), again of length 1.
Vec3 reflectView (const Vec3& n)
{
    // The view ray runs straight down (0, 0, -1); its reflection leaves the surface again.
    return { 2.0f * n.z * n.x, 2.0f * n.z * n.y, 2.0f * n.z * n.z - 1.0f };
}
}
