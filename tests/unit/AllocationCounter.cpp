/*
 * Sends each replaced operator new through allocate and each operator delete through release, so
 * that the counting and the choice of heap function sit in one place each. Both work on one
 * thread-local record, which a ScopedAllocationCounter clears and arms when built and disarms when
 * destroyed. Outside that span blocks are still served, just not counted. The throwing forms add
 * only a check for null on top of allocate; the nothrow forms hand the null on.
 */
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined (_WIN32)
 #include <malloc.h>
#endif

// Replaces the global operator new and delete for the whole test binary. They behave like the
// standard ones and also count, per thread, while a ScopedAllocationCounter is armed.
namespace
{
    struct ThreadCounts
    {
        bool armed = false;
        long long allocations = 0;
        long long frees = 0;
    };

    // One record per thread, so another thread's heap use cannot show up in a test's counts and no
    // lock is needed. Its members start from constants, so operator new can use it without set-up
    // code running first.
    thread_local ThreadCounts counts;

    constexpr auto plain = alignof (std::max_align_t);

    // Windows' C runtime has no aligned_alloc: over-aligned blocks come from _aligned_malloc
    // there and must go back through _aligned_free.
    void* allocateAligned (std::size_t size, std::size_t alignment) noexcept
    {
       #if defined (_WIN32)
        return _aligned_malloc (size, alignment);
       #else
        // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become
        // (100 + 63) / 64 * 64 = 128.
        const auto rounded = (size + alignment - 1) / alignment * alignment;
        return std::aligned_alloc (alignment, rounded);
       #endif
    }

    void freeAligned (void* pointer, std::size_t alignment) noexcept
    {
       #if defined (_WIN32)
        // The same limit as in allocate: up to it the block came from malloc, above it from
        // _aligned_malloc. If the two tests differed, a block would go back to the wrong heap
        // function.
        if (alignment > plain)
        {
            _aligned_free (pointer);
            return;
        }
       #else
        (void) alignment;
       #endif
        std::free (pointer);
    }

    void* allocate (std::size_t size, std::size_t alignment) noexcept
    {
        // Counted before the request is made, so one that fails counts too.
        if (counts.armed)
            ++counts.allocations;

        // malloc may answer null for zero bytes, which allocateOrThrow would take for a failure.
        if (size == 0)
            size = 1;

        if (alignment <= alignof (std::max_align_t))
            return std::malloc (size);

        return allocateAligned (size, alignment);
    }

    void* allocateOrThrow (std::size_t size, std::size_t alignment)
    {
        if (auto* pointer = allocate (size, alignment))
            return pointer;

        throw std::bad_alloc();
    }

    void release (void* pointer, std::size_t alignment = plain) noexcept
    {
        // Deleting null is legal and frees nothing, so it leaves the count alone.
        if (pointer == nullptr)
            return;

        if (counts.armed)
            ++counts.frees;

        freeAligned (pointer, alignment);
    }
}

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
{
    // The record belongs to the thread, not to this object, so counters must not be nested: an
    // inner one would wipe the outer one's counts and leave it disarmed.
    counts = {};
    counts.armed = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counts.armed = false;
}

// Reads the calling thread's record, so ask on the thread that built the counter.
long long ScopedAllocationCounter::allocations() const noexcept { return counts.allocations; }
long long ScopedAllocationCounter::frees() const noexcept { return counts.frees; }

//==============================================================================
void* operator new (std::size_t size) { return allocateOrThrow (size, plain); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, plain); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, plain); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, plain); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, (std::size_t) alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, (std::size_t) alignment); }

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate (size, (std::size_t) alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocate (size, (std::size_t) alignment);
}

void operator delete (void* pointer) noexcept { release (pointer); }
void operator delete[] (void* pointer) noexcept { release (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t alignment) noexcept { release (pointer, (std::size_t) alignment); }
void operator delete[] (void* pointer, std::align_val_t alignment) noexcept { release (pointer, (std::size_t) alignment); }
void operator delete (void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept { release (pointer, (std::size_t) alignment); }
void operator delete[] (void* pointer, std::align_val_t alignment, const std::nothrow_t&) noexcept { release (pointer, (std::size_t) alignment); }

// The sized forms are replaced too, even where this compiler does not use them (clang without
// -fsized-deallocation): the prebuilt GoogleTest and libstdc++ call them, and under
// AddressSanitizer a sized delete left to the runtime would free our malloc as a mismatch.
// Declared first where <new> leaves them out.
#if ! defined (__cpp_sized_deallocation)
void operator delete (void* pointer, std::size_t) noexcept;
void operator delete[] (void* pointer, std::size_t) noexcept;
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept;
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept;
#endif

void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
// The alignment has to be passed on, since it selects the free function on Windows; the size can
// be dropped, as neither free function takes one.
void operator delete (void* pointer, std::size_t, std::align_val_t alignment) noexcept { release (pointer, (std::size_t) alignment); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t alignment) noexcept { release (pointer, (std::size_t) alignment); }
