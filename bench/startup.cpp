// How long a host waits for Morvane: the built Morvane.vst3 loaded through JUCE's VST3 hosting
// as a host loads it, an instance created (the module's factory, the processor, the edit
// controller and its parameters, as the host reads them) and prepared at 48 kHz, block 512.
//
// The first instance in a process pays for what is built once per process; every later one
// pays only its own share. So the first is measured in fresh processes (this program started
// again with --fresh-instance, median of five), with a second one beside it there, as a host
// opening a session creates them (its history on memory the process never had), and the later
// ones in this process by Google Benchmark, wall time, as a host on the message thread waits
// for it, each closed again outside the timing (as a host closes one when it is done with it,
// which may reuse its memory for the next).

#include <juce_audio_processors/juce_audio_processors.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int freshRuns = 5;
    constexpr const char* freshFlag = "--fresh-instance";

    // Another build's bundle in place of this tree's (--plugin=PATH), to compare two builds
    // measured side by side under the same load.
    constexpr const char* pluginFlag = "--plugin=";
    juce::String pluginPath = MORVANE_VST3_PATH;

    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    /** CPU time of the calling thread alone. */
    double threadCpuMilliseconds()
    {
        timespec now {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
        return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
    }

    /** The plug-in's description, found in the bundle once (this loads the module). */
    const juce::PluginDescription* morvaneDescription (juce::VST3PluginFormat& format)
    {
        static juce::OwnedArray<juce::PluginDescription> found;

        if (found.isEmpty())
            format.findAllTypesForFile (found, juce::File (pluginPath).getFullPathName());

        return found.isEmpty() ? nullptr : found[0];
    }

    std::unique_ptr<juce::AudioPluginInstance> createAndPrepare (juce::VST3PluginFormat& format,
                                                                 const juce::PluginDescription& description)
    {
        juce::String error;
        auto plugin = format.createInstanceFromDescription (description, sampleRate, blockSize, error);

        if (plugin != nullptr)
        {
            plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
            plugin->prepareToPlay (sampleRate, blockSize);
        }

        return plugin;
    }

    /** In a process of its own: the module loaded, then one instance created and prepared;
        prints both wall times, the instance's CPU time (every thread's) and that of the thread
        that created it, then the wall time and the creating thread's CPU time of a second
        instance created beside the first, in milliseconds. */
    int measureFreshInstance()
    {
        juce::VST3PluginFormat format;
        const auto loadStart = Clock::now();
        const auto* description = morvaneDescription (format);
        const auto loading = millisecondsSince (loadStart);

        if (description == nullptr)
            return 1;

        const auto createStart = Clock::now();
        const auto cpuStart = std::clock();
        const auto threadStart = threadCpuMilliseconds();
        auto plugin = createAndPrepare (format, *description);
        const auto creating = millisecondsSince (createStart);
        const auto creatingCpu = 1000.0 * (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const auto creatingHere = threadCpuMilliseconds() - threadStart;

        if (plugin == nullptr)
            return 1;

        const auto secondStart = Clock::now();
        const auto secondThreadStart = threadCpuMilliseconds();
        const auto second = createAndPrepare (format, *description);
        const auto creatingSecond = millisecondsSince (secondStart);
        const auto creatingSecondHere = threadCpuMilliseconds() - secondThreadStart;

        if (second == nullptr)
            return 1;

        std::printf ("%.3f %.3f %.3f %.3f %.3f %.3f\n", loading, creating, creatingCpu, creatingHere,
                     creatingSecond, creatingSecondHere);
        return 0;
    }

    /** Starts this program again for each fresh instance; median of the module loads and of the
        instances. */
    void reportFreshInstances (const char* program)
    {
        std::vector<double> loads, instances, instanceCpu, instanceThread, seconds, secondThread;

        for (int run = 0; run < freshRuns; ++run)
        {
            juce::ChildProcess child;

            if (! child.start (juce::StringArray { program, freshFlag, pluginFlag + pluginPath }))
                continue;

            const auto figures = juce::StringArray::fromTokens (child.readAllProcessOutput(), false);

            if (figures.size() >= 6)
            {
                loads.push_back (figures[0].getDoubleValue());
                instances.push_back (figures[1].getDoubleValue());
                instanceCpu.push_back (figures[2].getDoubleValue());
                instanceThread.push_back (figures[3].getDoubleValue());
                seconds.push_back (figures[4].getDoubleValue());
                secondThread.push_back (figures[5].getDoubleValue());
            }
        }

        if (instances.empty())
        {
            std::printf ("\nno fresh instance could be measured\n");
            return;
        }

        const auto median = [] (std::vector<double> values)
        {
            std::sort (values.begin(), values.end());
            return values[values.size() / 2];
        };

        std::printf ("\nfresh process, median of %d: module load and scan %.2f ms, "
                     "first instance created and prepared %.2f ms (CPU %.2f ms, %.2f ms of it on the creating thread), "
                     "a second beside it %.2f ms (%.2f ms CPU on the creating thread)\n",
                     (int) instances.size(), median (loads), median (instances), median (instanceCpu),
                     median (instanceThread), median (seconds), median (secondThread));
    }

    void laterInstance (benchmark::State& state)
    {
        juce::VST3PluginFormat format;
        const auto* description = morvaneDescription (format);

        if (description == nullptr)
        {
            state.SkipWithError ("no plug-in in the bundle");
            return;
        }

        // The first instance of the process, kept open as a host keeps its first plug-in.
        const auto first = createAndPrepare (format, *description);

        for (auto _ : state)
        {
            auto plugin = createAndPrepare (format, *description);
            benchmark::DoNotOptimize (plugin.get());

            state.PauseTiming();
            plugin.reset();
            state.ResumeTiming();
        }
    }

    /** Takes --plugin=PATH out of the arguments, leaving the rest for Google Benchmark. */
    void takePluginPath (int& argc, char** argv)
    {
        int kept = 1;

        for (int i = 1; i < argc; ++i)
        {
            const juce::String argument (argv[i]);

            if (argument.startsWith (pluginFlag))
                pluginPath = argument.fromFirstOccurrenceOf (pluginFlag, false, false);
            else
                argv[kept++] = argv[i];
        }

        argc = kept;
    }
}

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    takePluginPath (argc, argv);

    if (argc > 1 && std::string (argv[1]) == freshFlag)
        return measureFreshInstance();

    benchmark::RegisterBenchmark ("startup/another instance created and prepared", laterInstance)
        ->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (1.0);
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    reportFreshInstances (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toRawUTF8());
    return 0;
}
