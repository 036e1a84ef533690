/*
 * Loads the pictures for one skin and one of two cameras, and paints the car bodies through masks.
 * An update compares the request with the skin, camera and paint the set was built for, and does
 * only the work that differs. Loading comes before painting, because painting reads the masks the
 * loaders store.
 */
#include "scenes/CarSprites.h"

#include "look/Theme.h"
#include "scenes/CarPaint.h"
#include "scenes/SceneGeometry.h"

namespace
{
    constexpr std::array<const char*, CarSprites::poses> poseLetters { "l", "c", "r" };

    juce::String frameNumber (int frame)
    {
        // Padded to two digits to match the picture names: 3 gives "03", 12 stays "12".
        return juce::String (frame).paddedLeft ('0', 2);
    }

    juce::String chaseBodyStem (int pose, bool lit)
    {
        return juce::String ("chase_body_") + poseLetters[(size_t) pose] + (lit ? "_on_png" : "_off_png");
    }

    constexpr const char* sideBodyStems[] = { "side_body_off_png", "side_body_on_png" };
}

void CarSprites::clear()
{
    *this = CarSprites();
}

void CarSprites::update (int newSkin, int newCamera, int newPaint)
{
    if (newCamera != 1 && newCamera != 2)
    {
        // An already empty set is left alone, so repeated calls cost nothing.
        if (camera != -1)
            clear();

        return;
    }

    if (newSkin != skin || newCamera != camera)
    {
        // Resets paint to -1 as well, so a real paint number differs below and the bodies are
        // painted for the new pictures.
        clear();
        skin = newSkin;
        camera = newCamera;

        if (camera == 1)
            loadChase();
        else
            loadSide();
    }

    if (newPaint != paint)
    {
        paint = newPaint;
        paintBodies();
    }
}

void CarSprites::loadChase()
{
    roadFrames.reserve ((size_t) sceneGeometry::chase::roadFrames);

    for (int frame = 0; frame < sceneGeometry::chase::roadFrames; ++frame)
        if (auto picture = glass::loadSkinImage (skin, "chase_road_" + frameNumber (frame) + "_jpg"); picture.isValid())
            roadFrames.push_back (picture);

    for (int pose = 0; pose < poses; ++pose)
    {
        const auto letter = juce::String (poseLetters[(size_t) pose]);
        chaseMasks[(size_t) pose] = glass::loadSkinImage (skin, "chase_mask_" + letter + "_png");

        for (int frame = 0; frame < blurredFrame; ++frame)
            chaseWheels[(size_t) (pose * wheelFrames + frame)]
                = glass::loadSkinImage (skin, "chase_wheel_" + letter + "_" + frameNumber (frame) + "_png");

        chaseWheels[(size_t) (pose * wheelFrames + blurredFrame)] = glass::loadSkinImage (skin, "chase_wheel_" + letter + "_blur_png");
    }
}

void CarSprites::loadSide()
{
    sideNear = glass::loadSkinImage (skin, "side_near_png");
    sideFar = glass::loadSkinImage (skin, "side_far_jpg");
    sideMask = glass::loadSkinImage (skin, "side_mask_png");

    for (int frame = 0; frame < blurredFrame; ++frame)
        sideWheels[(size_t) frame] = glass::loadSkinImage (skin, "side_wheel_" + frameNumber (frame) + "_png");

    sideWheels[(size_t) blurredFrame] = glass::loadSkinImage (skin, "side_wheel_blur_png");
}

void CarSprites::paintBodies()
{
    // The plain bodies come from the image cache; painting works on a copy of each.
    if (camera == 1)
    {
        for (int pose = 0; pose < poses; ++pose)
            for (const auto lit : { false, true })
                chaseBodies[(size_t) (pose * 2 + (lit ? 1 : 0))]
                    = carPaint::paintMasked (glass::loadSkinImage (skin, chaseBodyStem (pose, lit)), chaseMasks[(size_t) pose], paint);
    }
    else if (camera == 2)
    {
        for (size_t lit = 0; lit < sideBodies.size(); ++lit)
            sideBodies[lit] = carPaint::paintMasked (glass::loadSkinImage (skin, sideBodyStems[lit]), sideMask, paint);
    }
}

int CarSprites::pictureCount() const noexcept
{
    // Road frames were checked when loaded, so their size is already the count; the fixed slots
    // may be empty and are tested.
    auto count = (int) roadFrames.size();
    const auto countValid = [&count] (const auto& pictures)
    {
        for (const auto& picture : pictures)
            count += picture.isValid() ? 1 : 0;
    };

    countValid (chaseBodies);
    countValid (chaseMasks);
    countValid (chaseWheels);
    countValid (sideBodies);
    countValid (sideWheels);
    count += (sideNear.isValid() ? 1 : 0) + (sideFar.isValid() ? 1 : 0) + (sideMask.isValid() ? 1 : 0);
    return count;
}
