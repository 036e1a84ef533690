#pragma once

#include "engine/ReadHistory.h"

#include <memory>

/** The reader's kernel as a polyphase table for one widening between the whole ones, for a
    reader that holds its rate still for a while (the pitch shifter at a steady shift): with it
    every widened read is two rows times the taps, as at normal speed, instead of every tap's
    weight looked up on its own.

    The table for a new widening is built a slice at a time (build() on the audio thread, a few
    rows per block, never allocating) while the one before it stays readable; it takes over when
    its last row is done. prepare() allocates both tables for the widest widening. */
class WidenedSincTable final
{
public:
    /** Read points per sample the rows are tabulated at. */
    static constexpr int phases = 512;

    /** Allocates room for widenings up to widest (readerWidestRate at most) and forgets any table. */
    void prepare (double widest);

    /** Asks for the table of this widening. A whole widening, one wider than prepared for, or
        the one already built or being built changes nothing; any other drops the unfinished one
        and starts again. */
    void request (double widening) noexcept;

    /** Builds up to rowBudget more rows of the requested table. */
    void build (int rowBudget) noexcept;

    /** The finished table (widening 0 when there is none yet). */
    const WidenedSincRows& rows() const noexcept   { return ready; }

    /** The widening whose table is being built, 0 when none is. */
    double getBuilding() const noexcept            { return building; }

private:
    struct Storage
    {
        std::unique_ptr<float[]> memory;
        float* rows = nullptr;
        float* steps = nullptr;
    };

    Storage& spare() noexcept { return storage[(size_t) (1 - readyIndex)]; }

    Storage storage[2];
    int readyIndex = 0;
    int widestTaps = 0;
    WidenedSincRows ready;

    double building = 0.0;
    int buildTaps = 0;
    int nextRow = 0;
};
