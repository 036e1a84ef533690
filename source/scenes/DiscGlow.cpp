/*
 * Keeps one halo as an ARGB picture and returns the device pixel where it is to be laid. For an
 * exact request the gradient is drawn for that very transform and reused while nothing changes;
 * otherwise a large kept picture, redrawn only for a new scale or halo, is stretched into place.
 * Both paths write into shown, a window on the growing canvas, so shownIsExact has to tell which
 * of them wrote it last.
 */
#include "scenes/DiscGlow.h"

#include <cmath>

namespace
{
    // The largest picture has a clear pixel round it, so that the stretch's held edges are clear.
    constexpr int largestMargin = 1;

    bool sameTransform (const juce::AffineTransform& a, const juce::AffineTransform& b) noexcept
    {
        // Compared exactly, so the least change of scale or of sub-pixel offset counts as a new
        // transform.
        return a.mat00 == b.mat00 && a.mat01 == b.mat01 && a.mat02 == b.mat02
            && a.mat10 == b.mat10 && a.mat11 == b.mat11 && a.mat12 == b.mat12;
    }
}

juce::Rectangle<int> DiscGlow::covered (const Halo& halo, const juce::AffineTransform& unitsToDevice) noexcept
{
    return halo.box.transformedBy (unitsToDevice).getSmallestIntegerContainer();
}

void DiscGlow::draw (juce::Image& image, const Halo& halo, const juce::AffineTransform& unitsToImage)
{
    // The canvas is reused, so what an earlier picture left in it has to go first.
    image.clear (image.getBounds());
    juce::Graphics g (image);
    g.addTransform (unitsToImage);
    g.setGradientFill ({ halo.colour, halo.centre.x, halo.centre.y, halo.colour.withAlpha (0.0f),
                         halo.centre.x + halo.radius, halo.centre.y, true });
    g.fillEllipse (halo.box);
}

void DiscGlow::fitShown (juce::Rectangle<int> size)
{
    // The canvas only grows, so a zoom's pictures of a new size every frame allocate nothing.
    if (canvas.getWidth() < size.getWidth() || canvas.getHeight() < size.getHeight())
    {
        canvas = juce::Image (juce::Image::ARGB, juce::jmax (size.getWidth(), canvas.getWidth()),
                              juce::jmax (size.getHeight(), canvas.getHeight()), true);
        // shown still refers to the old canvas's pixels, so it is dropped and clipped afresh
        // below.
        shown = {};
    }

    if (shown.getBounds() != size.withZeroOrigin())
        shown = canvas.getClippedImage (size.withZeroOrigin());
}

juce::Point<int> DiscGlow::prepare (const Halo& halo, const juce::AffineTransform& unitsToDevice, float largestScale, bool exact)
{
    const auto area = covered (halo, unitsToDevice);

    if (area.isEmpty())
    {
        // An invalid picture tells the callers there is nothing to lay, and makes the next exact
        // call draw again.
        shown = {};
        return area.getTopLeft();
    }

    if (exact)
    {
        // With the whole-pixel position taken out, a move by whole pixels can keep the picture.
        const auto toShown = unitsToDevice.translated ((float) -area.getX(), (float) -area.getY());

        if (! (shownIsExact && shown.isValid() && halo == exactHalo && sameTransform (toShown, exactTransform)))
        {
            fitShown (area);
            draw (shown, halo, toShown);
            exactHalo = halo;
            exactTransform = toShown;
            shownIsExact = true;
            ++exactCount;
        }

        return area.getTopLeft();
    }

    // The floor keeps the picture's size and the division by scale below sound when the scale is
    // zero.
    const auto scale = juce::jmax (1.0e-3f, largestScale);

    if (! largestPicture.isValid() || largest != scale || ! (halo == largestHalo))
    {
        // A box 10 units wide at scale 2.25 takes 23 pixels, and 25 with the margins.
        const auto w = (int) std::ceil (halo.box.getWidth() * scale) + 2 * largestMargin;
        const auto h = (int) std::ceil (halo.box.getHeight() * scale) + 2 * largestMargin;
        largestPicture = juce::Image (juce::Image::ARGB, w, h, true);
        draw (largestPicture, halo, juce::AffineTransform::translation (-halo.box.getX(), -halo.box.getY())
                                        .scaled (scale)
                                        .translated ((float) largestMargin, (float) largestMargin));
        largest = scale;
        largestHalo = halo;
        ++largestCount;
    }

    // Where the largest picture lies on the device: its margin shrinks with the scale.
    const auto s = std::abs (unitsToDevice.mat00) / scale;
    // With a largest scale of 4 and a device scale of 2, s is 0.5, so the margin takes half a
    // device pixel.
    const auto origin = halo.box.getTopLeft().transformedBy (unitsToDevice) - juce::Point<float> (1.0f, 1.0f) * ((float) largestMargin * s);
    const auto onDevice = juce::Rectangle<float> (origin.x, origin.y, (float) largestPicture.getWidth() * s, (float) largestPicture.getHeight() * s);

    fitShown (area);
    // The stretch overwrites the canvas, so the next exact call must draw again.
    shownIsExact = false;
    carPixels::stretch (largestPicture, carPixels::Sampling::covering (onDevice, { largestPicture.getWidth(), largestPicture.getHeight() }, area.getTopLeft()),
                        shown, scratch);
    return area.getTopLeft();
}
