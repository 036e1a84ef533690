#pragma once

/** Counts the heap allocations and frees made on the calling thread while it lives, through
    the test binary's own replacement of the global operator new and delete. Arm it only around
    the calls that must not touch the heap (a processBlock, a process call), so that the test's
    own set-up is not counted:

        long long allocations = 0;
        {
            const ScopedAllocationCounter counter;
            processor.processBlock (buffer, midi);
            allocations = counter.allocations() + counter.frees();
        }
*/
class ScopedAllocationCounter final
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    long long allocations() const noexcept;
    long long frees() const noexcept;
};
