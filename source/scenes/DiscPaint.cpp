/*
 * Paints the desk view: a still backdrop, and over it the discs, bar line, ladders and pad glow
 * that follow the motion state. The backdrop has two paths, one through juce::Graphics and one
 * written into an image's rows; they share the card box, the picture level and the fade constants,
 * so a change to the look of one belongs in the other too. Backdrop and halos are placed in
 * component coordinates, while the other moving parts expect a context already in picture units.
 * Paths, card ground and halo pictures are members reused between calls, so one painter serves one
 * drawing at a time.
 */
#include "scenes/DiscPaint.h"

#include "look/Palette.h"
#include "look/Theme.h"
#include "scenes/DiscMotion.h"
#include "scenes/PixelKernels.h"
#include "scenes/SceneGeometry.h"

#include <cmath>
#include <cstring>

namespace desk = sceneGeometry::desk;

namespace
{
    // The light theme shows the desk as a card with rounded corners and a soft shadow.
    constexpr float cardCornerShare = 0.06f, cardCornerLimit = 14.0f;
    // paintBounds derives the shadow's reach from these, so a larger shadow widens the repainted
    // area by itself.
    constexpr int shadowAlpha = 76, shadowRadius = 22, shadowOffsetY = 8;

    // The dark theme lets the desk run out into the black frame.
    constexpr float bottomFadeStart = 22.0f, bottomFadeEnd = 44.0f;
    // The right fade is drawn only when more than this room is left beside the area.
    constexpr float rightFadeRoom = 40.0f, rightFadeStart = 30.0f, rightFadeEnd = 10.0f;
    constexpr float topFadeEnd = 34.0f, topFadeHold = 4.0f;
    constexpr float topFadeHoldAlpha = 230.0f / 255.0f;


    // The disc drawings, as shares of the disc's radius.
    constexpr float labelWidth = 0.86f, labelLift = 0.2f, labelOpacity = 0.9f;

    // Narrower than this on screen the logo's letters run together: the label shows a plain
    // printed bar in its place, a mark that still shows the record turning.
    constexpr float smallestLogoPixels = 30.0f, labelBarHeight = 0.24f;
    // Radians clockwise from the top. The arc leaves about 0.55 open on either side of the top,
    // and the marker sits in that gap.
    constexpr float ringRadius = 0.84f, ringStart = 0.55f, ringEnd = 5.73f;
    constexpr float platterRingWidth = 0.03f, iconRingWidth = 0.06f, thinnestRing = 0.25f;
    constexpr float platterRingAlpha = 0.5f, iconRingAlpha = 0.6f;
    constexpr float markerDiameter = 0.13f;
    constexpr juce::uint8 markerAlpha = 242;

    // The bar progress line on the laptop screen.
    constexpr float barLineY = 29.033333f, barLineHeight = 1.3333334f, barLineCorner = 0.6666667f;
    constexpr float barHaloCorner = 1.3333334f;
    constexpr juce::uint32 barTrackColour = 0xff2c2a33;
    constexpr juce::uint8 barHaloAlpha = 0x59;
    // The share of each channel's distance to white that is kept: a channel of 100 becomes 255 -
    // 155 * 0.8696, about 120.
    constexpr float barLineLighten = 0.86956525f;
    constexpr float barDotY = 28.633331f, barDotSize = 2.1333334f;

    // The pad glow.
    constexpr float glowHaloAlpha = 0.42f, glowFaceAlpha = 0.12f, glowFaceCorner = 2.0f;

    // The lit LEDs of the level ladders, with a faint halo round each (picture pixels).
    constexpr float ladderLitAlpha = 0.92f, ladderHaloAlpha = 0.22f, ladderHaloGrowth = 4.0f;


    constexpr std::array<juce::uint32, 2> barAccents { palette::normalViolet, palette::novaPink };
    constexpr std::array<juce::uint32, 2> leftPadColours { palette::normalViolet, 0xff27d9cf };
    constexpr std::array<juce::uint32, 2> rightPadColours { palette::normalBlue, palette::novaPink };

    struct Disc
    {
        sceneGeometry::Ellipse shape;   // desk pixels
        bool platter;                   // platters carry the label; the laptop icons do not
    };

    constexpr std::array<Disc, 4> discs { {
        { desk::leftPlatterLabel, true },
        { desk::rightPlatterLabel, true },
        { desk::leftLaptopDisc, false },
        { desk::rightLaptopDisc, false } } };

    /** Rotates by the angle, squashes by the slant and moves to the disc's centre (picture units). */
    juce::AffineTransform discFrame (sceneGeometry::Ellipse disc, float angle) noexcept
    {
        // Turned before it is squashed, so marks travel round a fixed ellipse; the other way round
        // the ellipse itself would turn. Ellipses are in desk pixels, hence the division.
        return juce::AffineTransform::rotation (angle)
            .scaled (1.0f, disc.ry / disc.rx)
            .translated (disc.cx / desk::pixelsPerUnit, disc.cy / desk::pixelsPerUnit);
    }

    // An open ring as a filled outline, in picture units round the origin. The constructor builds
    // it from the left disc's radius and drawDiscs uses it on the right one too, so both sides
    // need the same rx.
    juce::Path ring (float radius, float widthShare)
    {
        juce::Path arc;
        arc.addCentredArc (0.0f, 0.0f, ringRadius * radius, ringRadius * radius, 0.0f, ringStart, ringEnd, true);

        juce::Path outline;
        // At a radius of 4 the icon share gives 0.24, which the lower limit lifts to 0.25.
        juce::PathStrokeType (juce::jmax (thinnestRing, radius * widthShare)).createStrokedPath (outline, arc);
        return outline;
    }

    juce::Path marker (float radius)
    {
        juce::Path dot;
        const auto d = markerDiameter * radius;
        // Centred on the ring's own radius, straight above the origin, so at angle 0 it lies in
        // the ring's gap.
        dot.addEllipse (-d * 0.5f, -ringRadius * radius - d * 0.5f, d, d);
        return dot;
    }
}

//==============================================================================
namespace discPaint
{
    float pixelsPerUnit (const juce::AffineTransform& t) noexcept
    {
        // The determinant is the factor by which areas grow, so its root is the scale of a uniform
        // transform, whatever its turn.
        return std::sqrt (std::abs (t.getDeterminant()));
    }

    juce::Rectangle<int> paintBounds (juce::Rectangle<float> area, bool light, juce::Rectangle<int> localBounds) noexcept
    {
        // The card's shadow is the one thing allowed past the area, and only by its own reach.
        if (light)
            area = area.withTrimmedBottom ((float) -shadowOffsetY).expanded ((float) shadowRadius);

        // In the light theme the bottom has grown by 8 + 22 = 30 pixels and the other sides by 22
        // before this cut.
        return area.getSmallestIntegerContainer().getIntersection (localBounds);
    }

    juce::Rectangle<float> cardBox (juce::Rectangle<float> drawingArea, const juce::AffineTransform& t) noexcept
    {
        // Takes the light theme's inset as given, so it is meant for that theme alone.
        return discMotion::cardBounds (discMotion::sceneArea (drawingArea, true), t);
    }

    float cardCorner (juce::Rectangle<float> card) noexcept
    {
        // A card 200 pixels high gets corners of 12; from about 233 on they stay 14.
        return juce::jmin (cardCornerShare * card.getHeight(), cardCornerLimit);
    }

    juce::Rectangle<float> barBox() noexcept
    {
        const auto track = desk::barTrack;
        const auto top = juce::jmin (track.y, barLineY, barDotY);
        const auto bottom = juce::jmax (track.y + track.h, barLineY + barLineHeight, barDotY + barDotSize);
        // The dot is centred on the line's end and so passes the track by half its size; a whole
        // dot size is left on each side.
        return { track.x - barDotSize, top, track.w + 2.0f * barDotSize, bottom - top };
    }

    juce::Rectangle<float> glowBox (sceneGeometry::Box pad) noexcept
    {
        // One and a half times the pad's width and twice its height, about the same centre.
        return { pad.x - pad.w * 0.25f, pad.y - pad.h * 0.5f, pad.w * 1.5f, pad.h * 2.0f };
    }

    juce::Rectangle<float> ladderBox() noexcept
    {
        namespace ladder = desk::ladder;
        // LEDs stack upward from bottomY, so the top one lies leds - 1 pitches above it.
        const auto top = ladder::bottomY - (float) (ladder::leds - 1) * ladder::pitch;
        const auto left = ladder::x.front() - 0.5f * ladder::ledWidth, right = ladder::x.back() + 0.5f * ladder::ledWidth;
        // Grown before the division, because the halo's growth is in desk pixels and the result in
        // picture units.
        return juce::Rectangle<float> (left, top, right - left, ladder::bottomY + ladder::ledHeight - top)
                   .expanded (ladderHaloGrowth) / desk::pixelsPerUnit;
    }

    std::array<juce::Rectangle<float>, 3> glowBoxes() noexcept
    {
        return { glowBox (desk::leftPads), glowBox (desk::rightPads), ladderBox() };
    }
}

//==============================================================================
DiscPainter::DiscPainter()
    : platterRing (ring (desk::leftPlatterLabel.rx / desk::pixelsPerUnit, platterRingWidth)),
      iconRing (ring (desk::leftLaptopDisc.rx / desk::pixelsPerUnit, iconRingWidth)),
      platterMarker (marker (desk::leftPlatterLabel.rx / desk::pixelsPerUnit)),
      iconMarker (marker (desk::leftLaptopDisc.rx / desk::pixelsPerUnit))
{
}

// The card's outline in component coordinates. It refers to a member that the next call rewrites,
// so use it before asking again. An empty card gives an empty path, and clipping to that lets
// nothing through.
const juce::Path& DiscPainter::cardShape (juce::Rectangle<float> drawingArea, const juce::AffineTransform& t)
{
    const auto card = discPaint::cardBox (drawingArea, t);
    cardPath.clear();

    if (! card.isEmpty())
        cardPath.addRoundedRectangle (card, discPaint::cardCorner (card));

    return cardPath;
}

// Shares shapePath with fillEllipse and the label bar, so no caller may expect a path left in it
// to survive.
void DiscPainter::fillRounded (juce::Graphics& g, juce::Rectangle<float> box, float corner)
{
    shapePath.clear();
    shapePath.addRoundedRectangle (box, corner);
    g.fillPath (shapePath);
}

void DiscPainter::fillEllipse (juce::Graphics& g, juce::Rectangle<float> box)
{
    shapePath.clear();
    shapePath.addEllipse (box);
    g.fillPath (shapePath);
}

//==============================================================================
void DiscPainter::drawBackdrop (juce::Graphics& g, const juce::Component& look, DiscPictures& pictures, const juce::AffineTransform& t,
                                float pixelScale, juce::Rectangle<float> drawingArea, bool highQuality)
{
    const auto light = glass::isLight (look);
    g.fillAll (light ? juce::Colour (palette::lightBackground) : juce::Colour (palette::darkBackground));

    // Chosen from device pixels per picture unit, so a dense screen asks for a finer picture than
    // the component's size alone would.
    const auto level = DiscPictures::deskLevel (discPaint::pixelsPerUnit (t) * pixelScale);

    // drawCardShadow leaves the context clipped to the card; this gives the caller its own clip
    // back.
    const juce::Graphics::ScopedSaveState saved (g);

    if (light)
        drawCardShadow (g, drawingArea, t);

    const auto& picture = pictures.desk (glass::skinOf (look), level);

    // Without a picture the background and the shadow still stand.
    if (picture.isValid())
    {
        // JUCE lays images at the opacity of the current fill, so what the shadow left set must
        // not thin the desk.
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (highQuality ? juce::Graphics::highResamplingQuality : juce::Graphics::mediumResamplingQuality);
        // One pixel of level n stands for 1 << n desk pixels: at level 2 each is laid over 4.
        g.drawImageTransformed (glass::monoImage (look, picture),
                                juce::AffineTransform::scale ((float) (1 << level) / desk::pixelsPerUnit).followedBy (t));
    }

    if (! light)
        drawFades (g, drawingArea, look.getLocalBounds());
}

// The same backdrop as drawBackdrop, written into an image that stands for bounds of the
// component. The ground goes in first, then the desk over covered, then the dark theme's fades,
// which darken what is already there.
void DiscPainter::drawBackdropOnRows (juce::Image& target, const juce::Component& look, DiscPictures& pictures, const juce::AffineTransform& t,
                                      float pixelScale, juce::Rectangle<float> drawingArea, juce::Rectangle<int> bounds)
{
    const auto light = glass::isLight (look);
    const auto toPixels = rowsTransform (target, bounds);
    const auto level = DiscPictures::deskLevel (discPaint::pixelsPerUnit (t) * pixelScale);
    const auto picture = glass::monoImage (look, pictures.desk (glass::skinOf (look), level));
    // Read from left to right: picture pixels to picture units, to component pixels, to the
    // target's pixels.
    const auto pictureToPixels = juce::AffineTransform::scale ((float) (1 << level) / desk::pixelsPerUnit).followedBy (t).followedBy (toPixels);
    const auto deskOnPixels = picture.getBounds().toFloat().transformedBy (pictureToPixels);
    // An invalid picture covers nothing, so the ground then fills the whole target.
    auto covered = picture.isValid() ? deskOnPixels.getSmallestIntegerContainer().getIntersection (target.getBounds()) : juce::Rectangle<int>();

    // The desk shows only through the card, so no pixel beyond it needs stretching.
    if (light)
        covered = covered.getIntersection (discPaint::cardBox (drawingArea, t).transformedBy (toPixels).getSmallestIntegerContainer());

    if (light)
    {
        // Has to come before the desk: the card's rounded corners and partly covered edges blend
        // with this ground.
        layCardGround (target, drawingArea, t, toPixels, covered);
    }
    else
    {
        // The dark theme's desk is written over every pixel it covers: the background goes
        // only round it.
        juce::Graphics g (target);
        // covered is in target pixels, so it is cut out before the transform is added.
        g.excludeClipRegion (covered);
        g.addTransform (toPixels);
        g.fillAll (juce::Colour (palette::darkBackground));
    }

    // The outline points at cardPath, which stays unchanged for the length of this call.
    if (! covered.isEmpty())
        drawDeskOnRows (target, picture, deskOnPixels, covered, light ? &cardShape (drawingArea, t) : nullptr, toPixels);

    if (! light)
        layFadesOnRows (target, drawingArea, look.getLocalBounds(), toPixels);
}

juce::AffineTransform DiscPainter::rowsTransform (const juce::Image& target, juce::Rectangle<int> bounds) noexcept
{
    // Bounds at (10, 20) of 100 x 50 on a target of 200 x 100: the component point (60, 45) moves
    // to (50, 25) and lands on pixel (100, 50).
    return juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY())
        .scaled ((float) target.getWidth() / (float) juce::jmax (1, bounds.getWidth()),
                 (float) target.getHeight() / (float) juce::jmax (1, bounds.getHeight()));
}

namespace
{
    /** What a pixel keeps of itself under a gradient from clear at `from` to the fade's colour at
        `to`, read at the pixel's leading edge as JUCE's gradient fill reads it.
    */
    float keptUnder (float at, float from, float to) noexcept
    {
        // A fade from 100 to 140 leaves 0.75 at 110, everything before 100 and nothing from 140
        // on.
        return 1.0f - juce::jlimit (0.0f, 1.0f, (at - from) / (to - from));
    }

    std::uint16_t keepWord (float kept) noexcept
    {
        // Weights run from 0 to 256, not 255, so 256 keeps a pixel whole and a half is 128.
        return (std::uint16_t) juce::roundToInt (juce::jlimit (0.0f, 1.0f, kept) * 256.0f);
    }
}

// Puts the three bands into one weight per column and one per row. That works because each band
// runs along a single axis and toPixels only scales and moves.
void DiscPainter::layFadesOnRows (juce::Image& target, juce::Rectangle<float> a, juce::Rectangle<int> localBounds,
                                  const juce::AffineTransform& toPixels)
{
    // The fades of drawFades, all toward black, so each pixel keeps the product of what the
    // bands leave it: the bottom and top bands down the rows, the right one across.
    const auto width = (float) localBounds.getWidth();
    const auto toComponent = toPixels.inverted();
    const auto bottomStart = a.getBottom() - bottomFadeStart, bottomEnd = a.getBottom() + bottomFadeEnd;
    const auto rightFades = a.getRight() < width - rightFadeRoom;
    const auto rightStart = a.getRight() - rightFadeStart, rightEnd = a.getRight() + rightFadeEnd;
    const auto topEnd = a.getY() + topFadeEnd;
    // The place of the middle stop as a share of the top band, worked out as in drawFades. It is 0
    // when the area starts within 4 pixels of the top.
    const auto holdAt = juce::jlimit (0.0f, 1.0f, (a.getY() - topFadeHold) / juce::jmax (1.0f, topEnd));

    const auto keptByTop = [&] (float y)
    {
        if (topEnd <= 0.0f || y >= topEnd)
            return 1.0f;

        const auto share = juce::jmax (0.0f, y / topEnd);
        // Two ramps meet at the middle stop. With the area at y 26 the band ends at 60 and the
        // stop is at 22: there alpha is 0.902, and at 41, halfway on, 0.451. When holdAt is 0 the
        // first ramp is never taken and the fade starts at 0.902. The tiny lower limits keep the
        // divisions from zero.
        const auto alpha = share < holdAt ? 1.0f + (topFadeHoldAlpha - 1.0f) * share / juce::jmax (1.0e-6f, holdAt)
                                          : topFadeHoldAlpha * (1.0f - (share - holdAt) / juce::jmax (1.0e-6f, 1.0f - holdAt));
        return 1.0f - alpha;
    };

    fadeKeepAcross.resize ((size_t) target.getWidth());
    fadeKeepDown.resize ((size_t) target.getHeight());

    for (size_t x = 0; x < fadeKeepAcross.size(); ++x)
    {
        const auto at = juce::Point<float> ((float) x, 0.0f).transformedBy (toComponent).x;
        // Without a right fade each column keeps its full 256.
        fadeKeepAcross[x] = keepWord (rightFades ? keptUnder (at, rightStart, rightEnd) : 1.0f);
    }

    for (size_t y = 0; y < fadeKeepDown.size(); ++y)
    {
        const auto at = juce::Point<float> (0.0f, (float) y).transformedBy (toComponent).y;
        // Overlapping bands multiply: where each leaves a half, a quarter remains.
        fadeKeepDown[y] = keepWord (keptUnder (at, bottomStart, bottomEnd) * keptByTop (at));
    }

    carPixels::prepareFades (fades, glass::black, fadeKeepAcross, fadeKeepDown);
    carPixels::layFades (target, fades);
}

// Stretches the desk into covered, either straight into target or by way of deskOnRows when an
// outline or another pixel format stands between. covered must lie within the target, and card, if
// given, is in component coordinates.
void DiscPainter::drawDeskOnRows (juce::Image& target, const juce::Image& picture, juce::Rectangle<float> deskOnPixels,
                                  juce::Rectangle<int> covered, const juce::Path* card, const juce::AffineTransform& toPixels)
{
    // Only the part of the desk that reaches the covered pixels is read, with a pixel to spare
    // on every side for the taps between two pixels.
    auto sampling = carPixels::Sampling::covering (deskOnPixels, { picture.getWidth(), picture.getHeight() }, covered.getTopLeft());
    // For an origin of 10.3, a step of 1.5 and 100 covered pixels, the columns read run from 9 up
    // to 163, the last one left out.
    const auto first = juce::Point<int> ((int) std::floor (sampling.origin.x) - 1, (int) std::floor (sampling.origin.y) - 1);
    const auto last = juce::Point<int> ((int) std::ceil (sampling.origin.x + (float) covered.getWidth() * sampling.step.x) + 2,
                                        (int) std::ceil (sampling.origin.y + (float) covered.getHeight() * sampling.step.y) + 2);
    // Cut to the picture; samples past its edge take the held edge pixels.
    const auto read = juce::Rectangle<int>::leftTopRightBottom (first.x, first.y, last.x, last.y).getIntersection (picture.getBounds());

    if (read.isEmpty())
        return;

    // The part starts at its own zero, so the origin moves with it: 10.3 becomes 1.3 when the part
    // begins at 9.
    sampling.origin -= read.getTopLeft().toFloat();
    const auto part = picture.getClippedImage (read);

    // The dark theme's desk is written straight into the picture's rows; the light theme's card
    // has rounded corners, so there it is laid in through the card's outline.
    if (card == nullptr && part.getFormat() == target.getFormat())
    {
        // A clipped image shares the target's pixels, so the stretch lands in target itself.
        auto into = target.getClippedImage (covered);
        deskRows.stretch (part, sampling, into);
        return;
    }

    carPixels::fit (deskOnRows, part.getFormat(), covered.getWidth(), covered.getHeight());
    deskRows.stretch (part, sampling, deskOnRows);

    juce::Graphics g (target);

    // The clip lets the ground show round the corners, and blends with it along the outline.
    if (card != nullptr)
        g.reduceClipRegion (*card, toPixels);

    g.drawImageAt (deskOnRows, covered.getX(), covered.getY());
}

// Draws the shadow and then leaves g clipped to the card, so whatever follows stays inside it. The
// shadow has to come first, since it lies mostly outside that clip. Callers that draw on beyond
// the card must save the state beforehand.
void DiscPainter::drawCardShadow (juce::Graphics& g, juce::Rectangle<float> drawingArea, const juce::AffineTransform& t)
{
    const auto card = discPaint::cardBox (drawingArea, t);

    if (! card.isEmpty())
        cardShadow.draw (g, juce::DropShadow (glass::black.withAlpha ((juce::uint8) shadowAlpha), shadowRadius, { 0, shadowOffsetY }),
                         card, discPaint::cardCorner (card));

    g.reduceClipRegion (cardShape (drawingArea, t));
}

// Copies the light background and card shadow from a kept picture, but leaves the pixels wholly
// inside the card unwritten. The caller must therefore lay the desk over covered afterwards, or
// those pixels keep what they held.
void DiscPainter::layCardGround (juce::Image& target, juce::Rectangle<float> drawingArea, const juce::AffineTransform& t,
                                 const juce::AffineTransform& toPixels, juce::Rectangle<int> covered)
{
    const auto card = discPaint::cardBox (drawingArea, t);
    const auto size = target.getBounds();

    // Everything the ground depends on is compared here; a new input to its drawing must join this
    // test or an old ground will be shown. The formats must match because rows are copied as
    // bytes.
    if (! cardGround.isValid() || cardGround.getBounds() != size || cardGround.getFormat() != target.getFormat()
        || card != cardGroundCard || toPixels != cardGroundToPixels)
    {
        carPixels::fit (cardGround, target.getFormat(), size.getWidth(), size.getHeight());
        juce::Graphics g (cardGround);
        g.addTransform (toPixels);
        g.fillAll (juce::Colour (palette::lightBackground));
        drawCardShadow (g, drawingArea, t);
        cardGroundCard = card;
        cardGroundToPixels = toPixels;
    }

    // Whole pixels inside the card's straight part, below and above its rounded corners, get
    // the desk at full strength; every other pixel takes the kept ground.
    const auto onPixels = card.transformedBy (toPixels);
    // The corner is measured in component pixels; the larger of the two scales errs toward leaving
    // more rows to the ground.
    const auto corner = discPaint::cardCorner (card) * juce::jmax (toPixels.mat00, toPixels.mat11);
    // Only the top and bottom are drawn in, as the card's sides are straight between its corners.
    const auto straight = onPixels.reduced (0.0f, corner);
    // Rounded inward, so a pixel the card covers only in part still gets its ground: sides at 10.4
    // and 50.7 leave columns 11 to 49 inside.
    const auto inside = juce::Rectangle<int>::leftTopRightBottom ((int) std::ceil (straight.getX()), (int) std::ceil (straight.getY()),
                                                                 (int) std::floor (straight.getRight()), (int) std::floor (straight.getBottom()))
                            .getIntersection (covered);

    const juce::Image::BitmapData from (cardGround, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);
    const auto stride = (size_t) from.pixelStride;

    for (int y = 0; y < from.height; ++y)
    {
        const auto* source = from.getLinePointer (y);
        auto* out = to.getLinePointer (y);

        // Rows that touch a rounded corner, or miss the card, are copied whole.
        if (inside.isEmpty() || y < inside.getY() || y >= inside.getBottom())
        {
            std::memcpy (out, source, (size_t) from.width * stride);
            continue;
        }

        // In a row 100 wide with 11 to 49 inside, the first 11 pixels and the last 50 are copied
        // and 39 are skipped.
        std::memcpy (out, source, (size_t) inside.getX() * stride);
        const auto right = (size_t) inside.getRight() * stride;
        std::memcpy (out + right, source + right, (size_t) (from.width - inside.getRight()) * stride);
    }
}

// Lays the dark theme's bands one over another in component coordinates. layFadesOnRows repeats
// this arithmetic as weights, so stops and limits have to change in both.
void DiscPainter::drawFades (juce::Graphics& g, juce::Rectangle<float> a, juce::Rectangle<int> localBounds)
{
    const auto width = (float) localBounds.getWidth(), height = (float) localBounds.getHeight();
    const auto clear = glass::black.withAlpha ((juce::uint8) 0);

    // The fade begins 22 pixels above the area's bottom and is fully black 44 below it; past that
    // the gradient holds black.
    const auto bottomStart = a.getBottom() - bottomFadeStart;
    g.setGradientFill ({ clear, 0.0f, bottomStart, glass::black, 0.0f, a.getBottom() + bottomFadeEnd, false });
    g.fillRect (juce::Rectangle<float> (0.0f, bottomStart, width, juce::jmax (0.0f, height - bottomStart)));

    if (a.getRight() < width - rightFadeRoom)
    {
        const auto rightStart = a.getRight() - rightFadeStart;
        g.setGradientFill ({ clear, rightStart, 0.0f, glass::black, a.getRight() + rightFadeEnd, 0.0f, false });
        g.fillRect (juce::Rectangle<float> (rightStart, 0.0f, juce::jmax (0.0f, width - rightStart), height));
    }

    const auto topEnd = a.getY() + topFadeEnd;

    if (topEnd > 0.0f)
    {
        juce::ColourGradient top (glass::black, 0.0f, 0.0f, clear, 0.0f, topEnd, false);
        // Gradient stops must lie from 0 to 1: an area at y 0 would put this one at -4 / 34, so it
        // is held at 0.
        top.addColour (juce::jlimit (0.0, 1.0, (double) ((a.getY() - topFadeHold) / juce::jmax (1.0f, topEnd))),
                       glass::black.withAlpha (topFadeHoldAlpha));
        g.setGradientFill (top);
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, width, topEnd));
    }
}

// Draws label, ring and marker for each disc, in a frame that turns with the angle. g must be in
// picture units; devicePixelsPerUnit only decides how much label detail is worth drawing.
void DiscPainter::drawDiscs (juce::Graphics& g, const juce::Component& look, const DiscPictures& pictures, double angle, float devicePixelsPerUnit)
{
    // Reduced while still a double: the angle grows with play, and near 100000 radians a float
    // moves in steps of about 0.008.
    const auto a = (float) std::fmod (angle, juce::MathConstants<double>::twoPi);
    const auto& label = pictures.fullLabel();

    for (const auto& disc : discs)
    {
        const auto frame = discFrame (disc.shape, a);
        const auto c = disc.shape.rx / desk::pixelsPerUnit;

        if (disc.platter && label.isValid())
        {
            const auto width = labelWidth * c;
            // The shape comes from the full label, so the height stays the same whichever reduced
            // picture is picked below.
            const auto height = width * (float) label.getHeight() / (float) label.getWidth();

            if (width * devicePixelsPerUnit < smallestLogoPixels)
            {
                const auto bar = labelBarHeight * c;
                shapePath.clear();
                // The bar's lower edge sits where the logo's would, so the label keeps its place
                // when one gives way to the other.
                shapePath.addRoundedRectangle (-width * 0.5f, -labelLift * c - bar, width, bar, 0.5f * bar);
                g.setColour (glass::white.withAlpha (labelOpacity));
                g.fillPath (shapePath, frame);
            }
            else
            {
                // The picture's size varies with the width asked for, so the scale is taken from
                // its own width.
                const auto& picture = pictures.label (width * devicePixelsPerUnit);
                g.setOpacity (labelOpacity);
                g.drawImageTransformed (glass::monoImage (look, picture),
                                        juce::AffineTransform::scale (width / (float) picture.getWidth())
                                            .translated (-width * 0.5f, -labelLift * c - height)
                                            .followedBy (frame));
            }
        }

        g.setColour (glass::white.withAlpha (disc.platter ? platterRingAlpha : iconRingAlpha));
        // The frame carries no size, which is why platters and icons each need outlines built at
        // their own radius.
        g.fillPath (disc.platter ? platterRing : iconRing, frame);

        g.setColour (glass::white.withAlpha (markerAlpha));
        g.fillPath (disc.platter ? platterMarker : iconMarker, frame);
    }
}

// Expects g in picture units and progress from 0 to 1, as DiscMotion limits it; only the lower end
// is held here, so a larger value would run past the track.
void DiscPainter::drawBarProgress (juce::Graphics& g, const juce::Component& look, float barProgress)
{
    const auto track = desk::barTrack;
    const auto u = juce::jmax (0.0f, barProgress * track.w);
    const auto accent = glass::monoColour (look, juce::Colour (barAccents[(size_t) DiscPictures::skinIndex (glass::skinOf (look))]));
    // Moves each channel toward white, so the line stands out from the accent halo under it.
    const auto lighten = [] (juce::uint8 c) { return (juce::uint8) (255.0f - (255.0f - (float) c) * barLineLighten); };
    const auto line = juce::Colour (lighten (accent.getRed()), lighten (accent.getGreen()), lighten (accent.getBlue()), accent.getAlpha());

    g.setColour (juce::Colour (barTrackColour));
    // From here the order matters: the track, the halo over its played part, the bright line on
    // that, and the dot on top.
    fillRounded (g, { track.x, barLineY, track.w, barLineHeight }, barLineCorner);

    g.setColour (accent.withAlpha (barHaloAlpha));
    fillRounded (g, { track.x, track.y, u, track.h }, barHaloCorner);

    g.setColour (line);
    fillRounded (g, { track.x, barLineY, u, barLineHeight }, barLineCorner);

    g.setColour (glass::white);
    // Centred on the end of the played part, so at progress 0 half of it hangs left of the track.
    fillEllipse (g, { track.x + u - barDotSize * 0.5f, barDotY, barDotSize, barDotSize });
}

void DiscPainter::drawLevelLadders (juce::Graphics& g, const juce::Component& look, float glow)
{
    // LED k lights once the level passes its share of the ladder, so silence leaves all dark.
    namespace ladder = desk::ladder;

    // The same threshold step uses for glowMoved, so glow changes hidden here ask for no repaint.
    if (glow <= discMotion::visibleGlow)
        return;

    const auto skin = (size_t) DiscPictures::skinIndex (glass::skinOf (look));
    const std::array<juce::uint32, 2> deckColours { leftPadColours[skin], rightPadColours[skin] };

    // Each column stops at its first unlit LED, so the shares must rise with the LED's number for
    // the ladder to fill.
    for (size_t side = 0; side < ladder::x.size(); ++side)
        for (int led = 0; led < ladder::leds && glow > ladder::share (led); ++led)
        {
            const auto share = ladder::share (led);
            // The colour depends on the LED's own share, not on the level, so lower LEDs keep
            // theirs as the level climbs.
            const auto colour = glass::monoColour (look, juce::Colour (share > ladder::redFrom ? ladder::red : share > ladder::amberFrom ? ladder::amber
                                                                                                                                      : deckColours[side]));
            const auto face = juce::Rectangle<float> (ladder::x[side] - 0.5f * ladder::ledWidth, ladder::bottomY - (float) led * ladder::pitch,
                                                      ladder::ledWidth, ladder::ledHeight) / desk::pixelsPerUnit;
            g.setColour (colour.withAlpha (ladderHaloAlpha));
            // Laid before the face, which then covers the halo's middle.
            g.fillRect (face.expanded (ladderHaloGrowth / desk::pixelsPerUnit));
            g.setColour (colour.withAlpha (ladderLitAlpha));
            g.fillRect (face);
        }
}

namespace
{
    struct Pad
    {
        // In picture units, unlike the disc ellipses, so it needs no division.
        sceneGeometry::Box box;
        juce::uint32 colour;
    };

    std::array<Pad, 2> padsOf (const juce::Component& look) noexcept
    {
        const auto skin = (size_t) DiscPictures::skinIndex (glass::skinOf (look));
        return { { { desk::leftPads, leftPadColours[skin] }, { desk::rightPads, rightPadColours[skin] } } };
    }
}

// Brings one side's halo up to date and sets topLeft, in the pixels unitsToPixels leads to. The
// picture holds until the same side is prepared again.
const DiscGlow& DiscPainter::prepareHalo (size_t side, const juce::Component& look, const juce::AffineTransform& unitsToPixels,
                                         float largestScale, bool exact, juce::Point<int>& topLeft)
{
    const auto pad = padsOf (look)[side];
    DiscGlow::Halo halo;
    halo.box = discPaint::glowBox (pad.box);
    halo.centre = { pad.box.centreX(), pad.box.centreY() };
    // Half the glow box's width, so the gradient is clear just where the ellipse ends at left and
    // right.
    halo.radius = 0.75f * pad.box.w;
    // The current glow is left out of the colour and applied when laying; in here, every change of
    // it would make a new halo and force a redraw.
    halo.colour = glass::monoColour (look, juce::Colour (pad.colour)).withAlpha (glowHaloAlpha);

    topLeft = glows[side].prepare (halo, unitsToPixels, largestScale, exact);
    return glows[side];
}

// Expects g in component coordinates, not yet in picture units, since the halo pictures already
// carry the view's transform.
void DiscPainter::drawPadHalos (juce::Graphics& g, const juce::Component& look, float glow, const juce::AffineTransform& unitsToComponent,
                                float pixelScale, float largestScale, bool exact)
{
    if (glow <= discMotion::visibleGlow)
        return;

    for (size_t side = 0; side < glows.size(); ++side)
    {
        juce::Point<int> topLeft;
        const auto& kept = prepareHalo (side, look, unitsToComponent.scaled (pixelScale), largestScale, exact, topLeft);

        // No picture means the halo touches no pixel under this transform.
        if (kept.picture().isValid())
        {
            // In device pixels, so that JUCE copies the picture rather than resampling it.
            const juce::Graphics::ScopedSaveState saved (g);
            // topLeft is in device pixels, so the context's own scale is undone: at a pixelScale
            // of 2, pixel 300 is drawn from component position 150.
            g.addTransform (juce::AffineTransform::scale (1.0f / pixelScale));
            g.setOpacity (glow);
            g.drawImageAt (kept.picture(), topLeft.x, topLeft.y);
        }
    }
}

// The halos blended straight into an image's rows, stretched from the largest picture and never
// drawn exactly. The kernel writes RGB pixels, so a target of another format is left as it is.
void DiscPainter::layPadHalosOnRows (juce::Image& target, const juce::Component& look, float glow, const juce::AffineTransform& unitsToPixels,
                                     float largestScale)
{
    if (glow <= discMotion::visibleGlow || target.getFormat() != juce::Image::RGB)
        return;

    // A weight from 0 to 256: a glow of 0.5 gives 128.
    const auto weight = (std::uint32_t) juce::jlimit (0, 256, juce::roundToInt (glow * 256.0f));
    juce::Image::BitmapData to (target, juce::Image::BitmapData::readWrite);

    for (size_t side = 0; side < glows.size(); ++side)
    {
        juce::Point<int> topLeft;
        // Asking for a stretched halo overwrites a kept exact one, so the next exact call draws it
        // anew.
        const auto& kept = prepareHalo (side, look, unitsToPixels, largestScale, false, topLeft);

        if (! kept.picture().isValid())
            continue;

        const auto placed = kept.picture().getBounds() + topLeft;
        // The kernel gets bare pointers and a width, so the cut to the target must be made here.
        const auto laid = placed.getIntersection (target.getBounds());

        if (laid.isEmpty())
            continue;

        const juce::Image::BitmapData from (kept.picture(), juce::Image::BitmapData::readOnly);

        // With a halo placed at x -5, column 0 of the target reads column 5 of the halo.
        for (int y = laid.getY(); y < laid.getBottom(); ++y)
            pixelKernels().layOverRgb (from.getPixelPointer (laid.getX() - placed.getX(), y - placed.getY()),
                                       to.getPixelPointer (laid.getX(), y), laid.getWidth(), weight);
    }
}

// Whitens the pads themselves, in picture units, with an opacity that follows the glow: 0.5 gives
// an alpha of 0.06.
void DiscPainter::drawPadFaces (juce::Graphics& g, float glow)
{
    if (glow <= discMotion::visibleGlow)
        return;

    g.setColour (glass::white.withAlpha (glow * glowFaceAlpha));

    // Each face is drawn in by 2 % of the pad's width at the sides and 8 % of its height above and
    // below.
    for (const auto& pad : { desk::leftPads, desk::rightPads })
        fillRounded (g, { pad.x + 0.02f * pad.w, pad.y + 0.08f * pad.h, 0.96f * pad.w, 0.84f * pad.h }, glowFaceCorner);
}
