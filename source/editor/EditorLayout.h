#pragma once

#include "look/Skin.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The four pages of controls; the values are the pages' indices everywhere. */
enum class EditorPage : int
{
    deck = 0,
    patterns = 1,
    cues = 2,
    sound = 3
};

/** Where the view sits against the page controls. */
enum class LayoutMode : int
{
    viewOnTop = 0,
    viewAtSide = 1
};

/** What the window's geometry depends on. */
struct LayoutInput
{
    int width = 0;
    int height = 0;
    LayoutMode layout = LayoutMode::viewOnTop;
    EditorPage page = EditorPage::deck;
    EditorView view = EditorView::disc;
    float shareTop = 1.0f;              // view-on-top split: 1 gives the view all spare height
    float shareSide = 0.6f;             // view-at-the-side split: the view takes 0.36 + 0.3 x this of the width
    float previousMaxTopScale = 1.0f;   // kept as it is while the view sits at the side
};

/** The two split positions the split handle moves. */
struct SplitShares
{
    float top = 1.0f;
    float side = 0.6f;

    /** The shares a double-click on the split handle puts back. */
    static SplitShares defaults() noexcept { return {}; }
};

/** The Gear view's front panel, as the editor hands it over. */
struct GearAreas
{
    juce::Rectangle<int> window;            // the panel's window, inside the view area
    juce::Rectangle<int> knobArea;          // where the panel draws its knob plate, or empty
    int dialsEndX = 0;                      // where the dials end and the selector knobs begin, or 0
    int plateInset = 12;
    juce::Rectangle<float> meter1, meter2, lamps;
};

/** The geometry of the editor window for one size, layout, page and view: every rectangle the
    frame places or paints, and the control scale. Pure arithmetic, so it can be checked
    without a window. Integer divisions truncate toward zero, as the layout rules are written.
*/
struct EditorLayout
{
    static EditorLayout compute (const LayoutInput& input);

    /** n at the control scale, rounded to the nearest integer with ties to even. */
    int scaled (float n) const noexcept;

    /** n at the frame scale (the top bar's), rounded likewise. */
    int framed (float n) const noexcept;

    /** The shares after the split handle was dragged to a point in editor coordinates. */
    SplitShares sharesAfterDrag (SplitShares current, juce::Point<int> mouse) const noexcept;

    //==============================================================================
    int width = 0, height = 0;
    int margin = 22;                    // left and right margin c
    int innerWidth = 0;                 // f, the width between the margins

    juce::Rectangle<int> topBarArea;
    std::array<juce::Rectangle<int>, 3> viewButtons;    // Disc, Car, Gear
    juce::Rectangle<int> lookButton;
    juce::Rectangle<int> presetBar;         // where the maker's line was, beside the logo
    juce::Rectangle<int> presetMessage;     // a preset action's message, over the top of the view
    int tabPitch = 70;
    std::array<juce::Rectangle<int>, 4> pageTabs;       // in the row's order: Deck, Sound, Patterns, Cues

    bool sideMode = false;              // the view sits at the side of the page's controls
    EditorPage page = EditorPage::deck;
    float uiScale = 1.0f;
    float maxTopScale = 1.0f;
    float frameScale = 1.0f;            // the window against its default size, for the top bar and the least control scale
    float leastTopScale = 1.0f;         // with the view on top, the control scale the split handle's far end gives
    int controlsBaseHeight = 102;

    juce::Rectangle<int> controlsBand, statusArea, meterArea;
    juce::Rectangle<int> stopButton, reverseButton, transportReadout;
    juce::Rectangle<int> mainArea, viewArea, controlsArea;
    juce::Rectangle<int> stopCurveStrip;    // under the view at the side on the Deck page, else empty
    juce::Rectangle<int> splitHandle;
    bool splitHorizontal = true;
    juce::Rectangle<int> stage;             // where the Disc and Car views draw their scene

    GearAreas gear;
};
