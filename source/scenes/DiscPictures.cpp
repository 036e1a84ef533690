/*
 * Loads the desk and label pictures, shrinks them by repeated halving and picks the copy that
 * suits a drawing density. The desks sit in one shared bundle that fills a skin's row on its first
 * successful load, while each object makes its own label copies when constructed. A caller gets a
 * level from deskLevel and hands it to desk. The cache code at the end decides when a rendered
 * backdrop may be reused, and its caller must draw the picture after needsRender returns true.
 */
#include "scenes/DiscPictures.h"

#include "assets/SkinResources.h"
#include "look/Skin.h"
#include "look/Theme.h"

namespace
{
    // Device pixels per picture unit above which the half and the full desk picture are drawn.
    constexpr float quarterPictureLimit = 1.62f, halfPictureLimit = 3.3f;
}

DiscPictures::DiscPictures()
    : desks (sharedDesks())
{
    logo[0] = skinResources::loadImage ("kb_logo_png");

    // Each copy is made from the one before, so a missing label leaves the whole row null.
    for (size_t level = 1; level < logo.size() && logo[level - 1].isValid(); ++level)
        logo[level] = halved (logo[level - 1]);
}

int DiscPictures::skinIndex (int skin) noexcept
{
    return skin == (int) Skin::nova ? 1 : 0;
}

int DiscPictures::deskLevel (float k) noexcept
{
    // A density of 2.0 lies between the two limits and gives level 1, the half picture.
    return k <= quarterPictureLimit ? 2 : (k <= halfPictureLimit ? 1 : 0);
}

const juce::Image& DiscPictures::desk (int skin, int level)
{
    auto& levels = desks->levels[(size_t) skinIndex (skin)];

    if (! levels[0].isValid())
    {
        levels[0] = glass::loadSkinImage (skinIndex (skin), "disc_scene_jpg");

        // A failed load leaves the row null, so the next call tries again.
        if (levels[0].isValid())
        {
            levels[1] = halved (levels[0].convertedToFormat (juce::Image::RGB));
            levels[2] = halved (levels[1]);
        }
    }

    return levels[(size_t) juce::jlimit (0, deskLevels - 1, level)];
}

const juce::Image& DiscPictures::label (float deviceWidth) const noexcept
{
    auto level = (size_t) 0;

    // With label widths 1024, 512, 256 and 128, a device width of 200 stops at 256; a width above
    // 1024 gets the full picture.
    while (level + 1 < logo.size() && logo[level + 1].isValid() && (float) logo[level + 1].getWidth() >= deviceWidth)
        ++level;

    return logo[level];
}

juce::Image DiscPictures::halved (const juce::Image& source)
{
    const auto w = source.getWidth(), h = source.getHeight();
    juce::Image result (source.getFormat(), juce::jmax (1, w / 2), juce::jmax (1, h / 2), false);
    const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
    const auto bytes = in.pixelStride;

    for (int j = 0; j < result.getHeight(); ++j)
    {
        const auto* row0 = in.getLinePointer (2 * j);
        // The clamp matters only for a source one pixel high, whose single row is then read twice.
        // An odd last row or column of a larger source is dropped.
        const auto* row1 = in.getLinePointer (juce::jmin (2 * j + 1, h - 1));
        auto* target = out.getLinePointer (j);

        for (int i = 0; i < result.getWidth(); ++i)
        {
            const auto left = 2 * i * bytes, right = juce::jmin (2 * i + 1, w - 1) * bytes;

            // Adding 2 before the shift rounds to nearest: 1, 2, 2 and 2 sum to 7 and give 2, not
            // 1.
            for (int c = 0; c < bytes; ++c)
                target[i * out.pixelStride + c] = (juce::uint8) ((row0[left + c] + row0[right + c] + row1[left + c] + row1[right + c] + 2) >> 2);
        }
    }

    return result;
}

std::shared_ptr<DiscPictures::Desks> DiscPictures::sharedDesks()
{
    // Every Disc view of the process shares one bundle of desk pictures while any view lives.
    static juce::SpinLock lock;
    // A weak pointer lets the pictures go with the last object that holds them.
    static std::weak_ptr<Desks> shared;

    const juce::SpinLock::ScopedLockType held (lock);
    auto bundle = shared.lock();

    if (bundle == nullptr)
    {
        bundle = std::make_shared<Desks>();
        shared = bundle;
    }

    return bundle;
}

//==============================================================================
int BackdropCache::lookKey (bool light, bool mono, int skinIndex) noexcept
{
    return (light ? 1 : 0) + (mono ? 2 : 0) + 4 * skinIndex;
}

bool BackdropCache::needsRender (const Key& wanted)
{
    if (image.isValid() && key == wanted)
        return false;

    // A picture of the right size is kept with its old pixels and a new one is not cleared, so the
    // caller has to cover all of it.
    if (image.getWidth() != wanted.pixelWidth || image.getHeight() != wanted.pixelHeight)
        image = juce::Image (juce::Image::RGB, wanted.pixelWidth, wanted.pixelHeight, false);

    key = wanted;
    return true;
}
