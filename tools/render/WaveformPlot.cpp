/*
 * Draws a whole render as one image with three lanes: input, output and speed. add() folds the
 * samples of each block into a fixed row of columns, one per pixel of lane width, so memory does
 * not grow with the length of the render. draw() works from those columns alone and paints from
 * back to front. Blocks must therefore be added before drawing, and a column that no sample
 * reached stays unfilled and is passed over.
 */
#include "WaveformPlot.h"

#include "engine/EngineStatus.h"

#include <array>
#include <cmath>

namespace
{
    constexpr int plotWidth = 1600;
    constexpr int plotHeight = 900;
    constexpr int margin = 56;
    constexpr int laneGap = 18;
    constexpr float highestSpeedShown = 1.25f;   // the speed lane spans -1.25..1.25

    const juce::Colour background { 0xff14161a };
    const juce::Colour laneBackground { 0xff1d2026 };
    const juce::Colour gridColour { 0xff353a44 };
    const juce::Colour textColour { 0xffd8dce4 };
    const juce::Colour inputColour { 0xff6f8fb8 };
    const juce::Colour outputColour { 0xffe8a23c };
    const juce::Colour speedColour { 0xff7fd67a };

    /** One colour per StopState, drawn behind the output: playing shows nothing. */
    struct StateLook { const char* name; juce::Colour colour; };
    // The stop state's number is the index into this array, so the entries must keep the order of
    // the enum. The low alpha values tint a lane and let what lies beneath show through.
    const std::array<StateLook, 5> stateLooks { { { "Playing", juce::Colours::transparentBlack },
                                                  { "Waiting", juce::Colour (0x40b0b0b0) },
                                                  { "Stopping", juce::Colour (0x50e0503c) },
                                                  { "Stopped", juce::Colour (0x60a01e2a) },
                                                  { "Spinning up", juce::Colour (0x5040a0e0) } } };

    juce::Font labelFont (float height)
    {
        return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain);
    }
}

// 1600 less two margins of 56 gives 1488 columns. draw() takes the same margins off the lanes,
// which is why column i can be drawn at the lane's left edge plus i.
WaveformPlot::WaveformPlot (Timeline span)
    : timeline (std::move (span)),
      columns ((size_t) (plotWidth - 2 * margin))
{
}

int WaveformPlot::columnOf (juce::int64 sample) const noexcept
{
    const auto length = std::max ((juce::int64) 1, timeline.lengthInSamples);
    // Multiplies before dividing, as an integer division first would give 0. With 1488 columns and
    // 148800 samples, sample 100 falls in column 1 and the last sample in 1487. In a render
    // shorter than 1488 samples some columns are skipped.
    return (int) juce::jlimit ((juce::int64) 0, (juce::int64) columns.size() - 1, sample * (juce::int64) columns.size() / length);
}

void WaveformPlot::add (const RenderedBlock& block)
{
    for (int i = 0; i < block.numSamples; ++i)
    {
        // In a long render many samples share a column, also across blocks: the levels widen its
        // range, while speed and stop state are those of the last block to touch it.
        auto& column = columns[(size_t) columnOf (block.startSample + i)];

        for (int channel = 0; channel < block.input.getNumChannels(); ++channel)
        {
            const auto in = block.input.getSample (channel, i);
            const auto out = block.output.getSample (channel, i);
            // NaN or infinity is drawn as zero, since it would spoil the column's low and high.
            const auto outShown = std::isfinite (out) ? out : 0.0f;

            // The first sample sets both ends. Starting from zero instead would stretch a column
            // whose levels all lie above or below it.
            if (! column.filled)
            {
                column.inputLow = column.inputHigh = in;
                column.outputLow = column.outputHigh = outShown;
                column.filled = true;
            }

            column.inputLow = std::min (column.inputLow, in);
            column.inputHigh = std::max (column.inputHigh, in);
            column.outputLow = std::min (column.outputLow, outShown);
            column.outputHigh = std::max (column.outputHigh, outShown);
        }

        // The status is published once per block: every column the block covers shows it.
        column.speed = block.speed;
        column.stopState = block.stopState;
    }
}

// Layout first, then painting. Title, legend and bar numbers are cut from the area before the
// lanes share out the rest.
juce::Image WaveformPlot::draw() const
{
    juce::Image image (juce::Image::RGB, plotWidth, plotHeight, true);
    juce::Graphics g (image);
    g.fillAll (background);

    auto area = juce::Rectangle<int> (0, 0, plotWidth, plotHeight).reduced (margin, 0);
    auto titleRow = area.removeFromTop (44);
    g.setColour (textColour);
    g.setFont (labelFont (20.0f));
    g.drawText (timeline.title, titleRow, juce::Justification::centredLeft);

    auto legendRow = area.removeFromBottom (48);
    area.removeFromBottom (22);   // bar numbers

    // 900 less 44, 48 and 22 leaves 786; less two gaps of 18 that makes 750, so each lane is 250
    // high.
    const auto laneHeight = (area.getHeight() - 2 * laneGap) / 3;
    const auto inputLane = area.removeFromTop (laneHeight);
    area.removeFromTop (laneGap);
    const auto outputLane = area.removeFromTop (laneHeight);
    area.removeFromTop (laneGap);
    const auto speedLane = area.removeFromTop (laneHeight);

    for (const auto lane : { inputLane, outputLane, speedLane })
    {
        g.setColour (laneBackground);
        g.fillRect (lane);
    }

    // The tints go on before the grid and the curves, which would otherwise be coloured over.
    drawStopStates (g, outputLane);
    drawStopStates (g, speedLane);
    // The union covers the gaps too, so each bar line runs through all three lanes and its number
    // stands below the last.
    drawGrid (g, inputLane.getUnion (speedLane));
    drawWaveform (g, inputLane, false);
    drawWaveform (g, outputLane, true);
    drawSpeed (g, speedLane);

    g.setColour (textColour);
    g.setFont (labelFont (14.0f));
    g.drawText ("Input", inputLane.reduced (8, 4), juce::Justification::topLeft);
    g.drawText ("Output", outputLane.reduced (8, 4), juce::Justification::topLeft);
    g.drawText ("Speed (1 normal, 0 standing, -1 backwards)", speedLane.reduced (8, 4), juce::Justification::topLeft);

    drawLegend (g, legendRow);
    return image;
}

void WaveformPlot::drawGrid (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto samplesPerBar = timeline.samplesPerBeat * timeline.beatsPerBar;

    // Without a bar length the loop below would not advance, and would not end.
    if (samplesPerBar <= 0.0)
        return;

    // The first bar line at or after the start: from beat 6 in 4/4, 6 / 4 rounds up to bar 2,
    // which is beat 8 and is labelled 3, because labels count from 1.
    const auto firstBar = std::ceil (timeline.startBeat / timeline.beatsPerBar);
    const auto barsShown = (double) timeline.lengthInSamples / samplesPerBar;
    // Keeps the numbers from crowding: 100 bars give 100 / 32, rounded up to 4, so bars 1, 5, 9
    // and so on are labelled. Up to 32 bars, each one is.
    const auto labelEvery = std::max (1, (int) std::ceil (barsShown / 32.0));

    g.setFont (labelFont (12.0f));

    for (auto bar = firstBar;; bar += 1.0)
    {
        const auto sample = (bar * timeline.beatsPerBar - timeline.startBeat) * timeline.samplesPerBeat;

        if (sample > (double) timeline.lengthInSamples)
            break;

        // The same linear scale from samples to width as columnOf(), so bar lines and waveform
        // agree.
        const auto x = (float) area.getX() + (float) (sample / (double) timeline.lengthInSamples) * (float) area.getWidth();
        g.setColour (gridColour);
        g.drawVerticalLine ((int) x, (float) area.getY(), (float) area.getBottom());

        if ((int) bar % labelEvery == 0)
        {
            g.setColour (textColour.withAlpha (0.7f));
            g.drawText (juce::String ((int) bar + 1), juce::Rectangle<float> (x + 2.0f, (float) area.getBottom() + 2.0f, 40.0f, 16.0f),
                        juce::Justification::centredLeft);
        }
    }
}

void WaveformPlot::drawWaveform (juce::Graphics& g, juce::Rectangle<int> area, bool output) const
{
    const auto centre = (float) area.getCentreY();
    // With a lane of 250 this is 123 pixels, leaving 2 free above and below a full-scale signal.
    const auto halfHeight = (float) area.getHeight() * 0.5f - 2.0f;

    g.setColour (gridColour);
    g.drawHorizontalLine ((int) centre, (float) area.getX(), (float) area.getRight());
    g.setColour (output ? outputColour : inputColour);

    for (size_t i = 0; i < columns.size(); ++i)
    {
        const auto& column = columns[i];

        if (! column.filled)
            continue;

        // Levels beyond full scale are cut at the lane's edge and do not run into the next lane.
        const auto low = juce::jlimit (-1.0f, 1.0f, output ? column.outputLow : column.inputLow);
        const auto high = juce::jlimit (-1.0f, 1.0f, output ? column.outputHigh : column.inputHigh);
        const auto top = centre - high * halfHeight;
        const auto bottom = centre - low * halfHeight;
        // At least one pixel high, so silence shows as a line and not as a gap.
        g.drawVerticalLine (area.getX() + (int) i, top, std::max (bottom, top + 1.0f));
    }
}

void WaveformPlot::drawStopStates (juce::Graphics& g, juce::Rectangle<int> area) const
{
    for (size_t i = 0; i < columns.size(); ++i)
    {
        // Limits the number to the table, so a state outside it takes the nearest entry and does
        // not read past the end.
        const auto state = juce::jlimit (0, (int) stateLooks.size() - 1, columns[i].stopState);

        if (! columns[i].filled || state == (int) StopState::playing)
            continue;

        g.setColour (stateLooks[(size_t) state].colour);
        g.drawVerticalLine (area.getX() + (int) i, (float) area.getY(), (float) area.getBottom());
    }
}

void WaveformPlot::drawSpeed (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto yOf = [area] (float speed)
    {
        // Speed 1 is drawn at 1 / 1.25 = 0.8 of the half height, 98.4 of 123 pixels above the
        // centre. A speed of 2 stays at the 1.25 edge.
        const auto shown = juce::jlimit (-highestSpeedShown, highestSpeedShown, speed);
        return (float) area.getCentreY() - shown / highestSpeedShown * ((float) area.getHeight() * 0.5f - 2.0f);
    };

    g.setFont (labelFont (12.0f));

    for (const auto level : { -1.0f, 0.0f, 1.0f })
    {
        g.setColour (gridColour);
        g.drawHorizontalLine ((int) yOf (level), (float) area.getX(), (float) area.getRight());
        g.setColour (textColour.withAlpha (0.7f));
        // The numbers stand in the left margin, outside the lane, where the curve cannot cross
        // them.
        g.drawText (juce::String ((int) level), juce::Rectangle<float> ((float) area.getX() - 30.0f, yOf (level) - 8.0f, 24.0f, 16.0f),
                    juce::Justification::centredRight);
    }

    juce::Path line;
    auto started = false;

    for (size_t i = 0; i < columns.size(); ++i)
    {
        // Skipping unfilled columns makes the line run straight across them, so a very short
        // render still gives a joined curve.
        if (! columns[i].filled)
            continue;

        const auto point = juce::Point<float> ((float) area.getX() + (float) i, yOf (columns[i].speed));

        if (started)
            line.lineTo (point);
        else
            line.startNewSubPath (point);

        started = true;
    }

    g.setColour (speedColour);
    g.strokePath (line, juce::PathStrokeType (2.0f));
}

void WaveformPlot::drawLegend (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.setFont (labelFont (14.0f));
    auto row = area.withSizeKeepingCentre (area.getWidth(), 20);

    const auto addKey = [&] (const juce::String& name, juce::Colour colour)
    {
        // Each key takes 150 pixels off the row, which the lambda holds by reference, so the next
        // one starts where this ended. Seven keys use 1050 of 1488 and leave the rest for "bars".
        auto key = row.removeFromLeft (150);
        g.setColour (colour);
        g.fillRect (key.removeFromLeft (18).reduced (0, 3));
        g.setColour (textColour);
        g.drawText (name, key.withTrimmedLeft (6), juce::Justification::centredLeft);
    };

    addKey ("Input", inputColour);
    addKey ("Output", outputColour);
    addKey ("Speed", speedColour);

    // Starts at 1 because playing has no tint to explain. The others are shown opaque, so the
    // swatches look stronger than the tints in the lanes.
    for (size_t state = 1; state < stateLooks.size(); ++state)
        addKey (stateLooks[state].name, stateLooks[state].colour.withAlpha (1.0f));

    g.setColour (textColour.withAlpha (0.7f));
    g.drawText ("bars", row, juce::Justification::centredRight);
}
