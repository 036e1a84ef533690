/*
 * Draws the timeline in layers: ground, grid, blocks, song position line and empty hint clipped to
 * the lane, then the border and the ruler over them. One geometry is worked out per paint and
 * handed to the helpers, so lines, blocks and bar numbers share one mapping from beats to pixels.
 * Painting leaves the cues and the view alone; the one member it writes is the hatch path, which
 * is cleared before each use. Blocks go down in list order, so a later cue covers an earlier one
 * where they overlap.
 */
#include "controls/Timeline.h"

#include "controls/TimelineMeasures.h"
#include "look/Contrast.h"
#include "look/SurfaceInks.h"
#include "look/Theme.h"

#include <cmath>

using namespace timelineMeasures;

namespace
{
    constexpr double beatLinesFromPixels = 7.0; // beat lines only when beats are this far apart
    constexpr double rulerLabelSpacing = 34.0;  // the narrowest gap between two bar numbers
    constexpr int maximumLabelInterval = 64;
    constexpr float hatchSpacing = 7.0f;
    constexpr float spinInset = 8.0f;
    constexpr float gripHeight = 12.0f;
    constexpr float labelLeastScale = 0.8f;     // block labels squeeze this far before they give way
    constexpr float labelText = 12.5f;          // the blocks' labels and the bar numbers, at the default size
    constexpr float hintText = 17.0f;           // the empty lane's hint

    const char* const emptyHint = "Click here to pin a stop, a reverse or a pattern to a bar.\n"
                                  "It lands there every time the song plays.";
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
        // The clip ends with this scope; the ruler lies above the lane and would be cut away if it
        // lasted longer.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (lane.toNearestInt());
        paintGrid (g, geo);

        for (int i = 0; i < cues.size(); ++i)
            paintBlock (g, geo, cues.getReference (i), i == selected);

        // The line is 1.5 pixels wide and set back by half of that, so it is centred on the beat;
        // it is fainter while the host is stopped.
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
    // A 640-pixel lane showing 64 beats has 10 pixels a beat and gets beat lines; at 128 beats it
    // has 5 and keeps only the bar lines.
    const auto showBeats = geo.pixelsPerBeat() > beatLinesFromPixels;
    const auto inks = surfaceInk::of (*this);
    const auto first = std::floor (viewStart);
    // Reaches a little past the view's end: from 2.5 with 8 beats shown, first is 2 and lines is
    // 10, so the last line is at 12, and the clip drops what lies outside.
    const auto lines = (int) std::ceil (viewStart + viewLength + 1.0 - first);

    // Counted rather than stepped, so that far into a song the loop still ends.
    for (int k = 0; k <= lines; ++k)
    {
        const auto d = first + k;
        // In bars of 3 beats, beat 9 leaves 0 and is a bar line, while beat 10 leaves 1 and is
        // not.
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
                // The lines are cut along their centres but are a pixel thick, so their ends could
                // still stick out of the block.
                g.reduceClipRegion (block.toNearestInt());
                hatch.clear();

                // Each rising diagonal is cut to the block's width first: in a tall lane a
                // narrow block would otherwise rasterise every line over its full height.
                for (auto s = x0 - h; s < x0 + w; s += hatchSpacing)
                {
                    // s is where the diagonal meets the block's bottom, and the shares say how far
                    // up it crosses the left and right edges. With x0 100, w 20, h 70 and s 65,
                    // enter is 0.5 and leave about 0.79, so the line runs from x 100 to 120, 35 to
                    // 55 pixels above the bottom.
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
            // The spin-up tail starts at the block's right end and lies outside it, so drawnArea
            // has to cover it or a drag would leave traces.
            if (spinBeats > 0.0)
            {
                g.setColour (accent.withAlpha (0.22f));
                g.fillRect (juce::Rectangle<float> (x0 + w, y0 + spinInset, (float) spinBeats * p, juce::jmax (0.0f, h - 2.0f * spinInset)));
            }

            g.setColour (stopFill.from);
            g.fillRect (block);
            hatch.clear();
            // The wedge falls from full height to nothing over the slow-down, and is held to the
            // block's width: 4 beats at 10 pixels would be 40 wide, but a 20-pixel block gets 20.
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

        // The two grip lines sit inside the resizeEndWidth strip. On a block of the minimum width,
        // 5 pixels, the left one falls a pixel outside it but still within the selection frame.
        for (const auto gripX : { x0 + w - 6.0f, x0 + w - 3.5f })
            g.fillRect (juce::Rectangle<float> (gripX, block.getCentreY() - gripHeight / 2.0f, 1.0f, gripHeight));
    }

    if (w > 24.0f)
    {
        const auto whole = block.toNearestInt();
        const juce::Rectangle<int> box { whole.getX() + 7, whole.getY() + 2, juce::jmax (0, whole.getWidth() - 14),
                                         juce::jmax (0, whole.getHeight() - 4) };
        const auto font = glass::boldFont (labelText * geo.textScale);
        const auto fits = [&] (const juce::String& text)
        {
            // Must use the same least scale as the drawing call below: an 80-pixel box takes text
            // up to 100 pixels wide, and anything accepted here can be squeezed in whole.
            return font.getStringWidthFloat (text) * labelLeastScale <= (float) box.getWidth();
        };

        // A label too long even squeezed falls back to its short form ("REV", "P3"), or is left
        // out, rather than cut to "...".
        auto label = blockLabel (cue, w);

        // A width of 0 asks for the short form, which is then measured in its turn.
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

    // Doubles until the numbers have room: with bars 10 pixels wide at text scale 1 it goes 1, 2,
    // 4, as 40 is the first gap of at least 34, and every fourth bar is numbered.
    while (interval < maximumLabelInterval && barPixels * interval < rulerLabelSpacing * geo.textScale)
        interval *= 2;

    const juce::Font numberFont (labelText * geo.textScale);
    g.setColour (surfaceInk::of (*this).pageText);
    g.setFont (numberFont);

    // The playhead's ring, where it shows, held whole inside the lane at its ends; a bar number
    // it would cover moves on past it.
    const auto playheadX = playhead >= 0.0 ? geo.beatToX (playhead) : -1.0f;
    // Tests the beat's own x, not ringX: markCentreX pulls a playhead that is out of view onto the
    // lane's end, where a ring would be wrong.
    const auto ringShows = playhead >= 0.0 && playheadX >= geo.lane.getX() && playheadX <= geo.lane.getRight();
    const auto ringX = geo.markCentreX (playhead, ringReachAt (geo.textScale));
    const auto diameter = ringDiameterAt (geo.textScale);
    const auto ring = juce::Rectangle<float> (diameter, diameter).withCentre ({ ringX, geo.ruler.getCentreY() });

    const auto firstBar = (juce::int64) std::floor (viewStart / beatsPerBar);
    // The extra bar covers a view that starts partway through one; the loop's second condition
    // stops at the view's end.
    const auto bars = (juce::int64) std::ceil (viewLength / beatsPerBar) + 1;

    for (auto bar = firstBar; bar <= firstBar + bars && beatsPerBar * (double) bar <= viewStart + viewLength; ++bar)
    {
        const auto x = geo.beatToX (beatsPerBar * (double) bar);

        // Counting from the song's first bar keeps the same bars numbered while scrolling: 1, 5, 9
        // at an interval of 4. A bar that began left of the view is skipped, with a pixel to spare
        // for one right at the edge.
        if (bar >= 0 && bar % interval == 0 && x >= geo.lane.getX() - 1.0f)
        {
            const auto number = juce::String (bar + 1);
            auto left = x + 3.0f;
            const auto width = numberFont.getStringWidthFloat (number);

            // With the ring from 45 to 55, a number 14 pixels wide at 43 would run under it, so it
            // moves to 57.
            if (ringShows && left < ring.getRight() + ringClearance && left + width > ring.getX() - ringClearance)
                left = ring.getRight() + ringClearance;

            g.drawText (number, juce::Rectangle<float> (left, geo.ruler.getY(), numberBoxWidth * geo.textScale, geo.ruler.getHeight()),
                        juce::Justification::centredLeft, false);
        }
    }

    if (ringShows)
    {
        g.setColour (glass::accentOf (*this));
        g.drawEllipse (ring, ringStroke);
    }
}

void Timeline::paintHint (juce::Graphics& g, const TimelineGeometry& geo) const
{
    const auto lane = geo.lane.toNearestInt();
    g.setColour (surfaceInk::of (*this).dimText);
    g.setFont (glass::boldFont (hintText * geo.textScale));
    // The hint may squeeze to 0.9 of its width to fit its two lines, with 16 pixels kept free at
    // either side.
    g.drawFittedText (emptyHint, { lane.getX() + 16, lane.getY(), juce::jmax (0, lane.getWidth() - 32), juce::jmax (0, lane.getHeight()) },
                      juce::Justification::centred, 2, 0.9f);
}
