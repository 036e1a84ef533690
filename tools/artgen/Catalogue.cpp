/*
 * Builds the work list of the art generator: nothing is drawn here, and each entry pairs output
 * file names with a deferred call into a drawing function. The list covers both skins first, then
 * the paint masks that the skins share, then the pictures without a skin prefix. The helpers
 * append to one vector of jobs and keep the number and order of images equal to the names. Drawing
 * happens later, when a job's function is run, so the lambdas capture values and not references.
 */
#include "Catalogue.h"

#include "ChaseArt.h"
#include "DeskArt.h"
#include "GearArt.h"
#include "LogoArt.h"
#include "SideArt.h"
#include "TopCarArt.h"
#include "TopRoadArt.h"
#include "scenes/SceneGeometry.h"

namespace art
{
namespace
{
    juce::String twoDigits (int frame)
    {
        // Frame 7 becomes 07, so the names of frames below 100 have equal length and sort in frame
        // order.
        return juce::String (frame).paddedLeft ('0', 2);
    }

    // Indexed by pose 0, 1 or 2: the letter goes into the file name, while the number goes to the
    // drawing call.
    const std::array<const char*, 3> poseLetters { "l", "c", "r" };

    void addSingle (std::vector<ArtJob>& jobs, const juce::String& fileName, int cost, std::function<juce::Image()> draw)
    {
        // Wraps the single image in a vector, since a job returns one picture per name.
        jobs.push_back ({ juce::StringArray (fileName), [draw] { return std::vector<juce::Image> { draw() }; }, cost });
    }

    // A picture that is the same in both skins, such as a paint mask, is drawn once and
    // written under both names.
    void addSkinIndependent (std::vector<ArtJob>& jobs, const juce::String& stem, int cost, std::function<juce::Image()> draw)
    {
        // Both vector entries refer to the same pixels, because copying a juce::Image shares its
        // data. Code that paints into one of them would change the other too.
        jobs.push_back ({ juce::StringArray (skinPrefix (Skin::normal) + stem, skinPrefix (Skin::nova) + stem),
                          [draw] { auto image = draw(); return std::vector<juce::Image> { image, image }; }, cost });
    }

    void addChase (std::vector<ArtJob>& jobs, Skin skin)
    {
        const auto prefix = skinPrefix (skin);

        for (int frame = 0; frame < sceneGeometry::chase::roadFrames; ++frame)
            addSingle (jobs, prefix + "chase_road_" + twoDigits (frame) + ".jpg", 3, [=] { return drawChaseRoad (skin, frame); });

        for (int pose = 0; pose < 3; ++pose)
        {
            const juce::String letter (poseLetters[(size_t) pose]);
            addSingle (jobs, prefix + "chase_body_" + letter + "_off.png", 2, [=] { return drawChaseBody (skin, pose, false); });
            addSingle (jobs, prefix + "chase_body_" + letter + "_on.png", 2, [=] { return drawChaseBody (skin, pose, true); });

            // Runs one step past the last numbered frame: index wheelFrames is the picture saved
            // as blur, and that same index is passed on to the drawing call.
            for (int frame = 0; frame <= sceneGeometry::chase::wheelFrames; ++frame)
            {
                const auto suffix = frame == sceneGeometry::chase::wheelFrames ? juce::String ("blur") : twoDigits (frame);
                addSingle (jobs, prefix + "chase_wheel_" + letter + "_" + suffix + ".png", 1, [=] { return drawChaseWheels (skin, pose, frame); });
            }
        }
    }

    void addSide (std::vector<ArtJob>& jobs, Skin skin)
    {
        const auto prefix = skinPrefix (skin);
        addSingle (jobs, prefix + "side_near.png", 6, [=] { return drawSideNear (skin); });
        addSingle (jobs, prefix + "side_far.jpg", 6, [=] { return drawSideFar (skin); });
        addSingle (jobs, prefix + "side_body_off.png", 3, [=] { return drawSideBody (skin, false); });
        addSingle (jobs, prefix + "side_body_on.png", 3, [=] { return drawSideBody (skin, true); });

        // Uses the same extra index for the blur picture as the chase wheels do.
        for (int frame = 0; frame <= sceneGeometry::side::wheelFrames; ++frame)
        {
            const auto suffix = frame == sceneGeometry::side::wheelFrames ? juce::String ("blur") : twoDigits (frame);
            addSingle (jobs, prefix + "side_wheel_" + suffix + ".png", 1, [=] { return drawSideWheels (skin, frame); });
        }
    }

    void addGear (std::vector<ArtJob>& jobs, Skin skin)
    {
        const auto prefix = skinPrefix (skin);
        addSingle (jobs, prefix + "gear_panel.jpg", 3, [=] { return drawGearPanel (skin); });
        addSingle (jobs, prefix + "gear_wood.jpg", 3, [=] { return drawGearWood (skin); });
        addSingle (jobs, prefix + "gear_screw.png", 1, [=] { return drawGearScrew (skin); });
        addSingle (jobs, prefix + "gear_meter.png", 5, [=] { return drawGearMeter (skin); });
        addSingle (jobs, prefix + "gear_meter_cap.png", 1, [=] { return drawGearMeterCap (skin); });
        addSingle (jobs, prefix + "gear_knob.png", 2, [=] { return drawGearKnob (skin); });

        const std::array<std::pair<LampColour, const char*>, 4> lamps { {
            { LampColour::green, "green" }, { LampColour::amber, "amber" }, { LampColour::red, "red" }, { LampColour::blue, "blue" } } };

        // The init capture c = colour is there because a C++17 lambda cannot capture a structured
        // binding directly; skin and on are copied by the default capture.
        for (const auto& [colour, name] : lamps)
            for (const auto on : { true, false })
                addSingle (jobs, prefix + "gear_lamp_" + name + (on ? "_on.png" : "_off.png"), 1, [=, c = colour] { return drawGearLamp (skin, c, on); });

        const std::array<std::pair<ButtonColour, const char*>, 2> buttons { { { ButtonColour::red, "red" }, { ButtonColour::amber, "amber" } } };

        for (const auto& [colour, name] : buttons)
            for (const auto on : { true, false })
                addSingle (jobs, prefix + "gear_button_" + name + (on ? "_on.png" : "_off.png"), 2, [=, c = colour] { return drawGearButton (skin, c, on); });
    }
}

std::vector<ArtJob> artCatalogue()
{
    std::vector<ArtJob> jobs;

    for (const auto skin : bothSkins)
    {
        // The heaviest job by its weight, 40 against 12 for the next one.
        addSingle (jobs, skinPrefix (skin) + "disc_scene.jpg", 40, [=] { return drawDeskScene (skin); });
        addSingle (jobs, skinPrefix (skin) + "car_road.jpg", 12, [=] { return drawTopRoad (skin); });
        addChase (jobs, skin);
        addSide (jobs, skin);
        addGear (jobs, skin);
    }

    // Kept outside the skin loop, which would queue each mask twice under the same two names.
    for (int pose = 0; pose < 3; ++pose)
        addSkinIndependent (jobs, juce::String ("chase_mask_") + poseLetters[(size_t) pose] + ".png", 2, [=] { return drawChaseMask (pose); });

    addSkinIndependent (jobs, "side_mask.png", 2, [] { return drawSideMask(); });

    // The index is both the number in the file name and the argument to drawTopCar, so reordering
    // the cars changes which picture a name holds.
    for (int car = 0; car < sceneGeometry::topCar::count; ++car)
        addSingle (jobs, "car_" + juce::String (car) + ".png", 6, [=] { return drawTopCar (car); });

    addSingle (jobs, "kb_logo.png", 1, [] { return drawLogo(); });
    return jobs;
}
}
