#include "editor/EditorLayout.h"

#include "editor/PageMeasures.h"
#include "scenes/GearMeters.h"
#include "scenes/SceneGeometry.h"

#include <cmath>

namespace
{
    using Rect = juce::Rectangle<int>;

    constexpr float smallestScale = 1.0f;
    constexpr float largestScale = 1.8f;

    // The window's default size: at it and below the frame is drawn at scale 1, and a larger
    // window grows the top bar and the controls with the smaller of its two ratios to it.
    constexpr float defaultWidth = 840.0f, defaultHeight = 580.0f;

    // The Disc view's desk picture, height over width.
    constexpr float deskAspect = sceneGeometry::desk::unitHeight / sceneGeometry::desk::unitWidth;

    // Below this inner width the view switcher uses its narrow buttons.
    constexpr int narrowSwitcherWidth = 700;

    // The band of STOP, REVERSE, status and meter is this high at scale 1, plus its caption row.
    constexpr int bandDesignHeight = 98;

    // The controls area at scale 1 with the view on top: on the Deck page two rows of buttons
    // with their captions, on the Sound page the knobs and the machine's description.
    namespace pm = pageMeasure;
    constexpr int deckControlsHeight = (int) (pm::rowGap + 2 * pm::button + 2 * pm::caption);
    constexpr int soundControlsHeight = (int) (pm::caption + pm::soundCaptionGap + pm::soundBlock + pm::soundDescriptionRow);

    // With the view on top, the view keeps at least this much height before the controls grow.
    constexpr float topViewLeast = 102.0f;

    // The view at the side takes this share of the main width, plus the side split times the range.
    constexpr float sideViewLeast = 0.36f;
    constexpr float sideViewRange = 0.3f;

    // On the Patterns and Cues pages the view is at least this high and at most this share of the main area.
    constexpr int patternsViewLeast = 84;
    constexpr int patternsViewPercent = 42;
    constexpr int patternsViewMost = 85;

    // The preset bar's row under the logo, where the maker's line was.
    constexpr int presetBarTop = 31;
    constexpr int presetBarHeight = 15;
    constexpr int presetBarGap = 6;
    constexpr int presetBarMostWidth = 260;
    constexpr int presetArrowOverhang = 2;     // the left arrow's tip lines up with the logo's M
    constexpr int presetMessageHeight = 36;     // two lines: a message may name a long path

    int roundHalfEven (float value) noexcept
    {
        return (int) std::nearbyint (value);
    }

    bool isSideMode (const LayoutInput& input) noexcept
    {
        return input.layout == LayoutMode::viewAtSide
            && (input.page == EditorPage::deck || input.page == EditorPage::sound);
    }

    Rect centredSquare (int side, int centreX, int centreY)
    {
        return { centreX - side / 2, centreY - side / 2, side, side };
    }

    float sideViewShare (float shareSide) noexcept
    {
        return shareSide * sideViewRange + sideViewLeast;
    }

    void placeTopBar (EditorLayout& l)
    {
        const auto c = l.margin, f = l.innerWidth;
        const auto k = [&l] (float n) { return l.framed (n); };
        l.topBarArea = { c, k (12), f, k (34) };

        const auto narrow = f < narrowSwitcherWidth;
        const auto base = c + f - k (narrow ? 138 : 156);
        const auto buttonWidth = k (narrow ? 42 : 48);
        const auto pitch = k (narrow ? 46 : 52);

        for (int i = 0; i < 3; ++i)
            l.viewButtons[(size_t) i] = { base + k (2) + i * pitch, k (14), buttonWidth, k (24) };

        l.lookButton = { base - k (58), k (14), k (50), k (24) };

        // The tabs sit centred in the window unless they would run into the Look button.
        const auto rightLimit = l.lookButton.getX() - k (10);
        const auto leftLimit = c + k (128);
        const auto t = juce::jlimit (k (70), k (96), (rightLimit - leftLimit) / 4);
        auto x0 = l.width / 2 - 2 * t;

        if (x0 + 4 * t > rightLimit)
            x0 = juce::jmax (leftLimit, rightLimit - 4 * t);

        l.tabPitch = t;

        for (int i = 0; i < 4; ++i)
            l.pageTabs[(size_t) i] = { x0 + i * t + k (3), k (13), juce::jmax (t - k (6), 0), k (26) };

        // The preset bar takes the maker's line under the logo, up to the page tabs; its
        // messages show over the top of the view, where nothing is clicked for long.
        const auto presetRight = juce::jmin (l.pageTabs[0].getX() - k (presetBarGap), c + k (presetBarMostWidth));
        l.presetBar = { c - k (presetArrowOverhang), k (presetBarTop), juce::jmax (0, presetRight - c + k (presetArrowOverhang)),
                        k (presetBarHeight) };
        l.presetMessage = { c, l.topBarArea.getBottom() + k (4), juce::jmax (0, l.lookButton.getX() - c), k (presetMessageHeight) };
    }

    void computeScale (EditorLayout& l, const LayoutInput& input)
    {
        const auto avail = (float) (l.height - l.framed (66));
        const auto f = (float) l.innerWidth;
        const auto onSound = input.page == EditorPage::sound;
        l.controlsBaseHeight = onSound ? soundControlsHeight : deckControlsHeight;

        if (l.sideMode)
        {
            const auto controlsDesignHeight = onSound ? 250.0f : 300.0f;
            const auto byHeight = (avail - 18.0f) / (controlsDesignHeight + (float) bandDesignHeight);
            const auto byWidth = (f - sideViewShare (input.shareSide) * f - 16.0f) / 300.0f;
            l.uiScale = juce::jlimit (smallestScale, largestScale, juce::jmin (byHeight, byWidth));
            l.maxTopScale = input.previousMaxTopScale;
            return;
        }

        const auto byWidth = f * 0.46f * 0.25f / 62.0f;
        const auto byHeight = (avail - topViewLeast) / (float) (l.controlsBaseHeight + bandDesignHeight);
        l.maxTopScale = juce::jlimit (smallestScale, largestScale, juce::jmin (byWidth, byHeight));

        // The controls are never smaller than the frame around them; the split handle moves them
        // between that and the largest the height allows.
        l.leastTopScale = juce::jmin (l.frameScale, l.maxTopScale);
        l.uiScale = (1.0f - input.shareTop) * (l.maxTopScale - l.leastTopScale) + l.leastTopScale;
    }

    void placeBand (EditorLayout& l)
    {
        const auto c = l.margin, f = l.innerWidth;
        const auto bandHeight = l.scaled (98);
        l.controlsBand = { c, l.height - 12 - bandHeight, f, bandHeight };

        l.statusArea = l.controlsBand.withWidth (f * 36 / 100);

        const auto meterWidth = juce::jlimit (l.scaled (132), juce::jmax (l.scaled (132), l.scaled (176)), f * 24 / 100);
        l.meterArea = l.controlsBand.withTrimmedLeft (juce::jmax (0, f - meterWidth));

        const auto bandY = l.controlsBand.getY();
        l.stopButton = centredSquare (l.scaled (74), l.width / 2 - l.scaled (40), bandY + l.scaled (36));
        l.reverseButton = centredSquare (l.scaled (58), l.width / 2 + l.scaled (44), bandY + l.scaled (38));

        l.transportReadout = { l.statusArea.getX(), l.statusArea.getY() + l.scaled (70), l.statusArea.getWidth(), l.scaled (14) };
    }

    void splitSideBySide (EditorLayout& l, const LayoutInput& input)
    {
        auto main = l.mainArea;
        const auto v = roundHalfEven (sideViewShare (input.shareSide) * (float) main.getWidth());

        l.viewArea = main.withWidth (v);
        l.controlsArea = main.withTrimmedLeft (v + 16);
        l.splitHandle = { l.viewArea.getRight() + 2, main.getY(), 12, main.getHeight() };
        l.splitHorizontal = false;

        // The stop curve lives under the Disc and Car views; the Gear view has knobs instead.
        if (input.page == EditorPage::deck && input.view != EditorView::gear)
        {
            l.stopCurveStrip = l.viewArea.removeFromBottom (l.scaled (pm::caption) + l.scaled (pm::sideStopCurve));
            l.viewArea.removeFromBottom (8);
        }
    }

    void splitForEditing (EditorLayout& l, const LayoutInput& input)
    {
        auto main = l.mainArea;
        const auto u = juce::jmax (patternsViewMost, main.getHeight() * patternsViewPercent / 100);
        const auto wanted = patternsViewLeast + roundHalfEven ((float) (u - patternsViewLeast) * input.shareTop);
        const auto viewHeight = juce::jlimit (patternsViewLeast, u, wanted);

        l.viewArea = main.removeFromTop (viewHeight);
        main.removeFromTop (8);
        l.controlsArea = main;
        l.splitHandle = { l.mainArea.getX() + l.mainArea.getWidth() / 2 - 60, l.viewArea.getBottom() + 1, 120, 7 };
        l.splitHorizontal = true;
    }

    void splitForPlaying (EditorLayout& l, const LayoutInput& input)
    {
        const auto controlsHeight = input.page == EditorPage::sound
            ? l.scaled (pm::caption) + l.scaled (pm::soundCaptionGap) + l.scaled (pm::soundBlock) + l.scaled (pm::soundDescriptionRow)
            : l.scaled (pm::rowGap) + 2 * l.scaled (pm::button) + 2 * l.scaled (pm::caption);

        auto main = l.mainArea;
        l.controlsArea = main.removeFromBottom (controlsHeight);

        const auto viewBottom = juce::jmax (l.mainArea.getY(), l.controlsArea.getY() - 10);
        l.viewArea = l.mainArea.withBottom (viewBottom);
        l.splitHandle = { l.mainArea.getX() + l.mainArea.getWidth() / 2 - 60, l.viewArea.getBottom() + 1, 120, 9 };
        l.splitHorizontal = true;
    }

    void placeStage (EditorLayout& l)
    {
        // At the side the scene keeps inside the margins, as high as the desk picture is at the
        // view's width and centred in it, so it is framed like the view on top rather than cut
        // off at the window's edge with empty bands above and below.
        if (l.sideMode)
        {
            const auto pictureHeight = roundHalfEven ((float) l.viewArea.getWidth() * deskAspect);
            l.stage = l.viewArea.withSizeKeepingCentre (l.viewArea.getWidth(), juce::jmin (l.viewArea.getHeight(), pictureHeight));
        }
        else
            l.stage = l.viewArea.expanded (l.margin - 8, 4);
    }

    void placeGearMeters (GearAreas& gear)
    {
        const auto meters = gearMeters::layout (gear.window.toFloat());
        gear.meter1 = meters.speed;
        gear.meter2 = meters.level;
        gear.lamps = meters.lamps;
    }

    void placeGear (EditorLayout& l, const LayoutInput& input)
    {
        auto& gear = l.gear;
        gear.window = { l.viewArea.getX(), l.viewArea.getY() + 6, l.viewArea.getWidth(), juce::jmax (l.viewArea.getHeight() - 12, 0) };

        const auto gearShows = input.view == EditorView::gear;
        const auto knobsOnPanel = input.page == EditorPage::sound || (input.page == EditorPage::deck && gearShows);
        gear.knobArea = knobsOnPanel ? l.controlsArea : Rect();

        // On the Deck page with the view on top, the four dials take the left 57 % of the controls.
        const auto dialsBesideSelectors = input.page == EditorPage::deck && gearShows && ! l.sideMode;
        gear.dialsEndX = dialsBesideSelectors ? l.controlsArea.getX() + l.controlsArea.getWidth() * 57 / 100 : 0;

        gear.plateInset = juce::jmax (l.margin - 14, 12);
        placeGearMeters (gear);
    }
}

//==============================================================================
int EditorLayout::scaled (float n) const noexcept
{
    return roundHalfEven (n * uiScale);
}

int EditorLayout::framed (float n) const noexcept
{
    return roundHalfEven (n * frameScale);
}

EditorLayout EditorLayout::compute (const LayoutInput& input)
{
    EditorLayout l;
    l.width = juce::jmax (input.width, 0);
    l.height = juce::jmax (input.height, 0);
    l.margin = juce::jlimit (22, 52, l.width / 19);
    l.innerWidth = juce::jmax (l.width - 2 * l.margin, 0);
    l.page = input.page;
    l.sideMode = isSideMode (input);
    l.frameScale = juce::jlimit (smallestScale, largestScale,
                                 juce::jmin ((float) l.width / defaultWidth, (float) l.height / defaultHeight));

    placeTopBar (l);
    computeScale (l, input);
    placeBand (l);

    l.mainArea = { l.margin, l.framed (54), l.innerWidth, juce::jmax (l.controlsBand.getY() - l.framed (54) - 10, 0) };

    if (l.sideMode)
        splitSideBySide (l, input);
    else if (input.page == EditorPage::patterns || input.page == EditorPage::cues)
        splitForEditing (l, input);
    else
        splitForPlaying (l, input);

    placeStage (l);
    placeGear (l, input);
    return l;
}

SplitShares EditorLayout::sharesAfterDrag (SplitShares current, juce::Point<int> mouse) const noexcept
{
    auto shares = current;
    const auto x = (float) mouse.x, y = (float) mouse.y;

    if (sideMode)
    {
        const auto across = (x - (float) mainArea.getX()) / (float) juce::jmax (mainArea.getWidth(), 1);
        shares.side = juce::jlimit (0.0f, 1.0f, (across - sideViewLeast) / sideViewRange);
    }
    else if (page == EditorPage::patterns || page == EditorPage::cues)
    {
        const auto tallest = juce::jmax ((float) mainArea.getHeight() * 0.42f, (float) patternsViewMost);
        const auto down = y - (float) mainArea.getY() - (float) patternsViewLeast;
        shares.top = juce::jlimit (0.0f, 1.0f, down / (tallest - (float) patternsViewLeast));
    }
    else if (maxTopScale > leastTopScale + 0.001f)
    {
        // The control scale at which the band and the controls would reach up to the mouse.
        const auto e = ((float) height - 30.0f - y) / (float) (controlsBaseHeight + bandDesignHeight);
        const auto scale = juce::jlimit (leastTopScale, maxTopScale, e);
        shares.top = juce::jlimit (0.0f, 1.0f, 1.0f - (scale - leastTopScale) / (maxTopScale - leastTopScale));
    }
    else
    {
        shares.top = 1.0f;
    }

    return shares;
}
