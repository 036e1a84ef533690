/*
 * Builds the picture of everything on the Gear panel that stands still. A caller can recolour the
 * face with finishFace and fold the result into a tile with faceTile ahead of time; render makes
 * the tile itself when it is given none. render then works from back to front, and later layers
 * rely on covering earlier ones. Tiles, light pools and meter pictures are placed in device
 * pixels, while the other layers are drawn in panel units under a scaling transform. No state is
 * kept here between calls, so a changed size, scale or look needs a new render.
 */
#include "scenes/GearBackdrop.h"

#include "look/Palette.h"
#include "look/Theme.h"

#include <array>
#include <cmath>

namespace gearBackdrop
{
namespace
{
    // render clears its new picture to this colour, so it is what shows where no face tile or
    // cheek lands, as when those pictures are missing.
    const juce::Colour underFace { 0xff17120e };

    // The pale finishes take only a breath of shade, so they stay pale; the others a deeper one.
    constexpr float paleShade = 0.05f, deepShade = 0.24f;

    constexpr float cheekShadowWidth = 9.0f;
    constexpr juce::uint8 cheekShadowAlpha = 140;
    constexpr juce::uint32 cheekEdge = 0xffd9a26a;
    constexpr float cheekEdgeAlpha = 0.35f, cheekEdgeWidth = 1.2f;

    // A soft light on the face. x counts from the face's left edge, inside the cheek, while y
    // counts from the top of the panel.
    struct Pool
    {
        juce::uint32 colour;
        float x, y;     // shares of the face's width and of the panel's height
    };

    constexpr std::array<Pool, 2> pools { { { palette::normalViolet, 0.08f, 0.15f }, { palette::normalBlue, 0.92f, 0.9f } } };
    // A weight out of 256, because lightPools blends with a shift by 8: at its centre a pool moves
    // the face 51/256, about a fifth, of the way to its colour.
    constexpr juce::uint8 poolAlpha = 51;
    constexpr float poolReach = 0.55f;
    constexpr int poolSteps = 1024;

    constexpr juce::uint8 frameAlpha = 76;
    constexpr float frameInsetX = 7.0f, frameInsetY = 6.0f, frameCorner = 5.0f;

    constexpr float trimInset = 18.0f, trimPitch = 3.4f, trimHeight = 2.0f;
    constexpr juce::uint8 trimAlpha = 235;
    // Both trims need the same length, as drawTrimAndScrews binds one reference to whichever the
    // skin picks.
    constexpr std::array<juce::uint32, 3> normalTrim { palette::normalViolet, palette::normalBlue, palette::panelLightInk };
    constexpr std::array<juce::uint32, 3> novaTrim { 0xffd9682c, 0xffe3a33a, 0xfff0e2c0 };
    constexpr int novaSkin = 1;

    constexpr float screwInsetX = 10.0f, screwInsetY = 9.0f, screwSize = 11.0f;
    constexpr juce::uint8 screwShadowAlpha = 140;
    const juce::Point<float> screwShadowOffset { 0.6f, 1.0f };

    constexpr float plateOutsetX = 10.0f, plateOutsetY = 4.0f, plateCorner = 6.0f;
    constexpr juce::uint8 plateFillAlpha = 51, plateLineAlpha = 51, dividerAlpha = 71;
    constexpr float dividerInset = 8.0f;

    constexpr juce::uint8 ruleAlpha = 56;
    constexpr float ruleLift = 5.0f;

    constexpr juce::uint8 logoAlpha = 217;
    constexpr float logoInsetX = 10.0f, logoInsetY = 16.0f;

    constexpr juce::uint8 captionAlpha = 230;
    constexpr float captionFontShare = 0.36f, smallestCaption = 7.5f, largestCaption = 9.5f;
    constexpr float captionGap = 7.0f, captionHeight = 12.0f;

    // One lamp's caption and glow colour, kept together so that a lamp number picks out both.
    struct LampText
    {
        const char* caption;
        juce::uint32 glow;
    };

    // The position in this table is the lamp number: drawLampCaptions passes it to lampCentre and
    // lampGlow takes it as its argument, so a new order would change which place and colour go
    // with a number.
    constexpr std::array<LampText, 4> lampTexts { {
        { "LIVE", 0xff63e36a }, { "SLOWING", 0xffffb23a }, { "STOPPED", 0xffff4433 }, { "REVERSE", 0xff7fd0ff } } };

    // The finishes, each pixel rebuilt from its hue, saturation and brightness.
    juce::Colour finishPixel (juce::Colour c, int finish)
    {
        float h = 0.0f, s = 0.0f, b = 0.0f;
        c.getHSB (h, s, b);

        // Cream and navy fix the hue and saturation and keep just the picture's light and dark,
        // while black and silver keep its hue with less saturation. The added terms lift the
        // darkest pixels: navy brightness runs from 0.16 to 0.78. Silver passes 1 when b is above
        // about 0.90 and cream when it is above about 0.86, where fromHSV clamps it to full
        // brightness. Bronze and unknown numbers return the pixel as it came.
        switch (finish)
        {
            case black:  return juce::Colour::fromHSV (h, 0.25f * s, 0.42f * b, 1.0f);
            case silver: return juce::Colour::fromHSV (h, 0.06f * s, 0.62f * b + 0.44f, 1.0f);
            case cream:  return juce::Colour::fromHSV (0.11f, 0.26f, 0.42f * b + 0.64f, 1.0f);
            case navy:   return juce::Colour::fromHSV (0.61f, 0.55f, 0.62f * b + 0.16f, 1.0f);
            default:     return c;
        }
    }

    bool isPale (int finish) noexcept
    {
        // Decides two things that must agree: how much shade faceTile bakes in and which light
        // poolLight uses.
        return finish == silver || finish == cream;
    }

    void drawCheeks (juce::Graphics& g, const juce::Image& wood, float c, float bw, float bh)
    {
        if (c <= 0.0f)
            return;

        const auto shadow = juce::Colours::black.withAlpha (cheekShadowAlpha);

        for (const auto inner : { c, bw - c })
        {
            const auto left = inner == c;
            const auto cheek = left ? juce::Rectangle<float> (0.0f, 0.0f, c, bh) : juce::Rectangle<float> (bw - c, 0.0f, c, bh);

            if (wood.isValid())
                g.drawImage (wood, cheek, juce::RectanglePlacement::stretchToFit);

            // The shadow falls from the cheek's inner edge onto the face, and the bright edge
            // strip lies on the wood. With c = 24 and bw = 400 the left shadow fades from 24 to 33
            // and the right one from 376 back to 367, which is why the rectangle starts at the
            // smaller of the two ends.
            const auto outer = left ? inner + cheekShadowWidth : inner - cheekShadowWidth;
            g.setGradientFill ({ shadow, inner, 0.0f, shadow.withAlpha ((juce::uint8) 0), outer, 0.0f, false });
            g.fillRect (juce::Rectangle<float> (juce::jmin (inner, outer), 0.0f, cheekShadowWidth, bh));

            g.setColour (juce::Colour (cheekEdge).withAlpha (cheekEdgeAlpha));
            g.fillRect (juce::Rectangle<float> (left ? inner - cheekEdgeWidth : inner, 0.0f, cheekEdgeWidth, bh));
        }
    }

    /** The colour of a pool's light on a finish: the room's violet and blue, but the pale
        finishes would take them as a tint of their own (silver turns lavender, cream pink), so
        they are lit in the palest colour of their own finish. */
    juce::Colour poolLight (const Pool& pool, int finish)
    {
        // White run through the finish gives the brightest colour that finish can have, so the
        // pool lightens a pale face without shifting its hue.
        return isPale (finish) ? finishPixel (juce::Colours::white, finish) : juce::Colour (pool.colour);
    }

    /** Lights the face with the pools, in device pixels: each pool fades linearly from its
        colour at alpha 51 in the middle to nothing at its reach, like a radial gradient, but both
        are added in one pass over only the rows and spans they reach. */
    void lightPools (juce::Image& image, juce::Rectangle<int> facePixels, float scale, int finish)
    {
        if (facePixels.isEmpty())
            return;

        // The blend below writes through PixelRGB pointers, so the image must be in RGB format, as
        // render makes it.
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        const auto fw = (float) facePixels.getWidth() / scale;
        const auto bh = (float) image.getHeight() / scale;
        const auto reach = poolReach * fw * scale;

        // Besides skipping a pool too small to see, this keeps the division by reach squared away
        // from zero.
        if (reach < 1.0f)
            return;

        // The fade, in 1/256 steps, looked up by the squared distance, so no pixel takes a root.
        std::array<int, poolSteps + 1> fade {};

        // The index is the squared distance as a share of the squared reach, so the root here
        // turns it back into a linear fade. Entry 0 is 51, entry 256 lies at half the reach and
        // holds 26 (25.5 rounded), and entry 1024 is 0.
        for (int i = 0; i <= poolSteps; ++i)
            fade[(size_t) i] = juce::roundToInt ((float) poolAlpha * (1.0f - std::sqrt ((float) i / (float) poolSteps)));

        // Scales squared pixel distances so that the reach itself lands on step 1024.
        const auto stepsPerSquare = (float) poolSteps / (reach * reach);

        for (const auto& pool : pools)
        {
            const auto colour = poolLight (pool, finish);
            const int red = colour.getRed(), green = colour.getGreen(), blue = colour.getBlue();
            const auto cx = (float) facePixels.getX() + pool.x * fw * scale;
            const auto cy = pool.y * bh * scale;

            const auto top = juce::jmax (facePixels.getY(), (int) std::floor (cy - reach));
            const auto bottom = juce::jmin (facePixels.getBottom(), (int) std::ceil (cy + reach));

            for (int y = top; y < bottom; ++y)
            {
                // Distances are measured from pixel centres, hence the half.
                const auto dy = (float) y + 0.5f - cy;
                // Half the width of the circle on this row. The rows were rounded outwards, so dy
                // can be slightly more than the reach; the jmax keeps the root from taking a
                // negative number.
                const auto span = std::sqrt (juce::jmax (0.0f, reach * reach - dy * dy));
                const auto left = juce::jmax (facePixels.getX(), (int) std::floor (cx - span));
                const auto right = juce::jmin (facePixels.getRight(), (int) std::ceil (cx + span));
                auto* pixel = data.getPixelPointer (left, y);

                // The squared distance in steps, carried along the row: (dx + 1)² = dx² + 2 dx + 1.
                auto dx = (float) left + 0.5f - cx;
                auto squared = (dx * dx + dy * dy) * stepsPerSquare;

                for (int x = left; x < right; ++x, pixel += data.pixelStride)
                {
                    // The step is taken before the carry, and squared is advanced before dx
                    // because the formula needs the old dx: from dx = 2, 4 grows by 5 to 9. Both
                    // must be updated before the continue below, or a skipped pixel would throw
                    // off the rest of the row.
                    const auto step = (int) squared;
                    squared += (2.0f * dx + 1.0f) * stepsPerSquare;
                    dx += 1.0f;

                    // The span is rounded outwards, so its end pixels can lie past the reach. This
                    // test also keeps the index inside the table.
                    if (step >= poolSteps || step < 0)
                        continue;

                    const auto a = fade[(size_t) step];
                    auto* rgb = reinterpret_cast<juce::PixelRGB*> (pixel);
                    const int r = rgb->getRed(), g = rgb->getGreen(), b = rgb->getBlue();
                    // Moves each channel a/256 of the way to the pool's colour. With a = 51, a
                    // channel at 100 under a light of 200 gains 5100 >> 8 = 19 and becomes 119.
                    // The result stays between the two values, so the cast to 8 bits cannot wrap.
                    // The second pool blends over what the first one left.
                    rgb->setARGB (255, (juce::uint8) (r + (((red - r) * a) >> 8)),
                                       (juce::uint8) (g + (((green - g) * a) >> 8)),
                                       (juce::uint8) (b + (((blue - b) * a) >> 8)));
                }
            }
        }
    }

    /** Lays the face tile across the face in device pixels: the texture keeps the picture's own
        grain at every size and display scale, and every tile is a plain copy. */
    void tileFace (juce::Image& image, const juce::Image& tile, juce::Rectangle<int> facePixels)
    {
        // A valid tile is at least one pixel each way, so the loops below are sure to advance.
        if (! tile.isValid() || facePixels.isEmpty())
            return;

        juce::Graphics g (image);
        // The last tile of a row or column usually runs past the face; the clip cuts it off there.
        g.reduceClipRegion (facePixels);

        for (int y = 0; y < facePixels.getBottom(); y += tile.getHeight())
            for (int x = facePixels.getX(); x < facePixels.getRight(); x += tile.getWidth())
                g.drawImageAt (tile, x, y);
    }

    void drawTrimAndScrews (juce::Graphics& g, const GearPanelAreas& areas, const GearLook& look, const juce::Image& screw,
                            float c, float fw, float bh)
    {
        const auto& trim = look.skin == novaSkin ? novaTrim : normalTrim;

        // With trimTop at 46 the stripes start at 47, 50.4 and 53.8; each is 2 high, which leaves
        // gaps of 1.4.
        for (size_t i = 0; i < trim.size(); ++i)
        {
            g.setColour (juce::Colour (trim[i]).withAlpha (trimAlpha));
            g.fillRect (juce::Rectangle<float> (c + trimInset, (float) areas.trimTop + 1.0f + trimPitch * (float) i,
                                                fw - 2.0f * trimInset, trimHeight));
        }

        const std::array<juce::Point<float>, 4> screws { { { c + screwInsetX, screwInsetY },
                                                           { c + fw - screwInsetX, screwInsetY },
                                                           { c + screwInsetX, bh - screwInsetY },
                                                           { c + fw - screwInsetX, bh - screwInsetY } } };

        // The shadow goes down first, shifted right and down, so the screw picture covers all but
        // its rim. Without a screw picture the dark disc is still drawn.
        for (const auto at : screws)
        {
            const auto square = juce::Rectangle<float> (screwSize, screwSize).withCentre (at);
            g.setColour (juce::Colours::black.withAlpha (screwShadowAlpha));
            g.fillEllipse (square + screwShadowOffset);

            if (screw.isValid())
                g.drawImage (screw, square, juce::RectanglePlacement::stretchToFit);
        }
    }

    void drawPlateRuleAndLogo (juce::Graphics& g, const GearPanelAreas& areas, const juce::Image& logo, juce::Colour ink)
    {
        const auto plate = areas.plate.toFloat();

        // The test is on the plate itself, not on the outline: the outset would turn an empty
        // plate into a visible 20 by 8 box.
        if (areas.plate.getWidth() >= 1 && areas.plate.getHeight() >= 1)
        {
            const auto outline = plate.expanded (plateOutsetX, plateOutsetY);
            g.setColour (juce::Colours::black.withAlpha (plateFillAlpha));
            g.fillRoundedRectangle (outline, plateCorner);
            g.setColour (ink.withAlpha (plateLineAlpha));
            g.drawRoundedRectangle (outline, plateCorner, 1.0f);

            if (areas.divider > 0.0f)
            {
                // The divider's x is in panel coordinates, not measured from the plate. The line
                // is one unit wide, centred on it, and stops 8 units short of the plate's top and
                // bottom.
                g.setColour (ink.withAlpha (dividerAlpha));
                g.fillRect (juce::Rectangle<float> (areas.divider - 0.5f, plate.getY() + dividerInset, 1.0f,
                                                    juce::jmax (0.0f, plate.getHeight() - 2.0f * dividerInset)));
            }
        }

        if (areas.rule.getWidth() > 0.0f && areas.rule.getHeight() > 0.0f)
        {
            g.setColour (ink.withAlpha (ruleAlpha));
            g.fillRect (areas.rule.withY (areas.rule.getY() - ruleLift).withHeight (1.0f));
        }

        // The insets come off both sides, so an area of 120 by 60 leaves 100 by 28 for the logo,
        // and one no more than 20 wide or 32 high prints nothing.
        const auto logoBox = areas.logoArea.reduced (logoInsetX, logoInsetY);

        if (logo.isValid() && areas.logoArea.getWidth() > 0.0f && areas.logoArea.getHeight() > 0.0f
            && logoBox.getWidth() > 0.0f && logoBox.getHeight() > 0.0f)
        {
            // The logo is a mask: printed in the panel's ink, like the lettering around it.
            const juce::Graphics::ScopedSaveState saved (g);
            // The placement keeps the logo's proportions, so it may fill the box in one direction
            // only. The saved state above ends both clips with this block; without it they would
            // cut off whatever is drawn next in the same context.
            const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                 .getTransformToFit (logo.getBounds().toFloat(), logoBox);
            // Clipping to the box first keeps the mask's work to the logo's own pixels.
            g.reduceClipRegion (logoBox.getSmallestIntegerContainer());
            g.reduceClipRegion (logo, fit);
            g.setColour (ink.withAlpha (logoAlpha));
            g.fillRect (logoBox);
        }
    }

    /** The meter pictures, scaled once to the meters' size in device pixels and copied to
        whole-pixel places: both meters share one size, so only one of them is resampled. */
    void drawMeterPictures (juce::Image& image, const gearMeters::Layout& meters, const juce::Image& picture, float scale)
    {
        if (! picture.isValid())
            return;

        // This context has no scaling transform, so the picture's pixels land one to one on the
        // image's.
        juce::Graphics g (image);
        juce::Image scaled;

        for (const auto meter : { meters.speed, meters.level })
        {
            // Width and height are rounded on their own rather than from rounded edges, so meters
            // of equal size get equal pixel sizes wherever they stand.
            const auto pixels = (meter * scale).toNearestInt();

            if (pixels.getWidth() < 1 || pixels.getHeight() < 1)
                continue;

            // The picture starts out null with a size of 0, so the first meter drawn makes it; the
            // second makes a new one only if its size differs.
            if (scaled.getWidth() != pixels.getWidth() || scaled.getHeight() != pixels.getHeight())
                scaled = picture.rescaled (pixels.getWidth(), pixels.getHeight(), juce::Graphics::highResamplingQuality);

            g.drawImageAt (scaled, pixels.getX(), pixels.getY());
        }
    }

    void drawLampCaptions (juce::Graphics& g, juce::Rectangle<float> column, juce::Colour ink)
    {
        if (column.getWidth() < 1.0f || column.getHeight() < 1.0f)
            return;

        const auto lamp = gearMeters::lampSize (column);
        const auto grow = gearMeters::lampGrowth (column);
        // The font follows the lamp between two limits: at a growth of 1, a lamp of 24 gives 8.64,
        // while one of 30 would give 10.8 and is held at 9.5. Only the upper limit grows, and
        // jlimit needs it to be no lower than 7.5, so the growth must be at least about 0.79.
        g.setFont (glass::labelFont (juce::jlimit (smallestCaption, largestCaption * grow, captionFontShare * lamp)));
        g.setColour (ink.withAlpha (captionAlpha));

        for (int k = 0; k < (int) lampTexts.size(); ++k)
        {
            const auto centre = gearMeters::lampCentre (column, k);
            // The box starts a gap to the right of the lamp's edge and is centred on its height:
            // for a lamp of 24 at a growth of 1, 19 units right of the centre and 6 above it. It
            // is as wide as the whole column and so reaches past the column's right side, which
            // leaves room for the words.
            const juce::Rectangle<float> box (centre.x + lamp / 2.0f + captionGap * grow, centre.y - captionHeight * grow / 2.0f,
                                              column.getWidth(), captionHeight * grow);
            g.drawText (lampTexts[(size_t) k].caption, box, juce::Justification::centredLeft, false);
        }
    }
}

//==============================================================================
juce::Image finishFace (const juce::Image& face, int finish)
{
    // Bronze hands back the same image, not a copy. A juce::Image shares its pixels, so drawing
    // into the result would change the caller's face too.
    if (! face.isValid() || finish == bronze)
        return face;

    // The new picture is not cleared, which is fine because the loop writes each of its pixels.
    juce::Image finished (juce::Image::RGB, face.getWidth(), face.getHeight(), false);
    const juce::Image::BitmapData source (face, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (finished, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < face.getHeight(); ++y)
        for (int x = 0; x < face.getWidth(); ++x)
            target.setPixelColour (x, y, finishPixel (source.getPixelColour (x, y), finish));

    return finished;
}

juce::Image faceTile (const juce::Image& face, int finish)
{
    if (! face.isValid())
        return {};

    // Four copies, mirrored across both joins, so that the tiles run on without a seam; the
    // shade is baked in, so the pale finishes stay pale.
    const auto w = face.getWidth(), h = face.getHeight();
    // The finish sets only the shade here; the face must already have its finish colours. A pale
    // face keeps 0.95 of each channel and the others 0.76, so 200 becomes 190 or 152.
    const auto keep = 1.0f - (isPale (finish) ? paleShade : deepShade);
    juce::Image tile (juce::Image::RGB, 2 * w, 2 * h, false);
    const juce::Image::BitmapData source (face, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (tile, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto c = source.getPixelColour (x, y);
            const auto shaded = juce::Colour::fromFloatRGBA (c.getFloatRed() * keep, c.getFloatGreen() * keep, c.getFloatBlue() * keep, 1.0f);
            target.setPixelColour (x, y, shaded);
            // For a face 3 wide the columns come out as 0 1 2 2 1 0, so equal columns meet at the
            // middle and again where the next tile starts. The four writes together fill the whole
            // uncleared tile.
            target.setPixelColour (2 * w - 1 - x, y, shaded);
            target.setPixelColour (x, 2 * h - 1 - y, shaded);
            target.setPixelColour (2 * w - 1 - x, 2 * h - 1 - y, shaded);
        }

    return tile;
}

juce::Image render (juce::Rectangle<int> bounds, float scale, const GearPanelAreas& areas,
                    const gearMeters::Layout& meters, const GearLook& look, const GearPictures& pictures)
{
    // At least one pixel each way, so that empty bounds still give a valid image. Only the size of
    // the bounds is used; the areas and meters are taken from a corner at 0, 0.
    const auto pixelWidth = juce::jmax (1, juce::roundToInt ((float) bounds.getWidth() * scale));
    const auto pixelHeight = juce::jmax (1, juce::roundToInt ((float) bounds.getHeight() * scale));
    juce::Image image (juce::Image::RGB, pixelWidth, pixelHeight, false);
    image.clear (image.getBounds(), underFace);

    const auto bw = (float) bounds.getWidth(), bh = (float) bounds.getHeight();
    // The cheeks can take at most half the width each, so the face between them never gets a
    // negative width. A panel 400 wide with cheeks of 24 leaves fw = 352.
    const auto c = (float) juce::jlimit (0, bounds.getWidth() / 2, areas.cheekWidth);
    const auto fw = juce::jmax (0.0f, bw - 2.0f * c);
    const auto ink = gearMeters::panelInk (look.light, look.skin);

    // A ready tile is used as it is, so it must have been made for the same finish as the look. If
    // only the plain face is there, it gets the finish's shade but not its colours. The local name
    // hides the function, hence the qualified call.
    const auto faceTile = pictures.faceTile.isValid() ? pictures.faceTile
                                                      : gearBackdrop::faceTile (pictures.finishedFace.isValid() ? pictures.finishedFace : pictures.face, look.finish);
    // Rounded outwards so that no gap opens beside the cheeks: with c = 25 at a scale of 1.25 the
    // edge falls at 31.25 and the face starts at pixel 31. The wood, drawn later, covers the
    // overlap.
    const auto facePixels = juce::Rectangle<float> (c * scale, 0.0f, fw * scale, (float) pixelHeight).getSmallestIntegerContainer();
    tileFace (image, faceTile, facePixels);

    // The light must follow the tiles, which would otherwise paint over it. The Nova skin goes
    // without.
    if (look.skin != novaSkin)
        lightPools (image, facePixels, scale, look.finish);

    {
        // From here on, drawing is in panel units and the transform brings it to pixels. The block
        // ends this context before drawMeterPictures opens its own on the same image.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

        drawCheeks (g, pictures.wood, c, bw, bh);


        const juce::Rectangle<float> frame { c + frameInsetX, frameInsetY, fw - 2.0f * frameInsetX, bh - 2.0f * frameInsetY };

        if (frame.getWidth() > 0.0f && frame.getHeight() > 0.0f)
        {
            g.setColour (ink.withAlpha (frameAlpha));
            g.drawRoundedRectangle (frame, frameCorner, 1.0f);
        }

        drawTrimAndScrews (g, areas, look, pictures.screw, c, fw, bh);
        drawPlateRuleAndLogo (g, areas, pictures.logo, ink);

        gearMeters::drawFaceShadow (g, meters.speed);
        gearMeters::drawFaceShadow (g, meters.level);
    }

    // Goes between the face shadows and the lettering, so that the pictures cover the one and
    // carry the other.
    drawMeterPictures (image, meters, pictures.meter, scale);

    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        gearMeters::drawFaceLettering (g, meters.speed, gearMeters::Meter::speed);
        gearMeters::drawFaceLettering (g, meters.level, gearMeters::Meter::level);
        drawLampCaptions (g, meters.lamps, ink);
    }

    // Comes last, so that every layer, pictures and coloured trim included, turns grey together.
    if (look.mono)
        glass::greyscaleInPlace (image);

    return image;
}

juce::Colour lampGlow (int lamp) noexcept
{
    // Numbers out of range take the nearest lamp: -1 gives the glow of LIVE and 9 that of REVERSE.
    return juce::Colour (lampTexts[(size_t) juce::jlimit (0, (int) lampTexts.size() - 1, lamp)].glow);
}
}
