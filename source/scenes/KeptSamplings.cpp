/*
 * Samples pictures through transforms into a fixed number of entries and returns the sampling with
 * the place to copy it to. get splits the transform into a whole-pixel shift and the rest, then
 * looks for an entry that matches in all but the shift.
 */
#include "scenes/KeptSamplings.h"

#include "scenes/CarPixels.h"

#include <algorithm>
#include <cmath>

KeptSamplings::KeptSamplings (int capacity, Placing placingToUse)
    : entries ((size_t) std::max (1, capacity)), placing (placingToUse)
{
}

float KeptSamplings::quantisedAngle (float radians, float reachPixels) noexcept
{
    // Written as a negated test so that a NaN reach also returns the angle as it came.
    if (! (reachPixels >= 1.0f) || ! std::isfinite (radians))
        return radians;

    // At a reach of 200 pixels, 0.1234 becomes 25 / 200 = 0.125.
    return std::round (radians * reachPixels) / reachPixels;
}

KeptSamplings::Placed KeptSamplings::get (const juce::Image& image, int version, const juce::AffineTransform& toScreen, juce::Rectangle<int> clip)
{
    if (! image.isValid() || ! std::isfinite (toScreen.mat02) || ! std::isfinite (toScreen.mat12))
        return {};

    const juce::Point<int> shift { juce::roundToInt (toScreen.mat02), juce::roundToInt (toScreen.mat12) };
    const auto linear = placing == Placing::exact ? toScreen.translated ((float) -shift.x, (float) -shift.y)
                                                  : juce::AffineTransform { toScreen.mat00, toScreen.mat01, 0.0f, toScreen.mat10, toScreen.mat11, 0.0f };
    // The clip moves back by the shift, so a picture cut by its edge can cover a different area
    // after a move and be sampled again.
    const auto covered = image.getBounds().toFloat().transformedBy (linear).getSmallestIntegerContainer()
                             .getIntersection (clip - shift);

    if (covered.isEmpty())
        return {};

    ++uses;

    const auto same = [&] (const Entry& e)
    {
        return e.pixels.isValid() && e.source.getPixelData() == image.getPixelData() && e.version == version && e.linear == linear
            && e.covered == covered;
    };

    auto kept = std::find_if (entries.begin(), entries.end(), same);

    if (kept == entries.end())
    {
        // Unused entries have lastUse 0 and uses starts from 1, so they are filled first.
        kept = std::min_element (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        carPixels::fit (kept->pixels, juce::Image::ARGB, covered.getWidth(), covered.getHeight());
        carPixels::transform (image, linear.translated ((float) -covered.getX(), (float) -covered.getY()), kept->pixels);
        kept->source = image;
        kept->version = version;
        kept->linear = linear;
        kept->covered = covered;
        ++made;
    }

    kept->lastUse = uses;
    // The pointer is to the entry's own image, which a later get may redraw.
    return { &kept->pixels, covered.getPosition() + shift };
}
