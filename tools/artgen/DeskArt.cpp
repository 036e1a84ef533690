/*
 * Paints a DJ's desk as one opaque picture, from back to front: room, speakers, laptop,
 * controller, then the small things lying in front. drawDeskScene sets the order, and each helper
 * paints over what is already there, so later calls hide the edges of earlier ones. Places that
 * moving parts must match come from SceneGeometry, while the rest are fixed pixel positions in
 * this picture. The skin picks the palette, the deck colours and the random seeds, and those fixed
 * seeds make a skin's random details repeat from run to run.
 */
#include "DeskArt.h"

#include "Palette.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    using namespace sceneGeometry;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    constexpr float W = (float) desk::pixelWidth, H = (float) desk::pixelHeight;

    // Everything lying flat on the desk is seen at the platters' slant.
    constexpr float slant = 56.2f / 85.2f;
    constexpr float deskEdge = 560.0f;                 // where the desk top meets the wall
    // In picture pixels: x runs from 717 to 3123 and y from 640 to 1392. Its centre is x 1920,
    // which the mixer panel, the channels and the crossfader also use as their middle, so moving
    // it means moving their fixed numbers too.
    const juce::Rectangle<float> controller { 717.0f, 640.0f, 2406.0f, 752.0f };

    juce::Rectangle<float> toRectangle (const Box& b) { return { b.x, b.y, b.w, b.h }; }
    // Takes a centre and two radii, the form in which the scene geometry gives its ellipses, and
    // turns them into the corner and size that JUCE wants.
    juce::Path ellipse (float cx, float cy, float rx, float ry)
    {
        juce::Path p;
        p.addEllipse (cx - rx, cy - ry, rx * 2.0f, ry * 2.0f);
        return p;
    }

    //==============================================================================
    void drawRoom (juce::Graphics& g, juce::Image& image, Skin skin, const Palette& palette)
    {
        const auto nova = skin == Skin::nova;

        // The wall behind the desk, lit from below by the room's lights.
        juce::ColourGradient wall (palette.deep, 0, 0, nova ? juce::Colour (0xff3a1a26) : juce::Colour (0xff15151b), 0, deskEdge, false);
        g.setGradientFill (wall);
        g.fillRect (0.0f, 0.0f, W, deskEdge);

        // The desk top: grey laminate, or warm planks with their grain.
        juce::ColourGradient top (nova ? juce::Colour (0xff5a3422) : juce::Colour (0xff2a2b31), 0, deskEdge,
                                  nova ? juce::Colour (0xff8a5432) : juce::Colour (0xff3e3f47), 0, H, false);
        g.setGradientFill (top);
        g.fillRect (0.0f, deskEdge, W, H - deskEdge);

        // A fixed seed draws the same grain on each run. The grain lines take their numbers in
        // sequence, so one extra call to `random` changes every line after it.
        juce::Random random (nova ? 7001 : 7002);

        if (nova)
        {
            // The step grows with the distance from the wall, which makes the grain look nearer
            // toward the viewer: 2 px at the desk edge, and 2 + 500 * 0.012 = 8 px at 500 px below
            // it.
            for (auto y = deskEdge; y < H; y += 2.0f + (y - deskEdge) * 0.012f)
            {
                // A new phase for each line keeps neighbouring lines from waving in step.
                const auto wave = random.nextFloat() * twoPi;
                juce::Path grain;
                grain.startNewSubPath (0.0f, y);

                // Runs one step past W so that the last segment reaches the right border whatever
                // the width; stopping at W could leave a gap of up to 120 px.
                for (float x = 120.0f; x <= W + 120.0f; x += 120.0f)
                    grain.lineTo (x, y + 2.5f * std::sin (wave + x * 0.003f));

                g.setColour (juce::Colour (0xff2a140a).withAlpha (0.06f + random.nextFloat() * 0.16f));
                g.strokePath (grain, juce::PathStrokeType (0.8f + random.nextFloat() * 1.6f));
            }

            // Plank joints, wider apart nearer the viewer.
            for (auto y = deskEdge + 150.0f; y < H; y += 150.0f + (y - deskEdge) * 0.25f)
            {
                // The first joint lies at y 710; the step from there is 150 + 150 * 0.25 = 187.5,
                // which puts the second at 897.5.
                g.setColour (juce::Colour (0xff1a0c06).withAlpha (0.55f));
                g.fillRect (0.0f, y, W, 3.0f);
            }
        }

        // A dark seam from y 558 to 564 with a faint light line under it. It is drawn after the
        // planks, so it also covers the first grain line, which starts right at the desk edge.
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRect (0.0f, deskEdge - 2.0f, W, 6.0f);
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (0.0f, deskEdge + 4.0f, W, 2.0f);

        // Works on the image directly instead of through `g`, and is limited to the rectangle
        // below deskEdge, so the wall stays smooth.
        addNoise (image, { 0, (int) deskEdge, (int) W, (int) (H - deskEdge) }, nova ? 0.025f : 0.03f, nova ? 17 : 18);
    }

    void drawRoomLight (juce::Graphics& g, Skin skin, const Palette& palette, bool front)
    {
        // drawDeskScene calls this twice: with `front` false before any object is drawn, and with
        // `front` true as the very last step. The first call lights only the wall and desk, the
        // second tints and darkens the objects as well.
        if (! front)
        {
            // Washes on the wall and desk behind everything.
            lightPool (g, { 200.0f, 500.0f }, 1700.0f, 1100.0f, palette.keyLight.withAlpha (0.32f));
            // The key light stands on the left and the fill light on the right, here and in the
            // front pass. The objects keep to the same sides in their own light pools, so swapping
            // the two means changing those as well.
            lightPool (g, { W - 200.0f, 520.0f }, 1700.0f, 1100.0f, palette.fillLight.withAlpha (0.3f));

            if (skin == Skin::nova)
                lightPool (g, { W * 0.5f, 120.0f }, 1600.0f, 520.0f, palette.warmLight.withAlpha (0.35f));
            else
                lightPool (g, { W * 0.5f, 200.0f }, 1300.0f, 420.0f, palette.warmLight.withAlpha (0.05f));

            return;
        }

        // Over the finished scene: a soft coloured haze from either side, and a vignette.
        lightPool (g, { -100.0f, 900.0f }, 1300.0f, 1000.0f, palette.keyLight.withAlpha (0.16f));
        // The centre lies 100 px outside the picture, so only the softer part of the pool falls
        // into view.
        lightPool (g, { W + 100.0f, 900.0f }, 1300.0f, 1000.0f, palette.fillLight.withAlpha (0.15f));

        // A radial gradient whose end point is the lower left corner. The centre sits a little
        // below the middle, so the upper corners are further away than that radius and simply keep
        // the full 0.55 black.
        juce::ColourGradient vignette (juce::Colours::transparentBlack, W * 0.5f, H * 0.55f, juce::Colours::black.withAlpha (0.55f), 0.0f, H, true);
        g.setGradientFill (vignette);
        g.fillRect (0.0f, 0.0f, W, H);
    }

    //==============================================================================
    void drawSpeaker (juce::Graphics& g, juce::Rectangle<float> box, float sideDepth, const Palette& palette, bool leftSide)
    {
        // The cabinet: a front face and, toward the middle of the desk, one side in view.
        juce::Path shadow;
        // Keeps only the lowest 80 px of the box and moves them down by 40. For a box ending at y
        // 1360 the strip runs from 1320 to 1400, so the cabinet drawn later hides the upper half
        // and the rest lies on the desk.
        shadow.addRoundedRectangle (box.expanded (20.0f, 0.0f).withTrimmedTop (box.getHeight() - 80.0f).translated (0.0f, 40.0f), 40.0f);
        softShadow (g, shadow, juce::Colours::black.withAlpha (0.8f), 60.0f);

        juce::Path sidePanel;
        // The inner edge of the cabinet, from which the side panel leans toward the middle of the
        // desk. The left box ends at x 590, so with a depth of 90 its side reaches 680; for the
        // right box `dx` is negative and the shape is mirrored.
        const auto sx = leftSide ? box.getRight() : box.getX();
        const auto dx = leftSide ? sideDepth : -sideDepth;
        sidePanel.startNewSubPath (sx, box.getY());
        // Both far corners lie higher than the near ones, as the panel recedes on a desk seen from
        // above. The bottom rises slightly more (0.4 against 0.35 of the depth), so the far edge
        // is a little shorter.
        sidePanel.lineTo (sx + dx, box.getY() - sideDepth * 0.35f);
        sidePanel.lineTo (sx + dx, box.getBottom() - sideDepth * 0.4f);
        sidePanel.lineTo (sx, box.getBottom());
        sidePanel.closeSubPath();
        fillVertical (g, sidePanel, palette.body.brighter (0.15f), palette.body.darker (0.5f));
        // The side faces the middle of the desk, so it catches the light from across the room:
        // fill light on the left speaker, key light on the right one.
        lightPool (g, { sx + dx * 0.5f, box.getCentreY() }, sideDepth, box.getHeight() * 0.4f, (leftSide ? palette.fillLight : palette.keyLight).withAlpha (0.18f));

        juce::Path front;
        front.addRoundedRectangle (box, 18.0f);
        fillVertical (g, front, palette.body.brighter (0.12f), palette.body.darker (0.3f));
        rimLight (g, front, palette.highlight.withAlpha (0.3f), 3.0f);

        // Paints one driver from the outside in. Each smaller disc covers the middle of the one
        // before and leaves a ring of it showing, so the order of these fills matters.
        auto drawDriver = [&] (juce::Point<float> c, float r)
        {
            g.setColour (juce::Colours::black.withAlpha (0.7f));
            g.fillEllipse (c.x - r * 1.08f, c.y - r * 1.08f, r * 2.16f, r * 2.16f);
            juce::ColourGradient surround (juce::Colour (0xff2a2a30), c.x, c.y - r, juce::Colour (0xff050506), c.x, c.y + r, false);
            g.setGradientFill (surround);
            g.fillEllipse (c.x - r, c.y - r, r * 2, r * 2);
            // Radial: darkest in the middle and lighter toward 0.9 of the radius, which makes the
            // cone look hollow.
            juce::ColourGradient cone (juce::Colour (0xff1a1a1f), c.x, c.y, juce::Colour (0xff3a3a44), c.x + r * 0.9f, c.y, true);
            g.setGradientFill (cone);
            g.fillEllipse (c.x - r * 0.84f, c.y - r * 0.84f, r * 1.68f, r * 1.68f);
            // The gradient starts up and to the left of the centre, so the cap looks domed where
            // the cone looks hollow.
            juce::ColourGradient cap (juce::Colour (0xff5a5a66), c.x - r * 0.1f, c.y - r * 0.12f, juce::Colour (0xff0c0c10), c.x + r * 0.2f, c.y + r * 0.25f, true);
            g.setGradientFill (cap);
            g.fillEllipse (c.x - r * 0.28f, c.y - r * 0.28f, r * 0.56f, r * 0.56f);
            g.setColour (palette.highlight.withAlpha (0.18f));
            g.drawEllipse (c.x - r * 0.98f, c.y - r * 0.98f, r * 1.96f, r * 1.96f, 3.0f);
            lightPool (g, { c.x + (leftSide ? -r * 0.4f : r * 0.4f), c.y - r * 0.5f }, r * 0.8f, r * 0.4f, (leftSide ? palette.keyLight : palette.fillLight).withAlpha (0.22f));
        };

        // Sizes follow the box. At 520 x 1240 from y 120, the small driver has a radius of 83.2 at
        // y 392.8 and the large one 197.6 at y 888.8.
        drawDriver ({ box.getCentreX(), box.getY() + box.getHeight() * 0.22f }, box.getWidth() * 0.16f);
        drawDriver ({ box.getCentreX(), box.getY() + box.getHeight() * 0.62f }, box.getWidth() * 0.38f);

        g.setColour (palette.highlight.withAlpha (0.3f));
        g.fillEllipse (box.getCentreX() - 6.0f, box.getBottom() - 60.0f, 12.0f, 12.0f);
    }

    //==============================================================================
    void drawLaptop (juce::Graphics& g, Skin skin, const Palette& palette)
    {
        // Only the left and right edges come from the shared geometry; top and bottom are replaced
        // with 10 and 404, so the screen is 394 px high whatever the box says.
        const auto screen = toRectangle (desk::toPixels (desk::laptopScreen)).withTop (10.0f).withBottom (404.0f);
        // The lid starts at y -10, so its upper edge and rounded corners are cut off by the
        // picture. The frame is 22 px wide at the sides and 26 px at the bottom, ending at y 430.
        const auto lid = screen.expanded (22.0f, 0.0f).withTop (-10.0f).withBottom (screen.getBottom() + 26.0f);

        // The base with its keyboard, seen from above and in front.
        juce::Path base;
        // A trapezium that widens toward the viewer: 30 px beyond the lid on each side at y 430,
        // and 120 px at y 640, the level where the controller's top edge begins.
        base.startNewSubPath (lid.getX() - 30.0f, lid.getBottom());
        base.lineTo (lid.getRight() + 30.0f, lid.getBottom());
        base.lineTo (lid.getRight() + 120.0f, 640.0f);
        base.lineTo (lid.getX() - 120.0f, 640.0f);
        base.closeSubPath();
        softShadow (g, base, juce::Colours::black.withAlpha (0.8f), 40.0f, { 0.0f, 30.0f });
        fillVertical (g, base, palette.bodyLift.brighter (0.2f), palette.body);
        rimLight (g, base, palette.highlight.withAlpha (0.25f), 2.0f);

        for (int row = 0; row < 5; ++row)
        {
            // Goes from 0 to 0.8 over the five rows. It moves the rows down by 22 px each, from y
            // 448 to 536, and makes the keys a little taller toward the viewer, from 16 to 19.2
            // px.
            const auto t = (float) row / 5.0f;
            const auto y = lid.getBottom() + 18.0f + t * 110.0f;
            const auto inset = 40.0f + (1.0f - t) * -30.0f;
            // The two terms combine to 10 - 30 * t px inside the lid on each side. Row 0 starts 10
            // px inside and row 4 starts 14 px outside, which follows the widening base.
            const auto x0 = lid.getX() + inset - t * 60.0f, x1 = lid.getRight() - inset + t * 60.0f;
            const auto keys = 14;

            for (int k = 0; k < keys; ++k)
            {
                // Each key gives up 3 px at either side, which leaves a gap of 6 px between
                // neighbours.
                const auto kw = (x1 - x0) / (float) keys;
                g.setColour (juce::Colour (0xff0c0c10).withAlpha (0.85f));
                g.fillRoundedRectangle (x0 + (float) k * kw + 3.0f, y, kw - 6.0f, 16.0f + t * 4.0f, 3.0f);
            }
        }

        // The lid and the screen.
        juce::Path lidShape;
        lidShape.addRoundedRectangle (lid, 14.0f);
        fillVertical (g, lidShape, juce::Colour (0xff0c0c10), juce::Colour (0xff1c1c22));
        rimLight (g, lidShape, palette.highlight.withAlpha (0.2f), 2.0f);

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e0d14), screen.getX(), screen.getY(), juce::Colour (0xff16141e), screen.getRight(), screen.getBottom(), false));
        g.fillRect (screen);

        // Top bar of the DJ software.
        g.setColour (juce::Colour (0xff1e1c28));
        g.fillRect (screen.withHeight (26.0f));

        for (int i = 0; i < 6; ++i)
        {
            g.setColour (juce::Colours::white.withAlpha (0.25f));
            g.fillRoundedRectangle (screen.getX() + 16.0f + (float) i * 46.0f, screen.getY() + 9.0f, 30.0f, 8.0f, 3.0f);
        }

        // Two waveform lanes, one per deck, in the deck colours.
        const auto laneA = juce::Rectangle<float> (screen.getX() + 14.0f, screen.getY() + 38.0f, screen.getWidth() - 28.0f, 50.0f);
        // The lanes are 50 px high, so a shift of 62 leaves 12 px between them.
        const auto laneB = laneA.translated (0.0f, 62.0f);
        // drawController picks its deck colours with the same four values; change both places
        // together, or the screen and the hardware will disagree about which deck is which.
        const auto deckA = skin == Skin::normal ? juce::Colour (0xff8f55ff) : juce::Colour (0xff27d9cf);
        const auto deckB = skin == Skin::normal ? juce::Colour (0xff3f7dff) : juce::Colour (0xffff4fa0);
        // Shared by both lanes: the second goes on with the sequence where the first stopped, so
        // the two waveforms differ.
        juce::Random random (skin == Skin::normal ? 61 : 62);

        for (const auto& [lane, colour] : { std::pair { laneA, deckA }, std::pair { laneB, deckB } })
        {
            g.setColour (juce::Colour (0xff08080c));
            g.fillRoundedRectangle (lane, 4.0f);
            auto envelope = 0.5f;

            for (auto x = lane.getX() + 2.0f; x < lane.getRight() - 2.0f; x += 2.0f)
            {
                // A random walk: each 2 px step moves the level by at most 0.125, so loud and
                // quiet stretches build up gradually. The limits keep a bar from vanishing or
                // leaving the lane.
                envelope = juce::jlimit (0.15f, 1.0f, envelope + (random.nextFloat() - 0.5f) * 0.25f);
                // The sixth power narrows the sine to short peaks about 70 px apart (pi / 0.045),
                // which read as beats; between them the factor falls to 0.55, not to nothing.
                const auto beat = 0.55f + 0.45f * std::pow (std::abs (std::sin ((x - lane.getX()) * 0.045f)), 6.0f);
                // Half the height of the bar. At full envelope and beat it is 50 * 0.46 = 23 px,
                // so the whole bar is 46 px and stays inside the lane.
                const auto h = lane.getHeight() * 0.46f * envelope * beat;
                g.setColour (colour.withAlpha (0.9f));
                g.fillRect (x, lane.getCentreY() - h, 1.4f, h * 2.0f);
                // A pale core over the middle 40 percent of the same bar.
                g.setColour (juce::Colours::white.withAlpha (0.4f));
                g.fillRect (x, lane.getCentreY() - h * 0.4f, 1.4f, h * 0.8f);
            }

            // The play position, fixed at the middle of the lane and drawn last so that the bars
            // do not cover it.
            g.setColour (juce::Colours::white.withAlpha (0.85f));
            g.fillRect (lane.getX() + lane.getWidth() * 0.5f - 1.0f, lane.getY(), 2.0f, lane.getHeight());
        }

        // The two deck panels below, each with the seat of a small turning disc icon.
        for (const auto& disc : { desk::leftLaptopDisc, desk::rightLaptopDisc })
        {
            // The disc ellipses are used as picture pixels as they stand, without toPixels, and
            // the panel is built around their centre. If a disc moves in the geometry, its panel
            // and text bars move with it.
            const auto panel = juce::Rectangle<float> (disc.cx - 150.0f, disc.cy - 52.0f, 300.0f, 104.0f);
            g.setColour (juce::Colour (0xff1a1824));
            g.fillRoundedRectangle (panel, 6.0f);
            g.setColour (juce::Colour (0xff050508));
            // Only the empty seat is painted, in the exact size of the shared ellipse, so that a
            // disc drawn to the same ellipse fills it.
            g.fillEllipse (disc.cx - disc.rx, disc.cy - disc.ry, disc.rx * 2.0f, disc.ry * 2.0f);
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.drawEllipse (disc.cx - disc.rx, disc.cy - disc.ry, disc.rx * 2.0f, disc.ry * 2.0f, 1.5f);

            for (int line = 0; line < 3; ++line)
            {
                // The text bars go on the side of the disc that faces the middle of the picture.
                const auto side = disc.cx < W * 0.5f ? 1.0f : -1.0f;
                // On the right-hand panel the start is moved left by the gap of 18 and the longest
                // bar of 90. The 64 px bars start at the same x, so the block stays left-aligned
                // there too.
                const auto x = side > 0 ? disc.cx + disc.rx + 18.0f : disc.cx - disc.rx - 18.0f - 90.0f;
                g.setColour (juce::Colours::white.withAlpha (line == 0 ? 0.6f : 0.25f));
                g.fillRoundedRectangle (x, disc.cy - 26.0f + (float) line * 20.0f, line == 0 ? 90.0f : 64.0f, 8.0f, 3.0f);
            }
        }

        // Library rows at the bottom of the screen.
        for (int row = 0; row < 3; ++row)
        {
            // The rows start at y 346, 366 and 386 and are 16 px high, so the last ends at 402,
            // just inside the screen's bottom at 404. A fourth row would run over the frame.
            const auto y = screen.getY() + 336.0f + (float) row * 20.0f;
            // The first row stands out in the deck A colour like a selected entry; the others are
            // barely visible stripes.
            g.setColour (row == 0 ? deckA.withAlpha (0.25f) : juce::Colours::white.withAlpha (0.04f));
            g.fillRect (screen.getX() + 14.0f, y, screen.getWidth() - 28.0f, 16.0f);
            g.setColour (juce::Colours::white.withAlpha (0.3f));
            g.fillRoundedRectangle (screen.getX() + 24.0f, y + 5.0f, 180.0f, 6.0f, 3.0f);
            g.fillRoundedRectangle (screen.getX() + 260.0f, y + 5.0f, 120.0f, 6.0f, 3.0f);
        }

        // The sheen goes on after the contents, since it lies on the glass in front of them.
        juce::Path glass;
        glass.addRectangle (screen);
        glassSheen (g, glass, 0.07f);

        // The screen throws its light onto the base and the desk.
        lightPool (g, { screen.getCentreX(), 560.0f }, 700.0f, 140.0f, palette.screen.withAlpha (0.12f));
    }

    //==============================================================================
    void drawKnob (juce::Graphics& g, juce::Point<float> c, float r, float value, const Palette& palette, juce::Colour ring)
    {
        // The shadow is the knob's own outline, moved right and down. A circle lying at the desk's
        // angle keeps its width and has its height multiplied by `slant`, about 0.66: a radius of
        // 34 becomes about 22.4 px vertically.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillEllipse (c.x - r + 6.0f, c.y - r * slant + 10.0f, r * 2.0f, r * 2.0f * slant);

        // Side of the knob, then its top, seen at the desk's slant.
        const auto h = r * 0.45f;
        // The foot ellipse plus a block reaching up by `h`. The block's top edge runs along the
        // widest line of the top ellipse, so the ellipse drawn next hides it and only the curved
        // side remains.
        juce::Path side;
        side.addRectangle (c.x - r, c.y - h, r * 2.0f, h);
        side.addEllipse (c.x - r, c.y - r * slant, r * 2.0f, r * 2.0f * slant);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2e2e34), c.x - r, c.y, juce::Colour (0xff0a0a0c), c.x + r, c.y, false));
        g.fillPath (side);

        const auto topY = c.y - h;
        juce::ColourGradient top (palette.bodyLift.brighter (0.5f), c.x - r * 0.4f, topY - r * slant * 0.6f, juce::Colour (0xff141418), c.x + r * 0.6f, topY + r * slant, false);
        g.setGradientFill (top);
        g.fillEllipse (c.x - r, topY - r * slant, r * 2.0f, r * 2.0f * slant);
        g.setColour (ring.withAlpha (0.55f));
        g.drawEllipse (c.x - r, topY - r * slant, r * 2.0f, r * 2.0f * slant, 2.0f);

        // Value 0.5 gives angle 0, pointing straight up; 0 and 1 give -2.35 and 2.35 radians,
        // about 135 degrees to either side.
        const auto a = (value - 0.5f) * 4.7f;
        g.setColour (juce::Colours::white.withAlpha (0.9f));
        // The vertical part is multiplied by `slant` as well, which keeps the pointer on the
        // tilted top and inside its rim at each angle.
        g.drawLine (c.x + r * 0.2f * std::sin (a), topY - r * slant * 0.2f * std::cos (a),
                    c.x + r * 0.85f * std::sin (a), topY - r * slant * 0.85f * std::cos (a), 4.0f);
    }

    void drawFader (juce::Graphics& g, juce::Rectangle<float> slot, float value, bool horizontal, const Palette& palette)
    {
        g.setColour (juce::Colour (0xff040405));
        g.fillRoundedRectangle (slot, 4.0f);
        g.setColour (palette.highlight.withAlpha (0.08f));
        g.drawRoundedRectangle (slot.expanded (2.0f), 5.0f, 1.5f);

        // The value counts from the left of a horizontal slot and from the top of a vertical one,
        // so a larger value is further down. The pitch slot at y 760 with 330 px and 0.45 puts the
        // cap's centre at 760 + 148.5 - 8 = 900.5; the 8 px lift makes it stand above the panel.
        const auto cap = horizontal ? juce::Rectangle<float> (42.0f, 64.0f).withCentre ({ slot.getX() + slot.getWidth() * value, slot.getCentreY() - 8.0f })
                                    : juce::Rectangle<float> (70.0f, 38.0f).withCentre ({ slot.getCentreX(), slot.getY() + slot.getHeight() * value - 8.0f });
        juce::Path capShape;
        capShape.addRoundedRectangle (cap, 6.0f);
        softShadow (g, capShape, juce::Colours::black.withAlpha (0.7f), 10.0f, { 4.0f, 12.0f });
        fillVertical (g, capShape, juce::Colour (0xff5a5a64), juce::Colour (0xff18181c));
        g.setColour (juce::Colours::white.withAlpha (0.8f));

        // The grip line runs across the direction of travel: upright on a horizontal fader, level
        // on a vertical one.
        if (horizontal)
            g.fillRect (cap.getCentreX() - 1.5f, cap.getY() + 8.0f, 3.0f, cap.getHeight() - 16.0f);
        else
            g.fillRect (cap.getX() + 8.0f, cap.getCentreY() - 1.5f, cap.getWidth() - 16.0f, 3.0f);
    }

    void drawPlatter (juce::Graphics& g, const Ellipse& platter, const Ellipse& label, const Palette& palette, juce::Colour deckColour)
    {
        const auto cx = platter.cx, cy = platter.cy, rx = platter.rx, ry = platter.ry;

        // The well the platter sits in, and its shadow.
        g.setColour (juce::Colour (0xff050506));
        // The well is wider than the platter by 22 px and sits 8 px lower, so more of it shows in
        // front than behind. The platter covers its middle.
        g.fillPath (ellipse (cx, cy + 8.0f, rx + 22.0f, ry + 18.0f));
        g.setColour (palette.highlight.withAlpha (0.1f));
        g.strokePath (ellipse (cx, cy + 8.0f, rx + 22.0f, ry + 18.0f), juce::PathStrokeType (2.0f));
        softShadow (g, ellipse (cx + 6.0f, cy + 22.0f, rx, ry), juce::Colours::black.withAlpha (0.9f), 14.0f);

        // The platter's edge band, then the top ring of brushed metal.
        juce::Path band = ellipse (cx, cy + 14.0f, rx, ry);
        // Joins the lower ellipse to the top one, 14 px above it. Without the rectangle, notches
        // would show at the far left and right, where the two ellipses curve away from each other.
        band.addRectangle (cx - rx, cy, rx * 2.0f, 14.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a5a64), cx - rx, cy, juce::Colour (0xff18181c), cx + rx, cy, false));
        g.fillPath (band);

        juce::ColourGradient metal (palette.highlight, cx - rx * 0.7f, cy - ry, juce::Colour (0xff2a2a30), cx + rx * 0.6f, cy + ry, false);
        // The extra stops let the metal fall dark and brighten again at 0.8 before it ends dark,
        // which reads as a second reflection on the opposite side of the ring.
        metal.addColour (0.35, juce::Colour (0xff8a8a94));
        metal.addColour (0.6, juce::Colour (0xff4a4a54));
        metal.addColour (0.8, palette.highlight.withMultipliedBrightness (0.7f));
        g.setGradientFill (metal);
        g.fillPath (ellipse (cx, cy, rx, ry));

        // Two soft highlights travelling round the ring, in the room's lights.
        lightPool (g, { cx - rx * 0.6f, cy - ry * 0.7f }, rx * 0.5f, ry * 0.3f, palette.keyLight.withAlpha (0.45f));
        lightPool (g, { cx + rx * 0.65f, cy + ry * 0.6f }, rx * 0.5f, ry * 0.3f, palette.fillLight.withAlpha (0.45f));

        // The jog surface: dark, finely grooved, with a rim of deck colour.
        const auto inner = 0.86f;
        // Covers the metal out to 0.86 of the radius, so a ring of 14 percent stays visible. It
        // must follow the two light pools above, since it also hides the part of them that falls
        // inside the ring.
        g.setColour (juce::Colour (0xff09090c));
        g.fillPath (ellipse (cx, cy, rx * inner, ry * inner));

        // Grooves every 0.012 of the radius from 0.44 outward. Nothing is drawn further in, where
        // the centre label takes over.
        for (auto r = 0.44f; r < inner; r += 0.012f)
        {
            // The alpha swings between 0.018 and 0.038, once in roughly four grooves, so the
            // surface shows faint bands instead of an even grey.
            g.setColour (juce::Colours::white.withAlpha (0.018f + 0.02f * std::abs (std::sin (r * 60.0f))));
            g.strokePath (ellipse (cx, cy, rx * r, ry * r), juce::PathStrokeType (1.2f));
        }

        g.setColour (deckColour.withAlpha (0.5f));
        g.strokePath (ellipse (cx, cy, rx * inner, ry * inner), juce::PathStrokeType (3.0f));
        lightPool (g, { cx, cy - ry * 0.55f }, rx * 0.55f, ry * 0.18f, juce::Colours::white.withAlpha (0.08f));

        // Centre label seat: a matte disc for the turning label, with a soft lip.
        g.setColour (juce::Colour (0xff141218));
        // The label has its own ellipse from the geometry, so its seat matches the turning label
        // even if that is not exactly centred on the platter.
        g.fillPath (ellipse (label.cx, label.cy, label.rx, label.ry));
        g.setColour (deckColour.withAlpha (0.18f));
        // Tint over dark, then dark again at 0.9: what remains is a thin ring of deck colour
        // between 0.9 and 0.96 of the label's radius.
        g.fillPath (ellipse (label.cx, label.cy, label.rx * 0.96f, label.ry * 0.96f));
        g.setColour (juce::Colour (0xff141218));
        g.fillPath (ellipse (label.cx, label.cy, label.rx * 0.9f, label.ry * 0.9f));
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (ellipse (label.cx, label.cy, label.rx, label.ry), juce::PathStrokeType (2.0f));

        // A thin bright rim on the platter edge: the light catching the metal.
        g.setColour (palette.highlight.withAlpha (0.55f));
        // Drawn 1.5 px inside the edge; the stroke reaches 1 px to either side, so it stays on the
        // metal.
        g.strokePath (ellipse (cx, cy, rx - 1.5f, ry - 1.5f), juce::PathStrokeType (2.0f));
    }

    void drawPads (juce::Graphics& g, const Box& block, juce::Colour colour)
    {
        // Takes the block in the geometry's own units and converts it here, so callers must not
        // convert it first.
        const auto area = toRectangle (desk::toPixels (block));
        constexpr float gap = 12.0f;
        // A row of n pads has n - 1 gaps. As an example, four columns in a block 436 px wide would
        // give (436 - 36) / 4 = 100 px each, and the outer pads end exactly on the block's border.
        const auto pw = (area.getWidth() - gap * (float) (desk::padColumns - 1)) / (float) desk::padColumns;
        const auto ph = (area.getHeight() - gap * (float) (desk::padRows - 1)) / (float) desk::padRows;

        // A dark tray 10 px larger than the block; it shows through the gaps between the pads.
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillRoundedRectangle (area.expanded (10.0f), 10.0f);

        for (int row = 0; row < desk::padRows; ++row)
            for (int column = 0; column < desk::padColumns; ++column)
            {
                const auto pad = juce::Rectangle<float> (area.getX() + (float) column * (pw + gap), area.getY() + (float) row * (ph + gap), pw, ph);
                juce::Path shape;
                shape.addRoundedRectangle (pad, 8.0f);
                fillVertical (g, shape, mix (juce::Colour (0xff2e2c36), colour, 0.28f), mix (juce::Colour (0xff111016), colour, 0.12f));
                g.setColour (colour.withAlpha (0.5f));
                g.strokePath (shape, juce::PathStrokeType (2.0f));
                rimLight (g, shape, juce::Colours::white.withAlpha (0.22f), 2.0f);
            }
    }

    void drawRoundButton (juce::Graphics& g, juce::Point<float> c, float r, juce::Colour light, bool play)
    {
        // `r` is the horizontal radius; the height follows from `slant`, so a button of 46 is
        // about 61 px high.
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillPath (ellipse (c.x + 4.0f, c.y + 10.0f, r, r * slant));
        juce::Path button = ellipse (c.x, c.y, r, r * slant);
        fillVertical (g, button, juce::Colour (0xff3a3a42), juce::Colour (0xff101014));
        g.setColour (light.withAlpha (0.75f));
        g.strokePath (button, juce::PathStrokeType (3.0f));

        juce::Path glyph;

        // The play button gets a triangle followed by a bar, the other one a single flat bar. With
        // a radius of 46 the triangle spans -11.5 to 13.8 px from the centre and the bar starts at
        // 15.6, which leaves a small gap.
        if (play)
        {
            glyph.addTriangle (c.x - r * 0.25f, c.y - r * 0.3f * slant, c.x - r * 0.25f, c.y + r * 0.3f * slant, c.x + r * 0.3f, c.y);
            glyph.addRectangle (c.x + r * 0.34f, c.y - r * 0.3f * slant, r * 0.08f, r * 0.6f * slant);
        }
        else
        {
            glyph.addRectangle (c.x - r * 0.3f, c.y - r * 0.08f, r * 0.6f, r * 0.16f);
        }

        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.fillPath (glyph);
    }

    void drawController (juce::Graphics& g, Skin skin, const Palette& palette)
    {
        // Must stay equal to the deck colours in drawLaptop.
        const auto deckA = skin == Skin::normal ? juce::Colour (0xff8f55ff) : juce::Colour (0xff27d9cf);
        const auto deckB = skin == Skin::normal ? juce::Colour (0xff3f7dff) : juce::Colour (0xffff4fa0);

        juce::Path body;
        // The far edge is 40 px shorter at each end than the near one, for perspective. The plate
        // ends at y 1352, 40 px above the controller's bottom, which leaves room for the front
        // lip.
        body.startNewSubPath (controller.getX() + 40.0f, controller.getY());
        body.lineTo (controller.getRight() - 40.0f, controller.getY());
        body.lineTo (controller.getRight(), controller.getBottom() - 40.0f);
        body.lineTo (controller.getX(), controller.getBottom() - 40.0f);
        body.closeSubPath();
        const auto top = body.createPathWithRoundedCorners (36.0f);

        juce::Path frontLip;
        // Runs from y 1316 to 1392. The plate is painted after it and covers it down to 1352, so
        // the upper rounded corners vanish and 40 px stay in view as the front face.
        frontLip.addRoundedRectangle (controller.getX(), controller.getBottom() - 76.0f, controller.getWidth(), 76.0f, 30.0f);

        softShadow (g, top, juce::Colours::black.withAlpha (0.9f), 70.0f, { 0.0f, 60.0f });
        fillVertical (g, frontLip, juce::Colour (0xff1c1c22), juce::Colour (0xff060607));
        rimLight (g, frontLip, palette.highlight.withAlpha (0.12f), 2.0f);

        juce::ColourGradient plate (palette.bodyLift, controller.getCentreX(), controller.getY(), palette.body.darker (0.3f), controller.getCentreX(), controller.getBottom(), false);
        g.setGradientFill (plate);
        g.fillPath (top);

        // Brushed top plate and the lights of the room on it.
        {
            // The clip keeps streaks and light on the plate. A streak can start anywhere and be up
            // to 700 px long, so without it many would run out over the desk.
            g.saveState();
            g.reduceClipRegion (top);
            juce::Random random (skin == Skin::normal ? 88 : 89);

            for (int streak = 0; streak < 1400; ++streak)
            {
                // The picture depends on the order in which numbers are taken from `random`:
                // swapping the y and x lines would move every streak.
                const auto y = controller.getY() + random.nextFloat() * controller.getHeight();
                const auto x = controller.getX() + random.nextFloat() * controller.getWidth();
                g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black).withAlpha (0.02f + random.nextFloat() * 0.03f));
                g.fillRect (x, y, 200.0f + random.nextFloat() * 500.0f, 1.2f);
            }

            lightPool (g, { controller.getX(), controller.getY() + 200.0f }, 1100.0f, 500.0f, palette.keyLight.withAlpha (0.3f));
            lightPool (g, { controller.getRight(), controller.getY() + 200.0f }, 1100.0f, 500.0f, palette.fillLight.withAlpha (0.28f));
            // Drops the clip again; the rim, the lip's light strip and the glow below it reach
            // beyond the plate.
            g.restoreState();
        }

        rimLight (g, top, palette.highlight.withAlpha (0.4f), 3.0f);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (top, juce::PathStrokeType (2.0f));

        // An LED strip along the front edge, running from one deck colour to the other, and
        // its glow on the desk below.
        const auto stripY = controller.getBottom() - 40.0f;
        // Centred on the controller's lower edge at y 1392, so about half of each glow falls on
        // the desk and half on the lip. It comes before the strip, which stays crisp on top.
        lightPool (g, { controller.getX() + controller.getWidth() * 0.25f, stripY + 40.0f }, 900.0f, 90.0f, deckA.withAlpha (0.3f));
        lightPool (g, { controller.getX() + controller.getWidth() * 0.75f, stripY + 40.0f }, 900.0f, 90.0f, deckB.withAlpha (0.3f));
        // The gradient spans the same 60 px insets as the strip, so each end shows its pure deck
        // colour.
        g.setGradientFill (juce::ColourGradient (deckA, controller.getX() + 60.0f, stripY, deckB, controller.getRight() - 60.0f, stripY, false));
        g.fillRoundedRectangle (controller.getX() + 60.0f, stripY + 2.0f, controller.getWidth() - 120.0f, 5.0f, 2.5f);

        // Deck sections: the mixer between them sits on a darker panel.
        const auto mixer = juce::Rectangle<float> (1600.0f, 680.0f, 640.0f, 640.0f);
        juce::Path mixerPanel;
        mixerPanel.addRoundedRectangle (mixer, 18.0f);
        // The panel is symmetrical about x 1920 (1600 to 2240). Knobs, ladders and faders are
        // painted over it further down, so it has to come first.
        fillVertical (g, mixerPanel, palette.body.darker (0.1f), palette.body.darker (0.5f));
        g.setColour (palette.highlight.withAlpha (0.12f));
        g.strokePath (mixerPanel, juce::PathStrokeType (2.0f));

        // Per deck: a small display, the platter, pitch fader, transport buttons and pads.
        struct DeckLayout
        {
            // Platter, label and pads are held by reference, so their targets must outlive the
            // loop below. The converted platters are kept in two local variables for as long as
            // the loop needs them.
            const Ellipse& platter;
            const Ellipse& label;
            const Box& pads;
            juce::Colour colour;
            float pitchX, transportX;
        };

        // Units differ by part: platters are converted to pixels here, pads inside drawPads, and
        // the label ellipses are used as they stand. A part converted twice, or not at all, would
        // land in the wrong place.
        const auto leftPlatter = desk::toPixels (desk::leftPlatter);
        const auto rightPlatter = desk::toPixels (desk::rightPlatter);

        for (const auto& deck : { DeckLayout { leftPlatter, desk::leftPlatterLabel, desk::leftPads, deckA, 820.0f, 900.0f },
                                  DeckLayout { rightPlatter, desk::rightPlatterLabel, desk::rightPads, deckB, 3020.0f, 2940.0f } })
        {
            // Centred over the platter, from y 683 to 729, so it follows if the platter moves
            // sideways; its height on the plate is fixed.
            const auto display = juce::Rectangle<float> (220.0f, 46.0f).withCentre ({ deck.platter.cx, 706.0f });
            g.setColour (juce::Colour (0xff050507));
            g.fillRoundedRectangle (display.expanded (6.0f), 8.0f);
            g.setColour (deck.colour.withAlpha (0.25f));
            g.fillRoundedRectangle (display, 5.0f);
            g.setColour (juce::Colours::white.withAlpha (0.7f));
            g.fillRoundedRectangle (display.getX() + 14.0f, display.getY() + 12.0f, 90.0f, 9.0f, 3.0f);
            g.setColour (deck.colour.brighter (0.4f));
            g.fillRoundedRectangle (display.getX() + 14.0f, display.getY() + 28.0f, 150.0f, 6.0f, 3.0f);

            drawPlatter (g, deck.platter, deck.label, palette, deck.colour);
            drawPads (g, deck.pads, deck.colour);
            // The slot is 16 px wide, so taking off 8 centres it on pitchX. The two decks mirror
            // each other here: 820 and 3020 are both 1100 px from the middle.
            drawFader (g, { deck.pitchX - 8.0f, 760.0f, 16.0f, 330.0f }, 0.45f, false, palette);

            // Eleven marks, 33 px apart, cover the fader's 330 px from end to end. Mark 5 at y 925
            // is the zero position, so it is longer and brighter.
            for (int mark = 0; mark <= 10; ++mark)
            {
                g.setColour (juce::Colours::white.withAlpha (mark == 5 ? 0.6f : 0.25f));
                g.fillRect (deck.pitchX + 22.0f, 760.0f + (float) mark * 33.0f, mark == 5 ? 22.0f : 12.0f, 2.0f);
            }

            const auto buttonY = 1184.0f;
            // The plain button sits above the play button. Their centres are 86 px apart and each
            // is about 61 px high, so roughly 25 px stay free between them.
            drawRoundButton (g, { deck.transportX - 28.0f, buttonY }, 46.0f, deck.colour, false);
            drawRoundButton (g, { deck.transportX - 28.0f, buttonY + 86.0f }, 46.0f, deck.colour, true);
        }

        // Mixer: gain and three EQ knobs per channel, level ladders, channel faders, crossfader.
        for (const auto& [x, colour] : { std::pair { 1760.0f, deckA }, std::pair { 2080.0f, deckB } })
        {
            // Four knobs at y 760, 848, 936 and 1024, each turned a little further than the last
            // (0.35 to 0.65). The first wears the deck colour to set it apart, and the last ends
            // above the channel fader's slot at 1080.
            for (int k = 0; k < 4; ++k)
                drawKnob (g, { x, 760.0f + (float) k * 88.0f }, 34.0f, 0.35f + 0.1f * (float) k, palette, k == 0 ? colour : palette.highlight);

            drawFader (g, { x - 8.0f, 1080.0f, 16.0f, 170.0f }, 0.3f, false, palette);
        }

        // The level ladders stand dark: the view lights them by the output level.
        namespace ladder = sceneGeometry::desk::ladder;

        for (size_t side = 0; side < ladder::x.size(); ++side)
            for (int led = 0; led < ladder::leds; ++led)
            {
                // Decides the colour zone of one segment. Red is checked before amber, so a share
                // above both limits counts as red; whatever is above neither takes the colour of
                // its own deck.
                const auto share = ladder::share (led);
                const auto colour = share > ladder::redFrom ? juce::Colour (ladder::red) : share > ladder::amberFrom ? juce::Colour (ladder::amber)
                                                                                                                     : (side == 0 ? deckA : deckB);
                // Segment 0 is the lowest and each further one lies one pitch higher. The places
                // come from the shared ladder constants, so lit segments placed by the same
                // constants fall exactly on these.
                const auto x = ladder::x[side], y = ladder::bottomY - (float) led * ladder::pitch;
                g.setColour (juce::Colour (0xff050507));
                g.fillRect (x - 0.5f * ladder::ledWidth - 2.0f, y - 2.0f, ladder::ledWidth + 4.0f, ladder::ledHeight + 4.0f);
                // Enough colour to recognise the zones while the segment still looks switched off.
                g.setColour (colour.withAlpha (0.16f));
                g.fillRect (x - 0.5f * ladder::ledWidth, y, ladder::ledWidth, ladder::ledHeight);
            }

        drawKnob (g, { 1920.0f, 1120.0f }, 30.0f, 0.7f, palette, palette.highlight);
        // The slot runs from x 1760 to 2080, the same x as the two channels, and 0.5 puts its cap
        // halfway between them.
        drawFader (g, { 1760.0f, 1290.0f, 320.0f, 14.0f }, 0.5f, true, palette);
    }

    //==============================================================================
    void drawHeadphones (juce::Graphics& g, const Palette& palette)
    {
        // Both the ends of the headband and the centres of the cups. The cups are drawn after the
        // band and hide where it ends.
        const juce::Point<float> left (330.0f, 1560.0f), right (640.0f, 1500.0f);
        juce::Path band;
        band.startNewSubPath (left);
        band.cubicTo (300.0f, 1380.0f, 620.0f, 1330.0f, right.x, right.y);
        softShadow (g, band, juce::Colours::black.withAlpha (0.7f), 20.0f, { 10.0f, 30.0f });
        g.setColour (juce::Colour (0xff141418));
        g.strokePath (band, juce::PathStrokeType (34.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (palette.highlight.withAlpha (0.25f));
        // The same curve again, thinner and 12 px higher. The band reaches 17 px from its middle,
        // so along its top this line of light stays on the band.
        g.strokePath (band, juce::PathStrokeType (4.0f), juce::AffineTransform::translation (0.0f, -12.0f));

        for (const auto& c : { left, right })
        {
            const auto cup = ellipse (c.x, c.y, 120.0f, 120.0f * slant);
            softShadow (g, cup, juce::Colours::black.withAlpha (0.85f), 26.0f, { 12.0f, 26.0f });
            // The cup's depth, built like the platter's edge: an ellipse 30 px lower, joined to
            // the cup by a rectangle. It is filled before the cup, which then covers its upper
            // half.
            juce::Path side = ellipse (c.x, c.y + 30.0f, 120.0f, 120.0f * slant);
            side.addRectangle (c.x - 120.0f, c.y, 240.0f, 30.0f);
            fillLinear (g, side, juce::Colour (0xff202026), { c.x - 120.0f, c.y }, juce::Colour (0xff050506), { c.x + 120.0f, c.y });
            fillVertical (g, cup, palette.bodyLift.brighter (0.3f), juce::Colour (0xff0c0c0f));
            g.setColour (juce::Colour (0xff09090b));
            g.fillPath (ellipse (c.x, c.y, 74.0f, 74.0f * slant));
            g.setColour (palette.highlight.withAlpha (0.3f));
            g.strokePath (cup, juce::PathStrokeType (2.5f));
            lightPool (g, { c.x - 50.0f, c.y - 30.0f }, 80.0f, 30.0f, palette.keyLight.withAlpha (0.3f));
        }

        juce::Path cable;
        // Starts on the side of the left cup and is drawn over it, so the cable seems to come out
        // of the cup.
        cable.startNewSubPath (left.x + 40.0f, left.y + 60.0f);
        cable.cubicTo (500.0f, 1720.0f, 800.0f, 1600.0f, 980.0f, 1730.0f);
        g.setColour (juce::Colour (0xff0a0a0c));
        g.strokePath (cable, juce::PathStrokeType (9.0f));
    }

    void drawPhone (juce::Graphics& g, Skin skin, const Palette& palette)
    {
        // About 7 degrees anticlockwise. Body, screen and clock are all laid out upright and then
        // turned by this one transform about the same point, which keeps them lined up.
        const auto turn = juce::AffineTransform::rotation (-0.12f, 1180.0f, 1580.0f);
        juce::Path phone;
        phone.addRoundedRectangle (1020.0f, 1470.0f, 320.0f, 190.0f, 26.0f);
        phone.applyTransform (turn);
        softShadow (g, phone, juce::Colours::black.withAlpha (0.85f), 24.0f, { 8.0f, 24.0f });
        fillVertical (g, phone, juce::Colour (0xff2a2a30), juce::Colour (0xff0a0a0c));

        juce::Path screen;
        screen.addRoundedRectangle (1034.0f, 1482.0f, 292.0f, 166.0f, 18.0f);
        screen.applyTransform (turn);
        // The gradient's end points are the screen's corners before the turn. They are not
        // transformed with the path, which at this small angle only shifts the blend slightly.
        g.setGradientFill (juce::ColourGradient (palette.keyLight.withMultipliedBrightness (0.5f), 1034.0f, 1482.0f,
                                                 (skin == Skin::nova ? palette.warmLight : palette.fillLight).withMultipliedBrightness (0.4f), 1326.0f, 1648.0f, false));
        g.fillPath (screen);
        glassSheen (g, screen, 0.18f);
        juce::Path clock;
        clock.addRoundedRectangle (1080.0f, 1530.0f, 110.0f, 30.0f, 8.0f);
        clock.applyTransform (turn);
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.fillPath (clock);
    }

    void drawNotebook (juce::Graphics& g, Skin skin, const Palette& palette)
    {
        // About 6 degrees clockwise. Cover and pages are turned as paths; the ruling, the fold and
        // the writing are laid out upright and turned by the Graphics instead.
        const auto turn = juce::AffineTransform::rotation (0.1f, 3440.0f, 1560.0f);
        const auto paper = skin == Skin::nova ? juce::Colour (0xfff2dcc0) : juce::Colour (0xffd8d8de);
        juce::Path cover;
        cover.addRoundedRectangle (3180.0f, 1420.0f, 520.0f, 300.0f, 14.0f);
        cover.applyTransform (turn);
        softShadow (g, cover, juce::Colours::black.withAlpha (0.8f), 30.0f, { 10.0f, 26.0f });
        g.setColour (skin == Skin::nova ? juce::Colour (0xff3a1a14) : juce::Colour (0xff16161a));
        g.fillPath (cover);

        juce::Path pages;
        pages.addRoundedRectangle (3192.0f, 1428.0f, 496.0f, 280.0f, 10.0f);
        pages.applyTransform (turn);
        fillVertical (g, pages, paper, paper.darker (0.35f));

        g.saveState();
        // `pages` is already turned, so it has to become the clip before the transform is added.
        // The other way round it would be turned twice and cut the lines at the wrong angle.
        g.reduceClipRegion (pages);
        g.addTransform (turn);

        // Nine ruled lines, from y 1466 to 1674, 26 px apart.
        for (float y = 1466.0f; y < 1700.0f; y += 26.0f)
        {
            g.setColour (palette.fillLight.withAlpha (0.25f));
            g.fillRect (3200.0f, y, 480.0f, 1.5f);
        }

        g.setColour (juce::Colours::black.withAlpha (0.2f));
        // The fold: 4 px centred on x 3440, the middle of the pages (3192 + 496 / 2).
        g.fillRect (3438.0f, 1428.0f, 4.0f, 280.0f);

        // A few lines of handwriting on the left page.
        juce::Random random (skin == Skin::normal ? 5 : 6);

        for (int line = 0; line < 6; ++line)
        {
            juce::Path ink;
            auto x = 3220.0f;
            // The base of the writing lies 8 px above a ruled line. The spacing of 26 must stay
            // equal to that of the ruling, or the text drifts off its lines.
            const auto y = 1458.0f + (float) line * 26.0f;
            ink.startNewSubPath (x, y);

            // The limit is drawn anew before each stroke, so lines end unevenly somewhere between
            // x 3310 and about 3404, clear of the fold at 3438.
            while (x < 3390.0f - random.nextFloat() * 80.0f)
            {
                x += 6.0f + random.nextFloat() * 8.0f;
                // Each point lies up to 10 px above the base line and not below it, which gives
                // the zigzag the look of script.
                ink.lineTo (x, y - random.nextFloat() * 10.0f);
            }

            g.setColour (juce::Colour (0xff20202a).withAlpha (0.55f));
            g.strokePath (ink, juce::PathStrokeType (1.6f));
        }

        // Takes away the clip and the turn together. The pen needs neither: it has its own angle,
        // and its shadow may fall past the pages.
        g.restoreState();

        // The pen lies across the pages.
        juce::Path pen;
        pen.addRoundedRectangle (3250.0f, 1600.0f, 420.0f, 22.0f, 11.0f);
        // Turns the pen about its own centre (3250 + 210, 1600 + 11), so it tilts about 20
        // degrees, right end up, without moving from its place.
        pen.applyTransform (juce::AffineTransform::rotation (-0.35f, 3460.0f, 1611.0f));
        softShadow (g, pen, juce::Colours::black.withAlpha (0.7f), 10.0f, { 6.0f, 14.0f });
        fillVertical (g, pen, palette.highlight, juce::Colour (0xff202026));
        rimLight (g, pen, juce::Colours::white.withAlpha (0.6f), 1.5f);
    }
}

juce::Image drawDeskScene (Skin skin)
{
    const auto& palette = paletteFor (skin);
    auto image = opaqueCanvas (desk::pixelWidth, desk::pixelHeight, palette.deep);

    {
        // drawRoom changes the image both through `g` and directly in addNoise. The block ends
        // this Graphics before the next one is opened on the same image.
        juce::Graphics g (image);
        drawRoom (g, image, skin, palette);
    }

    {
        juce::Graphics g (image);
        // The wash must come after the room and before the objects, so that it colours the wall
        // and desk behind them without painting over them.
        drawRoomLight (g, skin, palette, false);
        drawSpeaker (g, { 70.0f, 120.0f, 520.0f, 1240.0f }, 90.0f, palette, true);
        // Mirrors the left speaker: 70 px of margin plus a width of 520 make the 590 taken off W.
        drawSpeaker (g, { W - 590.0f, 120.0f, 520.0f, 1240.0f }, 90.0f, palette, false);
        drawLaptop (g, skin, palette);
        // Has to follow the laptop, whose base and shadow reach down to the controller's far edge
        // and are covered there.
        drawController (g, skin, palette);
        drawHeadphones (g, palette);
        drawPhone (g, skin, palette);
        drawNotebook (g, skin, palette);
        // Must stay last: the haze and the darkened corners lie over everything, and an object
        // added after this would look cut out of the scene.
        drawRoomLight (g, skin, palette, true);
    }

    return image;
}
}
