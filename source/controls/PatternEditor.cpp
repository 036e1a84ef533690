/*
 * Lets the user draw a slot's two lines, time lag above volume, across one bar. The editor works
 * on its own copies of both lines, which reload reads from the model and commit writes back before
 * calling onChange. One PatternPanes layout serves painting and hit testing alike, so a point is
 * found where it is drawn. The mouse handlers forward to press, dragTo and release, in that order,
 * because press opens the history step and release closes it. Keys move a separate pick, which the
 * accessibility handler puts into words.
 */
#include "controls/PatternEditor.h"
#include "controls/SpokenValueHandler.h"

#include "look/SurfaceInks.h"
#include "look/Theme.h"

#include <array>
#include <cmath>

namespace
{
    constexpr int timeLineNumber = PatternModel::timeLine;
    constexpr int volumeLineNumber = PatternModel::volumeLine;

    const juce::Colour idlePlayhead { 0xff686c74 };

    constexpr juce::uint8 areaAlpha = 0x0f;
    constexpr float lineThickness = 1.5f;
    constexpr float pointDiameter = 7.0f;
    // Also sets the size of the partial repaints, so a dot drawn larger than this would leave
    // traces behind.
    constexpr float pickedDiameter = 10.0f;
    constexpr float playheadWidth = 1.5f;
    // The ruler puts four beats across the same width, so one column is a quarter of a beat.
    constexpr int gridColumns = 16;
    constexpr int gridRows = 4;
    constexpr float axisLabelHeight = 16.0f;
    constexpr float axisLabelWidth = 52.0f;         // the labels' boxes in the label column
    constexpr float volumeCaptionWidth = 204.0f, volumeCaptionHeight = 16.0f;
    constexpr float beatNumberText = 12.5f, captionText = 11.5f, axisLabelText = 12.0f;
    constexpr float beatNumberInset = 5.0f, beatNumberWidth = 30.0f;

    // Label i sits i quarters of the way down the pane, so both lists run from top to bottom and
    // need one entry for each of the five levels that four grid rows make. An empty string leaves
    // its level without a label.
    const std::array<const char*, 5> timeLabels { "live", "1 beat", "2 beats", "3 beats", "1 bar" };
    const std::array<const char*, 5> volumeLabels { "full", "", "half", "", "silent" };

    // Rounds to the nearest of steps equal parts of 1. With 16 steps, 0.30 becomes 4.8, rounds to
    // 5 and gives 0.3125.
    float snapTo (float value, float steps) noexcept
    {
        return std::round (value * steps) / steps;
    }

    float fraction (float offset, float extent) noexcept
    {
        // A pane squeezed to nothing has extent 0; dividing by at least 1 keeps the result finite.
        // Positions outside the pane land on its nearer edge.
        return juce::jlimit (0.0f, 1.0f, offset / juce::jmax (extent, 1.0f));
    }

    juce::Colour lineInk (const surfaceInk::Inks& inks, int line)
    {
        return line == volumeLineNumber ? inks.dimText : inks.brightText;
    }

    /** Every s-th axis label, so that small panes do not crowd them: a label between the ends
        sits on its grid line and needs a label's height and a half from the inset end label. */
    int labelStride (float paneHeight, float labelHeight) noexcept
    {
        // With labels 16 high, a pane of 96 or more shows every level, one from 48 up to 96 every
        // second level, and a lower one only the two ends.
        const auto roomForEvery = 6.0f * labelHeight;
        return paneHeight >= roomForEvery ? 1 : (paneHeight >= roomForEvery / 2.0f ? 2 : 4);
    }
}

//==============================================================================
PatternPanes PatternPanes::layout (float width, float height, float textScale) noexcept
{
    PatternPanes p;
    // A scale below 1 counts as 1. The clamped value is stored in the result because painting
    // sizes its text and label boxes from it.
    const auto k = juce::jmax (1.0f, textScale);
    p.textScale = k;
    const auto column = juce::jmin (width, labelColumn * k);
    // Leaves 2 pixels free at the right edge. Each jmin takes no more than is there, so a very
    // narrow editor gives a width of 0 and not a negative one.
    const auto paneWidth = width - column - juce::jmin (width - column, 2.0f);
    const auto usable = height - juce::jmin (height, bottomSpace);
    const auto rulerH = juce::jmin (usable, rulerHeight * k);
    const auto rest = usable - rulerH;
    // The time line is what a user draws, so in a low editor the volume pane and the caption gap
    // give way first and the time pane keeps the larger part.
    const auto gap = juce::jmin (rest, juce::jlimit (leastPaneGap * k, paneGap * k, paneGapShare * rest));
    // The volume pane takes its share of the height within its own limits, but no more than leaves
    // it and the gap within leastTimeShare of rest. If that last term goes negative, the outer
    // limit makes the height 0. The upper bound rest - gap can't be negative because gap was cut
    // to rest above.
    const auto volumeH = juce::jlimit (0.0f, rest - gap, juce::jmin (juce::jlimit (leastVolume, mostVolume, volumeShare * rest),
                                                                     leastTimeShare * rest - gap));

    // The volume pane is placed from the bottom up and the time pane fills what is left. With
    // rulerH 20, rest 280, gap 20 and volumeH 80, time runs from 20 to 200 and volume from 220 to
    // 300.
    p.ruler = { column, 0.0f, paneWidth, rulerH };
    p.volume = { column, rulerH + rest - volumeH, paneWidth, volumeH };
    p.time = { column, rulerH, paneWidth, rest - volumeH - gap };
    return p;
}

juce::Rectangle<float> PatternPanes::pane (int line) const noexcept
{
    return line == volumeLineNumber ? volume : time;
}

//==============================================================================
PatternEditor::PatternEditor (PatternModel& m)
    : model (m)
{
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (true);
    reload();
}

// An index outside the slots goes to the nearest valid one. Even the same slot is read again,
// which drops the current picks.
void PatternEditor::setSlot (int newSlot)
{
    slot = juce::jlimit (0, PatternModel::numSlots - 1, newSlot);
    reload();
}

// Replaces both copies with what the model holds, so call it after the model has changed
// elsewhere. The three point references are cleared because their indices belong to the old lines
// and could now name another point or none.
void PatternEditor::reload()
{
    timeLine = model.getPatternLine (slot, timeLineNumber);
    volumeLine = model.getPatternLine (slot, volumeLineNumber);
    dragged = hovered = keyPoint = {};
    repaint();
}

void PatternEditor::setPlayhead (float progress, bool activeSlot)
{
    // -1 stands for no playhead, and a negative, infinite or NaN progress leads there. Values
    // above 1 stay at the right edge.
    const auto position = std::isfinite (progress) && progress >= 0.0f ? juce::jmin (progress, 1.0f) : -1.0f;

    if (position == playhead && activeSlot == playheadActive)
        return;

    // The strip is computed from the playhead field, so it has to be repainted once before the
    // field changes, to erase the old line, and once after, to draw the new one.
    repaintPlayhead();
    playhead = position;
    playheadActive = activeSlot;
    repaintPlayhead();
}

void PatternEditor::repaintPlayhead()
{
    if (playhead < 0.0f)
        return;

    const auto x = panes.time.getX() + playhead * panes.time.getWidth();
    // The strip is 4 pixels wide around a 1.5 pixel line, which leaves room for smooth edges. It
    // runs from the top of the time pane to the bottom of the volume pane, gap included.
    repaint (juce::Rectangle<float> (x - 2.0f, panes.time.getY(), 4.0f, panes.volume.getBottom() - panes.time.getY())
                 .getSmallestIntegerContainer());
}

void PatternEditor::repaintDot (PatternPointRef point)
{
    // References can outlive the point they name, for instance after a removal shortened the line,
    // so the index is checked against the present count before it is used.
    if (! point.isValid() || point.index >= getLine (point.line).count)
        return;

    const auto centre = screenPosition (panes, point.line, getLine (point.line).points[(size_t) point.index]);
    // Sized for the larger, picked dot, so the same area covers a dot that is growing or
    // shrinking.
    repaint (juce::Rectangle<float> (pickedDiameter + 2.0f, pickedDiameter + 2.0f).withCentre (centre).getSmallestIntegerContainer());
}

// Moving a point changes only the two stretches of line that meet at it, and dragLimited keeps it
// between its neighbours. The area from one neighbour to the other, over the full pane height,
// therefore holds both the old and the new drawing.
juce::Rectangle<int> PatternEditor::dragArea (PatternPointRef point) const
{
    const auto pane = panes.pane (point.line);
    const auto& line = getLine (point.line);

    if (! point.isValid() || point.index >= line.count)
        return pane.getSmallestIntegerContainer();

    const auto xAt = [&] (int i) { return screenPosition (panes, point.line, line.points[(size_t) i]).x; };
    const auto left = point.index > 0 ? xAt (point.index - 1) : pane.getX();
    const auto right = point.index < line.count - 1 ? xAt (point.index + 1) : pane.getRight();
    // Half a picked dot plus 2 pixels, 7 in all, so that dots at the border of the area are
    // repainted whole.
    const auto margin = pickedDiameter / 2.0f + 2.0f;
    return juce::Rectangle<float>::leftTopRightBottom (left, pane.getY(), right, pane.getBottom())
        .expanded (margin)
        .getSmallestIntegerContainer();
}

const PatternLine& PatternEditor::getLine (int line) const noexcept
{
    return line == volumeLineNumber ? volumeLine : timeLine;
}

PatternLine& PatternEditor::lineRef (int line) noexcept
{
    return line == volumeLineNumber ? volumeLine : timeLine;
}

//==============================================================================
PatternPointRef PatternEditor::pointAt (const PatternPanes& panes, const PatternLine& time, const PatternLine& volume,
                                        juce::Point<float> position) noexcept
{
    // Finds the nearest point closer than hitRadius, over both lines. The comparison is strict and
    // the time line comes first, so on a tie the time line wins, and within a line the lower
    // index. Nothing in reach returns the default reference, which callers test with isValid.
    PatternPointRef best;
    auto bestDistance = hitRadius;

    for (const int line : { timeLineNumber, volumeLineNumber })
    {
        const auto& points = line == volumeLineNumber ? volume : time;

        for (int i = 0; i < points.count; ++i)
        {
            const auto distance = screenPosition (panes, line, points.points[(size_t) i]).getDistanceFrom (position);

            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = { line, i };
            }
        }
    }

    return best;
}

PatternLine::Point PatternEditor::valueAt (const PatternPanes& panes, int line, juce::Point<float> position, bool snap) noexcept
{
    const auto pane = panes.pane (line);
    auto x = fraction (position.x - pane.getX(), pane.getWidth());
    // Volume grows upwards from the bottom edge, lag grows downwards from the top edge.
    // screenPosition does the reverse, and the two must stay in step or a dragged point would
    // leave the mouse.
    auto y = line == volumeLineNumber ? fraction (pane.getBottom() - position.y, pane.getHeight())
                                      : fraction (position.y - pane.getY(), pane.getHeight());

    if (snap)
    {
        x = snapTo (x, xSnap);
        y = snapTo (y, line == volumeLineNumber ? volumeSnap : timeSnap);
    }

    return { x, y };
}

juce::Point<float> PatternEditor::screenPosition (const PatternPanes& panes, int line, PatternLine::Point point) noexcept
{
    const auto pane = panes.pane (line);
    const auto down = line == volumeLineNumber ? 1.0f - point.y : point.y;
    return { pane.getX() + pane.getWidth() * point.x, pane.getY() + pane.getHeight() * down };
}

int PatternEditor::lineAt (const PatternPanes& panes, juce::Point<float> position) noexcept
{
    // The panes are widened so that a press just outside an edge still counts. Where the widened
    // panes overlap, the time line is taken because it is tested first.
    for (const int line : { timeLineNumber, volumeLineNumber })
        if (panes.pane (line).expanded (paneTolerance).contains (position))
            return line;

    return -1;
}

PatternLine::Point PatternEditor::dragLimited (const PatternLine& line, int index, PatternLine::Point value) noexcept
{
    // The first point stays at x 0 and the last at x 1, so a line covers the whole bar; only their
    // height can change. Testing the ends first also makes the neighbour lookups below valid.
    if (index == 0)
        return { 0.0f, value.y };

    if (index == line.count - 1)
        return { 1.0f, value.y };

    const auto lowest = line.points[(size_t) index - 1].x;
    const auto highest = line.points[(size_t) index + 1].x;
    // A point can meet a neighbour but not pass it, which keeps the points in order of x and their
    // indices stable during a drag. Between neighbours at 0.25 and 0.5, a drag to 0.6 stops at
    // 0.5. The height passes through unlimited, so callers limit it themselves.
    return { juce::jlimit (lowest, highest, value.x), value.y };
}

//==============================================================================
void PatternEditor::press (juce::Point<float> position, bool rightButton, bool free)
{
    // One press does one of four things: the right button removes the point hit or asks for the
    // line's menu, the left button picks the point hit or adds one on an empty spot. The
    // left-button cases leave the point in dragged for dragTo. With free set, a new point isn't
    // snapped to the grid.
    auto hit = pointAt (panes, timeLine, volumeLine, position);

    if (rightButton)
    {
        const auto line = lineAt (panes, position);

        if (hit.isValid())
            removePoint (hit);
        else if (line >= 0 && onLineMenu)
            onLineMenu (line);

        return;
    }

    if (! hit.isValid())
    {
        const auto line = lineAt (panes, position);

        if (line < 0)
            return;

        const auto value = valueAt (panes, line, position, ! free);
        const auto index = lineRef (line).addPoint (value.x, value.y);

        // A negative index means that no point was added. Leaving before beginStep keeps an empty
        // step out of the history.
        if (index < 0)
            return;

        // The point added and the drag that places it are one step.
        if (history != nullptr)
            history->beginStep ("add point");

        // Comes after beginStep so that this write to the model belongs to the step.
        commit();
        hit = { line, index };
    }
    else if (history != nullptr)
    {
        history->beginStep ("move point");
    }

    dragged = keyPoint = hit;
    repaint();
}

void PatternEditor::dragTo (juce::Point<float> position, bool free)
{
    // Does nothing unless a press has picked a point. The history isn't touched here: every move
    // falls into the step that press opened, so one drag is undone as a whole.
    if (! dragged.isValid())
        return;

    auto& line = lineRef (dragged.line);

    if (dragged.index >= line.count)
        return;

    const auto value = valueAt (panes, dragged.line, position, ! free);
    line.points[(size_t) dragged.index] = dragLimited (line, dragged.index, value);
    commit();
    repaint (dragArea (dragged));
}

void PatternEditor::release()
{
    // Repainted before the reference is cleared, since afterwards the dot's position is no longer
    // known. It may shrink back to its normal size now.
    repaintDot (dragged);
    dragged = {};

    if (history != nullptr)
        history->endStep();
}

void PatternEditor::doubleClickAt (juce::Point<float> position)
{
    removePoint (pointAt (panes, timeLine, volumeLine, position));
}

void PatternEditor::hoverAt (juce::Point<float> position)
{
    const auto hit = pointAt (panes, timeLine, volumeLine, position);

    // Moving within reach of the same point repaints nothing. Otherwise only the dot left and the
    // dot entered are redrawn; repaintDot ignores a reference to no point.
    if (hit != hovered)
    {
        repaintDot (hovered);
        hovered = hit;
        repaintDot (hovered);
    }
}

void PatternEditor::removePoint (PatternPointRef point)
{
    if (! point.isValid())
        return;

    auto& line = lineRef (point.line);

    // The end points can't be removed, because the line has to reach from x 0 to x 1. Of five
    // points, only indices 1 to 3 can go.
    if (point.index == 0 || point.index >= line.count - 1)
        return;

    line.removePoint (point.index);
    // The points behind the removed one move down by one index, so old references would name the
    // wrong point.
    dragged = hovered = {};

    // The key pick follows its point. With 3 picked, removing 2 makes it 2, still the same point;
    // removing 3 itself also makes it 2, which is then the point before. A pick on the other line
    // or in front of the removed point stays.
    if (keyPoint.line == point.line && keyPoint.index >= point.index)
        keyPoint.index = juce::jmax (0, keyPoint.index - 1);

    asStep ("remove point", [this] { commit(); });
    repaint();
}

// Carries the editor's copies to the model, the opposite direction to reload. Both lines are
// written whichever one changed, and onChange comes last so that its receiver finds the model
// complete.
void PatternEditor::commit()
{
    model.setPatternLine (slot, timeLineNumber, timeLine);
    model.setPatternLine (slot, volumeLineNumber, volumeLine);

    if (onChange)
        onChange();
}

//==============================================================================
juce::String PatternEditor::titleText (const PatternModel& m, int slotIndex)
{
    // Slots count from 0 in the code and from 1 on screen, so slot 0 reads "Pattern 1".
    const auto title = "Pattern " + juce::String (juce::jlimit (0, PatternModel::numSlots - 1, slotIndex) + 1)
                       + ":  " + PatternModel::startingPatternName (m.getPatternSource (slotIndex));
    return m.isPatternEdited (slotIndex) ? title + "  (edited)" : title;
}

juce::String PatternEditor::descriptionText (const PatternModel& m, int slotIndex)
{
    if (m.isPatternEdited (slotIndex))
        return "Your own version. \"Load pattern...\" puts a starting one back.";

    return PatternModel::startingPatternDescription (m.getPatternSource (slotIndex));
}

juce::PopupMenu PatternEditor::loadPatternMenu (int slotIndex)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Put into slot " + juce::String (slotIndex + 1));

    // Item numbers start at 1 because a popup menu reports 0 when it is dismissed. flatMenuItem
    // has to stay outside 1 to numStartingPatterns, or the two choices could not be told apart.
    for (int n = 0; n < PatternModel::numStartingPatterns; ++n)
        menu.addItem (n + 1, PatternModel::startingPatternName (n) + "  -  " + PatternModel::startingPatternDescription (n));

    menu.addSeparator();
    menu.addItem (flatMenuItem, "Flat: live, full volume (draw your own)");
    return menu;
}

void PatternEditor::applyLoadPatternChoice (int menuResult)
{
    if (menuResult <= 0)
        return;

    // Reverses the menu's numbering: result 3 loads starting pattern 2, and the flat item passes
    // -1. The model is changed directly here, so edited must follow to bring the new lines into
    // the editor.
    asStep ("load pattern", [this, menuResult] { model.loadStartingPattern (slot, menuResult == flatMenuItem ? -1 : menuResult - 1); });
    edited();
}

void PatternEditor::edited()
{
    reload();

    if (onChange)
        onChange();
}

std::function<void (int)> PatternEditor::loadPatternHandler (juce::Component::SafePointer<PatternEditor> editor)
{
    // The menu answers later, when the editor may already be gone. The SafePointer then yields
    // null and the choice is dropped.
    return [editor] (int result)
    {
        if (auto* e = editor.getComponent())
            e->applyLoadPatternChoice (result);
    };
}

void PatternEditor::showLoadPatternMenu()
{
    loadPatternMenu (slot).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                                          loadPatternHandler (this));
}

//==============================================================================
void PatternEditor::setTextScale (float scale)
{
    if (scale == textScale)
        return;

    textScale = scale;
    // The component's size hasn't changed, so no resize would come by itself; the panes are laid
    // out again by hand before the repaint.
    resized();
    repaint();
}

void PatternEditor::resized()
{
    panes = PatternPanes::layout ((float) getWidth(), (float) getHeight(), textScale);
}

// The playhead comes last so that it lies over the panes, which fill their own background.
void PatternEditor::paint (juce::Graphics& g)
{
    paintRuler (g);
    paintPane (g, timeLineNumber);
    paintPane (g, volumeLineNumber);
    paintPlayhead (g);
}

void PatternEditor::paintRuler (juce::Graphics& g) const
{
    const auto k = panes.textScale;
    g.setColour (surfaceInk::of (*this).pageText);
    g.setFont (beatNumberText * k);

    for (int beat = 0; beat < 4; ++beat)
        g.drawText (juce::String (beat + 1),
                    juce::Rectangle<float> (panes.ruler.getX() + beatNumberInset * k + (float) beat * panes.ruler.getWidth() / 4.0f,
                                            panes.ruler.getY(), beatNumberWidth * k, panes.ruler.getHeight()),
                    juce::Justification::centredLeft, false);

    g.setFont (glass::labelFont (captionText * k));
    g.drawText ("TIME", juce::Rectangle<float> (0.0f, panes.ruler.getY(), axisLabelWidth * k, panes.ruler.getHeight()),
                juce::Justification::centredRight, false);
    // The caption's box is cut to the gap between the panes, so in a low editor it can't run into
    // the volume pane.
    const auto gap = panes.volume.getY() - panes.time.getBottom();
    g.drawText ("VOLUME", juce::Rectangle<float> (0.0f, panes.time.getBottom(), volumeCaptionWidth * k,
                                                  juce::jmin (gap, volumeCaptionHeight * k)),
                juce::Justification::bottomLeft, false);
}

void PatternEditor::paintPane (juce::Graphics& g, int line)
{
    const auto pane = panes.pane (line);
    const auto inks = surfaceInk::of (*this);
    const auto ink = lineInk (inks, line);

    g.setColour (inks.ground);
    g.fillRect (pane);

    for (int k = 1; k < gridColumns; ++k)
    {
        // Every fourth line, at columns 4, 8 and 12, marks a beat and gets the stronger ink.
        g.setColour (k % 4 == 0 ? inks.barLine : inks.fineLine);
        g.fillRect (juce::Rectangle<float> (pane.getX() + pane.getWidth() * (float) k / (float) gridColumns, pane.getY(),
                                            1.0f, pane.getHeight()));
    }

    g.setColour (inks.fineLine);

    for (int k = 1; k < gridRows; ++k)
        g.fillRect (juce::Rectangle<float> (pane.getX(), pane.getY() + pane.getHeight() * (float) k / (float) gridRows,
                                            pane.getWidth(), 1.0f));

    g.setColour (inks.border);
    g.drawRect (pane, 1.0f);

    const auto& labels = line == volumeLineNumber ? volumeLabels : timeLabels;
    const auto k = panes.textScale;
    const auto labelHeight = axisLabelHeight * k;
    const auto stride = labelStride (pane.getHeight(), labelHeight);
    g.setColour (inks.pageText);
    g.setFont (axisLabelText * k);

    // The end labels stay inside the pane, clear of the "TIME" and "VOLUME" captions and of the
    // other pane's labels; the ones between sit on their grid lines. A pane too low for two
    // labels shows only its first.
    const auto last = pane.getHeight() >= 2.0f * labelHeight ? (int) labels.size() : 1;

    for (int i = 0; i < last; i += stride)
        if (*labels[(size_t) i] != 0)
        {
            const auto level = pane.getY() + pane.getHeight() * (float) i / 4.0f - labelHeight / 2.0f;
            // Keeps the first and last labels inside the pane. For a pane from 20 to 220 with
            // labels 16 high, the first would start at 12 and moves to 20, the last at 212 and
            // moves to 204. The inner jmax keeps the upper limit from falling below the lower one
            // in a pane lower than a label.
            const auto top = juce::jlimit (pane.getY(), juce::jmax (pane.getY(), pane.getBottom() - labelHeight), level);
            g.drawText (labels[(size_t) i], juce::Rectangle<float> (0.0f, top, axisLabelWidth * k, labelHeight),
                        juce::Justification::centredRight, false);
        }

    const auto& points = getLine (line);

    if (points.count > 0)
    {
        // The fill starts and ends at the edge where the value is zero, the top for lag and the
        // bottom for volume, so the shaded area shows how much lag or volume there is.
        const auto zeroEdge = line == volumeLineNumber ? pane.getBottom() : pane.getY();
        // Both paths are members used in turn by the two panes, so the last pane's shape has to be
        // cleared first.
        linePath.clear();
        fillPath.clear();
        fillPath.startNewSubPath (pane.getX(), zeroEdge);

        for (int i = 0; i < points.count; ++i)
        {
            const auto p = screenPosition (panes, line, points.points[(size_t) i]);
            fillPath.lineTo (p);

            if (i == 0)
                linePath.startNewSubPath (p);
            else
                linePath.lineTo (p);
        }

        fillPath.lineTo (pane.getRight(), zeroEdge);
        fillPath.closeSubPath();

        const juce::Graphics::ScopedSaveState saved (g);
        // Cuts off the half of the stroke that would cross the pane's edge at the lowest and
        // highest values. The saved state ends with this block, so the dots painted afterwards can
        // overlap the edge and stay round.
        g.reduceClipRegion (pane.getSmallestIntegerContainer());
        g.setColour (ink.withAlpha (areaAlpha));
        g.fillPath (fillPath);
        g.setColour (ink);
        g.strokePath (linePath, juce::PathStrokeType (lineThickness, juce::PathStrokeType::mitered,
                                                      juce::PathStrokeType::rounded));
    }

    paintPoints (g, line);
}

void PatternEditor::paintPoints (juce::Graphics& g, int line) const
{
    const auto& points = getLine (line);
    const auto accent = glass::accentOf (*this);

    for (int i = 0; i < points.count; ++i)
    {
        const PatternPointRef ref { line, i };
        // Dragged, hovered and key-picked points look alike, so up to three dots can be accented
        // at once.
        const auto picked = ref == dragged || ref == hovered || ref == keyPoint;
        const auto diameter = picked ? pickedDiameter : pointDiameter;
        const auto centre = screenPosition (panes, line, points.points[(size_t) i]);

        g.setColour (picked ? accent : lineInk (surfaceInk::of (*this), line));
        g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
    }
}

void PatternEditor::paintPlayhead (juce::Graphics& g) const
{
    if (playhead < 0.0f)
        return;

    const auto x = panes.time.getX() + playhead * panes.time.getWidth();
    g.setColour (playheadActive ? glass::accentOf (*this) : idlePlayhead);

    for (const auto& pane : { panes.time, panes.volume })
        g.fillRect (juce::Rectangle<float> (x - playheadWidth / 2.0f, pane.getY(), playheadWidth, pane.getHeight()));
}

//==============================================================================
void PatternEditor::mouseMove (const juce::MouseEvent& e)
{
    hoverAt (e.position);
}

void PatternEditor::mouseExit (const juce::MouseEvent&)
{
    // The whole editor is repainted here, so the dot that was hovered needs no repaint of its own.
    hovered = {};
    repaint();
}

void PatternEditor::mouseDown (const juce::MouseEvent& e)
{
    // The keyboard comes here with the click, so that Ctrl+Z reaches the window from here.
    grabKeyboardFocus();
    press (e.position, e.mods.isPopupMenu(), e.mods.isAltDown());
}

void PatternEditor::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.position, e.mods.isAltDown());
}

void PatternEditor::mouseUp (const juce::MouseEvent&)
{
    release();
}

void PatternEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    doubleClickAt (e.position);
}

bool PatternEditor::keyPressed (const juce::KeyPress& key)
{
    return handleKey (key);
}

//==============================================================================
namespace
{
    constexpr float beatsPerPatternBar = 4.0f;     // a pattern's bar, and the lag's unit
    constexpr float percent = 100.0f;

    juce::String beatsText (float beats)
    {
        // Rounds to hundredths first, so that wording follows the number shown: 0.999 becomes 1
        // and reads "1 beat", not "1.00 beats". 0.25 reads "0.25 beats".
        const auto rounded = std::round (beats * 100.0f) / 100.0f;
        const auto whole = std::abs (rounded - std::round (rounded)) < 0.001f;
        const auto number = whole ? juce::String ((int) std::round (rounded)) : juce::String (rounded, 2);
        return number + (whole && (int) std::round (rounded) == 1 ? " beat" : " beats");
    }

    // Shift is let through because it turns the arrows from picking into moving.
    bool plainKey (const juce::ModifierKeys& mods) noexcept
    {
        return ! (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
    }
}

juce::String PatternEditor::pointText (const PatternLine& line, int lineNumber, int index)
{
    if (index < 0 || index >= line.count)
        return "No point picked";

    const auto& point = line.points[(size_t) index];
    const auto volume = lineNumber == volumeLineNumber;
    auto text = juce::String (volume ? "Volume" : "Time") + " point " + juce::String (index + 1) + " of "
                + juce::String (line.count) + ": at " + beatsText (point.x * beatsPerPatternBar) + ", ";

    if (volume)
        return text + "volume " + juce::String ((int) std::round (point.y * percent)) + " %";

    // For index 1 of a three-point time line, at x 0.5 and y 0.25, the text is "Time point 2 of 3:
    // at 2 beats, lag 1 beat". A lag of 0 reads "live".
    return text + (point.y <= 0.0f ? juce::String ("live") : "lag " + beatsText (point.y * beatsPerPatternBar));
}

juce::String PatternEditor::keyPointText() const
{
    return keyPoint.isValid() ? pointText (getLine (keyPoint.line), keyPoint.line, keyPoint.index) : pointText ({}, 0, -1);
}

void PatternEditor::pickByKey (PatternPointRef point)
{
    // Both the old and the new dot change their look, so one is repainted on each side of the
    // assignment.
    repaintDot (keyPoint);
    keyPoint = point;
    repaintDot (keyPoint);

    // Tells a screen reader to read the value again. This happens even when the pick stays the
    // same, which callers use after changing the picked point itself.
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
}

void PatternEditor::nudgeKeyPoint (float dx, float dy)
{
    auto& line = lineRef (keyPoint.line);
    const auto& point = line.points[(size_t) keyPoint.index];
    // Height is limited here because dragLimited limits only x. The step is added to where the
    // point is, without snapping, so a point placed off the grid keeps its offset.
    const PatternLine::Point moved { point.x + dx, juce::jlimit (0.0f, 1.0f, point.y + dy) };
    line.points[(size_t) keyPoint.index] = dragLimited (line, keyPoint.index, moved);
    asStep ("move point", [this] { commit(); });
    repaint();
    pickByKey (keyPoint);
}

void PatternEditor::insertAfterKeyPoint()
{
    auto& line = lineRef (keyPoint.line);
    // The last point has no next one, so the new point goes in front of it: with five points and 4
    // picked, from is 3. A line with fewer than two points gives a negative value and nothing is
    // added.
    const auto from = juce::jmin (keyPoint.index, line.count - 2);

    if (from < 0)
        return;

    // Halfway to the next point, on the line as it runs there, so the sound does not change yet.
    const auto x = 0.5f * (line.points[(size_t) from].x + line.points[(size_t) from + 1].x);
    const auto index = line.addPoint (x, line.valueAt (x));

    if (index < 0)
        return;

    asStep ("add point", [this] { commit(); });
    repaint();
    pickByKey ({ keyPoint.line, index });
}

bool PatternEditor::handleKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();

    if (! plainKey (mods))
        return false;

    const auto arrow = code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey
                       || code == juce::KeyPress::downKey;
    const auto used = arrow || code == juce::KeyPress::homeKey || code == juce::KeyPress::endKey
                      || code == juce::KeyPress::insertKey || code == juce::KeyPress::deleteKey
                      || code == juce::KeyPress::backspaceKey;

    // Returns before anything is picked, so a key the editor has no use for changes nothing and
    // goes on.
    if (! used)
        return false;

    // The first key picks the time line's first point and does nothing else.
    if (! keyPoint.isValid() || keyPoint.index >= getLine (keyPoint.line).count)
    {
        pickByKey ({ timeLineNumber, 0 });
        return true;
    }

    const auto& line = getLine (keyPoint.line);
    const auto last = line.count - 1;
    const auto volume = keyPoint.line == volumeLineNumber;

    if (arrow && mods.isShiftDown())
    {
        // Up on the screen: less lag on the time line, more volume on the volume line.
        const auto ySteps = volume ? volumeSnap : timeSnap;
        // The sign of an upward step. Lag is drawn downwards, so moving up on the time line means
        // a smaller value.
        const auto up = volume ? 1.0f : -1.0f;

        if (code == juce::KeyPress::leftKey)        nudgeKeyPoint (-1.0f / xSnap, 0.0f);
        else if (code == juce::KeyPress::rightKey)  nudgeKeyPoint (1.0f / xSnap, 0.0f);
        else if (code == juce::KeyPress::upKey)     nudgeKeyPoint (0.0f, up / ySteps);
        else                                        nudgeKeyPoint (0.0f, -up / ySteps);

        return true;
    }

    // Left and Right stop at the line's ends and don't wrap. Shift matters only with the arrows,
    // so Shift+Home picks the first point just as Home does.
    if (code == juce::KeyPress::leftKey)        pickByKey ({ keyPoint.line, juce::jmax (0, keyPoint.index - 1) });
    else if (code == juce::KeyPress::rightKey)  pickByKey ({ keyPoint.line, juce::jmin (last, keyPoint.index + 1) });
    else if (code == juce::KeyPress::homeKey)   pickByKey ({ keyPoint.line, 0 });
    else if (code == juce::KeyPress::endKey)    pickByKey ({ keyPoint.line, last });
    else if (code == juce::KeyPress::insertKey) insertAfterKeyPoint();
    else if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        // removePoint has already moved the pick to the point before, so picking it again only
        // redraws and announces it. On an end point nothing is removed and the same point is
        // announced once more.
        removePoint (keyPoint);
        pickByKey (keyPoint);
    }
    else
    {
        // Up and down go to the other line's point nearest in time.
        const auto other = code == juce::KeyPress::upKey ? timeLineNumber : volumeLineNumber;
        const auto x = line.points[(size_t) keyPoint.index].x;
        const auto& target = getLine (other);
        auto nearest = 0;

        // From x 0.5 to a line with points at 0, 0.4, 0.7 and 1, index 1 wins with a distance of
        // 0.1. On a tie the earlier point stays.
        for (int i = 1; i < target.count; ++i)
            if (std::abs (target.points[(size_t) i].x - x) < std::abs (target.points[(size_t) nearest].x - x))
                nearest = i;

        pickByKey ({ other, nearest });
    }

    return true;
}

//==============================================================================
// One group named for the slot, whose value is the picked point in words.
std::unique_ptr<juce::AccessibilityHandler> PatternEditor::createAccessibilityHandler()
{
    // The text is built from the pick at the moment it is asked for, so no copy has to be kept up
    // to date when points change.
    return std::make_unique<SpokenValueHandler> (*this, juce::AccessibilityRole::group, juce::AccessibilityActions {},
                                                 [this] { return keyPointText(); });
}
