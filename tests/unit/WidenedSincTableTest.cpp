/*
 * Holds a table of precomputed kernel weights to the direct calculation: first weight by weight
 * and exactly, then through whole reads of a noise ring within a small tolerance. The last test
 * follows the hand-over between tables, where a request starts a build, the build goes on in
 * portions of rows, and readers keep the old rows until the new set is complete.
 */
#include "engine/ReadHistory.h"
#include "engine/WidenedSincTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
    WidenedSincTable builtFor (double widening)
    {
        WidenedSincTable table;
        table.prepare (4.0);
        table.request (widening);
        // Rows run from phase 0 to phase 1 with both ends included, so a full table is phases + 1
        // rows and this one call finishes it.
        table.build (WidenedSincTable::phases + 1);
        return table;
    }
}

TEST (WidenedSincTable, RowsAreTheTapByTapWeightsAtEachPhase)
{
    for (const auto widening : { 1.1, 1.4983070768766815, 2.83, 3.97 })
    {
        const auto table = builtFor (widening);
        const auto& rows = table.rows();
        ASSERT_EQ (rows.widening, widening);
        ASSERT_EQ (rows.taps, widenedSincTaps (widening));
        ASSERT_EQ (rows.taps % 16, 0);
        ASSERT_GE (rows.taps, 2 * rows.reach);

        std::vector<float> expected ((size_t) rows.taps);

        for (int p = 0; p <= rows.phases; ++p)
        {
            widenedSincWeights (widening, (double) p / rows.phases, rows.taps, expected.data());

            for (int i = 0; i < rows.taps; ++i)
            {
                // Rows lie one after another, a phase each: with 32 taps, phase 2, tap 3 is at 2 *
                // 32 + 3 = 67.
                const auto at = (size_t) p * (size_t) rows.taps + (size_t) i;
                ASSERT_EQ (rows.rows[at], expected[(size_t) i]) << widening << " phase " << p << " tap " << i;

                if (p > 0)
                {
                    // The step to the next phase is stored with the row it starts from, so the
                    // difference between rows 1 and 2 sits at row 1's index.
                    ASSERT_EQ (rows.steps[at - (size_t) rows.taps], rows.rows[at] - rows.rows[at - (size_t) rows.taps]);
                }
            }
        }
    }
}

TEST (WidenedSincTable, ReadsMatchTheTapByTapReadToAFewMillionths)
{
    // A ring of noise read at random points: through the table, the kernel's weights are the
    // tap-by-tap ones interpolated between read points 1/512 apart.
    constexpr int length = 4096;
    // The fixed seed gives the same noise and read points on each run, so a failure can be
    // repeated.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> left (length), right (length);

    for (int i = 0; i < length; ++i)
    {
        left[(size_t) i] = noise (random);
        right[(size_t) i] = noise (random);
    }

    const float* rings[] = { left.data(), right.data() };
    std::uniform_real_distribution<double> place (100.0, 3000.0);

    for (const auto widening : { 1.1, 1.4983070768766815, 2.83, 3.97 })
    {
        const auto table = builtFor (widening);

        for (int n = 0; n < 2000; ++n)
        {
            const auto position = place (random);
            float direct[2], tabled[2];
            readHistoryFrame (rings, 2, length, position, 4000.0, widening, direct);
            readHistoryFrame (rings, 2, length, position, 4000.0, widening, table.rows(), tabled);

            for (int c = 0; c < 2; ++c)
                ASSERT_NEAR (tabled[c], direct[c], 5.0e-6f) << widening << " at " << position;
        }
    }
}

TEST (WidenedSincTable, ANewTableTakesOverOnlyWhenItsLastRowIsDone)
{
    WidenedSincTable table;
    table.prepare (4.0);

    // Whole widenings have tables of their own, and none is built wider than prepared for.
    for (const auto refused : { 1.0, 2.0, 4.0, 0.5, 4.5 })
    {
        table.request (refused);
        // 0.0 means no build is under way; 0.5 is turned down as well, being below 1.
        EXPECT_EQ (table.getBuilding(), 0.0) << refused;
    }

    table.request (1.5);
    table.build (WidenedSincTable::phases + 1);
    ASSERT_EQ (table.rows().widening, 1.5);
    const auto* first = table.rows().rows;

    table.request (1.7);
    // One row short of complete, so readers must still get the 1.5 table, at the same address.
    table.build (WidenedSincTable::phases);
    EXPECT_EQ (table.rows().widening, 1.5);
    EXPECT_EQ (table.rows().rows, first);

    table.build (1);
    EXPECT_EQ (table.rows().widening, 1.7);
    // The new rows were built in other memory, which left the ones being read untouched.
    EXPECT_NE (table.rows().rows, first);

    // Asking again for the table being read changes nothing.
    table.request (1.7);
    EXPECT_EQ (table.getBuilding(), 0.0);
}
