#include "engine/ResidentSamples.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#if defined (__linux__)
 #include <sys/mman.h>
 #include <unistd.h>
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

   #if defined (__linux__)
    /** Asks the system to bring in every page of the block that it does not hold yet, each run
        of them in one call: memory calloc recycled is resident already, and asking again for
        its pages would cost more than the one write per page that follows. */
    void populateMissingPages (void* memory, size_t bytes)
    {
        // The pages that hold the block, from the one holding its first byte: the first and the
        // last may hold other memory of the process, which only becomes resident too.
        const auto pageBytes = (uintptr_t) ::sysconf (_SC_PAGESIZE);

        if (pageBytes == 0 || (pageBytes & (pageBytes - 1)) != 0)
            return;

        const auto first = reinterpret_cast<uintptr_t> (memory) & ~(pageBytes - 1);
        const auto span = reinterpret_cast<uintptr_t> (memory) + bytes - first;
        std::vector<unsigned char> resident ((span + pageBytes - 1) / pageBytes);

        if (::mincore (reinterpret_cast<void*> (first), span, resident.data()) != 0)
            return;

        for (size_t page = 0; page < resident.size();)
        {
            auto end = page;

            while (end < resident.size() && (resident[end] & 1) == 0)
                ++end;

            if (end > page)
                ::madvise (reinterpret_cast<void*> (first + page * pageBytes), (end - page) * pageBytes, MADV_POPULATE_WRITE);

            page = end + 1;
        }
    }
   #endif

    /** Every page of the block the process's own, its contents unchanged (zeros stay zeros). */
    void makeResident (void* memory, size_t bytes)
    {
       #if defined (__linux__)
        populateMissingPages (memory, bytes);
       #endif

        // Takes the fault of any page still missing (where the system lacks the call above) or
        // mapped only for reading, and costs next to nothing on the rest.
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
