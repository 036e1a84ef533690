#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

/** Pictures sampled through a transform onto the screen pixels they cover, a few of them kept.

    A body that sways, pitches and shakes every frame would be sampled again on every frame. With
    its place taken at whole screen pixels and its turn on a grid a pixel fine at its farthest
    point (quantisedAngle), a shimmy under braking runs over a handful of samplings: each is made
    once and then only copied, moved by whole pixels. The least recently used is made again when
    a new one does not fit.
*/
class KeptSamplings
{
public:
    /** Where a sampling lands: exactly where the transform puts it (a move by whole pixels is
        still copied), or at the nearest whole pixel (any move is copied).
    */
    enum class Placing { exact, wholePixels };

    KeptSamplings (int capacity, Placing placing);

    struct Placed
    {
        const juce::Image* pixels = nullptr;   // null when nothing is covered
        juce::Point<int> topLeft;              // screen pixels
    };

    /** The picture (ARGB) sampled through toScreen onto the pixels it covers inside the clip
        (screen pixels). Kept while the picture, its pixels' version (a mix made again in place)
        and the transform but for a move by whole pixels stay (with wholePixels, but for any move).
    */
    Placed get (const juce::Image& image, int version, const juce::AffineTransform& toScreen, juce::Rectangle<int> clip);

    /** How many samplings were made, for tests. */
    int builds() const noexcept { return made; }

    /** An angle on a grid whose step turns a point at this many pixels from the pivot by one pixel. */
    static float quantisedAngle (float radians, float reachPixels) noexcept;

private:
    struct Entry
    {
        juce::Image source;                 // held, so that its pixels are not freed and reused while kept
        int version = -1;
        juce::AffineTransform linear;       // the transform without its whole-pixel translation (or any)
        juce::Rectangle<int> covered;       // ...and what that covers, before the translation
        juce::Image pixels;
        std::uint64_t lastUse = 0;
    };

    std::vector<Entry> entries;
    Placing placing;
    std::uint64_t uses = 0;
    int made = 0;
};
