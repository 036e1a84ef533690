/*
 * Draws one car seen from above as a finished picture, chosen by index. A table of proportions per
 * design is turned into vector shapes, the shapes into a height field, and the height field into
 * lit paint and glass, pixel by pixel. That body image is then laid over a ground shadow and
 * tyres, and lamps, trim and bolt-on parts are painted on top in a fixed order. All shapes share
 * one coordinate system centred on the car, and a single transform moves them into the picture.
 * The widths come from the same outline lookup, so details follow the body edge when a design
 * changes.
 */
#include "TopCarArt.h"

#include "ArtTools.h"
#include "ShadeField.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    using namespace sceneGeometry::topCar;

    // Shapes are described in car pixels from the centre (x along the car, nose +600; y across,
    // as shares of the half body width), and mirrored about the centre line.
    struct Station
    {
        // halfWidth is a share, so 0.93 with a half width of 200 gives 186 pixels from the centre
        // line.
        float x, halfWidth;
    };

    // One bit per option, joined with | in a design's features and tested with &. Some bits act in
    // several places: bonnetScoop both raises the height field and paints a mouth, and
    // fenderFlares also picks the headlamp type. Others, such as glassRoof, splitter and
    // bonnetBulge, have no entry in drawFeatures because they work through the shapes and the
    // shading.
    enum Feature
    {
        rearWing      = 1 << 0,
        bonnetScoop   = 1 << 1,
        glassRoof     = 1 << 2,
        roofRails     = 1 << 3,
        spareWheel    = 1 << 4,
        cargoBed      = 1 << 5,
        sideIntakes   = 1 << 6,
        engineLouvres = 1 << 7,
        racingStripes = 1 << 8,
        chromeBumpers = 1 << 9,
        centreFin     = 1 << 10,
        lightBars     = 1 << 11,
        fenderFlares  = 1 << 12,
        bonnetBulge   = 1 << 13,
        sunroof       = 1 << 14,
        splitter      = 1 << 15,
        grille        = 1 << 16,
        roofScoop     = 1 << 17,
        ducktail      = 1 << 18,
        roundLamps    = 1 << 19,
        roofLightBar  = 1 << 20,
        bonnetVents   = 1 << 21
    };

    // The designs fill this by position, not by field name, so moving or inserting a field shifts
    // the later numbers into the wrong places without a compile error in many cases.
    struct Design
    {
        // The x values must rise from one entry to the next, because halfWidthAt stops at the
        // first station that is not behind the position asked for.
        std::vector<Station> outline;   // tail to nose
        // These also rise from tail to nose. The cabin, roof, seats, door lines and wipers are
        // placed from them, and the roof length, roofEnd less roofStart, sizes the seats.
        float rearGlass, roofStart, roofEnd, screenEnd;   // cabin stations along x
        // The roof has to stay narrower than the cabin, since the side windows are what is left of
        // the cabin once the roof is taken away.
        float cabinHalf, roofHalf;      // cabin and roof half widths (shares)
        float mirrorX;
        int features;
        float fenderBulge;              // how high the wheel arches stand over the bonnet and deck
        float tyreWidth, tyreLength;
        // A negative value pushes the tyre out past the body: -8 leaves 8 pixels showing, while 8
        // hides the outer face under the paint.
        float tyreInset;                // how far inside the body edge the tyre's outer face sits
    };

    // Each entry lists the outline, the cabin stations, the cabin and roof shares, the mirror
    // position, the features, the fender height and the tyre sizes, in the order of the struct's
    // fields.
    Design designFor (int index)
    {
        switch (index)
        {
            case 0: return { { { -600, 0.8f }, { -585, 0.94f }, { -450, 1.0f }, { -270, 0.93f }, { -60, 0.86f }, { 180, 0.9f }, { 360, 0.92f }, { 520, 0.8f }, { 580, 0.6f }, { 600, 0.4f } },
                             -270, -180, 40, 235, 0.62f, 0.5f, 210,
                             sideIntakes | engineLouvres | splitter, 16.0f, 66, 150, -2 };
            case 1: return { { { -600, 0.9f }, { -560, 0.98f }, { -420, 1.0f }, { -230, 0.8f }, { 60, 0.74f }, { 300, 0.94f }, { 470, 0.86f }, { 560, 0.58f }, { 600, 0.3f } },
                             -250, -160, 20, 215, 0.52f, 0.4f, 190,
                             rearWing | sideIntakes | centreFin | splitter | roofScoop, 26.0f, 64, 150, -3 };
            case 2: return { { { -600, 0.9f }, { -594, 0.97f }, { -300, 0.99f }, { 300, 0.99f }, { 594, 0.97f }, { 600, 0.9f } },
                             -350, -260, 0, 110, 0.8f, 0.74f, 80,
                             bonnetScoop | racingStripes | grille | ducktail, 6.0f, 66, 150, 5 };
            case 3: return { { { -600, 0.82f }, { -584, 0.95f }, { -380, 1.0f }, { 380, 1.0f }, { 572, 0.94f }, { 600, 0.78f } },
                             -390, -280, 120, 290, 0.84f, 0.78f, 230,
                             glassRoof | grille, 4.0f, 60, 150, 8 };
            case 4: return { { { -600, 0.9f }, { -592, 0.98f }, { 500, 1.0f }, { 590, 0.95f }, { 600, 0.86f } },
                             -580, -550, 200, 330, 0.88f, 0.84f, 260,
                             roofRails | sunroof | grille, 4.0f, 70, 165, 3 };
            case 5: return { { { -600, 0.62f }, { -560, 0.84f }, { -440, 0.98f }, { -260, 0.88f }, { -60, 0.84f }, { 190, 0.92f }, { 470, 0.86f }, { 572, 0.66f }, { 600, 0.44f } },
                             -410, -330, -120, 30, 0.68f, 0.6f, 20,
                             chromeBumpers | bonnetBulge | roundLamps | bonnetVents, 22.0f, 58, 150, -2 };
            case 6: return { { { -600, 0.82f }, { -586, 0.95f }, { -350, 1.0f }, { 300, 0.98f }, { 540, 0.88f }, { 594, 0.66f }, { 600, 0.5f } },
                             -450, -400, 250, 345, 0.8f, 0.72f, 270,
                             glassRoof | lightBars, 8.0f, 62, 150, 6 };
            // Any index outside 0 to 6 lands here. The tail stops at -556 instead of -600 because
            // the spare wheel, which spans -600 to -556, stands behind it.
            default: return { { { -556, 0.92f }, { -550, 0.98f }, { 560, 0.98f }, { 594, 0.92f }, { 600, 0.82f } },
                              -150, -120, 230, 320, 0.88f, 0.84f, 260,
                              cargoBed | spareWheel | fenderFlares | grille | roofLightBar, 4.0f, 80, 176, -8 };
        }
    }

    // The body's half width at a station along the car, between the outline's stations.
    float halfWidthAt (const Design& d, float x, float half)
    {
        const auto& o = d.outline;

        // Starting at 1 guarantees a station behind the current one. A position behind the tail
        // station therefore extends the first segment's slope instead of being clamped.
        for (size_t i = 1; i < o.size(); ++i)
            if (x <= o[i].x)
                return half * juce::jmap (x, o[i - 1].x, o[i].x, o[i - 1].halfWidth, o[i].halfWidth);

        // Ahead of the last station the width stays constant, unlike behind the first one.
        return half * o.back().halfWidth;
    }

    // A closed curve through the midpoints of a polygon's edges, with its corners as the control
    // points: a smooth outline that still reaches the nose and tail.
    juce::Path smoothLoop (const std::vector<juce::Point<float>>& points)
    {
        juce::Path loop;
        const auto n = points.size();
        // The modulo wraps the index, so the edge from the last point back to the first also gets
        // a midpoint. An empty list would divide by zero here, so callers must pass points.
        auto mid = [&] (size_t i) { return (points[i % n] + points[(i + 1) % n]) * 0.5f; };
        loop.startNewSubPath (mid (0));

        // Running to i = n, not n - 1, uses point 0 as the last control point and ends on mid (n),
        // which is the starting point mid (0). Stopping earlier would close the loop with a
        // straight cut.
        for (size_t i = 1; i <= n; ++i)
            loop.quadraticTo (points[i % n], mid (i));

        loop.closeSubPath();
        return loop;
    }

    // Walks one side from tail to nose and the other back again, so the points go round the car
    // once. The last two nose points share the same x, which puts their midpoint exactly at the
    // nose; the tail works the same way.
    juce::Path bodyOutline (const Design& d, float half)
    {
        std::vector<juce::Point<float>> points;

        for (const auto& s : d.outline)
            points.push_back ({ s.x, -s.halfWidth * half });

        // The index is unsigned, so it is tested before being lowered. A loop on i >= 0 would
        // never end.
        for (auto i = d.outline.size(); i-- > 0;)
            points.push_back ({ d.outline[i].x, d.outline[i].halfWidth * half });

        return smoothLoop (points);
    }

    juce::Path cabinShape (const Design& d, float half)
    {
        // A glasshouse with bowed sides: narrow at the rear window, widest at the roof,
        // tapering into the windscreen.
        const auto c = d.cabinHalf * half;
        juce::Path cabin;
        cabin.startNewSubPath (d.rearGlass, -c * 0.8f);
        cabin.quadraticTo ((d.rearGlass + d.roofStart) * 0.5f, -c * 1.02f, d.roofStart, -c);
        cabin.lineTo (d.roofEnd, -c);
        cabin.quadraticTo ((d.roofEnd + d.screenEnd) * 0.5f, -c * 0.99f, d.screenEnd, -c * 0.74f);
        // A quadratic curve reaches half way to its control point, so the 34 pixel offset bows the
        // windscreen 17 pixels forward at the centre line. The rear window's 24 pixels give 12 in
        // the same way.
        cabin.quadraticTo (d.screenEnd + 34.0f, 0.0f, d.screenEnd, c * 0.74f);
        cabin.quadraticTo ((d.roofEnd + d.screenEnd) * 0.5f, c * 0.99f, d.roofEnd, c);
        cabin.lineTo (d.roofStart, c);
        cabin.quadraticTo ((d.rearGlass + d.roofStart) * 0.5f, c * 1.02f, d.rearGlass, c * 0.8f);
        cabin.quadraticTo (d.rearGlass - 24.0f, 0.0f, d.rearGlass, -c * 0.8f);
        cabin.closeSubPath();
        return cabin;
    }

    // Overlaps the cabin's straight middle part by 4 pixels at both ends, and bows further out at
    // the centre line. The sides start at 0.92 of the roof's half width with a control point at
    // 1.04, so they peak at 0.98 and never reach the full share.
    juce::Path roofShape (const Design& d, float half)
    {
        const auto r = d.roofHalf * half;
        juce::Path roof;
        roof.startNewSubPath (d.roofStart - 4.0f, -r * 0.92f);
        roof.quadraticTo ((d.roofStart + d.roofEnd) * 0.5f, -r * 1.04f, d.roofEnd + 4.0f, -r * 0.92f);
        roof.quadraticTo (d.roofEnd + 18.0f, 0.0f, d.roofEnd + 4.0f, r * 0.92f);
        roof.quadraticTo ((d.roofStart + d.roofEnd) * 0.5f, r * 1.04f, d.roofStart - 4.0f, r * 0.92f);
        roof.quadraticTo (d.roofStart - 14.0f, 0.0f, d.roofStart - 4.0f, -r * 0.92f);
        roof.closeSubPath();
        return roof;
    }

    // Takes a shape on the negative y side and adds its reflection, so a part is described only
    // once. The callers keep their shapes clear of the centre line, so the two halves do not
    // overlap.
    juce::Path mirrored (const juce::Path& upper)
    {
        auto both = upper;
        both.addPath (upper, juce::AffineTransform::scale (1.0f, -1.0f));
        return both;
    }

    juce::Path ellipseAt (float cx, float cy, float rx, float ry)
    {
        juce::Path p;
        p.addEllipse (cx - rx, cy - ry, rx * 2.0f, ry * 2.0f);
        return p;
    }

    juce::Path roundedBox (float x, float y, float w, float h, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (x, y, w, h, corner);
        return p;
    }

    //==============================================================================
    // The shapes of one car, in car pixels.
    struct CarShapes
    {
        // Features that a design lacks leave their path empty. The later steps either test for
        // that or go by the feature bits.
        juce::Path body, cabin, roof, fenders, flares, stripes, glassPanels, bonnetHump, sideScoops;
    };

    // Turns the proportions into paths once, so that the height field, the shading and the line
    // drawing work from the same edges.
    CarShapes shapesFor (const Design& d, float half)
    {
        CarShapes s;
        const auto f = d.features;
        s.body = bodyOutline (d, half);
        s.cabin = cabinShape (d, half);
        s.roof = roofShape (d, half);

        // Fender humps over the four wheels; flared trucks carry them as black plastic past the body.
        for (const auto axle : { rearAxle, frontAxle })
        {
            // The axle positions are shares of the car's length, measured from the centre, and
            // drawTyres uses the same product. Changing one without the other would move the humps
            // away from the wheels.
            const auto x = axle * length;
            // The ellipse is centred at 0.8 of the local width with a radius of 0.3 of the full
            // half width, so it always reaches past the body's edge. bodyHeight trims that
            // overhang with the body mask.
            s.fenders.addPath (mirrored (ellipseAt (x, -halfWidthAt (d, x, half) * 0.8f, d.tyreLength * 1.05f, half * 0.3f)));

            if ((f & fenderFlares) != 0)
                s.flares.addPath (mirrored (roundedBox (x - d.tyreLength * 0.72f, -half * 1.08f, d.tyreLength * 1.44f, half * 0.2f, 30.0f)));
        }

        if ((f & racingStripes) != 0)
            for (const auto y : { -46.0f, 14.0f })
                s.stripes.addRectangle (-620.0f, y, 1240.0f, 32.0f);


        if ((f & sunroof) != 0)
            s.glassPanels.addRoundedRectangle (d.roofEnd - 250.0f, -d.roofHalf * half * 0.55f, 190.0f, d.roofHalf * half * 1.1f, 22.0f);

        if ((f & bonnetScoop) != 0)
            s.bonnetHump.addRoundedRectangle (180.0f, -74.0f, 250.0f, 148.0f, 40.0f);

        if ((f & bonnetBulge) != 0)
            s.bonnetHump.addRoundedRectangle (100.0f, -70.0f, 440.0f, 140.0f, 70.0f);

        if ((f & sideIntakes) != 0)
        {
            // Ahead of the rear wheels, cut into the flank.
            juce::Path scoop;
            // The outer edge lies 4 pixels outside the body so no sliver of paint is left along
            // the flank; drawIntakes clips the excess. The inner edge is 58 pixels deep at the
            // rear and 44 at -190, then closes to nothing at -150.
            scoop.startNewSubPath (-330.0f, -halfWidthAt (d, -330.0f, half) - 4.0f);
            scoop.lineTo (-150.0f, -halfWidthAt (d, -150.0f, half) - 4.0f);
            scoop.lineTo (-190.0f, -halfWidthAt (d, -190.0f, half) + 44.0f);
            scoop.lineTo (-330.0f, -halfWidthAt (d, -330.0f, half) + 58.0f);
            scoop.closeSubPath();
            s.sideScoops = mirrored (scoop.createPathWithRoundedCorners (14.0f));
        }

        return s;
    }

    //==============================================================================
    // The night street lighting every car the same way: a soft overhead glow, two long strip
    // lights running along the car either side, a lamp ahead, the dark road at the horizon.
    float environment (const Vec3& r)
    {
        const auto up = smoothStep (-0.1f, 1.0f, r.z);
        auto light = 0.04f + 0.42f * up;
        // Fades the lamps out for rays near the horizon. Without it the steep flanks would mirror
        // the strips as strongly as the upper surfaces do.
        const auto overhead = smoothStep (0.25f, 0.7f, r.z);

        for (const auto centre : { -0.44f, 0.4f })
        {
            // A bell curve 0.12 wide: at 0.12 from its centre the strip has dropped to about 37
            // percent. The two centres are not quite symmetrical, so the left and right
            // reflections differ a little.
            const auto u = (r.y - centre) / 0.12f;
            light += 1.9f * std::exp (-u * u) * overhead;
        }

        const auto ahead = (r.x - 0.5f) / 0.12f;
        light += 1.2f * std::exp (-ahead * ahead) * overhead;
        return light;
    }

    const Vec3 keyLight = Vec3 { -0.3f, -0.42f, 1.0f }.normalised();
    // Halfway between the light and a viewer straight above, which is why 1 is added to z. It must
    // stay below keyLight, because these constants are initialised in the order they are written.
    const Vec3 halfway = Vec3 { keyLight.x, keyLight.y, keyLight.z + 1.0f }.normalised();

    struct Rgb
    {
        float r, g, b;

        static Rgb of (juce::Colour c) { return { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue() }; }
        // None of these operators clamp, so sums may pass 1 and keep their detail until the final
        // conversion. Adding a plain number raises the three channels equally, which adds white.
        Rgb operator* (float k) const { return { r * k, g * k, b * k }; }
        Rgb operator+ (float k) const { return { r + k, g + k, b + k }; }
        Rgb operator+ (const Rgb& o) const { return { r + o.r, g + o.g, b + o.b }; }
        Rgb mixedWith (const Rgb& o, float t) const { return { r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t }; }
    };

    // Clear-coated paint: the colour lit by the key light, then the street mirrored in the
    // lacquer, white so the paint's hue is never shifted (the recolouring relies on that).
    Rgb shadePaint (const Rgb& base, const Vec3& n, float gloss)
    {
        const auto diffuse = juce::jmax (0.0f, n.dot (keyLight));
        const auto lit = base * (0.16f + 0.92f * diffuse);
        const auto facing = 1.0f - juce::jlimit (0.0f, 1.0f, n.z);
        const auto fresnel = 0.035f + 0.5f * facing * facing * facing;
        // The high power keeps the highlight to a small spot: at 0.97 of full alignment it has
        // already dropped below one percent. Negative products are cut to zero first, so surfaces
        // facing away get none.
        const auto spark = std::pow (juce::jmax (0.0f, n.dot (halfway)), 160.0f) * 0.5f;
        return lit * (1.0f - fresnel) + (fresnel * environment (reflectView (n)) + spark) * gloss;
    }

    // Glass: the dim cabin seen through it, and far more of the street reflected.
    Rgb shadeGlass (const Rgb& inside, const Vec3& n)
    {
        const auto facing = 1.0f - juce::jlimit (0.0f, 1.0f, n.z);
        const auto fresnel = 0.22f + 0.7f * facing * facing;
        const auto spark = std::pow (juce::jmax (0.0f, n.dot (halfway)), 220.0f) * 0.7f;
        return inside * (0.8f * (1.0f - fresnel)) + (0.025f + fresnel * 0.65f * environment (reflectView (n)) + spark);
    }

    juce::PixelARGB toPixel (const Rgb& c, float alpha)
    {
        // Highlights can be brighter than 1, so the value is limited before the cast. A bare cast
        // to eight bits would wrap round and turn the brightest spots dark.
        auto byte = [] (float v) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v * 255.0f)); };
        juce::PixelARGB p (255, byte (c.r), byte (c.g), byte (c.b));
        p.multiplyAlpha (juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f)));
        return p;
    }

    //==============================================================================
    struct Placement
    {
        int width, height;
        juce::AffineTransform toPicture;   // car pixels to picture pixels
    };

    // The body's height over the road, in pixels: a crowned top that rolls over at the edges,
    // humps over the wheels, the raised glasshouse and the bonnet features.
    ShadeField bodyHeight (const Design& d, const CarShapes& s, const ShadeField& bodyMask, float half, const Placement& at)
    {
        auto ofPath = [&] (const juce::Path& p) { return ShadeField::ofPath (p, at.width, at.height, at.toPicture); };

        ShadeField height (at.width, at.height);
        const auto edge = bodyMask.blurred (juce::roundToInt (half * 0.07f));

        for (int y = 0; y < at.height; ++y)
            for (int x = 0; x < at.width; ++x)
                height (x, y) = 20.0f * std::sqrt (smoothStep (0.45f, 1.0f, edge.at (x, y)));

        // A very wide blur of the same mask, so the whole top arches gently instead of being a
        // flat plate with rounded rims.
        height.add (bodyMask.blurred (juce::roundToInt (half * 0.45f)), half * 0.34f);

        auto fenders = ofPath (s.fenders);
        // Cut to the body before blurring, otherwise the part of the ellipse beyond the flank
        // would lift the edge itself.
        fenders.multiply (bodyMask);
        height.add (fenders.blurred (28), d.fenderBulge);

        const auto cabin = ofPath (s.cabin);
        // Two blurs of the same mask: the narrow one makes the steep window sides and the wide one
        // a gentle foot running into the body. Together they add up to 48 pixels, and the roof
        // adds at most 7 more.
        height.add (cabin.blurred (10), 26.0f);
        height.add (cabin.blurred (34), 22.0f);
        height.add (ofPath (s.roof).blurred (9), 7.0f);

        if (! s.bonnetHump.isEmpty())
            height.add (ofPath (s.bonnetHump).blurred (18), 16.0f);

        if (! s.sideScoops.isEmpty())
            height.add (ofPath (s.sideScoops).blurred (10), -14.0f);

        return height;
    }

    // The seats, dashboard and console, seen dimly through the glass.
    juce::Image cabinInterior (const Design& d, float half, const Placement& at)
    {
        juce::Image inside (juce::Image::RGB, at.width, at.height, true);
        juce::Graphics g (inside);
        g.fillAll (juce::Colour (0xff101013));
        g.addTransform (at.toPicture);

        const auto c = d.cabinHalf * half;
        // Short cabins get shorter seats. Design 0 has a roof of 220 pixels and seats of 92.4,
        // while design 3, with 400, reaches the limit of 120.
        const auto seatLength = juce::jmin (120.0f, (d.roofEnd - d.roofStart) * 0.42f);
        const auto front = d.roofStart + (d.roofEnd - d.roofStart) * 0.55f;
        // A second row needs more than 260 pixels of roof. In design 3 the front seats are at x =
        // -60 and the rear ones 1.4 seat lengths back, at -228.
        const auto rows = (d.roofEnd - d.roofStart) > 260.0f ? 2 : 1;

        for (int row = 0; row < rows; ++row)
        {
            const auto x = front - (float) row * seatLength * 1.4f;

            for (const auto side : { -1.0f, 1.0f })
            {
                const auto y = side * c * 0.45f;
                fillVertical (g, roundedBox (x - seatLength * 0.5f, y - c * 0.25f, seatLength, c * 0.5f, 18.0f),
                              juce::Colour (0xff3a3a40), juce::Colour (0xff1e1e22));
                g.setColour (juce::Colour (0xff2c2c32));
                g.fillRoundedRectangle (x - seatLength * 0.62f, y - c * 0.14f, 22.0f, c * 0.28f, 8.0f);
            }
        }

        g.setColour (juce::Colour (0xff222226));
        g.fillRoundedRectangle (d.roofStart, -c * 0.1f, front + seatLength - d.roofStart, c * 0.2f, 10.0f);
        g.setColour (juce::Colour (0xff1a1a1e));
        g.fillRect (front + seatLength * 0.7f, -c, d.screenEnd - front, c * 2.0f);
        g.setColour (juce::Colour (0xff4a4a50));
        // The steering wheel is seen nearly edge on, so it is 20 pixels long and 68 across. It is
        // centred on the seat at negative y, which is the car's left side with the nose to the
        // right.
        g.drawEllipse (front + seatLength * 0.55f, -c * 0.45f - 34.0f, 20.0f, 68.0f, 6.0f);
        return inside;
    }

    // Paints the body, its non-red panels and the glass pixel by pixel from the height field.
    juce::Image shadeBody (const Design& d, const CarShapes& s, float half, const Placement& at)
    {
        auto ofPath = [&] (const juce::Path& p) { return ShadeField::ofPath (p, at.width, at.height, at.toPicture); };

        juce::Path whole = s.body;
        whole.addPath (s.flares);
        const auto bodyMask = ofPath (whole);
        // The height is built from the body alone, so the flares do not widen the crown or shift
        // the rolled edge.
        const auto height = bodyHeight (d, s, ofPath (s.body), half, at);

        auto glass = ofPath (s.cabin);

        // Without a glass roof, the windows are the cabin less the roof, and the sunroof panel is
        // added back afterwards. Adding it before the roof is cut out would remove it again. With
        // a glass roof the whole cabin stays glass.
        if ((d.features & glassRoof) == 0)
        {
            auto roof = ofPath (s.roof);
            roof.invert();
            glass.multiply (roof);
            glass.add (ofPath (s.glassPanels), 1.0f);
        }

        const auto stripes = ofPath (s.stripes);
        ShadeField carbon (at.width, at.height);

        if ((d.features & splitter) != 0)
        {
            // A carbon lip round the nose: the nose band less the body moved back a little.
            auto lip = ofPath (roundedBox (540.0f, -half * 1.1f, 80.0f, half * 2.2f, 0.0f));
            // Shifting the body 14 pixels back and removing it leaves a strip up to 14 pixels deep
            // along the nose. The box also covers empty road ahead of the car, but those pixels
            // are skipped for lack of body cover.
            auto inner = ShadeField::ofPath (s.body, at.width, at.height, at.toPicture.translated (-14.0f, 0.0f));
            inner.invert();
            lip.multiply (inner);
            carbon.add (lip, 1.0f);
        }

        const auto flares = ofPath (s.flares);
        const auto interior = cabinInterior (d, half, at);

        const auto paint = Rgb::of (topCarPaint());
        const auto stripe = Rgb::of (juce::Colour (0xfff1efe8));
        const auto black = Rgb::of (juce::Colour (0xff141416));

        auto image = transparentCanvas (at.width, at.height);
        // Direct access to the pixels of both images. It ends when this function returns, before
        // drawTopCar paints the result.
        const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        const juce::Image::BitmapData in (interior, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < at.height; ++y)
            for (int x = 0; x < at.width; ++x)
            {
                const auto cover = juce::jmin (1.0f, bodyMask.at (x, y));

                // The canvas starts transparent, so skipped pixels let the shadow and tyres show
                // through, and the costly lighting runs only on the car.
                if (cover <= 0.0f)
                    continue;

                const auto n = normalAt (height, x, y);
                // Carbon and flare cover are summed, so the total is limited to 1; a larger share
                // would push the mix past black into negative colour.
                auto base = paint.mixedWith (stripe, stripes.at (x, y)).mixedWith (black, juce::jmin (1.0f, carbon.at (x, y) + flares.at (x, y)));
                // Full flare cover leaves a gloss of 0.4, which makes the plastic look dull beside
                // the lacquer.
                const auto gloss = 1.0f - 0.6f * flares.at (x, y);
                auto colour = shadePaint (base, n, gloss);
                // Adding the sunroof to the blended roof edge can carry the sum past 1, hence the
                // limit before mixing.
                const auto glassShare = juce::jlimit (0.0f, 1.0f, glass.at (x, y));

                if (glassShare > 0.0f)
                    colour = colour.mixedWith (shadeGlass (Rgb::of (in.getPixelColour (x, y)), n), glassShare);

                out.setPixelColour (x, y, juce::Colour (toPixel (colour, cover)));
            }

        return image;
    }

    //==============================================================================
    void drawGroundShadow (juce::Graphics& g, const CarShapes& s)
    {
        juce::Path footprint = s.body;
        footprint.addPath (s.flares);
        softShadow (g, footprint, juce::Colours::black.withAlpha (0.5f), 26.0f, { 6.0f, 10.0f });
        softShadow (g, footprint, juce::Colours::black.withAlpha (0.55f), 7.0f, { 2.0f, 3.0f });
    }

    // x and y mark the centre, w runs across the car and l along it. The gradient is darkest at
    // both side walls and lighter in the middle, so the tread looks round.
    void drawTyre (juce::Graphics& g, float x, float y, float w, float l)
    {
        const auto tyre = roundedBox (x - l * 0.5f, y - w * 0.5f, l, w, w * 0.3f);
        juce::ColourGradient rubber (juce::Colour (0xff0c0c0d), 0.0f, y - w * 0.5f, juce::Colour (0xff0c0c0d), 0.0f, y + w * 0.5f, false);
        rubber.addColour (0.5, juce::Colour (0xff2c2c30));
        g.setGradientFill (rubber);
        g.fillPath (tyre);

        g.saveState();
        g.reduceClipRegion (tyre);

        for (int k = 0; k < 12; ++k)
        {
            // Spreads twelve grooves evenly with 6 pixels kept free at the start. For a length of
            // 150 they are about 12.5 apart, and the last one starts 6 pixels before the end.
            const auto bx = x - l * 0.5f + 6.0f + (float) k * (l - 12.0f) / 11.0f;
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.fillRect (bx, y - w * 0.5f, 3.5f, w);
        }

        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (x - l * 0.5f, y - w * 0.1f, l, w * 0.2f);
        g.restoreState();
    }

    // Runs before the body is drawn, so only the part beyond the body's edge stays visible. The
    // centre is half a tyre width inside the outer face, and multiplying by side mirrors it.
    void drawTyres (juce::Graphics& g, const Design& d, float half)
    {
        for (const auto axle : { rearAxle, frontAxle })
            for (const auto side : { -1.0f, 1.0f })
            {
                const auto x = axle * length;
                const auto outer = halfWidthAt (d, x, half) - d.tyreInset;
                drawTyre (g, x, side * (outer - d.tyreWidth * 0.5f), d.tyreWidth, d.tyreLength);
            }
    }

    void drawSpareWheel (juce::Graphics& g, float half)
    {
        // Standing on the tailgate: the tread faces up, the hub cover on its back.
        drawTyre (g, -578.0f, 0.0f, half * 0.8f, 44.0f);
        g.setColour (juce::Colour (0xff2a2a2e));
        g.fillRoundedRectangle (-570.0f, -half * 0.22f, 14.0f, half * 0.44f, 6.0f);
        g.setColour (juce::Colour (0xff8a8c92));
        g.fillRoundedRectangle (-558.0f, -12.0f, 10.0f, 24.0f, 3.0f);
    }

    // A dark line for the gap with a faint light one shifted 1.5 pixels down and right, which
    // reads as the far edge catching the light.
    void panelGap (juce::Graphics& g, const juce::Path& line)
    {
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.strokePath (line, juce::PathStrokeType (1.8f));
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.strokePath (line, juce::PathStrokeType (1.2f), juce::AffineTransform::translation (1.5f, 1.5f));
    }

    // Collects the seams in one path and strokes them together, so overlapping seams do not darken
    // each other. The seams follow the design's stations, so they move with the cabin.
    void drawPanelGaps (juce::Graphics& g, const Design& d, float half)
    {
        const auto c = d.cabinHalf * half;
        juce::Path gaps;

        for (const auto side : { -1.0f, 1.0f })
        {
            // Door shut lines from the glasshouse to the sill.
            const auto doorFront = d.roofEnd + (d.screenEnd - d.roofEnd) * 0.45f;
            // On a pickup the rear door line follows the back of the cab, since the bed begins
            // just behind it.
            const auto doorRear = (d.features & cargoBed) != 0 ? d.rearGlass + 20.0f : d.roofStart + 10.0f;

            for (const auto x : { doorFront, doorRear })
            {
                gaps.startNewSubPath (x, side * c * 0.98f);
                gaps.lineTo (x - 6.0f, side * (halfWidthAt (d, x, half) - 3.0f));
            }

            // The bonnet's seams run from the windscreen toward the nose.
            const auto bonnetStart = d.screenEnd + 18.0f;
            gaps.startNewSubPath (bonnetStart, side * c * 0.82f);
            gaps.quadraticTo ((bonnetStart + 580.0f) * 0.5f, side * c * 0.9f, 578.0f, side * halfWidthAt (d, 578.0f, half) * 0.72f);
        }

        // The bonnet's rear edge across the car, and the boot lid.
        const auto bonnetStart = d.screenEnd + 18.0f;
        gaps.startNewSubPath (bonnetStart, -c * 0.82f);
        gaps.quadraticTo (bonnetStart + 24.0f, 0.0f, bonnetStart, c * 0.82f);

        // A boot lid makes no sense over a cargo bed or louvres. The position test skips cars
        // whose rear window sits at the tail: at -580 the lid's edge would be at -596, behind the
        // -586 where its side seams end.
        if ((d.features & (cargoBed | engineLouvres)) == 0 && d.rearGlass > -560.0f)
        {
            const auto bootEdge = d.rearGlass - 16.0f;
            const auto w = halfWidthAt (d, bootEdge, half) * 0.78f;
            gaps.startNewSubPath (bootEdge, -w);
            gaps.quadraticTo (bootEdge - 14.0f, 0.0f, bootEdge, w);
            gaps.startNewSubPath (bootEdge, -w);
            gaps.lineTo (-586.0f, -halfWidthAt (d, -586.0f, half) * 0.7f);
            gaps.startNewSubPath (bootEdge, w);
            gaps.lineTo (-586.0f, halfWidthAt (d, -586.0f, half) * 0.7f);
        }

        panelGap (g, gaps);
    }

    // A lamp lens set into the paint behind a dark surround, so the paint never blends into
    // the lamp's own colour.
    void lamp (juce::Graphics& g, const juce::Path& lens, juce::Colour inner, juce::Colour outer, juce::Point<float> from, juce::Point<float> to)
    {
        g.setColour (juce::Colour (0xff0d0d0f));
        g.strokePath (lens, juce::PathStrokeType (5.0f));
        fillLinear (g, lens, inner, from, outer, to);
        glassSheen (g, lens, 0.35f);
    }

    // Picks one headlamp type per car, tested in order: round lamps first, then block lamps for
    // cars with a grille or flares, then the swept ones. Indicators are added on every car. It
    // runs after drawFeatures, so the lamps lie on top of the grille and bumpers.
    void drawLights (juce::Graphics& g, const Design& d, float half)
    {
        const auto f = d.features;

        for (const auto side : { -1.0f, 1.0f })
        {
            const auto noseEdge = halfWidthAt (d, 560.0f, half);

            if ((f & roundLamps) != 0)
            {
                const auto y = side * (noseEdge - 52.0f);
                lamp (g, ellipseAt (548.0f, y, 26.0f, 34.0f), juce::Colour (0xffc8ccd2), juce::Colour (0xfff6f7f9), { 522.0f, y }, { 574.0f, y });
                g.setColour (juce::Colour (0xffe0e2e6));
                g.drawEllipse (522.0f, y - 34.0f, 52.0f, 68.0f, 3.0f);
            }
            else if ((f & (grille | fenderFlares)) != 0)
            {
                const auto y = side * (noseEdge - 50.0f);
                lamp (g, roundedBox (552.0f, y - 38.0f, 30.0f, 76.0f, 8.0f), juce::Colour (0xff8e949c), juce::Colour (0xfff4f6f8), { 552.0f, y }, { 582.0f, y });
            }
            else
            {
                // A slim swept lamp following the curve of the nose, with a light strip along it.
                juce::Path sweep, strip;
                sweep.startNewSubPath (470.0f, side * (halfWidthAt (d, 470.0f, half) - 12.0f));

                // The step of 10 is exact in floating point, so the loop really includes 570. A
                // fractional step could miss the last point.
                for (auto x = 480.0f; x <= 570.0f; x += 10.0f)
                    sweep.lineTo (x, side * (halfWidthAt (d, x, half) - 12.0f));

                // Returns along the inner edge to close the shape. The lamp's depth grows from 6
                // pixels at 470 to 26 at 570, so it widens towards the nose.
                for (auto x = 570.0f; x >= 470.0f; x -= 10.0f)
                    sweep.lineTo (x - 6.0f, side * (halfWidthAt (d, x, half) - 12.0f - 26.0f * (x - 440.0f) / 130.0f));

                sweep.closeSubPath();
                strip.startNewSubPath (480.0f, side * (halfWidthAt (d, 480.0f, half) - 18.0f));

                for (auto x = 490.0f; x <= 560.0f; x += 10.0f)
                    strip.lineTo (x, side * (halfWidthAt (d, x, half) - 18.0f));

                lamp (g, sweep.createPathWithRoundedCorners (6.0f), juce::Colour (0xff4a5058), juce::Colour (0xffdfe4ea),
                      { 470.0f, side * noseEdge }, { 575.0f, 0.0f });
                g.setColour (juce::Colour (0xfff6f8fb));
                g.strokePath (strip, juce::PathStrokeType (2.5f));
            }

            // Indicators in amber, well clear of the red on a dark surround.
            const auto iy = side * (noseEdge - 14.0f);
            lamp (g, roundedBox (512.0f, iy - 7.0f, 26.0f, 14.0f, 5.0f), juce::Colour (0xfff0b232), juce::Colour (0xfff8cf6a), { 512.0f, iy }, { 538.0f, iy });

            // Tail lamps: smoked lenses, dark until the view lights them.
            const auto tailX = (f & spareWheel) != 0 ? -546.0f : -590.0f;
            const auto ty = side * (halfWidthAt (d, tailX + 10.0f, half) - 48.0f);

            // Cars with light bars get one lamp across the tail below instead. On winged cars
            // these lamps would be painted over the wing, which covers -604 to -512 and is already
            // drawn.
            if ((f & (lightBars | rearWing)) == 0)
                lamp (g, roundedBox (tailX, ty - 42.0f, 26.0f, 84.0f, 9.0f), juce::Colour (0xff3a3638), juce::Colour (0xff1e1c1d), { tailX, ty }, { tailX + 26.0f, ty });
        }

        if ((f & lightBars) != 0)
        {
            const auto nose = halfWidthAt (d, 584.0f, half);
            lamp (g, roundedBox (576.0f, -nose * 0.8f, 10.0f, nose * 1.6f, 5.0f), juce::Colour (0xffd8dde4), juce::Colour (0xffffffff), { 576.0f, 0.0f }, { 586.0f, 0.0f });
            const auto tail = halfWidthAt (d, -590.0f, half);
            lamp (g, roundedBox (-594.0f, -tail * 0.86f, 12.0f, tail * 1.72f, 6.0f), juce::Colour (0xff343033), juce::Colour (0xff1c1a1b), { -594.0f, 0.0f }, { -582.0f, 0.0f });
        }
    }

    // Stops 90 pixels short of the body's edge on each side to leave room for the block lamps,
    // whose inner edges are 88 pixels in. The body must therefore be wider than that at the nose
    // for a grille to appear.
    void drawGrille (juce::Graphics& g, const Design& d, float half)
    {
        const auto w = halfWidthAt (d, 590.0f, half) - 90.0f;
        const auto grilleBox = roundedBox (578.0f, -w, 18.0f, w * 2.0f, 6.0f);
        g.setColour (juce::Colour (0xff0b0b0c));
        g.fillPath (grilleBox);
        g.saveState();
        g.reduceClipRegion (grilleBox);

        for (auto y = -w; y < w; y += 9.0f)
        {
            g.setColour (juce::Colour (0xff3c3c42));
            g.fillRect (578.0f, y, 18.0f, 3.0f);
        }

        g.restoreState();
    }

    // Uses the body's own paint colour, so the mirrors match the car. Each housing is centred 8
    // pixels beyond the flank and 28 wide, so it reaches 22 pixels past the body.
    void drawMirrors (juce::Graphics& g, const Design& d, float half)
    {
        const auto paint = topCarPaint();

        for (const auto side : { -1.0f, 1.0f })
        {
            const auto edge = halfWidthAt (d, d.mirrorX, half);
            const auto y = side * (edge + 8.0f);
            const auto root = side * edge * 0.86f;
            g.setColour (juce::Colour (0xff111113));
            // On one side y is below the root and on the other above it, so the smaller value and
            // the absolute difference keep the rectangle's height positive.
            g.fillRect (d.mirrorX - 8.0f, juce::jmin (y, root), 12.0f, std::abs (y - root));

            const auto mirror = roundedBox (d.mirrorX - 32.0f, y - 14.0f, 48.0f, 28.0f, 13.0f);
            softShadow (g, mirror, juce::Colours::black.withAlpha (0.45f), 6.0f, { 3.0f, 5.0f });
            fillLinear (g, mirror, paint.withMultipliedBrightness (1.05f), { d.mirrorX - 32.0f, y - 14.0f },
                        paint.withMultipliedBrightness (0.45f), { d.mirrorX + 16.0f, y + 14.0f });
            g.setColour (juce::Colours::white.withAlpha (0.3f));
            g.fillRoundedRectangle (d.mirrorX - 24.0f, y - 9.0f, 26.0f, 5.0f, 2.5f);
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.strokePath (mirror, juce::PathStrokeType (2.0f));
        }
    }

    // Both arms lie the same way, from -0.55 to -0.07 and from 0.05 to 0.53 of the cabin's half
    // width, as a parallel pair would.
    void drawWipers (juce::Graphics& g, const Design& d, float half)
    {
        const auto c = d.cabinHalf * half;
        g.setColour (juce::Colour (0xff0a0a0b));

        for (const auto y : { -c * 0.55f, c * 0.05f })
            g.drawLine (d.screenEnd - 8.0f, y, d.screenEnd - 44.0f, y + c * 0.48f, 3.0f);
    }

    void drawWing (juce::Graphics& g, float half)
    {
        for (const auto side : { -1.0f, 1.0f })
        {
            g.setColour (juce::Colour (0xff0e0e10));
            g.fillRoundedRectangle (-560.0f, side * half * 0.5f - 9.0f, 30.0f, 18.0f, 4.0f);
        }

        const auto wing = roundedBox (-604.0f, -half * 1.03f, 92.0f, half * 2.06f, 16.0f);
        softShadow (g, wing, juce::Colours::black.withAlpha (0.6f), 10.0f, { 8.0f, 12.0f });
        fillLinear (g, wing, juce::Colour (0xff34343a), { -604.0f, 0.0f }, juce::Colour (0xff0c0c0e), { -512.0f, 0.0f });

        // Carbon weave, then the sharp reflection along the leading edge and the end plates.
        g.saveState();
        g.reduceClipRegion (wing);

        for (auto y = -half * 1.03f; y < half * 1.03f; y += 8.0f)
        {
            g.setColour (juce::Colours::white.withAlpha (0.035f));
            g.fillRect (-604.0f, y, 92.0f, 4.0f);
        }

        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.fillRoundedRectangle (-530.0f, -half * 0.98f, 6.0f, half * 1.96f, 3.0f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.fillRoundedRectangle (-596.0f, -half * 0.98f, 20.0f, half * 1.96f, 8.0f);
        // The clip ends here because the end plates reach out to 1.06 of the half width, beyond
        // the wing's 1.03, and would be cut off.
        g.restoreState();

        for (const auto side : { -1.0f, 1.0f })
        {
            g.setColour (juce::Colour (0xff1c1c20));
            // Rectangles are placed by their smallest y, so the negative side starts at its outer
            // edge, -1.06, and the positive side at its inner edge, 0.97.
            g.fillRoundedRectangle (-608.0f, side > 0 ? half * 0.97f : -half * 1.06f, 104.0f, half * 0.09f, 4.0f);
        }
    }

    // Eight slots every 26 pixels, each 13 long, so slot and paint take equal turns from -540 to
    // -345. The light line on the front edge makes each strip look raised.
    void drawLouvres (juce::Graphics& g, float half)
    {
        for (int k = 0; k < 8; ++k)
        {
            const auto x = -540.0f + (float) k * 26.0f;
            const auto slot = roundedBox (x, -half * 0.44f, 13.0f, half * 0.88f, 6.0f);
            g.setColour (juce::Colour (0xff070708));
            g.fillPath (slot);
            g.setColour (juce::Colours::white.withAlpha (0.22f));
            g.fillRoundedRectangle (x + 13.0f, -half * 0.42f, 3.0f, half * 0.84f, 1.5f);
        }
    }

    void drawIntakes (juce::Graphics& g, const CarShapes& s)
    {
        g.saveState();
        // The shapes stick out 4 pixels past the flank, so the body clips them first. The second
        // clip, to the scoops themselves, keeps the fins inside.
        g.reduceClipRegion (s.body);
        // The bounds enclose both scoops, one on each side of the car. A fin is one line right
        // across the car, and the clip leaves only the pieces inside the two openings.
        const auto b = s.sideScoops.getBounds();
        fillLinear (g, s.sideScoops, juce::Colour (0xff050506), { b.getX(), 0.0f }, juce::Colour (0xff202024), { b.getRight(), 0.0f });
        g.reduceClipRegion (s.sideScoops);

        for (int fin = 0; fin < 4; ++fin)
        {
            const auto x = b.getX() + 40.0f + (float) fin * 34.0f;
            g.setColour (juce::Colour (0xff34343a));
            g.drawLine (x, b.getY(), x + 10.0f, b.getBottom(), 3.0f);
        }

        g.restoreState();
    }

    // The positions are fixed to match the hump in shapesFor, which runs from 180 to 430 and 74
    // pixels to each side. The mouth at 396 to 418 sits near its front end, so moving the hump
    // means moving these numbers too.
    void drawScoop (juce::Graphics& g)
    {
        // The scoop's open mouth faces the wind, a black mesh behind a lit lip.
        const auto mouth = roundedBox (396.0f, -54.0f, 22.0f, 108.0f, 8.0f);
        g.setColour (juce::Colour (0xff060607));
        g.fillPath (mouth);
        g.setColour (juce::Colour (0xff2a2a30));

        for (auto y = -48.0f; y < 50.0f; y += 10.0f)
            g.fillRect (398.0f, y, 18.0f, 3.0f);

        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRoundedRectangle (418.0f, -52.0f, 3.0f, 104.0f, 1.5f);
    }

    // Ends 20 pixels behind the rear window: with rearGlass at -250 it is 270 long and runs from
    // -540 to -270. The window must lie well ahead of -520 for the length to stay positive.
    void drawFin (juce::Graphics& g, float rearGlass)
    {
        const auto fin = roundedBox (-540.0f, -6.0f, rearGlass + 520.0f, 12.0f, 6.0f);
        softShadow (g, fin, juce::Colours::black.withAlpha (0.6f), 6.0f, { 4.0f, 8.0f });
        fillVertical (g, fin, juce::Colour (0xff3a3a40), juce::Colour (0xff101012));
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.fillRect (-530.0f, -4.0f, rearGlass + 500.0f, 2.0f);
    }

    void drawRoofScoop (juce::Graphics& g, const Design& d)
    {
        const auto scoop = roundedBox (d.roofStart - 30.0f, -26.0f, 120.0f, 52.0f, 20.0f);
        softShadow (g, scoop, juce::Colours::black.withAlpha (0.5f), 8.0f, { 4.0f, 6.0f });
        fillVertical (g, scoop, juce::Colour (0xff2e2e34), juce::Colour (0xff0c0c0e));
        g.setColour (juce::Colour (0xff030304));
        g.fillRoundedRectangle (d.roofStart + 70.0f, -18.0f, 16.0f, 36.0f, 6.0f);
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.fillRoundedRectangle (d.roofStart - 20.0f, -20.0f, 90.0f, 5.0f, 2.5f);
    }

    void drawDucktail (juce::Graphics& g, const Design& d, float half)
    {
        const auto w = halfWidthAt (d, -590.0f, half) * 0.9f;
        const auto lip = roundedBox (-600.0f, -w, 14.0f, w * 2.0f, 6.0f);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillRoundedRectangle (-586.0f, -w, 6.0f, w * 2.0f, 3.0f);
        g.setColour (juce::Colours::white.withAlpha (0.28f));
        // Narrowing the highlight by 2 percent across the car leaves the ends of the lip unlit.
        g.fillPath (lip, juce::AffineTransform::scale (1.0f, 0.98f));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.strokePath (lip, juce::PathStrokeType (1.5f));
    }

    // Two rows of six, 96 to 136 pixels from the centre line, which keeps them clear of the bonnet
    // bulge that ends at 70.
    void drawBonnetVents (juce::Graphics& g)
    {
        for (const auto side : { -1.0f, 1.0f })
            for (int k = 0; k < 6; ++k)
            {
                const auto x = 230.0f + (float) k * 22.0f;
                g.setColour (juce::Colour (0xff08080a));
                g.fillRoundedRectangle (x, side > 0 ? 96.0f : -136.0f, 10.0f, 40.0f, 4.0f);
                g.setColour (juce::Colours::white.withAlpha (0.24f));
                g.fillRoundedRectangle (x + 10.0f, side > 0 ? 98.0f : -134.0f, 2.5f, 36.0f, 1.2f);
            }
    }

    void drawChromeBumpers (juce::Graphics& g, const Design& d, float half)
    {
        for (const auto x : { -604.0f, 590.0f })
        {
            // The outline narrows sharply at its ends, so the width taken there is enlarged by 28
            // percent to let the bumper wrap round the corners.
            const auto w = halfWidthAt (d, x < 0 ? -594.0f : 594.0f, half) * 1.28f;
            const auto bumper = roundedBox (x, -w, 14.0f, w * 2.0f, 7.0f);
            fillLinear (g, bumper, juce::Colour (0xfff6f8fa), { x, -w }, juce::Colour (0xff5a5e66), { x, w });
            g.setColour (juce::Colours::white.withAlpha (0.7f));
            g.fillRect (x + 5.0f, -w * 0.9f, 3.0f, w * 1.8f);
            g.setColour (juce::Colour (0xff202226));
            g.strokePath (bumper, juce::PathStrokeType (1.5f));
        }
    }

    // Covers the painted deck behind the cab. With rearGlass at -150 the bed runs from -536 to
    // -164.
    void drawCargoBed (juce::Graphics& g, const Design& d, float half)
    {
        const auto bedEnd = d.rearGlass - 14.0f;
        const auto bed = roundedBox (-536.0f, -half * 0.84f, bedEnd + 536.0f, half * 1.68f, 12.0f);
        fillVertical (g, bed, juce::Colour (0xff26262a), juce::Colour (0xff121214));
        g.saveState();
        g.reduceClipRegion (bed);

        // Nine ribs divide the width into eight equal steps of 0.18 of the half width. Each is a
        // light band right beside a dark one, which reads as a raised ridge.
        for (int rib = 0; rib < 9; ++rib)
        {
            const auto y = -half * 0.72f + (float) rib * half * 1.44f / 8.0f;
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.fillRect (-526.0f, y - 4.0f, bedEnd + 516.0f, 4.0f);
            g.setColour (juce::Colours::black.withAlpha (0.45f));
            g.fillRect (-526.0f, y, bedEnd + 516.0f, 4.0f);
        }

        // The cab's shadow falls into the bed.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.5f), bedEnd, 0.0f, juce::Colours::transparentBlack, bedEnd - 90.0f, 0.0f, false));
        g.fillPath (bed);
        // The clip has to end before the rim is stroked, or the outer half of the 7 pixel line
        // would be lost.
        g.restoreState();
        g.setColour (juce::Colour (0xff0a0a0b));
        g.strokePath (bed, juce::PathStrokeType (7.0f));
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.strokePath (bed, juce::PathStrokeType (1.5f), juce::AffineTransform::translation (0.0f, -5.0f));
    }

    void drawRoofRails (juce::Graphics& g, const Design& d, float half)
    {
        for (const auto side : { -1.0f, 1.0f })
        {
            const auto rail = roundedBox (d.roofStart + 10.0f, side * d.roofHalf * half * 0.88f - 7.0f, d.roofEnd - d.roofStart - 20.0f, 14.0f, 7.0f);
            softShadow (g, rail, juce::Colours::black.withAlpha (0.6f), 5.0f, { 3.0f, 5.0f });
            fillVertical (g, rail, juce::Colour (0xffe2e5ea), juce::Colour (0xff50545c));
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.strokePath (rail, juce::PathStrokeType (1.5f));
        }

        // Two crossbars.
        for (const auto x : { d.roofStart + 120.0f, d.roofEnd - 160.0f })
        {
            const auto bar = roundedBox (x, -d.roofHalf * half * 0.88f, 12.0f, d.roofHalf * half * 1.76f, 5.0f);
            softShadow (g, bar, juce::Colours::black.withAlpha (0.5f), 5.0f, { 3.0f, 5.0f });
            fillLinear (g, bar, juce::Colour (0xff3a3c42), { x, 0.0f }, juce::Colour (0xff141518), { x + 12.0f, 0.0f });
        }
    }

    void drawRoofLightBar (juce::Graphics& g, const Design& d, float half)
    {
        const auto w = d.roofHalf * half * 0.86f;
        const auto bar = roundedBox (d.roofEnd - 40.0f, -w, 22.0f, w * 2.0f, 6.0f);
        softShadow (g, bar, juce::Colours::black.withAlpha (0.55f), 6.0f, { 4.0f, 6.0f });
        g.setColour (juce::Colour (0xff18181b));
        g.fillPath (bar);

        // The bar's length less 8 pixels at each end is split into eight equal cells, and each
        // lens is 4 pixels shorter than its cell, which leaves the dark gaps. The lenses lie along
        // the bar's front edge.
        for (int k = 0; k < 8; ++k)
        {
            const auto y = -w + 8.0f + (float) k * (w * 2.0f - 16.0f) / 8.0f;
            g.setColour (juce::Colour (0xffdfe4ea));
            g.fillRoundedRectangle (d.roofEnd - 22.0f, y + 2.0f, 4.0f, (w * 2.0f - 16.0f) / 8.0f - 4.0f, 2.0f);
        }
    }

    void drawGlassFrames (juce::Graphics& g, const Design& d, const CarShapes& s)
    {
        // A thin black rubber seal round the glasshouse, a bright trim line on the saloon.
        g.setColour (juce::Colour (0xff060607));
        g.strokePath (s.cabin, juce::PathStrokeType (3.0f));

        // The street's glow slides diagonally across the glass.
        auto glass = s.cabin;

        if ((d.features & glassRoof) == 0)
        {
            glass.addPath (s.roof);
            glass.addPath (s.glassPanels);
            // Switches to the even-odd rule, where each enclosed shape flips between filled and
            // empty. The windows count one and are filled, the roof counts two and is left out,
            // and the sunroof counts three and is filled again.
            glass.setUsingNonZeroWinding (false);
        }

        glassSheen (g, glass, 0.14f);

        if ((d.features & glassRoof) != 0)
        {
            g.setColour (juce::Colours::black.withAlpha (0.7f));
            g.strokePath (s.roof, juce::PathStrokeType (3.0f));
        }

        // The grille bit also belongs to cars with a cargo bed or roof rails, which are ruled out
        // here. Of the present designs, 2 and 3 get the trim. Scaling by 1.02 across the car sets
        // the line just outside the black seal.
        if ((d.features & grille) != 0 && (d.features & (cargoBed | roofRails)) == 0)
        {
            g.setColour (juce::Colour (0xffc8ccd2).withAlpha (0.8f));
            g.strokePath (s.cabin, juce::PathStrokeType (1.5f), juce::AffineTransform::scale (1.0f, 1.02f));
        }

        if (! s.glassPanels.isEmpty())
        {
            g.setColour (juce::Colour (0xff060607));
            g.strokePath (s.glassPanels, juce::PathStrokeType (3.0f));
        }
    }

    // The order decides what covers what. The wing comes last because it overlaps the rear end of
    // the centre fin, which is drawn earlier.
    void drawFeatures (juce::Graphics& g, const Design& d, const CarShapes& s, float half)
    {
        const auto f = d.features;

        if ((f & engineLouvres) != 0)  drawLouvres (g, half);
        if ((f & sideIntakes) != 0)    drawIntakes (g, s);
        if ((f & bonnetScoop) != 0)    drawScoop (g);
        if ((f & bonnetVents) != 0)    drawBonnetVents (g);
        if ((f & centreFin) != 0)      drawFin (g, d.rearGlass);
        if ((f & roofScoop) != 0)      drawRoofScoop (g, d);
        if ((f & ducktail) != 0)       drawDucktail (g, d, half);
        if ((f & grille) != 0)         drawGrille (g, d, half);
        if ((f & cargoBed) != 0)       drawCargoBed (g, d, half);
        if ((f & roofRails) != 0)      drawRoofRails (g, d, half);
        if ((f & roofLightBar) != 0)   drawRoofLightBar (g, d, half);
        if ((f & chromeBumpers) != 0)  drawChromeBumpers (g, d, half);
        if ((f & spareWheel) != 0)     drawSpareWheel (g, half);
        if ((f & rearWing) != 0)       drawWing (g, half);
    }
}

// Shared by shadeBody and drawMirrors so body and mirrors stay the same. The other colours used
// here are near grey, apart from the amber indicators.
juce::Colour topCarPaint()
{
    return juce::Colour (0xffd01c24);
}

juce::Image drawTopCar (int index)
{
    const auto& car = cars[(size_t) juce::jlimit (0, count - 1, index)];
    const auto design = designFor (index);
    // trackFactor sets how much of the picture's height the body fills. Mirrors, flares and wing
    // reach beyond this half width, so they need the margin it leaves.
    const auto half = (float) car.height * car.trackFactor * 0.5f;
    // Moves the origin from the car's centre to the picture's top left corner. There is no
    // scaling, so one car pixel is one picture pixel.
    const Placement at { (int) length, car.height, juce::AffineTransform::translation (length * 0.5f, (float) car.height * 0.5f) };
    const auto shapes = shapesFor (design, half);
    const auto body = shadeBody (design, shapes, half, at);

    auto image = transparentCanvas (at.width, at.height);
    juce::Graphics g (image);
    g.addTransform (at.toPicture);

    // The shadow and tyres must come before the body, which covers all of them but the parts that
    // stick out.
    drawGroundShadow (g, shapes);
    drawTyres (g, design, half);

    g.saveState();
    // The body image is already in picture pixels, so the inverse cancels the transform set above.
    // Without it the body would be shifted by half the picture. The saved state brings the car
    // coordinates back for the details that follow.
    g.addTransform (at.toPicture.inverted());
    g.drawImageAt (body, 0, 0);
    g.restoreState();

    drawPanelGaps (g, design, half);
    drawGlassFrames (g, design, shapes);
    drawWipers (g, design, half);
    drawFeatures (g, design, shapes, half);
    drawLights (g, design, half);
    drawMirrors (g, design, half);
    return image;
}
}
