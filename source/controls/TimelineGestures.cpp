/*
 * Turns mouse positions, wheel turns and keys into picks, drags, pins and view changes. The press
 * settles which gesture it is and leaves that in dragMode, grabOffset, moved and addPending. Each
 * drag step then edits the picked cue in the timeline's own list, and the release commits a
 * changed cue or asks for a new one, so the three calls have to come in that order.
 */
#include "controls/Timeline.h"

#include "controls/TimelineMeasures.h"

#include <cmath>

using namespace timelineMeasures;

namespace
{
    // The two factors cancel out (0.8 x 1.25 = 1), so a notch in and a notch out give the old
    // length back unless a limit cut in.
    constexpr double zoomIn = 0.8, zoomOut = 1.25;
    constexpr double scrollShare = 0.4;         // of the view per wheel unit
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

        // The menu's choices act on the picked cue, so the pick has to change before the menu
        // opens.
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
        // Keeps the block from jumping to the mouse: a cue at 8 grabbed at 9.5 gives 1.5, and with
        // the mouse at 12.6 it starts at 11.1, snapped to 11 on a one-beat grid.
        grabOffset = geo.xToBeat (position.x) - cues.getReference (selected).start;
    }
    else
    {
        // Empty space only marks a possible pin, in the ruler as well as the lane; the release
        // decides, so a drag begun here pins nothing.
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

    // A resize snaps the end, not the length: a cue at 1.25 with the mouse at 3.9 ends at 4 on a
    // one-beat grid and is 2.75 long. It stays at least one grid step long, even with the mouse
    // left of its start.
    if (dragMode == DragMode::move)
        cue.start = juce::jmax (0.0, snap (beat - grabOffset, gridBeats));
    else
        cue.length = juce::jmax (snap (beat, gridBeats) - cue.start, gridBeats);

    if (before != cue)
    {
        moved = true;
        // The old area is included because the block has to be wiped from where it was.
        repaint (drawnArea (before).getUnion (drawnArea (cue)));
    }

    if (onChange)
        onChange();
}

void Timeline::releaseAt (juce::Point<float> position, bool fine, bool wasDragged)
{
    if (isDragging())
    {
        const auto resized = dragMode == DragMode::resize;
        dragMode = DragMode::none;

        // A click that only picks a cue leaves moved false and so makes no undo step.
        if (moved)
            commit (resized ? "resize cue" : "move cue");
    }
    else if (addPending && ! wasDragged && onAddAt)
    {
        // Takes the line to the left, not the nearest: a click at 7.8 on a four-beat grid pins at
        // 4, the start of the cell clicked.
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

        // Solves for the start that leaves this beat under the mouse: halfway across a view of 64
        // beats from 16 it is 48, and at 51.2 beats long the view starts at 22.4. Near the song's
        // start the limit at 0 wins and the beat shifts.
        const auto beatUnderMouse = across * viewLength + viewStart;
        viewLength = juce::jlimit (minimumViewLength, maximumViewLength, viewLength * (deltaY > 0.0f ? zoomIn : zoomOut));
        viewStart = viewStartWithin (beatUnderMouse - across * viewLength);
    }
    else
    {
        // The stronger axis scrolls; a positive delta goes back in the song, one unit in a 64-beat
        // view being 25.6 beats.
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

    // Up and down pick the cue before or after, so every cue can be reached without a mouse.
    if ((code == juce::KeyPress::upKey || code == juce::KeyPress::downKey) && ! mods.isAnyModifierKeyDown() && ! cues.isEmpty())
    {
        // With nothing picked either key takes the first cue; at the ends the pick stays put and
        // does not wrap.
        const auto next = selected < 0 ? 0 : selected + (code == juce::KeyPress::upKey ? -1 : 1);
        select (juce::jlimit (0, cues.size() - 1, next));
        return true;
    }

    return false;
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
