/*
 * Checks the processor's parameters against hand-written expectations: their order, ids, defaults,
 * ranges and texts, then the beat lengths behind the choices. Each test builds its own
 * MorvaneProcessor, so values changed in one test don't reach the next. Reads go either through
 * the parameter objects, which work in normalised 0 to 1 values, or through the raw values, which
 * are in the parameter's own units.
 */
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include <gtest/gtest.h>

namespace
{
    struct ExpectedParameter
    {
        const char* id;
        int version;
        const char* name;
        float defaultValue;     // in the parameter's own units (choice index, 0/1 for bools)
        const char* label;
    };

    // The row order is part of the check: row i is compared with the processor's parameter i, so a
    // new parameter needs its row at the same position.
    const ExpectedParameter expectedParameters[] = {
        { "stop", 1, "Stop", 0.0f, "" },
        { "stopLength", 1, "Stop over", 2.0f, "" },
        { "stopShape", 1, "Stop shape", 0.0f, "" },
        { "start", 1, "Start", 0.0f, "" },
        { "startLength", 1, "Spin up over", 1.0f, "" },
        { "quantize", 1, "Stop and reverse on", 0.0f, "" },
        { "pattern", 1, "Pattern", 0.0f, "" },
        { "reverse", 1, "Reverse", 0.0f, "" },
        { "stayStopped", 2, "Stay stopped", 1.0f, "" },
        { "pitch", 3, "Pitch", 0.0f, "st" },
        { "machine", 3, "Machine", 0.0f, "" },
        { "drive", 3, "Drive", 0.0f, "%" },
        { "scratch", 4, "Scratch volume", 100.0f, "%" },
    };
}

TEST (Parameters, LayoutHasThirteenInHostOrderWithTheirDefaults)
{
    MorvaneProcessor processor;
    const auto& list = processor.getParameters();
    // Must end the test on a mismatch, because the loop below indexes the 13-row table by the
    // processor's own count.
    ASSERT_EQ (list.size(), 13);

    for (int i = 0; i < list.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        // The list holds the base parameter type; the id, version hint and unit conversion need
        // the derived one.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (list[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getVersionHint(), expected.version) << expected.id;
        // 100 is the maximum length asked for, well above the longest name here, so no name is cut
        // short.
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getLabel(), expected.label) << expected.id;
        // The default comes back normalised and is converted first: "stopLength", index 2 of seven
        // choices, is stored as 2/6 and turns back into 2.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue) << expected.id;
        EXPECT_FLOAT_EQ (processor.getParameterState().getRawParameterValue (expected.id)->load(), expected.defaultValue);
    }
}

TEST (Parameters, FloatRangesAndIntervals)
{
    MorvaneProcessor processor;

    struct Range { const char* id; float start, end, interval; };
    for (const auto& r : { Range { "stopShape", -1.0f, 1.0f, 0.01f },
                           Range { "pitch", -24.0f, 24.0f, 0.01f },
                           Range { "drive", 0.0f, 100.0f, 0.1f },
                           Range { "scratch", 0.0f, 150.0f, 0.1f } })
    {
        auto* parameter = processor.getParameterState().getParameter (r.id);
        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, r.start) << r.id;
        EXPECT_FLOAT_EQ (range.end, r.end) << r.id;
        EXPECT_FLOAT_EQ (range.interval, r.interval) << r.id;
        EXPECT_FLOAT_EQ (range.skew, 1.0f) << r.id;
    }
}

TEST (Parameters, ChoiceListsAndTheirValueTexts)
{
    EXPECT_EQ (lengthChoices().joinIntoString ("|"), "1/4 beat|1/2 beat|1 beat|2 beats|1 bar|2 bars|4 bars");
    EXPECT_EQ (stayChoices().joinIntoString ("|"), "Until let go|None|1/4 beat|1/2 beat|1 beat|2 beats|1 bar|2 bars|4 bars");
    EXPECT_EQ (machineChoices().joinIntoString ("|"), "Clean|Vinyl|Tape");
    // Comparing addresses shows that repeated calls return the same list, not a fresh copy.
    EXPECT_EQ (&lengthChoices(), &lengthChoices());

    MorvaneProcessor processor;
    auto text = [&] (const char* id) { return processor.getParameterState().getParameter (id)->getCurrentValueAsText(); };
    EXPECT_EQ (text ("stopLength"), "1 beat");
    EXPECT_EQ (text ("startLength"), "1/2 beat");
    EXPECT_EQ (text ("start"), "Instant");
    EXPECT_EQ (text ("quantize"), "Now");
    EXPECT_EQ (text ("pattern"), "Off");
    EXPECT_EQ (text ("stayStopped"), "None");
    EXPECT_EQ (text ("machine"), "Clean");
}

TEST (Parameters, LengthAndStayInBeats)
{
    // Indices outside a list are clamped: -3 acts as 0, and 20 as the last entry. The stay list
    // has two extra entries in front, -1 for "Until let go" and 0 for "None", so stay index 4
    // equals length index 2, 1 beat.
    struct Case { int index; double length, stay; };
    for (const auto& c : { Case { -3, 0.25, -1.0 }, Case { 0, 0.25, -1.0 }, Case { 1, 0.5, 0.0 },
                           Case { 2, 1.0, 0.25 }, Case { 4, 4.0, 1.0 }, Case { 6, 16.0, 4.0 },
                           Case { 8, 16.0, 16.0 }, Case { 20, 16.0, 16.0 } })
    {
        EXPECT_DOUBLE_EQ (lengthInBeats (c.index), c.length) << c.index;
        EXPECT_DOUBLE_EQ (stayInBeats (c.index), c.stay) << c.index;
    }
}

TEST (Parameters, StopRestartsByItselfUnlessUntilLetGo)
{
    MorvaneProcessor processor;
    auto* stay = processor.getParameterState().getParameter ("stayStopped");

    // The default is "None", a stay of zero beats, which still counts as restarting.
    EXPECT_TRUE (processor.stopRestartsByItself());
    // The setter takes a normalised value, so the choice index is converted first; 0 is "Until let
    // go", and 5 below is "2 beats".
    stay->setValueNotifyingHost (stay->convertTo0to1 (0.0f));
    EXPECT_FALSE (processor.stopRestartsByItself());
    stay->setValueNotifyingHost (stay->convertTo0to1 (5.0f));
    EXPECT_TRUE (processor.stopRestartsByItself());
}

TEST (Parameters, PressGesturesSetTheParameters)
{
    MorvaneProcessor processor;
    auto value = [&] (const char* id) { return processor.getParameterState().getRawParameterValue (id)->load(); };

    // Both are held together before either is checked, so a press that cleared the other would
    // show up.
    processor.setStopPressed (true);
    processor.setReversePressed (true);
    EXPECT_EQ (value ("stop"), 1.0f);
    EXPECT_EQ (value ("reverse"), 1.0f);

    processor.setStopPressed (false);
    processor.setReversePressed (false);
    EXPECT_EQ (value ("stop"), 0.0f);
    EXPECT_EQ (value ("reverse"), 0.0f);
}
