#include "model/PatternLineText.h"
#include "model/PatternModel.h"
#include "model/PatternTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    const patternTools::Grid timeGrid { 16, 64 };
    const patternTools::Grid volumeGrid { 16, 20 };

    bool onGrid (float value, int steps)
    {
        const auto scaled = (double) value * steps;
        return std::abs (scaled - std::round (scaled)) < 1e-4;
    }

    PatternLine lineOf (std::initializer_list<PatternLine::Point> points)
    {
        PatternLine line;
        line.count = 0;

        for (const auto& p : points)
            line.points[(size_t) line.count++] = p;

        return line;
    }

    ::testing::AssertionResult sameLine (const PatternLine& a, const PatternLine& b)
    {
        if (a.count != b.count)
            return ::testing::AssertionFailure() << patternLineToText (a) << " vs " << patternLineToText (b);

        for (int i = 0; i < a.count; ++i)
            if (std::abs (a.points[(size_t) i].x - b.points[(size_t) i].x) > 1e-6f
                || std::abs (a.points[(size_t) i].y - b.points[(size_t) i].y) > 1e-6f)
                return ::testing::AssertionFailure() << patternLineToText (a) << " vs " << patternLineToText (b);

        return ::testing::AssertionSuccess();
    }
}

// Over many seeds a random line keeps to the grid, starts at 0 and ends at 1 with its times
// rising strictly between, stays in range, and is valid as a saved line; a time line lags at
// most half its height and joins the next bar live, a volume line moves in quarters and never
// starts or ends silent. Two draws in a row differ.
TEST (PatternTools, RandomLinesStayOnTheGridInsideTheBar)
{
    for (const auto volume : { false, true })
    {
        const auto& grid = volume ? volumeGrid : timeGrid;
        int differentFromLast = 0;
        PatternLine last;

        for (int seed = 0; seed < 500; ++seed)
        {
            SCOPED_TRACE (testing::Message() << (volume ? "volume" : "time") << " seed " << seed);
            juce::Random random (seed);
            const auto line = patternTools::randomised (volume, grid, random);

            ASSERT_GE (line.count, 4);
            ASSERT_LE (line.count, 10);
            EXPECT_EQ (line.points[0].x, 0.0f);
            EXPECT_EQ (line.points[(size_t) line.count - 1].x, 1.0f);

            for (int i = 0; i < line.count; ++i)
            {
                const auto& p = line.points[(size_t) i];
                EXPECT_TRUE (onGrid (p.x, grid.columns)) << p.x;
                EXPECT_TRUE (onGrid (p.y, grid.rows)) << p.y;
                EXPECT_TRUE (onGrid (p.y, volume ? 4 : 16)) << p.y;
                EXPECT_LE (p.y, volume ? 1.0f : 0.5f);
                EXPECT_GE (p.y, 0.0f);

                if (i > 0)
                {
                    EXPECT_GT (p.x, line.points[(size_t) i - 1].x);
                }
            }

            const auto first = line.points[0].y, final = line.points[(size_t) line.count - 1].y;

            if (volume)
            {
                EXPECT_GT (first, 0.0f);
                EXPECT_GT (final, 0.0f);
            }
            else
            {
                EXPECT_EQ (first, 0.0f);
                EXPECT_EQ (final, 0.0f);
            }

            EXPECT_TRUE (patternLineFromText (patternLineToText (line)).has_value());
            differentFromLast += seed > 0 && line != last ? 1 : 0;
            last = line;
        }

        EXPECT_GT (differentFromLast, 450);
    }
}

// A step later moves every point a sixteenth on, the end of the bar coming round to its start
// (a step where the bar's two ends differ); a step earlier takes it back to the same line, and
// sixteen steps go round the whole bar.
TEST (PatternTools, ShiftingWrapsRoundTheBarAndComesBack)
{
    const PatternLine lines[] = {
        lineOf ({ { 0.0f, 0.0f }, { 0.25f, 0.5f }, { 0.5f, 0.0f }, { 1.0f, 0.0f } }),
        lineOf ({ { 0.0f, 0.2f }, { 0.5f, 0.2f }, { 0.5f, 0.8f }, { 1.0f, 0.8f } }),         // a jump at the bar line
        lineOf ({ { 0.0f, 1.0f }, { 0.9375f, 0.25f }, { 1.0f, 1.0f } }),
        PatternLine::flat (0.5f),
    };

    for (const auto& line : lines)
    {
        SCOPED_TRACE (patternLineToText (line).toStdString());
        const auto later = patternTools::shifted (line, 1, timeGrid);
        ASSERT_TRUE (later.has_value());

        for (int i = 0; i < 16; ++i)
        {
            const auto x = (float) i / 16.0f + 1.0f / 32.0f;
            EXPECT_NEAR (later->valueAt (x + 1.0f / 16.0f > 1.0f ? x + 1.0f / 16.0f - 1.0f : x + 1.0f / 16.0f), line.valueAt (x), 1e-5f);
        }

        const auto back = patternTools::shifted (*later, -1, timeGrid);
        ASSERT_TRUE (back.has_value());
        EXPECT_TRUE (sameLine (*back, line));

        auto round = line;

        for (int i = 0; i < 16; ++i)
            round = *patternTools::shifted (round, 1, timeGrid);

        EXPECT_TRUE (sameLine (round, line));
    }

    // The first line's peak at the second beat moves to the next sixteenth.
    const auto later = patternTools::shifted (lines[0], 1, timeGrid);
    EXPECT_NEAR (later->valueAt (0.3125f), 0.5f, 1e-6f);
    EXPECT_EQ (later->points[0].x, 0.0f);
    EXPECT_EQ (later->points[(size_t) later->count - 1].x, 1.0f);
}

// Reversed, a line plays backwards across the bar; twice gives the line again; a cleared line
// is the flat line a cleared slot has.
TEST (PatternTools, ReverseAndClear)
{
    const auto line = lineOf ({ { 0.0f, 0.0f }, { 0.25f, 0.5f }, { 0.25f, 0.1f }, { 1.0f, 0.3f } });
    const auto backwards = patternTools::reversed (line);

    for (const auto x : { 0.1f, 0.3f, 0.6f, 0.9f })
        EXPECT_NEAR (backwards.valueAt (1.0f - x), line.valueAt (x), 1e-6f) << x;

    EXPECT_EQ (backwards.points[0].x, 0.0f);
    EXPECT_TRUE (sameLine (patternTools::reversed (backwards), line));

    PatternModel model;
    model.loadStartingPattern (0, -1);
    EXPECT_EQ (patternTools::cleared (false), model.getPatternLine (0, PatternModel::timeLine));
    EXPECT_EQ (patternTools::cleared (true), model.getPatternLine (0, PatternModel::volumeLine));
}

// A full line cannot take the extra points a shift needs at the bar's ends: nothing happens.
TEST (PatternTools, AShiftThatWouldOverfillTheLineDoesNothing)
{
    PatternLine full;
    full.count = PatternLine::maxPoints;

    for (int i = 0; i < full.count; ++i)
        full.points[(size_t) i] = { (float) i / (float) (full.count - 1), (float) (i % 2) };

    EXPECT_FALSE (patternTools::shifted (full, 1, timeGrid).has_value());
}
