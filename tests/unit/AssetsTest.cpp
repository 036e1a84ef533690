/*
 * Checks the embedded resources against lists written out by hand, then measures the decoded
 * pixels against the coordinates in sceneGeometry. The ResourceTable tests build their
 * expectations from skinStems, allPictures and fontNames, so adding, renaming or resizing a
 * picture means changing those lists and the totals in the tests. The PictureRegistration tests
 * decode the pictures afresh and count pixels that break a rule, mostly with a small tolerance for
 * soft edges. The tests pass nothing to each other and can run in any order.
 */
#include "assets/SkinResources.h"
#include "scenes/SceneGeometry.h"

#include <gtest/gtest.h>

#include <set>

// The embedded resource table: names, formats and sizes of every picture, the skin naming,
// the lookup, the fonts, and that the pictures are drawn where the views put their overlays.

namespace
{
    // One expected picture: the name it is looked up by and the pixel size it must decode to.
    struct Picture
    {
        juce::String name;   // resource name
        int width, height;
    };

    // Pads to two digits as the resource names do: 7 gives "07", 35 stays "35".
    juce::String twoDigits (int frame)
    {
        return juce::String (frame).paddedLeft ('0', 2);
    }

    // The stems every skin has, with their pixel sizes.
    std::vector<Picture> skinStems()
    {
        // Names here carry no skin prefix; allPictures adds it. The list comes to 122 stems: 2
        // scenes, 36 road frames, 3 poses of 16 pictures, 18 side-view pictures, 6 gear parts, 8
        // lamps and 4 buttons.
        std::vector<Picture> stems { { "disc_scene_jpg", 3840, 1720 }, { "car_road_jpg", 2097, 900 } };

        for (int frame = 0; frame < 36; ++frame)
            stems.push_back ({ "chase_road_" + twoDigits (frame) + "_jpg", 1024, 384 });

        // For each pose: its letter, then the width and height of the body picture, then those of
        // the wheel picture. The sizes differ from pose to pose, so they cannot be shared.
        const std::array<std::tuple<const char*, int, int, int, int>, 3> poses { {
            { "l", 468, 242, 285, 166 }, { "c", 475, 242, 284, 167 }, { "r", 541, 242, 343, 172 } } };

        for (const auto& [pose, bodyW, bodyH, wheelW, wheelH] : poses)
        {
            const juce::String p (pose);
            // The two body states and the mask have one size, which lets the registration tests
            // read body and mask at the same x and y.
            stems.push_back ({ "chase_body_" + p + "_off_png", bodyW, bodyH });
            stems.push_back ({ "chase_body_" + p + "_on_png", bodyW, bodyH });
            stems.push_back ({ "chase_mask_" + p + "_png", bodyW, bodyH });

            for (int frame = 0; frame < 12; ++frame)
                stems.push_back ({ "chase_wheel_" + p + "_" + twoDigits (frame) + "_png", wheelW, wheelH });

            // The blur picture stands beside the 12 numbered frames and has their size, so a pose
            // has 13 wheel pictures.
            stems.push_back ({ "chase_wheel_" + p + "_blur_png", wheelW, wheelH });
        }

        stems.push_back ({ "side_near_png", 1950, 384 });
        stems.push_back ({ "side_far_jpg", 1950, 384 });
        stems.push_back ({ "side_body_off_png", 793, 178 });
        stems.push_back ({ "side_body_on_png", 793, 178 });
        stems.push_back ({ "side_mask_png", 793, 178 });

        for (int frame = 0; frame < 12; ++frame)
            stems.push_back ({ "side_wheel_" + twoDigits (frame) + "_png", 354, 119 });

        stems.push_back ({ "side_wheel_blur_png", 354, 119 });
        stems.push_back ({ "gear_panel_jpg", 920, 440 });
        stems.push_back ({ "gear_wood_jpg", 140, 1650 });
        stems.push_back ({ "gear_screw_png", 80, 80 });
        stems.push_back ({ "gear_meter_png", 1140, 575 });
        stems.push_back ({ "gear_meter_cap_png", 200, 58 });
        stems.push_back ({ "gear_knob_png", 300, 300 });

        for (const auto* colour : { "green", "amber", "red", "blue" })
            for (const auto* state : { "on", "off" })
                stems.push_back ({ juce::String ("gear_lamp_") + colour + "_" + state + "_png", 160, 160 });

        for (const auto* colour : { "red", "amber" })
            for (const auto* state : { "on", "off" })
                stems.push_back ({ juce::String ("gear_button_") + colour + "_" + state + "_png", 360, 360 });

        return stems;
    }

    std::vector<Picture> allPictures()
    {
        // Comes to 2 * 122 skin pictures, 8 cars and 1 logo, 253 in all. The fonts are not among
        // them.
        std::vector<Picture> pictures;

        for (const auto* prefix : { "normal_", "special_" })
            for (const auto& stem : skinStems())
                pictures.push_back ({ prefix + stem.name, stem.width, stem.height });

        // Indexed by car number: car_0_png is 567 high and car_7_png 541. The width is 1200 for
        // all eight.
        const std::array<int, 8> carHeights { 567, 525, 505, 495, 556, 507, 576, 541 };

        for (size_t car = 0; car < carHeights.size(); ++car)
            pictures.push_back ({ "car_" + juce::String ((int) car) + "_png", 1200, carHeights[car] });

        pictures.push_back ({ "kb_logo_png", 480, 344 });
        return pictures;
    }

    const juce::StringArray fontNames { "InterRegular_ttf", "InterMedium_ttf", "InterSemiBold_ttf", "InterBold_ttf" };

    // The lookup's hash: h = h * 31 + b over the name's bytes taken as signed, 32-bit wrap.
    juce::uint32 nameHash (const juce::String& name)
    {
        // For "ab" this gives 97 * 31 + 98 = 3105.
        juce::uint32 h = 0;

        // The cast to signed char fixes the sign on platforms where plain char is unsigned. It
        // matters only for bytes above 127: 0xe9 counts as -23, which wraps round in the unsigned
        // sum.
        for (const auto* p = name.toRawUTF8(); *p != 0; ++p)
            h = h * 31u + (juce::uint32) (juce::int32) (signed char) *p;

        return h;
    }

    const juce::uint8* bytesOf (const skinResources::Resource& r)
    {
        return reinterpret_cast<const juce::uint8*> (r.data);
    }

    juce::Image decode (const juce::String& name)
    {
        // Decodes from the embedded bytes on each call, without going through the image cache. An
        // unknown name gives an invalid image, which callers catch with isValid.
        const auto r = skinResources::find (name.toRawUTF8());
        return r.exists() ? juce::ImageFileFormat::loadFrom (r.data, (size_t) r.size) : juce::Image();
    }

    //==============================================================================
    // Reads a PNG's header: true for 8-bit RGBA.
    bool isEightBitRgbaPng (const skinResources::Resource& r)
    {
        static const juce::uint8 signature[] { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        const auto* b = bytesOf (r);
        // The size test comes first so that the later reads stay inside the data. The header
        // chunk's name is at byte 12, after the 8-byte signature and a 4-byte length; width and
        // height fill bytes 16 to 23, then come the bit depth at 24 and the colour type at 25,
        // where 6 means RGBA.
        return r.size > 26 && std::memcmp (b, signature, 8) == 0 && std::memcmp (b + 12, "IHDR", 4) == 0
            && b[24] == 8 && b[25] == 6;
    }

    // Walks a JPEG's markers up to the scan: true for a baseline frame of three components.
    bool isBaselineThreeComponentJpeg (const skinResources::Resource& r)
    {
        const auto* b = bytesOf (r);

        if (r.size < 4 || b[0] != 0xff || b[1] != 0xd8)
            return false;

        // Starts behind the two-byte start marker. Each round needs four bytes, the marker and its
        // length, and a file that ends before a frame is found falls out of the loop as false.
        for (int i = 2; i + 4 <= r.size;)
        {
            if (b[i] != 0xff)
                return false;

            const auto marker = b[i + 1];
            // The length is stored high byte first.
            const auto length = (b[i + 2] << 8) | b[i + 3];

            // In a baseline frame the component count follows the marker (2 bytes), length (2),
            // precision (1), height (2) and width (2), so it is at offset 9.
            if (marker == 0xc0)
                return i + 9 < r.size && b[i + 9] == 3;

            // The range c1 to cf holds the other frame types, except c4, c8 and cc, which are no
            // frames and are stepped over like any other segment.
            if ((marker >= 0xc1 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) || marker == 0xda)
                return false;   // another frame type, or a scan before any baseline frame

            // The length counts its own two bytes but not the marker's: a segment at 2 with length
            // 16 is followed by the next marker at 20.
            i += 2 + length;
        }

        return false;
    }

    //==============================================================================
    juce::uint8 alphaAt (const juce::Image::BitmapData& data, int x, int y)
    {
        // Positions outside the picture count as transparent. The wheel test relies on this, as a
        // wheel pixel shifted into the body picture's coordinates may land beyond its edge.
        if (x < 0 || y < 0 || x >= data.width || y >= data.height)
            return 0;

        return data.getPixelColour (x, y).getAlpha();
    }

    float redDistance (float hue)
    {
        // Hue runs round a circle from 0 to 1 with red at both ends, so 0.98 is as close to red as
        // 0.02.
        return juce::jmin (hue, 1.0f - hue);
    }

    float hueDistance (float a, float b)
    {
        // Goes the shorter way round the circle: 0.98 and 0.01 differ by 0.97 directly, but by
        // 0.03 across the end.
        const auto d = std::abs (a - b);
        return juce::jmin (d, 1.0f - d);
    }

    // Saturated and opaque, with a hue within the band around pure red.
    bool isStrongRed (juce::Colour c, float hueBand)
    {
        // Alpha, saturation and brightness are limited as well because the hue of a faint, grey or
        // nearly black pixel says little about its colour.
        return c.getAlpha() > 200 && c.getSaturation() > 0.42f && c.getBrightness() > 0.15f && redDistance (c.getHue()) < hueBand;
    }

    // The band the top-view recolouring touches at all, and the one it recolours fully.
    constexpr float recolouredBand = 0.1f, fullyRecolouredBand = 0.05f;

    // One car view for the wheel test. The body and wheel boxes share one coordinate system, so
    // the difference of their corners shifts a wheel-picture pixel into the body picture.
    struct WheelCase
    {
        juce::String bodyStem, wheelPrefix;
        sceneGeometry::Box body, wheels;
        std::function<bool (float, float)> insideArches;   // body-picture pixels
    };

    std::vector<WheelCase> wheelCases()
    {
        using namespace sceneGeometry;
        std::vector<WheelCase> cases;
        const std::array<const char*, 3> letters { "l", "c", "r" };

        // The letters must stand in the order of chase::poses, since one index picks both the
        // picture names and the geometry.
        for (size_t p = 0; p < 3; ++p)
        {
            const auto& pose = chase::poses[p];
            cases.push_back ({ juce::String ("chase_body_") + letters[p] + "_off_png", juce::String ("chase_wheel_") + letters[p] + "_",
                               pose.body, pose.wheels,
                               [pose] (float x, float y) { return pose.leftArch.contains (x, y) || pose.rightArch.contains (x, y); } });
        }

        cases.push_back ({ "side_body_off_png", "side_wheel_", side::body, side::wheels, [] (float x, float y)
        {
            // The wheel centres are in scene coordinates, so the body's corner is added to the
            // body pixel first. One extra unit of radius lets the soft rim of the tyre pass.
            const auto inCircle = [&] (Point c) { return std::hypot (x + side::body.x - c.x, y + side::body.y - c.y) <= side::wheelRadius + 1.0f; };
            return inCircle (side::frontWheel) || inCircle (side::rearWheel);
        } });

        return cases;
    }
}

//==============================================================================
TEST (ResourceTable, HoldsExactlyThePicturesAndFontsWithDistinctHashes)
{
    // 257 is 253 pictures and 4 fonts. The size of the list is checked as well as the set built
    // from it, because a set would hide a name listed twice.
    const auto names = skinResources::allResourceNames();
    EXPECT_EQ (names.size(), 257);

    std::set<juce::String> expected;

    for (const auto& picture : allPictures())
        expected.insert (picture.name);

    for (const auto& font : fontNames)
        expected.insert (font);

    // A name repeated in the hand-written lists would shrink this set, so the lists are checked
    // before they are compared with the table.
    ASSERT_EQ (expected.size(), 257u);
    EXPECT_EQ (std::set<juce::String> (names.begin(), names.end()), expected);

    std::set<juce::uint32> hashes;

    for (const auto& name : names)
        hashes.insert (nameHash (name));

    // Two names with the same hash would leave fewer hashes than names.
    EXPECT_EQ (hashes.size(), (size_t) names.size());
}

TEST (ResourceTable, NamesComeFromTheFileNames)
{
    // The dot of the file name becomes an underscore in the resource name, and the dash in the
    // font names is dropped. The real file name therefore cannot be recovered just by swapping
    // characters.
    EXPECT_EQ (skinResources::originalFileName ("normal_chase_road_00_jpg"), "normal_chase_road_00.jpg");
    EXPECT_EQ (skinResources::originalFileName ("InterRegular_ttf"), "Inter-Regular.ttf");
    EXPECT_EQ (skinResources::originalFileName ("InterSemiBold_ttf"), "Inter-SemiBold.ttf");
    EXPECT_EQ (skinResources::originalFileName ("kb_logo_png"), "kb_logo.png");
}

TEST (ResourceTable, UnknownEmptyAndNearMissNamesGiveNothing)
{
    // The near misses are one letter short, one letter long, in the wrong case, with the dash
    // kept, the file name itself, and one past the last number: road frames end at 35 and cars at
    // 7.
    for (const auto* name : { "", "normal_disc_scene_jp", "normal_disc_scene_jpgx", "Normal_disc_scene_jpg",
                              "Inter-Regular_ttf", "Inter-Regular.ttf", "normal_chase_road_36_jpg", "car_8_png" })
    {
        const auto r = skinResources::find (name);
        EXPECT_EQ (r.data, nullptr) << name;
        EXPECT_EQ (r.size, 0) << name;
        EXPECT_FALSE (skinResources::loadImage (name).isValid()) << name;
    }

    EXPECT_EQ (skinResources::find (nullptr).data, nullptr);
    // A name that exists, so that a lookup which finds nothing at all cannot pass this test.
    EXPECT_TRUE (skinResources::find ("InterRegular_ttf").exists());
}

TEST (ResourceTable, EveryPictureDecodesAtItsSizeInItsFormat)
{
    for (const auto& picture : allPictures())
    {
        SCOPED_TRACE (picture.name.toStdString());
        const auto r = skinResources::find (picture.name.toRawUTF8());
        // Stops the test at the first missing picture, as the format checks below read its bytes.
        // A wrong format or size is only recorded, and the loop goes on to the next picture.
        ASSERT_TRUE (r.exists());

        if (picture.name.endsWith ("_png"))
            EXPECT_TRUE (isEightBitRgbaPng (r));
        else
            EXPECT_TRUE (isBaselineThreeComponentJpeg (r));

        const auto image = decode (picture.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
    }
}

TEST (ResourceTable, BothSkinsHaveTheSameStemsAndTheMasksAreShared)
{
    std::set<juce::String> normal, nova;

    for (const auto& name : skinResources::allResourceNames())
    {
        // Cuts off the prefix so that the two skins can be compared stem by stem; cars, logo and
        // fonts match neither prefix and are left out.
        if (name.startsWith ("normal_"))  normal.insert (name.fromFirstOccurrenceOf ("normal_", false, false));
        if (name.startsWith ("special_")) nova.insert (name.fromFirstOccurrenceOf ("special_", false, false));
    }

    EXPECT_EQ (normal.size(), 122u);
    EXPECT_EQ (normal, nova);

    for (const auto* stem : { "chase_mask_l_png", "chase_mask_c_png", "chase_mask_r_png", "side_mask_png" })
    {
        // Skin 0 is the "normal_" set and skin 1 the "special_" set. Their masks must match byte
        // for byte, so a mask changed for one skin has to be changed for the other.
        const auto a = skinResources::find (skinResources::skinResourceName (0, stem).toRawUTF8());
        const auto b = skinResources::find (skinResources::skinResourceName (1, stem).toRawUTF8());
        ASSERT_TRUE (a.exists() && b.exists()) << stem;
        EXPECT_EQ (a.size, b.size) << stem;
        EXPECT_EQ (std::memcmp (a.data, b.data, (size_t) a.size), 0) << stem;
    }
}

TEST (ResourceTable, SkinImagesArePrefixedAndDecodedOnceThroughTheCache)
{
    // Both images are held to the end of the test, so their pixel memory cannot be released and
    // reused, which would make the address comparisons below meaningless.
    const auto nova = skinResources::loadSkinImage (1, "gear_knob_png");
    const auto normal = skinResources::loadSkinImage (0, "gear_knob_png");
    ASSERT_TRUE (nova.isValid() && normal.isValid());

    // The cache keys by data address: the same request hands out the same decoded picture.
    EXPECT_EQ (skinResources::loadImage ("special_gear_knob_png").getPixelData(), nova.getPixelData());
    EXPECT_EQ (skinResources::loadSkinImage (0, "gear_knob_png").getPixelData(), normal.getPixelData());
    EXPECT_NE (nova.getPixelData(), normal.getPixelData());

    // A skin number that does not exist, here 7, falls back to the normal set.
    EXPECT_EQ (skinResources::skinResourceName (7, "x"), "normal_x");
    EXPECT_FALSE (skinResources::loadSkinImage (1, "no_such_png").isValid());
    EXPECT_FALSE (skinResources::loadSkinImage (0, "").isValid());
}

TEST (ResourceTable, FontsAreTrueTypeAndBecomeTypefaces)
{
    for (const auto& name : fontNames)
    {
        const auto r = skinResources::find (name.toRawUTF8());
        ASSERT_TRUE (r.exists()) << name;
        const auto* b = bytesOf (r);
        // The four bytes 0, 1, 0, 0 open a font file with TrueType outlines.
        EXPECT_TRUE (b[0] == 0 && b[1] == 1 && b[2] == 0 && b[3] == 0) << name << " is not a TrueType file";

        const auto typeface = juce::Typeface::createSystemTypefaceFor (r.data, (size_t) r.size);
        ASSERT_NE (typeface, nullptr) << name;
        EXPECT_TRUE (typeface->getName().containsIgnoreCase ("Inter")) << name;
        // A positive width shows that the typeface can measure real letters, not just that its
        // data was accepted.
        EXPECT_GT (typeface->getStringWidth ("STOP"), 0.0f) << name;
    }
}

//==============================================================================
TEST (PictureRegistration, WheelFramesSitInTheArchesAndShowThroughTheBody)
{
    for (const auto* skin : { "normal_", "special_" })
        for (const auto& c : wheelCases())
        {
            const auto body = decode (skin + c.bodyStem);
            ASSERT_TRUE (body.isValid());
            const juce::Image::BitmapData bodyData (body, juce::Image::BitmapData::readOnly);
            // Where the wheel picture's corner lies inside the body picture; added to x and y
            // below.
            const auto offsetX = (int) (c.wheels.x - c.body.x), offsetY = (int) (c.wheels.y - c.body.y);

            // Frames 0 to 11 are the numbered pictures and 12 stands for the blur.
            for (int frame = 0; frame <= 12; ++frame)
            {
                const auto name = skin + c.wheelPrefix + (frame == 12 ? juce::String ("blur") : twoDigits (frame)) + "_png";
                SCOPED_TRACE (name.toStdString());
                const auto wheels = decode (name);
                ASSERT_TRUE (wheels.isValid());
                const juce::Image::BitmapData data (wheels, juce::Image::BitmapData::readOnly);
                int opaque = 0, outside = 0, hidden = 0;

                for (int y = 0; y < data.height; ++y)
                    for (int x = 0; x < data.width; ++x)
                    {
                        // Leaves out almost invisible fringe pixels, which could lie just outside
                        // an arch without being seen.
                        if (alphaAt (data, x, y) <= 8)
                            continue;

                        ++opaque;
                        const auto bx = x + offsetX, by = y + offsetY;

                        // Half a pixel is added to test the pixel's centre instead of its corner.
                        if (! c.insideArches ((float) bx + 0.5f, (float) by + 0.5f))
                            ++outside;

                        // Counts the tyre pixels that lie under a mostly opaque part of the body.
                        // The body picture has to be open at the arches for the wheels to be seen.
                        if (alphaAt (bodyData, bx, by) > 128)
                            ++hidden;
                    }

                // The floor keeps a nearly empty wheel picture from passing just because it has no
                // pixel outside the arches.
                EXPECT_GT (opaque, 1000);
                EXPECT_EQ (outside, 0);
                EXPECT_LT (hidden, opaque / 2) << "the body covers most of the tyres";
            }
        }
}

TEST (PictureRegistration, MasksCoverThePaintedPanelsOnly)
{
    // The two arrays are paired by index, so a body and its mask must keep the same place in both.
    const std::array<const char*, 4> stems { "chase_body_l_off_png", "chase_body_c_off_png", "chase_body_r_off_png", "side_body_off_png" };
    const std::array<const char*, 4> masks { "chase_mask_l_png", "chase_mask_c_png", "chase_mask_r_png", "side_mask_png" };

    for (const auto* skin : { "normal_", "special_" })
        for (size_t i = 0; i < stems.size(); ++i)
        {
            SCOPED_TRACE (juce::String (skin + juce::String (stems[i])).toStdString());
            const auto body = decode (skin + juce::String (stems[i]));
            const auto mask = decode (skin + juce::String (masks[i]));
            ASSERT_TRUE (body.isValid() && mask.isValid());
            const juce::Image::BitmapData b (body, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData m (mask, juce::Image::BitmapData::readOnly);
            int paint = 0, paintUncovered = 0, covered = 0, coveredNonPaint = 0;

            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x)
                {
                    const auto colour = b.getPixelColour (x, y);
                    const auto cover = m.getPixelColour (x, y).getAlpha();

                    // Takes only the narrow band of red, so borderline hues are not required to be
                    // covered.
                    if (isStrongRed (colour, fullyRecolouredBand))
                    {
                        ++paint;
                        paintUncovered += cover < 128 ? 1 : 0;
                    }

                    // Uses a higher limit than the 128 above, so soft mask edges between the two
                    // count neither as uncovered paint nor as solid cover.
                    if (cover > 200)
                    {
                        ++covered;
                        // A solid mask pixel is wrong where the body is see-through or nearly
                        // grey, since recolouring would tint something other than paint.
                        const auto glassOrShadow = colour.getAlpha() < 200 || colour.getSaturation() < 0.2f;
                        coveredNonPaint += glassOrShadow ? 1 : 0;
                    }
                }

            EXPECT_GT (paint, 5000);
            // Both limits allow under two per cent: with 10000 paint pixels, at most 199 may be
            // uncovered.
            EXPECT_LT (paintUncovered, paint / 50);
            EXPECT_LT (coveredNonPaint, covered / 50);
        }
}

TEST (PictureRegistration, DeskPlattersAreDrawnAroundTheirCentres)
{
    using namespace sceneGeometry;

    for (const auto* name : { "normal_disc_scene_jpg", "special_disc_scene_jpg" })
    {
        const auto desk = decode (name);
        ASSERT_TRUE (desk.isValid());
        const juce::Image::BitmapData data (desk, juce::Image::BitmapData::readOnly);
        auto luma = [&] (int x, int y) { return data.getPixelColour (x, y).getPerceivedBrightness(); };

        // The strongest brightness step along a line, searched between two distances from the centre.
        auto edgeAlong = [&] (float cx, float cy, float dx, float dy, float from, float to)
        {
            auto best = 0.0f, where = 0.0f;

            // Compares the brightness two pixels inside and two pixels outside each distance,
            // which catches an edge softened over a few pixels. On a tie the distance nearest the
            // centre wins, and a line without any change gives 0.
            for (auto r = from; r <= to; r += 1.0f)
            {
                const auto a = luma ((int) (cx + dx * (r - 2)), (int) (cy + dy * (r - 2)));
                const auto b = luma ((int) (cx + dx * (r + 2)), (int) (cy + dy * (r + 2)));

                if (std::abs (a - b) > best)
                {
                    best = std::abs (a - b);
                    where = r;
                }
            }

            return where;
        };

        // The platters are converted to picture pixels first, because the search reads the picture
        // directly.
        for (const auto& platter : { desk::toPixels (desk::leftPlatter), desk::toPixels (desk::rightPlatter) })
        {
            SCOPED_TRACE (juce::String (name) + " platter at " + juce::String (platter.cx));
            // The search covers 15 per cent either side of the expected radius, so that stronger
            // edges elsewhere on the desk are not picked up. The horizontal and vertical radii
            // differ in name and use: rx for left and right, ry for the top.
            const auto right = edgeAlong (platter.cx, platter.cy, 1.0f, 0.0f, platter.rx * 0.85f, platter.rx * 1.15f);
            const auto left = edgeAlong (platter.cx, platter.cy, -1.0f, 0.0f, platter.rx * 0.85f, platter.rx * 1.15f);
            const auto top = edgeAlong (platter.cx, platter.cy, 0.0f, -1.0f, platter.ry * 0.85f, platter.ry * 1.15f);
            // An off-centre drawing lengthens one side and shortens the other: 3 pixels off makes
            // them differ by 6, which fails. The two checks below compare the size itself.
            EXPECT_NEAR (left, right, 4.0f);
            EXPECT_NEAR (right, platter.rx, 6.0f);
            EXPECT_NEAR (top, platter.ry, 6.0f);
        }
    }
}

TEST (PictureRegistration, EachCarHasOneStronglySaturatedRedItsPaint)
{
    for (int car = 0; car < sceneGeometry::topCar::count; ++car)
    {
        SCOPED_TRACE (car);
        const auto image = decode ("car_" + juce::String (car) + "_png");
        ASSERT_TRUE (image.isValid());
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        // This red has a hue of about 0.993, just below the end of the circle, so hueDistance is
        // needed to compare it with hues just above 0.
        const auto paintHue = juce::Colour (0xffd01c24).getHue();
        int opaque = 0, red = 0, otherRed = 0;

        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
            {
                const auto c = data.getPixelColour (x, y);
                opaque += c.getAlpha() > 200 ? 1 : 0;

                // Uses the wide band, so that reds which would be recoloured only in part are
                // looked at too.
                if (! isStrongRed (c, recolouredBand))
                    continue;

                ++red;
                // Hue 0.01 is about 0.017 from the paint and passes as a shade of it; 0.05 is
                // about 0.057 away and counts as another red.
                otherRed += hueDistance (c.getHue(), paintHue) > 0.02f ? 1 : 0;
            }

        EXPECT_GT (red, opaque / 5) << "the paint covers the body";
        // Allows about one pixel in 500: 100000 red pixels may hold at most 200 others. The added
        // 1 keeps the limit above zero for small counts.
        EXPECT_LT (otherRed, red / 500 + 1) << "a second red besides the paint";
    }
}

// The turned coupe's rear quarter, where the rear pillar, the glasshouse's side and the rear
// face meet, is closed paint: no street shows through the join, and the paint is recoloured there.
TEST (PictureRegistration, TheTurnedCoupesRearQuarterIsClosedPaint)
{
    struct Quarter
    {
        const char* pose;
        juce::Rectangle<int> block;     // in body-picture pixels, between the pillar and the flank
    };

    // Only the two turned poses are listed. Each block is 26 by 20 pixels, 520 in all, and its
    // position belongs to that pose's picture, so redrawing the body at another place means moving
    // it.
    const Quarter quarters[] = { { "l", { 118, 46, 26, 20 } }, { "r", { 352, 46, 26, 20 } } };

    for (const auto* skin : { "normal_", "special_" })
        for (const auto& q : quarters)
        {
            SCOPED_TRACE (juce::String (skin) + q.pose);
            const auto body = decode (skin + juce::String ("chase_body_") + q.pose + "_off_png");
            const auto mask = decode (skin + juce::String ("chase_mask_") + q.pose + "_png");
            ASSERT_TRUE (body.isValid() && mask.isValid());
            const juce::Image::BitmapData b (body, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData m (mask, juce::Image::BitmapData::readOnly);
            int open = 0, unpainted = 0;

            for (int y = q.block.getY(); y < q.block.getBottom(); ++y)
                for (int x = q.block.getX(); x < q.block.getRight(); ++x)
                {
                    // Zero misses are allowed here, unlike in the mask test, so the block must lie
                    // wholly within the paint and touch no soft edge.
                    open += alphaAt (b, x, y) < 250 ? 1 : 0;
                    unpainted += alphaAt (m, x, y) < 200 ? 1 : 0;
                }

            EXPECT_EQ (open, 0);
            EXPECT_EQ (unpainted, 0);
        }
}
