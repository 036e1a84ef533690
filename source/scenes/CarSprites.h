#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** The pictures of the chase or the side camera, decoded for one skin and camera, with the
    bodies painted for one paint. Only the camera in use holds its pictures; the rest stay
    undecoded.
*/
struct CarSprites
{
    static constexpr int poses = 3;                 // turned left, straight, turned right
    static constexpr int wheelFrames = 13;          // twelve steps of a revolution, then the blurred one
    static constexpr int blurredFrame = 12;

    int skin = -1, camera = -1, paint = -1;         // what the set was built for; -1 when empty

    // Chase camera.
    std::vector<juce::Image> roadFrames;
    std::array<juce::Image, poses * 2> chaseBodies; // pose p: [2 p] lights off, [2 p + 1] lights on
    std::array<juce::Image, poses> chaseMasks;
    std::array<juce::Image, poses * wheelFrames> chaseWheels;

    // Side camera.
    juce::Image sideNear, sideFar;
    std::array<juce::Image, 2> sideBodies;          // lights off, on
    juce::Image sideMask;
    std::array<juce::Image, wheelFrames> sideWheels;

    /** Brings the set up to date: decodes the camera's pictures (1 chase, 2 side) when the skin
        or camera changed, and paints the bodies again when the paint changed. The top camera
        (0) empties it.
    */
    void update (int newSkin, int newCamera, int newPaint);

    void clear();

    /** How many pictures the set holds. */
    int pictureCount() const noexcept;

private:
    void loadChase();
    void loadSide();
    void paintBodies();
};
