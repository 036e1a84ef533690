/*
 * Builds interpolation tables for a sinc kernel in slices, using two buffers. request() names a
 * widening, repeated build() calls fill the spare buffer, and the last row swaps the buffers'
 * roles. Until then rows() keeps describing the previous table.
 */
#include "engine/WidenedSincTable.h"

#include <algorithm>
#include <cstdint>

namespace
{
    // The kernels load rows as aligned vectors of up to 16 floats.
    constexpr size_t rowAlignment = 64;
}

void WidenedSincTable::prepare (double widest)
{
    const auto taps = widenedSincTaps (std::min (widest, readerWidestRate));
    // 513 rows and the 512 differences between them, hence 1025 times the taps.
    const auto floats = (size_t) (2 * phases + 1) * (size_t) taps;

    for (auto& table : storage)
    {
        if (taps == widestTaps && table.memory != nullptr)
            continue;

        // Left unfilled: a table's rows are written before it is ever read.
        table.memory.reset (new float[floats + rowAlignment / sizeof (float)]);
        const auto address = reinterpret_cast<uintptr_t> (table.memory.get());
        // Skips to the next 64-byte boundary: an address 16 past one moves on 48 bytes, 12 floats,
        // within the 16 spare ones.
        table.rows = table.memory.get() + (rowAlignment - address % rowAlignment) % rowAlignment / sizeof (float);
        table.steps = table.rows + (size_t) (phases + 1) * (size_t) taps;
    }

    widestTaps = taps;

    readyIndex = 0;
    // The old pointers may refer to memory just freed.
    ready = {};
    building = 0.0;
    nextRow = 0;
}

void WidenedSincTable::request (double widening) noexcept
{
    if (widestTaps == 0 || widening == ready.widening || widening == building || readerHasTableFor (widening)
        || widening <= 1.0 || widenedSincTaps (widening) > widestTaps)
        return;

    building = widening;
    buildTaps = widenedSincTaps (widening);
    nextRow = 0;
}

void WidenedSincTable::build (int rowBudget) noexcept
{
    if (building == 0.0)
        return;

    auto& table = spare();
    const auto taps = (size_t) buildTaps;
    auto reach = 0;

    // The extra row at position 1 gives the last phase a neighbour; 8 rows a call finish in 65
    // calls.
    for (const auto last = std::min (nextRow + rowBudget, phases + 1); nextRow < last; ++nextRow)
    {
        auto* row = table.rows + (size_t) nextRow * taps;
        reach = widenedSincWeights (building, (double) nextRow / phases, buildTaps, row);

        if (nextRow > 0)
        {
            const auto* below = row - taps;
            auto* step = table.steps + (size_t) (nextRow - 1) * taps;

            for (size_t i = 0; i < taps; ++i)
                step[i] = row[i] - below[i];
        }
    }

    if (nextRow <= phases)
        return;

    ready = { table.rows, table.steps, phases, buildTaps, reach, building };
    // The table just replaced becomes the spare, which the next build overwrites.
    readyIndex = 1 - readyIndex;
    building = 0.0;
}
