#include "scenes/CarPaint.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace carPaint
{
namespace
{
    struct HueTurn
    {
        float hueOffset;
        float brightnessGain;
    };

    // Paints 1 to 7: how far round the colour wheel the red turns; yellow and green would look
    // dull at red's brightness, so they are lifted.
    constexpr std::array<HueTurn, 8> hueTurns { {
        { 0.0f, 1.0f }, { 0.075f, 1.0f }, { 0.14f, 1.18f }, { 0.26f, 1.18f },
        { 0.48f, 1.0f }, { 0.6f, 1.0f }, { 0.75f, 1.0f }, { 0.9f, 1.0f } } };

    // Untouched pixels of a picture: transparent ones, or outside the mask.
    constexpr int clearAlpha = 5;
    constexpr float clearMask = 0.01f;

    // Top view: the saturation from which paint is taken for paint, and how near red its hue lies.
    constexpr float paintSaturation = 0.22f, saturationRamp = 0.2f;
    constexpr float fullRedHue = 0.05f, hueRamp = 0.05f;

    struct Hsb
    {
        float h, s, b;
    };

    Hsb hsbOf (juce::PixelARGB pixel) noexcept
    {
        // Pictures are stored premultiplied: the colour is read at full alpha.
        pixel.unpremultiply();
        const auto r = (int) pixel.getRed(), g = (int) pixel.getGreen(), b = (int) pixel.getBlue();
        const auto high = juce::jmax (r, g, b), low = juce::jmin (r, g, b);

        Hsb result { 0.0f, 0.0f, (float) high / 255.0f };

        if (high == 0 || high == low)
            return result;

        result.s = (float) (high - low) / (float) high;
        const auto range = (float) (high - low);
        float hue;

        if (high == r)
            hue = (float) (g - b) / range;
        else if (high == g)
            hue = 2.0f + (float) (b - r) / range;
        else
            hue = 4.0f + (float) (r - g) / range;

        hue /= 6.0f;
        result.h = hue < 0.0f ? hue + 1.0f : hue;
        return result;
    }

    juce::Colour colourFor (Hsb c, int paint) noexcept
    {
        if (paint == black)
            return juce::Colour::fromHSV (c.h, 0.12f * c.s, 0.2f * c.b + 0.03f, 1.0f);

        if (paint == white)
            return juce::Colour::fromHSV (c.h, 0.05f * c.s, 0.4f * c.b + 0.6f, 1.0f);

        const auto turn = hueTurns[(size_t) juce::jlimit (0, 7, paint)];
        const auto hue = std::fmod (c.h + turn.hueOffset, 1.0f);
        return juce::Colour::fromHSV (hue, c.s, juce::jmin (1.0f, c.b * turn.brightnessGain), 1.0f);
    }

    float topViewWeight (Hsb c) noexcept
    {
        const auto saturated = juce::jlimit (0.0f, 1.0f, (c.s - paintSaturation) / saturationRamp);
        const auto fromRed = juce::jmin (c.h, 1.0f - c.h);
        return saturated * (1.0f - juce::jlimit (0.0f, 1.0f, (fromRed - fullRedHue) / hueRamp));
    }

    /** The painted colour of a pixel depends only on its colour (and its mask's weight), and a
        picture holds far fewer colours than pixels: each is worked out once and remembered.
    */
    class PaintMemo
    {
    public:
        static constexpr std::uint32_t unchanged = 0xffffffffu;

        /** The colour (ARGB at full alpha) a pixel's colour turns into, or `unchanged`. */
        template <typename Work>
        std::uint32_t find (std::uint32_t key, Work&& work)
        {
            auto& slot = slots[(size_t) ((key * 2654435761u) >> (32 - bits))];

            if (slot.used && slot.key == key)
                return slot.value;

            slot = { key, work(), true };
            return slot.value;
        }

    private:
        static constexpr int bits = 16;

        struct Slot
        {
            std::uint32_t key = 0, value = 0;
            bool used = false;
        };

        std::vector<Slot> slots = std::vector<Slot> ((size_t) 1 << bits);
    };

    /** Paints a pixel in place: its colour mixed toward the paint by a weight, its alpha kept. */
    void repaintPixel (juce::PixelARGB& pixel, std::uint32_t key, PaintMemo& memo, int paint, float weightOrMinus)
    {
        const auto original = juce::Colour (pixel.getUnpremultiplied());
        const auto mixed = memo.find (key, [&]
        {
            const auto hsb = hsbOf (pixel);
            const auto weight = weightOrMinus < 0.0f ? topViewWeight (hsb) : weightOrMinus;

            if (weight <= 0.0f)
                return PaintMemo::unchanged;

            return original.withAlpha (1.0f).interpolatedWith (colourFor (hsb, paint), weight).getARGB();
        });

        if (mixed != PaintMemo::unchanged)
            pixel.set (juce::Colour (mixed).withAlpha (original.getAlpha()).getPixelARGB());
    }

    /** The key of a pixel's colour (its alpha stripped) with a byte beside it. */
    std::uint32_t colourKey (juce::PixelARGB pixel, juce::uint8 extra) noexcept
    {
        return ((pixel.getUnpremultiplied().getNativeARGB() & 0x00ffffffu) << 8) | extra;
    }

    juce::Image argbCopy (const juce::Image& source)
    {
        return source.getFormat() == juce::Image::ARGB ? source.createCopy()
                                                       : source.convertedToFormat (juce::Image::ARGB);
    }
}

juce::Colour paintedColour (juce::Colour pixel, int paint)
{
    return colourFor (hsbOf (pixel.getPixelARGB()), juce::jlimit (0, count - 1, paint));
}

juce::Image paintTopView (const juce::Image& car, int paint)
{
    paint = juce::jlimit (0, count - 1, paint);

    if (paint == delivered || ! car.isValid())
        return car;

    auto painted = argbCopy (car);
    juce::Image::BitmapData pixels (painted, juce::Image::BitmapData::readWrite);
    PaintMemo memo;

    for (int y = 0; y < pixels.height; ++y)
    {
        auto* row = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

        for (int x = 0; x < pixels.width; ++x)
            if (row[x].getAlpha() > clearAlpha)
                repaintPixel (row[x], colourKey (row[x], 0), memo, paint, -1.0f);
    }

    return painted;
}

juce::Image paintMasked (const juce::Image& body, const juce::Image& mask, int paint)
{
    paint = juce::jlimit (0, count - 1, paint);

    if (paint == delivered || ! body.isValid() || ! mask.isValid())
        return body;

    auto painted = argbCopy (body);
    juce::Image::BitmapData pixels (painted, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData maskPixels (mask, juce::Image::BitmapData::readOnly);
    const auto width = juce::jmin (pixels.width, maskPixels.width);
    const auto height = juce::jmin (pixels.height, maskPixels.height);

    PaintMemo memo;

    for (int y = 0; y < height; ++y)
    {
        auto* row = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

        for (int x = 0; x < width; ++x)
        {
            const auto maskAlpha = maskPixels.getPixelColour (x, y).getAlpha();
            const auto weight = (float) maskAlpha / 255.0f;

            if (weight <= clearMask || row[x].getAlpha() <= clearAlpha)
                continue;

            repaintPixel (row[x], colourKey (row[x], maskAlpha), memo, paint, weight);
        }
    }

    return painted;
}
}
