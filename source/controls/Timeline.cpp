/*
 * Edits a list of cues laid out along a beat axis. cues is a working copy: an edit changes it
 * first, then commit() sends it to the model, reads it back and looks for the selected cue again.
 * The host's side comes in through feed(), which passes the bar, grid, stop lengths and song
 * position to setters that replace unusable numbers. geometry() ties beats to pixels for the
 * present view and size, and the static helpers do the hit-testing and snapping without touching
 * any state.
 */
#include "controls/Timeline.h"

#include "controls/TimelineMeasures.h"

#include <cmath>
#include <optional>

using namespace timelineMeasures;

namespace
{
    /** A value the host or the editor handed over, or the fallback when it is not a number. */
    double finiteOr (double value, double fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }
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
    return TimelineGeometry::compute ((float) getWidth(), (float) getHeight(), viewStart, viewLength, textScale);
}

void Timeline::setTextScale (float scale)
{
    if (scale == textScale)
        return;

    textScale = scale;
    repaint();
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

    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    if (onChange)
        onChange();
}

void Timeline::commit (const char* stepName)
{
    // Kept as a copy, because cues is replaced below and the pointer goes into it.
    const auto* picked = selectedCue();
    const auto remembered = picked != nullptr ? std::optional<Cue> (*picked) : std::nullopt;

    if (history != nullptr)
        history->perform (stepName, [this] { model.setCues (cues); });
    else
        model.setCues (cues);

    cues = model.getCues();
    selected = -1;

    // The cue is found by its values, as its place in the list read back may differ. Going from
    // the end picks the last of several equal cues; if none is equal, nothing stays selected.
    if (remembered)
        for (int i = cues.size(); --i >= 0;)
            if (cues.getReference (i) == *remembered)
            {
                selected = i;
                break;
            }

    changed();
}

void Timeline::reloadCues()
{
    cues = model.getCues();

    // Here the selection is kept by index, not by value as in commit(), and onChange isn't called.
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
    commit ("add cue");

    // Uses the local cue, since commit() may have left nothing selected. A cue out of view asks
    // for the bar before its own: for beat 21 with 4 beats to the bar, viewStartShowing() gives
    // 16.
    if (cue.start < viewStart || cue.start > viewStart + viewLength)
        viewStart = viewStartWithin (viewStartShowing (cue.start, beatsPerBar));

    repaint();
}

void Timeline::deleteSelected()
{
    if (selectedCue() == nullptr)
        return;

    cues.remove (selected);
    // Cleared before commit(), which would otherwise take the cue that slid into this index for
    // the selected one.
    selected = -1;
    commit ("remove cue");
}

void Timeline::setSelectedKind (CueKind kind, int pattern)
{
    if (selectedCue() == nullptr)
        return;

    auto& cue = cues.getReference (selected);
    cue.kind = kind;
    cue.pattern = clampedPattern (pattern);
    commit ("change cue");
}

void Timeline::moveSelectedBy (double beats)
{
    if (selectedCue() == nullptr)
        return;

    auto& cue = cues.getReference (selected);
    cue.start = juce::jmax (0.0, cue.start + beats);
    commit ("move cue");
}

void Timeline::resizeSelectedBy (double beats)
{
    if (selectedCue() == nullptr)
        return;

    auto& cue = cues.getReference (selected);
    cue.length = juce::jmax (fineStep, cue.length + beats);
    commit ("resize cue");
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

    // Compared after the cleaning: NaN is unequal to everything, so a raw one would cause a
    // repaint on each call.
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

    // A drag holds the view still, so the beats under the mouse don't shift. A negative position,
    // which also stands for a non-finite one, doesn't turn the view.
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
    // The bar goes first, because a negative grid step means one whole bar and takes the
    // beatsPerBar just set: with 3 beats to the bar and a step of -1, the step becomes 3.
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
    // Searched from the end, so where blocks overlap the later cue in the list wins. The grab
    // margin widens a block on both sides, but the resize end is measured from its true right
    // edge.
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
    // Goes to the nearest line on either side: 2.3 with a step of 0.5 is 4.6 steps, rounded to 5,
    // which gives 2.5. The step must not be zero.
    return std::round (beats / gridStep) * gridStep;
}

double Timeline::gridLineAtOrLeft (double beats, double gridStep) noexcept
{
    // The nudge is for a position that rounding left just short of its line: 0.3 / 0.1 comes out a
    // hair below 3 and would floor to 2.
    return juce::jmax (0.0, std::floor (beats / gridStep + floorNudge) * gridStep);
}

double Timeline::viewStartShowing (double beats, double barBeats) noexcept
{
    return juce::jmax (0.0, std::floor (beats / barBeats) * barBeats - barBeats);
}

juce::Rectangle<int> Timeline::drawnArea (const Cue& cue) const
{
    const auto geo = geometry();
    auto area = geo.blockOf (cue);

    // A stop's spin-up reaches past its block, so the block alone would be too small an area.
    if (cue.kind == CueKind::stop)
        area = area.withRight (area.getRight() + (float) (spinBeats * geo.pixelsPerBeat()));

    return area.expanded (selectionMargin + 1.0f).getSmallestIntegerContainer();
}

juce::Rectangle<int> Timeline::playheadArea (double position) const
{
    // Wide enough on the right for a bar number that the ring has moved on past it.
    const auto geo = geometry();
    const auto x = geo.markCentreX (position, ringReachAt (geo.textScale));
    const auto diameter = ringDiameterAt (geo.textScale);
    const auto right = x + diameter + ringClearance + numberBoxWidth * geo.textScale;
    return juce::Rectangle<float> (x - diameter, 0.0f, right - (x - diameter), (float) getHeight()).getSmallestIntegerContainer();
}

//==============================================================================
juce::String Timeline::copyText() const
{
    // The flag tells one cue from the whole list, and pasteText() treats the two differently: it
    // adds the one and replaces everything with the other.
    if (const auto* picked = selectedCue())
        return clipboardText::cuesToText ({ *picked }, false);

    return clipboardText::cuesToText (cues, true);
}

bool Timeline::pasteText (const juce::String& text)
{
    const auto pasted = clipboardText::cuesFromText (text);

    if (! pasted)
        return false;

    if (pasted->allOfThem)
    {
        cues = pasted->cues;
        selected = -1;
        commit ("paste cues");
        return true;
    }

    if (cues.size() >= PatternModel::maxCues)
        return false;

    // A single cue takes the playhead's position instead of the start it was copied with.
    auto cue = pasted->cues.getFirst();
    cue.start = playheadPinPosition();
    cues.add (cue);
    selected = cues.size() - 1;
    commit ("paste cue");
    return true;
}
