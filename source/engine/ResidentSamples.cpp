#include "engine/ResidentSamples.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined (__linux__)
 #include <sys/mman.h>
#endif

namespace
{
    // The smallest memory page of the systems the engine runs on; a larger page is written more
    // than once, which costs nothing more than its one fault.
    constexpr uintptr_t smallPageBytes = 4096;

   #if defined (__linux__) && ! defined (MADV_POPULATE_WRITE)
    constexpr int MADV_POPULATE_WRITE = 23;   // Linux 5.14; older headers lack the name
   #endif

    /** One write per page takes each page's fault here, on the calling thread. */
    void touchEveryPage (void* memory, size_t bytes) noexcept
    {
        volatile auto* const pages = static_cast<unsigned char*> (memory);

        for (size_t i = 0; i < bytes; i += smallPageBytes)
            pages[i] = 0;

        if (bytes > 0)
            pages[bytes - 1] = 0;
    }

    /** Every page of the memory the process's own, its contents unchanged (zeros stay zeros,
        so writing them is no change either). */
    void makeResident (void* memory, size_t bytes) noexcept
    {
       #if defined (__linux__)
        // The pages that hold the block, from the one holding its first byte: the first and the
        // last may hold other memory of the process, which only becomes resident too.
        const auto first = reinterpret_cast<uintptr_t> (memory) & ~(smallPageBytes - 1);
        const auto end = reinterpret_cast<uintptr_t> (memory) + bytes;

        if (::madvise (reinterpret_cast<void*> (first), end - first, MADV_POPULATE_WRITE) == 0)
            return;
       #endif

        touchEveryPage (memory, bytes);
    }
}

//==============================================================================
ResidentSamples::ResidentSamples (size_t sampleCount)
{
    if (sampleCount == 0)
        return;

    samples = static_cast<float*> (std::calloc (sampleCount, sizeof (float)));

    if (samples == nullptr)
        throw std::bad_alloc();

    count = sampleCount;
    makeResident (samples, count * sizeof (float));
}

ResidentSamples::~ResidentSamples()
{
    std::free (samples);
}

ResidentSamples::ResidentSamples (ResidentSamples&& other) noexcept
    : samples (std::exchange (other.samples, nullptr)),
      count (std::exchange (other.count, 0))
{
}

ResidentSamples& ResidentSamples::operator= (ResidentSamples&& other) noexcept
{
    if (this != &other)
    {
        std::free (samples);
        samples = std::exchange (other.samples, nullptr);
        count = std::exchange (other.count, 0);
    }

    return *this;
}
