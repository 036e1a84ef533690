#include "controls/Timeline.h"

#include "look/Contrast.h"
#include "look/SurfaceInks.h"
#include "look/Theme.h"

#include <cmath>
#include <optional>

namespace
{
    constexpr double wholeTolerance = 1e-6;     // how near a whole number counts as whole

    // Bar and beat numbers are whole numbers when drawn and written; a song position past this
    // (some 16 years at 120 bpm) is shown as if it were here, so the numbers stay in range.
    constexpr double farthestBeat = 1.0e9;

    double viewStartWithin (double start)
    {
        return std::isfinite (start) ? juce::jlimit (0.0, farthestBeat, start) : 0.0;
    }
    constexpr double floorNudge = 1e-9;         // keeps a position just short of a line on it
    constexpr double beatLinesFromPixels = 7.0; // beat lines only when beats are this far apart
    constexpr double rulerLabelSpacing = 34.0;  // the narrowest gap between two bar numbers
    constexpr int maximumLabelInterval = 64;
    constexpr float hatchSpacing = 7.0f;
    constexpr float spinInset = 8.0f;
    constexpr float selectionMargin = 3.0f;
    constexpr float gripHeight = 12.0f;
    constexpr float labelLeastScale = 0.8f;     // block labels squeeze this far before they give way
    constexpr float markerDiameter = 10.0f;
    constexpr float ringClearance = 2.0f;          // between the playhead's ring and a bar number moved past it
    constexpr float numberBoxWidth = 40.0f;        // a bar number's box on the ruler
    constexpr double zoomIn = 0.8, zoomOut = 1.25;
    constexpr double scrollShare = 0.4;         // of the view per wheel unit

    /** A value the host or the editor handed over, or the fallback when it is not a number. */
    double finiteOr (double value, double fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }

    const char* const emptyHint = "Click here to pin a stop, a reverse or a pattern to a bar.\n"
                                  "It lands there every time the song plays.";

    bool sameCue (const Cue& a, const Cue& b) noexcept
    {
        return a.kind == b.kind && a.start == b.start && a.length == b.length && a.pattern == b.pattern;
    }

    bool nearWhole (double value) noexcept
    {
        return std::abs (value - std::round (value)) < wholeTolerance;
    }

    juce::String counted (int n, const char* one, const char* many)
    {
        return juce::String (n) + (n == 1 ? one : many);
    }

    void addPatternItems (juce::PopupMenu& menu, const PatternModel& model)
    {
        for (int n = 1; n <= PatternModel::numSlots; ++n)
            menu.addItem (Timeline::menuPatternBase + n, "Pattern " + juce::String (n) + ":  " + Timeline::patternNameOf (model, n));
    }

    int clampedPattern (int pattern) noexcept
    {
        return juce::jlimit (1, PatternModel::numSlots, pattern);
    }
}

//==============================================================================
TimelineGeometry TimelineGeometry::compute (float width, float height, double start, double length) noexcept
{
    TimelineGeometry geo;
    const auto r = juce::jmin (height, rulerHeight);
    geo.ruler = { 0.0f, 0.0f, width, r };
    geo.lane = { 1.0f, r + 1.0f, juce::jmax (0.0f, width - 2.0f), juce::jmax (0.0f, height - r - 2.0f) };
    geo.viewStart = start;
    geo.viewLength = length;
    return geo;
}

float TimelineGeometry::beatToX (double beat) const noexcept
{
    // Held a little way outside the lane, so that a cue far out of view (or a saved one at an
    // absurd position) still makes a rectangle that converts to pixels and draws nothing.
    const auto x = (double) lane.getX() + (beat - viewStart) / viewLength * (double) lane.getWidth();
    return (float) juce::jlimit ((double) lane.getX() - farOutside, (double) lane.getRight() + farOutside, x);
}

double TimelineGeometry::xToBeat (float x) const noexcept
{
    return (double) (x - lane.getX()) / juce::jmax ((double) lane.getWidth(), 1.0) * viewLength + viewStart;
}

double TimelineGeometry::pixelsPerBeat() const noexcept
{
    return (double) lane.getWidth() / viewLength;
}

juce::Rectangle<float> TimelineGeometry::blockOf (const Cue& cue) const noexcept
{
    const auto x0 = beatToX (cue.start);
    const auto w = juce::jmax (minimumBlockWidth, beatToX (cue.start + cue.length) - x0);
    // The height may come out negative in a very low lane; the hit test treats it as empty.
    return { x0, lane.getY() + blockInset, w, lane.getHeight() - 2.0f * blockInset };
}

//==============================================================================
Timeline::Timeline (PatternModel& m)
    : model (m)
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    reloadCues();
}

TimelineGeometry Timeline::geometry() const noexcept
{
    return TimelineGeometry::compute ((float) getWidth(), (float) getHeight(), viewStart, viewLength);
}

const Cue* Timeline::selectedCue() const noexcept
{
    return juce::isPositiveAndBelow (selected, cues.size()) ? &cues.getReference (selected) : nullptr;
}

void Timeline::select (int index)
{
    selected = juce::isPositiveAndBelow (index, cues.size()) ? index : -1;
    changed();
}

void Timeline::changed()
{
    repaint();

    if (onChange)
        onChange();
}

void Timeline::commit()
{
    const auto* picked = selectedCue();
    const auto remembered = picked != nullptr ? std::optional<Cue> (*picked) : std::nullopt;

    model.setCues (cues);
    cues = model.getCues();
    selected = -1;

    if (remembered)
        for (int i = cues.size(); --i >= 0;)
            if (sameCue (cues.getReference (i), *remembered))
            {
                selected = i;
                break;
            }

    changed();
}

void Timeline::reloadCues()
{
    cues = model.getCues();

    if (! juce::isPositiveAndBelow (selected, cues.size()))
        selected = -1;

    repaint();
}

//==============================================================================
void Timeline::addCue (CueKind kind, int pattern, double start)
{
    if (cues.size() >= PatternModel::maxCues)
        return;

    Cue cue;
    cue.kind = kind;
    cue.pattern = clampedPattern (pattern);
    cue.start = juce::jmax (0.0, start);
    cue.length = kind == CueKind::reverse ? 1.0 : beatsPerBar;
    cues.add (cue);
    selected = cues.size() - 1;
    commit();

    if (cue.start < viewStart || cue.start > viewStart + viewLength)
        viewStart = viewStartWithin (viewStartShowing (cue.start, beatsPerBar));

    repaint();
}

void Timeline::deleteSelected()
{
    if (selectedCue() == nullptr)
        return;

    cues.remove (selected);
    selected = -1;
    commit();
}

void Timeline::setSelectedKind (CueKind kind, int pattern)
{
    if (selectedCue() == nullptr)
        return;

    auto& cue = cues.getReference (selected);
    cue.kind = kind;
    cue.pattern = clampedPattern (pattern);
    commit();
}

void Timeline::moveSelectedBy (double beats)
{
    if (selectedCue() == nullptr)
        return;

    auto& cue = cues.getReference (selected);
    cue.start = juce::jmax (0.0, cue.start + beats);
    commit();
}

void Timeline::resizeSelectedBy (double beats)
{
    if (selectedCue() == nullptr)
        return;

    auto& cue = cues.getReference (selected);
    cue.length = juce::jmax (fineStep, cue.length + beats);
    commit();
}

//==============================================================================
void Timeline::setStep (double beats) noexcept
{
    step = finiteOr (beats, 0.0) > 0.0 ? beats : 1.0;
}

void Timeline::setStopLengths (double slowDownBeats, double spinUpBeats)
{
    slowDownBeats = juce::jmax (0.0, finiteOr (slowDownBeats, 0.0));
    spinUpBeats = juce::jmax (0.0, finiteOr (spinUpBeats, 0.0));

    if (slowDownBeats == slowBeats && spinUpBeats == spinBeats)
        return;

    slowBeats = slowDownBeats;
    spinBeats = spinUpBeats;
    repaint();
}

void Timeline::followSong (double songPosition, bool playing)
{
    songPosition = finiteOr (songPosition, -1.0);
    const auto outOfView = songPosition < viewStart || songPosition > viewStart + followEdge * viewLength;

    if (playing && ! isDragging() && songPosition >= 0.0 && outOfView)
    {
        viewStart = viewStartWithin (viewStartShowing (songPosition, beatsPerBar));
        repaint();
    }

    if (songPosition != playhead || playing != hostPlaying)
    {
        // Only the old and the new line move, with the marker over them.
        repaint (playheadArea (playhead));
        playhead = songPosition;
        hostPlaying = playing;
        repaint (playheadArea (playhead));
    }
}

void Timeline::feed (const Feed& f)
{
    setBeatsPerBar (f.beatsPerBar);
    setStep (f.gridStep < 0.0 ? beatsPerBar : f.gridStep);
    setStopLengths (f.slowDownBeats, f.spinUpBeats);
    followSong (f.songPosition, f.hostPlaying);
}

void Timeline::setBeatsPerBar (double beats)
{
    const auto bar = juce::jmax (1.0, finiteOr (beats, 4.0));

    if (bar != beatsPerBar)
    {
        beatsPerBar = bar;
        repaint();
    }
}

void Timeline::setView (double start, double length)
{
    viewStart = viewStartWithin (start);
    viewLength = juce::jlimit (minimumViewLength, maximumViewLength, length);
    repaint();
}

//==============================================================================
TimelineHit Timeline::cueAt (const TimelineGeometry& geo, const juce::Array<Cue>& list, juce::Point<float> position) noexcept
{
    for (int i = list.size(); --i >= 0;)
    {
        const auto block = geo.blockOf (list.getReference (i));
        const auto left = block.getX() - grabMargin;
        const auto insideX = position.x >= left && position.x < left + block.getWidth() + 2.0f * grabMargin;
        const auto insideY = position.y >= block.getY() && position.y < block.getY() + juce::jmax (0.0f, block.getHeight());

        if (insideX && insideY)
            return { i, position.x >= block.getRight() - resizeEndWidth };
    }

    return {};
}

double Timeline::snap (double beats, double gridStep) noexcept
{
    return std::round (beats / gridStep) * gridStep;
}

double Timeline::gridLineAtOrLeft (double beats, double gridStep) noexcept
{
    return juce::jmax (0.0, std::floor (beats / gridStep + floorNudge) * gridStep);
}

double Timeline::viewStartShowing (double beats, double barBeats) noexcept
{
    return juce::jmax (0.0, std::floor (beats / barBeats) * barBeats - barBeats);
}

//==============================================================================
void Timeline::press (juce::Point<float> position, bool rightButton)
{
    const auto geo = geometry();
    const auto hit = cueAt (geo, cues, position);
    moved = addPending = false;

    if (rightButton)
    {
        if (hit.index < 0)
            return;

        selected = hit.index;
        changed();

        if (onCueMenu)
            onCueMenu (hit.index);

        return;
    }

    if (hit.index >= 0)
    {
        selected = hit.index;
        dragMode = hit.resizeEnd ? DragMode::resize : DragMode::move;
        grabOffset = geo.xToBeat (position.x) - cues.getReference (selected).start;
    }
    else
    {
        selected = -1;
        dragMode = DragMode::none;
        addPending = position.x >= geo.lane.getX() && position.x < geo.lane.getRight()
                  && position.y >= geo.ruler.getY() && position.y < geo.lane.getBottom();
    }

    changed();
}

void Timeline::dragTo (juce::Point<float> position, bool fine)
{
    if (! isDragging() || selectedCue() == nullptr)
        return;

    auto& cue = cues.getReference (selected);
    const auto before = cue;
    const auto beat = geometry().xToBeat (position.x);
    const auto gridBeats = gridStep (fine);

    if (dragMode == DragMode::move)
        cue.start = juce::jmax (0.0, snap (beat - grabOffset, gridBeats));
    else
        cue.length = juce::jmax (snap (beat, gridBeats) - cue.start, gridBeats);

    if (! sameCue (before, cue))
    {
        moved = true;
        repaint (drawnArea (before).getUnion (drawnArea (cue)));
    }

    if (onChange)
        onChange();
}

juce::Rectangle<int> Timeline::drawnArea (const Cue& cue) const
{
    const auto geo = geometry();
    auto area = geo.blockOf (cue);

    if (cue.kind == CueKind::stop)
        area = area.withRight (area.getRight() + (float) (spinBeats * geo.pixelsPerBeat()));

    return area.expanded (selectionMargin + 1.0f).getSmallestIntegerContainer();
}

juce::Rectangle<int> Timeline::playheadArea (double position) const
{
    // Wide enough on the right for a bar number that the ring has moved on past it.
    const auto x = geometry().beatToX (position);
    const auto right = x + markerDiameter + ringClearance + numberBoxWidth;
    return juce::Rectangle<float> (x - markerDiameter, 0.0f, right - (x - markerDiameter), (float) getHeight()).getSmallestIntegerContainer();
}

void Timeline::releaseAt (juce::Point<float> position, bool fine, bool wasDragged)
{
    if (isDragging())
    {
        dragMode = DragMode::none;

        if (moved)
            commit();
    }
    else if (addPending && ! wasDragged && onAddAt)
    {
        onAddAt (gridLineAtOrLeft (geometry().xToBeat (position.x), gridStep (fine)));
    }

    addPending = false;
}

void Timeline::wheel (juce::Point<float> position, float deltaX, float deltaY, bool zoom)
{
    const auto laneWidth = juce::jmax ((double) geometry().lane.getWidth(), 1.0);
    const auto across = (double) (position.x - 1.0f) / laneWidth;

    if (zoom)
    {
        // A sideways swipe says nothing about zooming in or out.
        if (deltaY == 0.0f)
            return;

        const auto beatUnderMouse = across * viewLength + viewStart;
        viewLength = juce::jlimit (minimumViewLength, maximumViewLength, viewLength * (deltaY > 0.0f ? zoomIn : zoomOut));
        viewStart = viewStartWithin (beatUnderMouse - across * viewLength);
    }
    else
    {
        const auto delta = std::abs (deltaX) > std::abs (deltaY) ? deltaX : deltaY;
        viewStart = viewStartWithin (viewStart - (double) delta * viewLength * scrollShare);
    }

    repaint();
}

bool Timeline::handleKey (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto mods = key.getModifiers();

    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
            return false;

        deleteSelected();
        return true;
    }

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
    {
        const auto beats = gridStep (mods.isAltDown());
        moveSelectedBy (code == juce::KeyPress::leftKey ? -beats : beats);
        return true;
    }

    return false;
}

//==============================================================================
juce::String Timeline::cuePositionText (double beats, double barBeats)
{
    beats = juce::jlimit (0.0, farthestBeat, beats);
    const auto bar = std::floor (beats / barBeats + floorNudge);
    const auto rest = beats - bar * barBeats;
    const auto beat = std::floor (rest + floorNudge);
    // A position just short of the next beat must not read as a fifth sixteenth.
    const auto sixteenth = juce::jmin (3, (int) std::round ((rest - beat) * 4.0));

    auto text = "bar " + juce::String ((int) bar + 1) + ", beat " + juce::String ((int) beat + 1);

    if (sixteenth > 0)
        text << ", 1/16 no. " << (sixteenth + 1);

    return text;
}

juce::String Timeline::cueLengthText (double beats, double barBeats)
{
    beats = juce::jlimit (0.0, farthestBeat, beats);
    if (nearWhole (beats / barBeats))
        return counted ((int) std::round (beats / barBeats), " bar", " bars");

    if (nearWhole (beats))
        return counted ((int) std::round (beats), " beat", " beats");

    return juce::String (beats, 2) + " beats";
}

juce::String Timeline::patternNameOf (const PatternModel& m, int pattern)
{
    return PatternModel::startingPatternName (m.getPatternSource (clampedPattern (pattern) - 1));
}

juce::String Timeline::infoText() const
{
    const auto* cue = selectedCue();

    if (cue == nullptr)
        return "Pick a block to move it, or click the timeline to add one.";

    const auto where = cuePositionText (cue->start, beatsPerBar);
    const auto howLong = cueLengthText (cue->length, beatsPerBar);

    switch (cue->kind)
    {
        case CueKind::reverse: return "Reverse at " + where + ", backwards for " + howLong;
        case CueKind::pattern:
            return "Pattern " + juce::String (cue->pattern) + " (" + patternNameOf (model, cue->pattern) + ") at " + where
                   + ", for " + howLong;
        case CueKind::stop: break;
    }

    return "Stop at " + where + ", stopped for " + howLong;
}

juce::String Timeline::blockLabel (const Cue& cue, float width) const
{
    switch (cue.kind)
    {
        case CueKind::reverse: return width > 70.0f ? "REVERSE" : "REV";
        case CueKind::pattern:
        {
            auto label = "P" + juce::String (cue.pattern);
            return width > 120.0f ? label + "  " + patternNameOf (model, cue.pattern) : label;
        }
        case CueKind::stop: break;
    }

    return "STOP";
}

//==============================================================================
juce::PopupMenu Timeline::cueMenu() const
{
    juce::PopupMenu patterns;
    addPatternItems (patterns, model);

    juce::PopupMenu menu;
    menu.addItem (1, "Remove it");
    menu.addSeparator();
    menu.addItem (2, "Make it a stop");
    menu.addItem (3, "Make it a reverse");
    menu.addSubMenu ("Make it a pattern", patterns);
    return menu;
}

juce::PopupMenu Timeline::pinMenu (double position) const
{
    juce::PopupMenu patterns;
    addPatternItems (patterns, model);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Pin to the song at " + cuePositionText (position, beatsPerBar));
    menu.addItem (1, "A stop");
    menu.addItem (2, "A reverse");
    menu.addSubMenu ("A pattern", patterns);
    return menu;
}

void Timeline::applyCueMenuChoice (int menuResult)
{
    if (menuResult == 1)
        deleteSelected();
    else if (menuResult == 2)
        setSelectedKind (CueKind::stop, 1);
    else if (menuResult == 3)
        setSelectedKind (CueKind::reverse, 1);
    else if (menuResult > menuPatternBase && menuResult <= menuPatternBase + PatternModel::numSlots)
        setSelectedKind (CueKind::pattern, menuResult - menuPatternBase);
}

void Timeline::applyPinMenuChoice (int menuResult, double position)
{
    if (menuResult == 1)
        addCue (CueKind::stop, 1, position);
    else if (menuResult == 2)
        addCue (CueKind::reverse, 1, position);
    else if (menuResult > menuPatternBase && menuResult <= menuPatternBase + PatternModel::numSlots)
        addCue (CueKind::pattern, menuResult - menuPatternBase, position);
}

std::function<void (int)> Timeline::cueMenuHandler (juce::Component::SafePointer<Timeline> timeline)
{
    return [timeline] (int result)
    {
        if (auto* t = timeline.getComponent())
            t->applyCueMenuChoice (result);
    };
}

std::function<void (int)> Timeline::pinMenuHandler (juce::Component::SafePointer<Timeline> timeline, double position)
{
    return [timeline, position] (int result)
    {
        if (auto* t = timeline.getComponent())
            t->applyPinMenuChoice (result, position);
    };
}

void Timeline::showCueMenu()
{
    cueMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(), cueMenuHandler (this));
}

void Timeline::showPinMenu (double position, juce::Component* target)
{
    pinMenu (position).showMenuAsync (juce::PopupMenu::Options()
                                          .withTargetComponent (target != nullptr ? target : this)
                                          .withMousePosition(),
                                      pinMenuHandler (this, position));
}

//==============================================================================
void Timeline::paint (juce::Graphics& g)
{
    const auto geo = geometry();
    const auto lane = geo.lane;
    const auto inks = surfaceInk::of (*this);

    g.setColour (inks.ground);
    g.fillRect (lane);

    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (lane.toNearestInt());
        paintGrid (g, geo);

        for (int i = 0; i < cues.size(); ++i)
            paintBlock (g, geo, cues.getReference (i), i == selected);

        if (playhead >= 0.0)
        {
            g.setColour (glass::accentOf (*this).withAlpha (hostPlaying ? 1.0f : 0.5f));
            g.fillRect (juce::Rectangle<float> (geo.beatToX (playhead) - 0.75f, lane.getY(), 1.5f, lane.getHeight()));
        }

        if (cues.isEmpty())
            paintHint (g, geo);
    }

    g.setColour (inks.border);
    g.drawRect (lane, 1.0f);
    paintRuler (g, geo);
}

void Timeline::paintGrid (juce::Graphics& g, const TimelineGeometry& geo) const
{
    const auto showBeats = geo.pixelsPerBeat() > beatLinesFromPixels;
    const auto inks = surfaceInk::of (*this);
    const auto first = std::floor (viewStart);
    const auto lines = (int) std::ceil (viewStart + viewLength + 1.0 - first);

    // Counted rather than stepped, so that far into a song the loop still ends.
    for (int k = 0; k <= lines; ++k)
    {
        const auto d = first + k;
        const auto onBar = std::fmod (d, beatsPerBar) < wholeTolerance;

        if (! onBar && ! showBeats)
            continue;

        g.setColour (onBar ? inks.barLine : inks.fineLine);
        g.fillRect (juce::Rectangle<float> (geo.beatToX (d), geo.lane.getY(), 1.0f, geo.lane.getHeight()));
    }
}

void Timeline::paintBlock (juce::Graphics& g, const TimelineGeometry& geo, const Cue& cue, bool picked)
{
    const auto block = geo.blockOf (cue);

    // A lane too low for blocks shows none (and hit tests none).
    if (block.getHeight() <= 0.0f || block.getRight() < geo.lane.getX() || block.getX() > geo.lane.getRight()
        || ! g.clipRegionIntersects (drawnArea (cue)))
        return;

    const auto accent = glass::accentOf (*this);
    const auto inks = surfaceInk::of (*this);
    const auto stopFill = contrast::litFill (accent, accent);
    const auto p = (float) geo.pixelsPerBeat();
    const auto x0 = block.getX(), y0 = block.getY(), w = block.getWidth(), h = block.getHeight();

    switch (cue.kind)
    {
        case CueKind::reverse:
        {
            {
                const juce::Graphics::ScopedSaveState saved (g);
                g.reduceClipRegion (block.toNearestInt());
                hatch.clear();

                // Each rising diagonal is cut to the block's width first: in a tall lane a
                // narrow block would otherwise rasterise every line over its full height.
                for (auto s = x0 - h; s < x0 + w; s += hatchSpacing)
                {
                    const auto enter = juce::jlimit (0.0f, 1.0f, (x0 - s) / h);
                    const auto leave = juce::jlimit (0.0f, 1.0f, (x0 + w - s) / h);
                    hatch.addLineSegment ({ s + enter * h, y0 + h - enter * h, s + leave * h, y0 + h - leave * h }, 1.0f);
                }

                g.setColour (accent.withAlpha (0.55f));
                g.fillPath (hatch);
            }

            g.setColour (accent);
            g.drawRect (block, 1.5f);
            break;
        }
        case CueKind::pattern:
            g.setColour (inks.brightText.withAlpha (0.08f));
            g.fillRect (block);
            g.setColour (inks.brightText.withAlpha (0.8f));
            g.drawRect (block, 1.0f);
            break;
        case CueKind::stop:
        default:
            if (spinBeats > 0.0)
            {
                g.setColour (accent.withAlpha (0.22f));
                g.fillRect (juce::Rectangle<float> (x0 + w, y0 + spinInset, (float) spinBeats * p, juce::jmax (0.0f, h - 2.0f * spinInset)));
            }

            g.setColour (stopFill.from);
            g.fillRect (block);
            hatch.clear();
            hatch.addTriangle (x0, y0, x0 + juce::jmin ((float) slowBeats * p, w), y0 + h, x0, y0 + h);
            // The slow-down's wedge shades away from the label's ink, so the label reads on it too.
            g.setColour ((contrast::luminance (stopFill.ink) > 0.5 ? glass::black : glass::white).withAlpha ((juce::uint8) 0x33));
            g.fillPath (hatch);
            break;
    }

    if (picked)
    {
        g.setColour (inks.brightText);
        g.drawRect (block.expanded (selectionMargin), 1.5f);

        for (const auto gripX : { x0 + w - 6.0f, x0 + w - 3.5f })
            g.fillRect (juce::Rectangle<float> (gripX, block.getCentreY() - gripHeight / 2.0f, 1.0f, gripHeight));
    }

    if (w > 24.0f)
    {
        const auto whole = block.toNearestInt();
        const juce::Rectangle<int> box { whole.getX() + 7, whole.getY() + 2, juce::jmax (0, whole.getWidth() - 14),
                                         juce::jmax (0, whole.getHeight() - 4) };
        const auto font = glass::boldFont (12.5f);
        const auto fits = [&] (const juce::String& text)
        {
            return font.getStringWidthFloat (text) * labelLeastScale <= (float) box.getWidth();
        };

        // A label too long even squeezed falls back to its short form ("REV", "P3"), or is left
        // out, rather than cut to "...".
        auto label = blockLabel (cue, w);

        if (! fits (label))
            label = blockLabel (cue, 0.0f);

        if (fits (label))
        {
            g.setColour (cue.kind == CueKind::stop ? stopFill.ink : inks.brightText);
            g.setFont (font);
            g.drawFittedText (label, box, juce::Justification::centredLeft, 1, labelLeastScale);
        }
    }
}

void Timeline::paintRuler (juce::Graphics& g, const TimelineGeometry& geo) const
{
    const auto barPixels = beatsPerBar * geo.pixelsPerBeat();
    int interval = 1;

    while (interval < maximumLabelInterval && barPixels * interval < rulerLabelSpacing)
        interval *= 2;

    const juce::Font numberFont (12.5f);
    g.setColour (surfaceInk::of (*this).pageText);
    g.setFont (numberFont);

    // The playhead's ring, where it shows; a bar number it would cover moves on past it.
    const auto ringX = playhead >= 0.0 ? geo.beatToX (playhead) : -1.0f;
    const auto ringShows = playhead >= 0.0 && ringX >= geo.lane.getX() && ringX <= geo.lane.getRight();
    const auto ring = juce::Rectangle<float> (markerDiameter, markerDiameter).withCentre ({ ringX, geo.ruler.getCentreY() });

    const auto firstBar = (juce::int64) std::floor (viewStart / beatsPerBar);
    const auto bars = (juce::int64) std::ceil (viewLength / beatsPerBar) + 1;

    for (auto bar = firstBar; bar <= firstBar + bars && beatsPerBar * (double) bar <= viewStart + viewLength; ++bar)
    {
        const auto x = geo.beatToX (beatsPerBar * (double) bar);

        if (bar >= 0 && bar % interval == 0 && x >= geo.lane.getX() - 1.0f)
        {
            const auto number = juce::String (bar + 1);
            auto left = x + 3.0f;
            const auto width = numberFont.getStringWidthFloat (number);

            if (ringShows && left < ring.getRight() + ringClearance && left + width > ring.getX() - ringClearance)
                left = ring.getRight() + ringClearance;

            g.drawText (number, juce::Rectangle<float> (left, geo.ruler.getY(), numberBoxWidth, geo.ruler.getHeight()),
                        juce::Justification::centredLeft, false);
        }
    }

    if (ringShows)
    {
        g.setColour (glass::accentOf (*this));
        g.drawEllipse (ring, 1.4f);
    }
}

void Timeline::paintHint (juce::Graphics& g, const TimelineGeometry& geo) const
{
    const auto lane = geo.lane.toNearestInt();
    g.setColour (surfaceInk::of (*this).dimText);
    g.setFont (glass::boldFont (17.0f));
    g.drawFittedText (emptyHint, { lane.getX() + 16, lane.getY(), juce::jmax (0, lane.getWidth() - 32), juce::jmax (0, lane.getHeight()) },
                      juce::Justification::centred, 2, 0.9f);
}

//==============================================================================
void Timeline::mouseMove (const juce::MouseEvent& e)
{
    const auto hit = cueAt (geometry(), cues, e.position);

    if (hit.index < 0)
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    else
        setMouseCursor (hit.resizeEnd ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::DraggingHandCursor);
}

void Timeline::mouseDown (const juce::MouseEvent& e)
{
    grabKeyboardFocus();
    press (e.position, e.mods.isPopupMenu());
}

void Timeline::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.position, e.mods.isAltDown());
}

void Timeline::mouseUp (const juce::MouseEvent& e)
{
    releaseAt (e.position, e.mods.isAltDown(), e.mouseWasDraggedSinceMouseDown());
}

void Timeline::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& details)
{
    wheel (e.position, details.deltaX, details.deltaY, e.mods.isCtrlDown());
}

bool Timeline::keyPressed (const juce::KeyPress& key)
{
    return handleKey (key);
}
