#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>

/** The Disc view's pictures: the desk of both skins at full, half and quarter size, decoded once
    for every Disc view of the process, and the platter label with its smaller copies.
*/
class DiscPictures
{
public:
    static constexpr int deskLevels = 3;
    static constexpr int logoLevels = 4;

    DiscPictures();

    /** 0 for the normal skin, 1 for nova: the row of pictures a skin reads. */
    static int skinIndex (int skin) noexcept;

    /** The desk picture to resample at a density (device pixels per picture unit): 0 full, 1 half, 2 quarter. */
    static int deskLevel (float devicePixelsPerUnit) noexcept;

    /** The desk of a skin at a level, decoded on first use; null when the picture is missing. */
    const juce::Image& desk (int skin, int level);

    /** The label at its full size; null when the picture is missing. */
    const juce::Image& fullLabel() const noexcept { return logo[0]; }

    /** The smallest copy of the label that still has a pixel for every device pixel of a width. */
    const juce::Image& label (float deviceWidth) const noexcept;

    /** Half the size: each pixel the channel-by-channel mean of a 2 x 2 block, edges repeated. */
    static juce::Image halved (const juce::Image& source);

private:
    struct Desks
    {
        std::array<std::array<juce::Image, deskLevels>, 2> levels;
    };

    static std::shared_ptr<Desks> sharedDesks();

    std::shared_ptr<Desks> desks;
    std::array<juce::Image, logoLevels> logo;   // the label picture, then copies of half, quarter and eighth size
};

/** The desk as last rendered for blitting, at the display's pixel density, and what it was
    rendered from: the look, its pixel size, the zoom and where it sits. Plain bookkeeping, so a
    test can tell when a paint renders the desk again.
*/
struct BackdropCache
{
    struct Key
    {
        int look = -1;                      // theme, black and white, skin
        int pixelWidth = 0, pixelHeight = 0;
        float zoom = -1.0f;
        juce::Rectangle<int> bounds;        // component pixels

        bool operator== (const Key&) const = default;
    };

    /** The look's part of the key: light theme, black and white, skin index. */
    static int lookKey (bool light, bool mono, int skinIndex) noexcept;

    /** True when the picture has to be rendered again for the key; makes room for it if so. */
    bool needsRender (const Key& wanted);

    void drop() noexcept { image = {}; key = {}; }

    juce::Image image;
    Key key;
};
