/*
 * Answers theme questions for a component by searching it and then its ancestors for a property,
 * and fits colours, images and fonts to the answer. The flag, colour and skin getters share that
 * one search and store nothing, so a changed property counts from the next call. The
 * black-and-white path keeps the only state, a process-wide cache of grey copies that monoImage
 * fills by way of greyscaleInPlace.
 */
#include "look/Theme.h"

#include "assets/SkinResources.h"
#include "look/Palette.h"

#include <map>

namespace glass
{
namespace
{
    // A bigger cache would only hold on to pictures of views that are long gone.
    constexpr size_t greyCacheLimit = 96;

    // A share of the font height: a label 10 high gets 1.4 extra between letters.
    constexpr float labelKerning = 0.14f;

    // The result points into the owning component's property set, so read it at once and don't
    // keep it.
    const juce::var* findThemeProperty (const juce::Component& component, const juce::Identifier& name)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (auto* value = c->getProperties().getVarPointer (name))
                return value;

        return nullptr;
    }

    // The nearest property decides even when it is false, so an inner component can switch off a
    // mode its editor has on.
    bool findThemeFlag (const juce::Component& component, const juce::Identifier& name)
    {
        auto* value = findThemeProperty (component, name);
        return value != nullptr && static_cast<bool> (*value);
    }

    // The weights add up to 256, so the shift keeps white at 255: (77 + 150 + 29) * 255 >> 8.
    juce::uint8 greyLevel (juce::uint8 red, juce::uint8 green, juce::uint8 blue)
    {
        return static_cast<juce::uint8> ((77 * red + 150 * green + 29 * blue) >> 8);
    }

    template <typename Pixel>
    void greyPixels (const juce::Image::BitmapData& bitmap)
    {
        for (int y = 0; y < bitmap.height; ++y)
        {
            auto* line = bitmap.getLinePointer (y);

            for (int x = 0; x < bitmap.width; ++x)
            {
                // Steps by the bitmap's stride, which may be wider than the pixel type.
                auto* pixel = reinterpret_cast<Pixel*> (line + x * bitmap.pixelStride);
                const auto level = greyLevel (pixel->getRed(), pixel->getGreen(), pixel->getBlue());
                // ARGB pixels are premultiplied; a weighted mean of the channels can't exceed
                // alpha, so the result stays valid.
                pixel->setARGB (pixel->getAlpha(), level, level, level);
            }
        }
    }

    // Keyed by the source's pixel data, which each entry also keeps alive, so that a key can
    // never be reused by a different picture while its grey copy is still in the cache.
    struct GreyCopy
    {
        juce::ImagePixelData::Ptr source;
        juce::Image grey;
    };

    std::map<const juce::ImagePixelData*, GreyCopy>& greyCache()
    {
        static std::map<const juce::ImagePixelData*, GreyCopy> cache;
        return cache;
    }
} // namespace

juce::var themeColourVar (juce::Colour colour)
{
    return static_cast<juce::int64> (colour.getARGB());
}

juce::Colour findThemeColour (const juce::Component& component, const juce::Identifier& name, juce::Colour fallback)
{
    // Opaque ARGB values don't fit a signed 32-bit integer, hence the 64-bit read; the mask also
    // accepts one stored as a negative number.
    if (auto* value = findThemeProperty (component, name))
        return juce::Colour (static_cast<juce::uint32> (static_cast<juce::int64> (*value) & 0xffffffff));

    return fallback;
}

juce::Colour accentOf (const juce::Component& component)
{
    return findThemeColour (component, themeKey::accent, juce::Colour (defaultAccent));
}

juce::Colour accent2Of (const juce::Component& component)
{
    return findThemeColour (component, themeKey::accent2, juce::Colour (defaultAccent2));
}

bool isLight (const juce::Component& component)
{
    return findThemeFlag (component, themeKey::light);
}

bool isMono (const juce::Component& component)
{
    return findThemeFlag (component, themeKey::mono);
}

int skinOf (const juce::Component& component)
{
    auto* value = findThemeProperty (component, themeKey::skin);
    return value != nullptr ? static_cast<int> (*value) : 0;
}

bool isGear (const juce::Component& component)
{
    return findThemeFlag (component, themeKey::gear);
}

juce::Colour groundOf (const juce::Component& component)
{
    const auto light = isLight (component);

    if (isGear (component))
        return juce::Colour (light ? palette::paleFaceDarkest : palette::deepFaceLightest);

    return juce::Colour (light ? palette::lightBackground : palette::darkBackground);
}

juce::Colour monoColour (const juce::Component& component, juce::Colour colour)
{
    if (! isMono (component))
        return colour;

    // Nearly the same weights as greyLevel, so flat colours match grey pictures: 0xffe6b84c
    // becomes level 185 both ways.
    const auto level = 0.299f * colour.getFloatRed() + 0.587f * colour.getFloatGreen() + 0.114f * colour.getFloatBlue();
    return juce::Colour::fromFloatRGBA (level, level, level, colour.getFloatAlpha());
}

void greyscaleInPlace (juce::Image& image)
{
    if (! image.isValid())
        return;

    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);

    // Other formats, such as single-channel masks, are left as they are.
    if (image.getFormat() == juce::Image::ARGB)
        greyPixels<juce::PixelARGB> (bitmap);
    else if (image.getFormat() == juce::Image::RGB)
        greyPixels<juce::PixelRGB> (bitmap);
}

juce::Image monoImage (const juce::Component& component, const juce::Image& image)
{
    if (! isMono (component) || ! image.isValid())
        return image;

    auto& cache = greyCache();
    const auto* key = image.getPixelData();

    if (auto found = cache.find (key); found != cache.end())
        return found->second.grey;

    // Checked before adding, so the cache reaches 97 entries and the next new picture empties it.
    // Images already handed out are reference-counted and survive.
    if (cache.size() > greyCacheLimit)
        cache.clear();

    auto grey = image.convertedToFormat (juce::Image::ARGB);

    // An image already in ARGB comes back sharing its pixels, and greying those would spoil the
    // caller's picture.
    if (grey.getPixelData() == key)
        grey = grey.createCopy();

    greyscaleInPlace (grey);
    cache.emplace (key, GreyCopy { image.getPixelData(), grey });
    return grey;
}

juce::Image loadSkinImage (int skin, const juce::String& stem)
{
    return skinResources::loadSkinImage (skin, stem);
}

juce::Font boldFont (float height)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), "Bold", height);
}

juce::Font labelFont (float height)
{
    return boldFont (height).withExtraKerningFactor (labelKerning);
}
} // namespace glass
