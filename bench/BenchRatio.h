#pragma once
// A main for benchmark programs that compare two benchmarks of the same run:
// after the usual console table it prints each named pair's ratio of CPU
// time per iteration, e.g. "frame / least painting: 1.24x" (CPU time, since
// on a shared machine the real time mostly measures the neighbours).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

struct Pair {
    const char* label;
    const char* numerator; // benchmark names
    const char* denominator;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With repetitions the median of the runs stands for the
            // benchmark (the only figure left when only aggregates are
            // reported); without, the single run does.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                _medians[run.run_name.str()] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                _times[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios(const std::vector<Pair>& pairs) const
    {
        for (const Pair& p : pairs) {
            const bool medians = _medians.count(p.numerator) && _medians.count(p.denominator);
            const std::map<std::string, double>& times = medians ? _medians : _times;
            auto n = times.find(p.numerator);
            auto d = times.find(p.denominator);
            if (n == times.end() || d == times.end() || d->second <= 0)
                continue;
            std::printf("%s: %.2fx%s\n", p.label, n->second / d->second, medians ? " (medians)" : "");
        }
    }

private:
    std::map<std::string, double> _times;   // per benchmark: its last run
    std::map<std::string, double> _medians; // per benchmark: the median of its repetitions
};

inline int Main(int argc, char** argv, const std::vector<Pair>& pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(pairs);
    benchmark::Shutdown();
    return 0;
}

} // namespace benchratio
