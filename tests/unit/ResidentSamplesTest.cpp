#include "engine/ResidentSamples.h"
#include "engine/StopEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#if defined (__linux__)
 #include <sys/mman.h>
 #include <sys/resource.h>
#endif

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double historySeconds = 24.0;
    constexpr size_t pageBytes = 4096;

    // Less than a page, about one page either way, many pages, and the history of 24 seconds of
    // stereo at 48 and at 192 kHz.
    constexpr std::array<size_t, 6> sampleCounts { 1, 1023, 1025, 100000, 2304032, 9216032 };

   #if defined (__linux__)
    /** Pages holding the samples that the process does not have in memory, asked before any
        of them is touched here (a read would bring a page in). */
    size_t pagesNotResident (const float* samples, size_t count)
    {
        const auto start = reinterpret_cast<uintptr_t> (samples) & ~(uintptr_t) (pageBytes - 1);
        const auto end = reinterpret_cast<uintptr_t> (samples + count);
        std::vector<unsigned char> resident ((end - start + pageBytes - 1) / pageBytes);

        if (::mincore (reinterpret_cast<void*> (start), end - start, resident.data()) != 0)
            return resident.size();

        return (size_t) std::count_if (resident.begin(), resident.end(), [] (unsigned char page) { return (page & 1) == 0; });
    }

    /** The page faults the calling thread has taken that the system served from memory. */
    long minorFaultsOfThisThread()
    {
        rusage usage {};
        ::getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    }
   #endif

    bool allSilent (const ResidentSamples& samples)
    {
        return std::all_of (samples.data(), samples.data() + samples.size(), [] (float x) { return x == 0.0f; });
    }
}

TEST (ResidentSamples, EverySizeIsSilenceWithEveryPageResidentFreshOrRecycled)
{
    for (const auto count : sampleCounts)
    {
        SCOPED_TRACE (count);

        for (int round = 0; round < 2; ++round)   // the second takes what the first gave back
        {
            ResidentSamples samples (count);
            ASSERT_NE (samples.data(), nullptr);
            ASSERT_EQ (samples.size(), count);

           #if defined (__linux__)
            EXPECT_EQ (pagesNotResident (samples.data(), count), 0u);
           #endif

            EXPECT_TRUE (allSilent (samples));
            std::fill_n (samples.data(), count, 0.5f);   // what the next round must not see
        }
    }

    ResidentSamples none (0);
    EXPECT_EQ (none.size(), 0u);
}

TEST (ResidentSamples, AMoveHandsTheSamplesOverAndLeavesNoneBehind)
{
    ResidentSamples first (1000);
    first.data()[999] = 1.0f;
    const auto* const where = first.data();

    ResidentSamples second (std::move (first));
    EXPECT_EQ (second.data(), where);
    EXPECT_EQ (second.size(), 1000u);
    EXPECT_EQ (first.data(), nullptr);   // a moved-from block is empty
    EXPECT_EQ (first.size(), 0u);

    first = ResidentSamples (10);
    second = std::move (first);
    EXPECT_EQ (second.size(), 10u);
    EXPECT_TRUE (allSilent (second));
}

#if defined (__linux__)
/** A block that was never made resident takes a fault on every page, every time. A busy
    machine can still charge this thread a stray fault of its own (a page of code mapped for the
    first time, a balancing pass over the process's memory), so a fresh block gets three tries. */
TEST (ResidentSamples, WritingAndReadingEveryPageTakesNoPageFault)
{
    const auto faultsWritingAndReading = [] (size_t count)
    {
        ResidentSamples samples (count);
        const auto before = minorFaultsOfThisThread();
        volatile float* const pages = samples.data();
        float sum = 0.0f;

        for (size_t i = 0; i < samples.size(); i += pageBytes / sizeof (float))
        {
            pages[i] = 1.0f;
            sum += pages[samples.size() - 1 - i];
        }

        return minorFaultsOfThisThread() - before + (sum < 0.0f ? 1 : 0);
    };

    faultsWritingAndReading (1025);   // brings this code into memory

    long fewest = -1;

    for (int attempt = 0; attempt < 3 && fewest != 0; ++attempt)
    {
        const auto faults = faultsWritingAndReading (9216032);
        fewest = fewest < 0 ? faults : std::min (fewest, faults);
    }

    EXPECT_EQ (fewest, 0);
}

/** The engine's first seconds after it is prepared, as the audio thread runs them: a stop, a
    spin-up, and a reverse that runs back past the history's first sample into the far end of
    the ring, with the page faults counted around each block. */
TEST (StopEngineHistory, TheFirstSecondsAfterPreparingTakeNoPageFault)
{
    constexpr int blockSize = 128;
    constexpr int blocks = (int) (6.0 * sampleRate) / blockSize;

    const auto faultsOver = [] (StopEngine& engine)
    {
        std::vector<float> left (blockSize), right (blockSize);
        std::array<float*, 2> channels { left.data(), right.data() };
        EngineStatus status;
        engine.prepare (sampleRate, 2, historySeconds, status);

        EngineControls controls;
        controls.stopBeats = 2.0;
        controls.start = StartMode::spinUp;
        controls.stayBeats = 1.0;
        HostTransport transport;
        transport.playing = true;
        long faults = 0;

        for (int b = 0; b < blocks; ++b)
        {
            const auto seconds = b * blockSize / sampleRate;
            controls.stopPressed = seconds >= 0.25 && seconds < 1.5;
            controls.reversePressed = seconds >= 2.5;

            for (int i = 0; i < blockSize; ++i)
                left[(size_t) i] = right[(size_t) i] = (float) ((b * blockSize + i) % 97) / 97.0f;

            const auto before = minorFaultsOfThisThread();
            engine.process (channels.data(), 2, 0, blockSize, controls, transport, status);
            faults += minorFaultsOfThisThread() - before;
            transport.ppq += blockSize / samplesPerBeatAt (sampleRate, transport.bpm);
        }

        return faults;
    };

    StopEngine warmUp;   // brings the code of every path it runs into memory
    faultsOver (warmUp);

    StopEngine fresh;
    EXPECT_EQ (faultsOver (fresh), 0);
}
#endif
