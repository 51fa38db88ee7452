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
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                _times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios(const std::vector<Pair>& pairs) const
    {
        for (const Pair& p : pairs) {
            auto n = _times.find(p.numerator);
            auto d = _times.find(p.denominator);
            if (n == _times.end() || d == _times.end() || d->second <= 0)
                continue;
            std::printf("%s: %.2fx\n", p.label, n->second / d->second);
        }
    }

private:
    std::map<std::string, double> _times;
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
