/*
 * Compares halos laid from kept pictures with halos drawn by JUCE, pixel by pixel and within small
 * tolerances, since blending rounds differently on each path. The first test sets DiscGlow's
 * picture against a gradient fill at several zooms and scales. The second counts how often
 * DiscGlow draws its pictures anew while the view rests, zooms and settles. The last sets
 * DiscPainter's halos written straight onto image rows against the same halos laid through a
 * Graphics.
 */
#include "look/Theme.h"
#include "scenes/DiscGlow.h"
#include "scenes/DiscMotion.h"
#include "scenes/DiscPaint.h"
#include "scenes/SceneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

// The pads' halos as kept pictures against the radial gradient JUCE filled them with before.

namespace
{
    // Opaque, so the compared pixels hold the halo already blended with what lies under it.
    constexpr juce::uint32 ground = 0xff202028;

    /** Shares of the pixels of two RGB pictures within two steps and within eight, and the
        largest step. */
    struct Agreement
    {
        double withinTwo = 0.0, withinEight = 0.0;
        int largest = 0;
    };

    // A pixel's step is the largest of its three channel differences: channels off by 1, 0 and 5
    // make a step of 5, which counts within eight but not within two. Both pictures must be of one
    // size and not empty, as the shares divide by a's pixel count.
    Agreement compare (const juce::Image& a, const juce::Image& b)
    {
        Agreement result;
        int two = 0, eight = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const auto step = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                              std::abs (p.getBlue() - q.getBlue()));
                two += step <= 2 ? 1 : 0;
                eight += step <= 8 ? 1 : 0;
                result.largest = juce::jmax (result.largest, step);
            }

        const auto total = (double) (a.getWidth() * a.getHeight());
        result.withinTwo = two / total;
        result.withinEight = eight / total;
        return result;
    }

    DiscGlow::Halo padHalo()
    {
        const auto pad = sceneGeometry::desk::leftPads;
        DiscGlow::Halo halo;
        halo.box = discPaint::glowBox (pad);
        halo.centre = { pad.centreX(), pad.centreY() };
        halo.radius = 0.75f * pad.w;
        halo.colour = juce::Colour (0xff27d9cf).withAlpha (0.42f);
        return halo;
    }

    /** The halo as it was drawn: JUCE's radial gradient at the glow's strength, over the screen. */
    juce::Image filledByJuce (const DiscGlow::Halo& halo, const juce::AffineTransform& unitsToDevice, juce::Rectangle<int> screen, float glow)
    {
        juce::Image image (juce::Image::RGB, screen.getWidth(), screen.getHeight(), false);
        image.clear (image.getBounds(), juce::Colour (ground));
        juce::Graphics g (image);
        // The shift comes after the scaling to device pixels, so the screen rectangle's top left
        // corner lands on the image's (0, 0).
        g.addTransform (unitsToDevice.translated ((float) -screen.getX(), (float) -screen.getY()));
        // withAlpha replaces the alpha, so the halo's own is multiplied back in: a glow of 0.8 on
        // 0.42 gives 0.336. The outer stop keeps the same colour at alpha 0, so only the strength
        // fades.
        const auto c = halo.colour.withAlpha (glow * halo.colour.getFloatAlpha());
        g.setGradientFill ({ c, halo.centre.x, halo.centre.y, c.withAlpha (0.0f), halo.centre.x + halo.radius, halo.centre.y, true });
        g.fillEllipse (halo.box);
        return image;
    }

    /** The halo as it is drawn now: its picture laid at whole pixels at the glow's opacity. */
    juce::Image laidAsPicture (DiscGlow& kept, const DiscGlow::Halo& halo, const juce::AffineTransform& unitsToDevice, float largest,
                               bool exact, juce::Rectangle<int> screen, float glow)
    {
        juce::Image image (juce::Image::RGB, screen.getWidth(), screen.getHeight(), false);
        image.clear (image.getBounds(), juce::Colour (ground));
        // prepare must run before picture() is read: it readies the picture for this transform and
        // returns its top left in device pixels. The glow is no part of that call; it comes in as
        // the opacity when the picture is laid, so a changing level needs no new drawing.
        const auto topLeft = kept.prepare (halo, unitsToDevice, largest, exact);
        juce::Graphics g (image);
        g.setOpacity (glow);
        g.drawImageAt (kept.picture(), topLeft.x - screen.getX(), topLeft.y - screen.getY());
        return image;
    }
}

TEST (DiscGlow, TheKeptHaloMatchesTheGradientFillAtEveryZoom)
{
    const auto halo = padHalo();
    const auto area = juce::Rectangle<float> (14.0f, 60.0f, 1772.0f, 900.0f);
    // The larger scale of the two ends of the zoom. It is worked out at display scale 1, so the
    // calls below multiply it by the scale.
    const auto largest = juce::jmax (discPaint::pixelsPerUnit (discMotion::viewTransform (area, 0.0f)),
                                     discPaint::pixelsPerUnit (discMotion::viewTransform (area, 1.0f)));

    for (const auto scale : { 1.0f, 2.0f })
        for (const auto zoom : { 0.0f, 0.2f, 0.488f, 0.81f, 1.0f })
            for (const auto exact : { true, false })
            {
                // A new DiscGlow for each combination, so that no picture kept from an earlier one
                // can serve this one.
                DiscGlow kept;
                const auto toDevice = discMotion::viewTransform (area, zoom).scaled (scale);
                // Three pixels of margin bring the ground round the halo into the comparison, so a
                // halo laid too far out shows up as well.
                const auto screen = DiscGlow::covered (halo, toDevice).expanded (3);
                const auto old = filledByJuce (halo, toDevice, screen, 0.8f);
                const auto now = laidAsPicture (kept, halo, toDevice, largest * scale, exact, screen, 0.8f);
                const auto agreement = compare (old, now);
                const auto where = "scale " + std::to_string (scale) + ", zoom " + std::to_string (zoom) + (exact ? ", exact" : ", stretched");

                // Drawn where it falls it differs by the rounding of the opacity alone;
                // stretched from the largest picture, a little more on the ellipse's rim.
                EXPECT_GT (agreement.withinTwo, exact ? 0.999 : 0.99) << where;
                // At most one pixel in a thousand may be off by more than eight steps, and even a
                // stretched one by no more than 24.
                EXPECT_GT (agreement.withinEight, 0.999) << where;
                EXPECT_LE (agreement.largest, exact ? 2 : 24) << where;
            }
}

TEST (DiscGlow, TheSettledHaloIsDrawnOnceAndAZoomsIsStretchedFromOnePicture)
{
    const auto halo = padHalo();
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, 840.0f, 400.0f);
    DiscGlow kept;

    // Ten ticks with the same halo and transform: the first draws the exact picture and the other
    // nine must reuse it.
    for (int tick = 0; tick < 10; ++tick)
        kept.prepare (halo, discMotion::viewTransform (area, 0.0f), 4.0f, true);

    EXPECT_EQ (kept.exactDrawings(), 1);

    // The loop ends because followZoom lands on its target exactly, not just near it. Each step
    // changes the transform, but the halo and the largest scale stay the same, so one large
    // picture serves them all and the exact one is left alone.
    for (auto zoom = 0.0f; zoom < 1.0f; zoom = discMotion::followZoom (zoom, 1.0f))
        kept.prepare (halo, discMotion::viewTransform (area, zoom), 4.0f, false);

    EXPECT_EQ (kept.largestDrawings(), 1);
    EXPECT_EQ (kept.exactDrawings(), 1);

    // Settled again, it is drawn where it now falls; another colour is drawn again.
    kept.prepare (halo, discMotion::viewTransform (area, 1.0f), 4.0f, true);
    EXPECT_EQ (kept.exactDrawings(), 2);

    // Only the colour differs from the call before, so the third exact drawing can come from
    // nothing else.
    auto other = halo;
    other.colour = juce::Colours::red.withAlpha (0.42f);
    kept.prepare (other, discMotion::viewTransform (area, 1.0f), 4.0f, true);
    EXPECT_EQ (kept.exactDrawings(), 3);
}

TEST (DiscGlow, AZoomsHalosOnTheBackdropsRowsMatchThoseLaidByJuce)
{
    // The dark backdrop of a zoom carries its halos on its rows; settled, JUCE lays the same
    // pictures over the screen.
    juce::Component look;
    look.setBounds (0, 0, 840, 580);
    look.getProperties().set (glass::themeKey::light, false);
    const auto area = juce::Rectangle<float> (14.0f, 60.0f, 812.0f, 400.0f);
    const auto bounds = area.getSmallestIntegerContainer();
    const auto largest = discPaint::pixelsPerUnit (discMotion::viewTransform (area, 1.0f));

    for (const auto zoom : { 0.0f, 0.6f, 1.0f })
    {
        const auto t = discMotion::viewTransform (area, zoom);
        DiscPainter painter;
        juce::Image rows (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), false);
        rows.clear (rows.getBounds(), juce::Colour (ground));
        // Copied before any halo is laid, so both pictures start from the same ground.
        auto byJuce = rows.createCopy();

        // The view transform goes first, from units to the screen, and rowsTransform then takes
        // the screen to the rows of this image, whose first pixel stands at the top left of
        // bounds.
        painter.layPadHalosOnRows (rows, look, 0.7f, t.followedBy (DiscPainter::rowsTransform (rows, bounds)), largest);
        {
            juce::Graphics g (byJuce);
            // Does for the Graphics what rowsTransform does for the rows: the screen point (14,
            // 60) falls on the image's (0, 0). The block closes the Graphics before the pixels are
            // compared.
            g.setOrigin (-bounds.getPosition());
            painter.drawPadHalos (g, look, 0.7f, t, 1.0f, largest, false);
        }

        const auto agreement = compare (rows, byJuce);
        EXPECT_GT (agreement.withinTwo, 0.999) << "zoom " << zoom;
        EXPECT_LE (agreement.largest, 2) << "zoom " << zoom;
    }
}
