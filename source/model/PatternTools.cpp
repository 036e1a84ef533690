#include "model/PatternTools.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr int leastInnerPoints = 2, mostInnerPoints = 8;
    constexpr double deepestRandomLag = 0.5;    // of the time line's height
    constexpr int volumeLevels = 4;             // quarters of full volume
    constexpr double collinearTolerance = 1e-6;

    /** A point of the moved line, and whether it stands where the bar's ends were: such a
        point says nothing of its own and goes when it lies on the line between its neighbours. */
    struct Placed
    {
        double x = 0.0, y = 0.0;
        bool fromEnds = false;
    };

    /** The y of a sorted run of points at x: the later point's at a vertical step when
        fromRight, the earlier's otherwise; linear between points. */
    double valueIn (const std::vector<Placed>& run, double x, bool fromRight)
    {
        for (size_t i = 0; i < run.size(); ++i)
        {
            if (run[i].x < x)
                continue;

            if (run[i].x == x)
            {
                if (! fromRight)
                    return run[i].y;

                auto last = i;

                while (last + 1 < run.size() && run[last + 1].x == x)
                    ++last;

                return run[last].y;
            }

            if (i == 0)
                return run[i].y;

            const auto& a = run[i - 1];
            const auto& b = run[i];
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        }

        return run.empty() ? 0.0 : run.back().y;
    }

    bool redundant (const Placed& before, const Placed& p, const Placed& after)
    {
        // The middle one of three points at one x adds nothing to the step.
        if (before.x == after.x)
            return true;

        const auto along = before.y + (after.y - before.y) * (p.x - before.x) / (after.x - before.x);
        return std::abs (along - p.y) < collinearTolerance;
    }

    int levelOf (juce::Random& random, int lowest, int highest)
    {
        return lowest + random.nextInt (highest - lowest + 1);
    }
}

namespace patternTools
{
    PatternLine cleared (bool volumeLine) noexcept
    {
        const Pattern flat;
        return volumeLine ? flat.volume : flat.time;
    }

    PatternLine randomised (bool volumeLine, const Grid& grid, juce::Random& random)
    {
        const auto columns = juce::jmax (2, grid.columns);
        const auto rows = juce::jmax (1, grid.rows);

        // The y values keep to the grid's rows: a time line in steps of a sixteenth of its
        // height at most, a volume line in quarters (or the rows when they are coarser).
        const auto yStep = volumeLine ? juce::jmax (1, rows / volumeLevels) : juce::jmax (1, rows / 16);
        const auto deepest = volumeLine ? rows / yStep : (int) std::floor (deepestRandomLag * rows / yStep);
        const auto yOf = [&] (int level) { return (float) (level * yStep) / (float) rows; };

        const auto inner = juce::jmin (columns - 1, leastInnerPoints + random.nextInt (mostInnerPoints - leastInnerPoints + 1));
        std::vector<int> free;

        for (int c = 1; c < columns; ++c)
            free.push_back (c);

        // A partial shuffle picks distinct columns; sorted, they rise across the bar.
        for (int i = 0; i < inner; ++i)
            std::swap (free[(size_t) i], free[(size_t) (i + random.nextInt ((int) free.size() - i))]);

        std::vector<int> picked (free.begin(), free.begin() + inner);
        std::sort (picked.begin(), picked.end());

        PatternLine line;
        line.count = 0;
        const auto put = [&line] (float x, float y) { line.points[(size_t) line.count++] = { x, y }; };

        // A volume line's bar never starts or ends silent, so a random bar is never all gone.
        const auto end = [&] { return volumeLine ? yOf (levelOf (random, 1, deepest)) : 0.0f; };

        put (0.0f, end());

        for (const auto c : picked)
            put ((float) c / (float) columns, yOf (levelOf (random, 0, deepest)));

        put (1.0f, end());
        return line;
    }

    std::optional<PatternLine> shifted (const PatternLine& line, int steps, const Grid& grid)
    {
        if (line.count <= 0)
            return line;

        const auto d = (double) steps / (double) juce::jmax (1, grid.columns);
        const auto shift = d - std::floor (d);

        // The line repeats every bar; three bars of it, moved, hold the whole of the new bar.
        std::vector<Placed> run;

        for (int copy = -1; copy <= 1; ++copy)
            for (int i = 0; i < line.count; ++i)
            {
                const auto& p = line.points[(size_t) i];
                run.push_back ({ p.x + shift + copy, p.y, i == 0 || i == line.count - 1 });
            }

        std::vector<Placed> moved { { 0.0, valueIn (run, 0.0, true), true } };

        for (const auto& p : run)
            if (p.x > 0.0 && p.x < 1.0)
                moved.push_back (p);

        moved.push_back ({ 1.0, valueIn (run, 1.0, false), true });

        for (size_t i = 1; i + 1 < moved.size();)
        {
            if (moved[i].fromEnds && redundant (moved[i - 1], moved[i], moved[i + 1]))
                moved.erase (moved.begin() + (long) i);
            else
                ++i;
        }

        if ((int) moved.size() > PatternLine::maxPoints)
            return std::nullopt;

        PatternLine result;
        result.count = (int) moved.size();

        for (size_t i = 0; i < moved.size(); ++i)
            result.points[i] = { (float) juce::jlimit (0.0, 1.0, moved[i].x), (float) juce::jlimit (0.0, 1.0, moved[i].y) };

        return result;
    }

    PatternLine reversed (const PatternLine& line) noexcept
    {
        PatternLine result;
        result.count = juce::jlimit (0, PatternLine::maxPoints, line.count);

        for (int i = 0; i < result.count; ++i)
        {
            const auto& p = line.points[(size_t) (result.count - 1 - i)];
            result.points[(size_t) i] = { 1.0f - p.x, p.y };
        }

        return result;
    }
}
