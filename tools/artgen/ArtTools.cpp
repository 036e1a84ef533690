/*
 * Makes blank canvases, softens and grains their pixels, paints shadows, glows and gradients
 * through a Graphics context, and turns finished pictures into PNG or JPEG bytes. The longest path
 * is softShadow: it fills a shape into a small mask, blurs that with box passes along rows and
 * then columns, and draws it enlarged in the wanted colour. Blur and noise change raw pixels in
 * place. The helpers that clip or transform the context save its state first and restore it after,
 * while the two plain gradient fills leave their gradient set.
 */
#include "ArtTools.h"

namespace art
{
juce::String skinPrefix (Skin skin)
{
    return skin == Skin::normal ? "normal_" : "special_";
}

juce::Image transparentCanvas (int width, int height)
{
    return { juce::Image::ARGB, width, height, true };
}

juce::Image opaqueCanvas (int width, int height, juce::Colour fill)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    image.clear (image.getBounds(), fill);
    return image;
}

namespace
{
    // One box pass over every channel of a line of pixels, edges clamped.
    void boxLine (juce::uint8* first, int count, int step, int channels, int radius, std::vector<int>& scratch)
    {
        scratch.resize ((size_t) (count * channels));
        const auto window = 2 * radius + 1;

        for (int c = 0; c < channels; ++c)
        {
            auto at = [&] (int i) { return (int) first[juce::jlimit (0, count - 1, i) * step + c]; };
            auto sum = 0;

            for (int i = -radius; i <= radius; ++i)
                sum += at (i);

            for (int i = 0; i < count; ++i)
            {
                scratch[(size_t) (i * channels + c)] = (sum + window / 2) / window;
                // Moves the window on by one pixel, adding the value that enters and taking off
                // the one that leaves, so the cost per pixel does not grow with the radius.
                sum += at (i + radius + 1) - at (i - radius);
            }
        }

        for (int i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                first[i * step + c] = (juce::uint8) scratch[(size_t) (i * channels + c)];
    }
}

void blur (juce::Image& image, int radius)
{
    if (radius < 1 || ! image.isValid())
        return;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto channels = data.pixelStride;
    std::vector<int> scratch;

    for (int pass = 0; pass < 3; ++pass)
    {
        // Rows step by pixelStride and columns by lineStride, which lets boxLine serve both
        // directions.
        for (int y = 0; y < data.height; ++y)
            boxLine (data.getLinePointer (y), data.width, data.pixelStride, channels, radius, scratch);

        for (int x = 0; x < data.width; ++x)
            boxLine (data.getPixelPointer (x, 0), data.height, data.lineStride, channels, radius, scratch);
    }
}

void softShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius, juce::Point<float> offset)
{
    const auto reduction = juce::jmax (1.0f, radius / 5.0f);
    // The margin has to hold the whole blur. A radius of 20 gives a reduction of 4 and a box
    // radius of 3; three passes spread 9 mask pixels, or 36 units, within the margin of 48.
    const auto area = shape.getBounds().expanded (radius * 2.0f + reduction * 2.0f);
    const auto w = juce::jmax (1, (int) std::ceil (area.getWidth() / reduction));
    const auto h = juce::jmax (1, (int) std::ceil (area.getHeight() / reduction));

    juce::Image mask (juce::Image::SingleChannel, w, h, true);
    {
        juce::Graphics mg (mask);
        mg.setColour (juce::Colours::white);
        mg.fillPath (shape, juce::AffineTransform::translation (-area.getX(), -area.getY()).scaled (1.0f / reduction));
    }
    blur (mask, juce::jmax (1, juce::roundToInt (radius / reduction / 1.7f)));

    g.saveState();
    g.setColour (colour);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
    // The final true paints the current colour through the mask's alpha instead of copying the
    // mask's own pixels.
    g.drawImageTransformed (mask, juce::AffineTransform::scale (reduction)
                                      .translated (area.getX() + offset.x, area.getY() + offset.y), true);
    g.restoreState();
}

void lightPool (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    lightPool (g, centre, radius, radius, colour);
}

void lightPool (juce::Graphics& g, juce::Point<float> centre, float radiusX, float radiusY, juce::Colour colour)
{
    if (radiusX <= 0.0f || radiusY <= 0.0f)
        return;

    g.saveState();
    // The pool is drawn as a circle of radiusX and squashed about its centre, so gradient and
    // outline keep the same shape. The check above keeps radiusX from being a zero divisor.
    g.addTransform (juce::AffineTransform::scale (1.0f, radiusY / radiusX, centre.x, centre.y));
    juce::ColourGradient gradient (colour, centre, colour.withAlpha (0.0f), centre.translated (radiusX, 0.0f), true);
    // Both stops sit below a straight fade, 0.55 against 0.65 and 0.16 against 0.3, which gives a
    // bright core and a long faint tail.
    gradient.addColour (0.35, colour.withMultipliedAlpha (0.55f));
    gradient.addColour (0.7, colour.withMultipliedAlpha (0.16f));
    g.setGradientFill (gradient);
    g.fillEllipse (centre.x - radiusX, centre.y - radiusX, radiusX * 2.0f, radiusX * 2.0f);
    g.restoreState();
}

void addNoise (juce::Image& image, juce::Rectangle<int> area, float amplitude, juce::int64 seed)
{
    area = area.getIntersection (image.getBounds());
    juce::Random random (seed);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto colourChannels = juce::jmin (3, data.pixelStride);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            auto* p = data.getPixelPointer (x, y);
            const auto alpha = data.pixelStride == 4 ? (int) p[3] : 255;
            // One delta serves all colour channels, so the grain changes brightness rather than
            // adding coloured specks. ARGB pixels are premultiplied, hence the scaling by alpha
            // and the upper limit of alpha below. At full alpha an amplitude of 0.02 moves a
            // channel by about 5 at most.
            const auto delta = (random.nextFloat() - 0.5f) * 2.0f * amplitude * (float) alpha;

            for (int c = 0; c < colourChannels; ++c)
                p[c] = (juce::uint8) juce::jlimit (0, alpha, juce::roundToInt ((float) p[c] + delta));
        }
    }
}

void fillVertical (juce::Graphics& g, const juce::Path& path, juce::Colour top, juce::Colour bottom)
{
    const auto b = path.getBounds();
    fillLinear (g, path, top, { b.getCentreX(), b.getY() }, bottom, { b.getCentreX(), b.getBottom() });
}

void fillLinear (juce::Graphics& g, const juce::Path& path, juce::Colour c1, juce::Point<float> p1,
                 juce::Colour c2, juce::Point<float> p2)
{
    g.setGradientFill (juce::ColourGradient (c1, p1, c2, p2, false));
    g.fillPath (path);
}

void rimLight (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
{
    const auto b = path.getBounds();
    g.saveState();
    g.reduceClipRegion (path);
    juce::ColourGradient gradient (colour, b.getCentreX(), b.getY(),
                                   colour.withAlpha (0.0f), b.getCentreX(), b.getY() + juce::jmax (thickness * 4.0f, b.getHeight() * 0.35f), false);
    g.setGradientFill (gradient);
    // The outer half of the stroke falls outside the clip, so doubling the width leaves a line of
    // the requested thickness.
    g.strokePath (path, juce::PathStrokeType (thickness * 2.0f));
    g.restoreState();
}

void glassSheen (juce::Graphics& g, const juce::Path& shape, float alpha)
{
    const auto b = shape.getBounds();
    g.saveState();
    g.reduceClipRegion (shape);
    juce::ColourGradient gradient (juce::Colours::white.withAlpha (alpha), b.getX(), b.getY(),
                                   juce::Colours::white.withAlpha (0.0f), b.getX() + b.getWidth() * 0.55f, b.getY() + b.getHeight() * 0.9f, false);
    gradient.addColour (0.45, juce::Colours::white.withAlpha (alpha * 0.35f));
    g.setGradientFill (gradient);
    g.fillRect (b);
    g.restoreState();
}

juce::Colour mix (juce::Colour a, juce::Colour b, float t)
{
    return a.interpolatedWith (b, juce::jlimit (0.0f, 1.0f, t));
}

float smoothStep (float edge0, float edge1, float x)
{
    // Values outside the edges clamp to 0 or 1. With edges 0 and 10, x = 2.5 gives t = 0.25 and a
    // result of about 0.16.
    const auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

juce::MemoryBlock encode (const juce::Image& image, const juce::String& fileName)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);

    if (fileName.endsWithIgnoreCase (".jpg"))
    {
        // JPEG carries no alpha: flatten onto an RGB canvas first.
        auto flat = image.convertedToFormat (juce::Image::RGB);
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality (0.88f);
        jpeg.writeImageToStream (flat, stream);
    }
    else
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (image.convertedToFormat (juce::Image::ARGB), stream);
    }

    // Trims the block to the bytes written. The stream may have grown it further, and the block is
    // returned before the stream's destructor runs.
    stream.flush();
    return block;
}
}
