#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

/** Prints every run as the console reporter does, and keeps for each benchmark and argument the
    fastest CPU time of one iteration, in seconds: on a busy machine a run only ever slows down,
    so with repetitions the fastest is the truest figure. */
class FastestRunReporter final : public benchmark::ConsoleReporter
{
public:
    struct Fastest
    {
        std::string name;   // the benchmark's registered name
        std::string args;   // its argument text, empty when it has none
        double seconds;     // CPU seconds per iteration
    };

    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && ! run.error_occurred)
                keep (run.run_name.function_name, run.run_name.args,
                      run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier (run.time_unit));

        ConsoleReporter::ReportRuns (runs);
    }

    /** Every benchmark and argument that ran, in the order they first ran. */
    const std::vector<Fastest>& fastestRuns() const noexcept { return kept; }

    /** The fastest seconds per iteration of a benchmark and argument, or 0 when it did not run. */
    double secondsOf (const std::string& name, const std::string& args = {}) const
    {
        const auto found = std::find_if (kept.begin(), kept.end(),
                                         [&] (const Fastest& f) { return f.name == name && f.args == args; });
        return found != kept.end() ? found->seconds : 0.0;
    }

private:
    void keep (const std::string& name, const std::string& args, double seconds)
    {
        for (auto& f : kept)
        {
            if (f.name == name && f.args == args)
            {
                f.seconds = std::min (f.seconds, seconds);
                return;
            }
        }

        kept.push_back ({ name, args, seconds });
    }

    std::vector<Fastest> kept;
};
