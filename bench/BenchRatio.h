#pragma once
// A main for benchmark programs that compare two benchmarks of the same run:
// after the usual console table it prints each named pair's ratio of CPU
// time per iteration, e.g. "frame / least painting: 1.24x" (CPU time, since
// on a shared machine the real time mostly measures the neighbours). A pair
// whose work waits or runs on other threads or processes compares real
// (wall-clock, or manual) time instead, which the line then says.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

// kCounter: a benchmark that runs both sides itself, interleaved, and
// reports their ratio as a counter; the pair names the benchmark and the
// counter.
enum TimeKind { kCpuTime, kRealTime, kCounter };

struct Pair {
    const char* label;
    const char* numerator; // benchmark names (kCounter: the benchmark, then its counter)
    const char* denominator;
    TimeKind time = kCpuTime;
    const char* aim = nullptr; // the target, printed beside the ratio, e.g. "at most 1.5x"
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With repetitions the median of the runs stands for the
            // benchmark (the only figure left when only aggregates are
            // reported); without, the single run does.
            // Known by its full name and by its function's name alone, which
            // stays the same under fixed iterations or manual time.
            for (const std::string& name : {run.run_name.str(), run.run_name.function_name}) {
                if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                    _medians[name] = run.GetAdjustedCPUTime();
                    _realMedians[name] = run.GetAdjustedRealTime();
                    for (const auto& counter : run.counters)
                        _counterMedians[name + "/" + counter.first] = counter.second.value;
                } else if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                    _times[name] = run.GetAdjustedCPUTime();
                    _realTimes[name] = run.GetAdjustedRealTime();
                    for (const auto& counter : run.counters)
                        _counters[name + "/" + counter.first] = counter.second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios(const std::vector<Pair>& pairs) const
    {
        for (const Pair& p : pairs) {
            if (p.time == kCounter) {
                PrintCounter(p);
                continue;
            }
            const bool real = p.time == kRealTime;
            const std::map<std::string, double>& medianTimes = real ? _realMedians : _medians;
            const bool medians = medianTimes.count(p.numerator) && medianTimes.count(p.denominator);
            const std::map<std::string, double>& times = medians ? medianTimes : (real ? _realTimes : _times);
            auto n = times.find(p.numerator);
            auto d = times.find(p.denominator);
            if (n == times.end() || d == times.end() || d->second <= 0)
                continue;
            std::string notes;
            if (medians)
                notes += "medians";
            if (real)
                notes += notes.empty() ? "wall-clock time" : ", wall-clock time";
            if (p.aim)
                notes += (notes.empty() ? "aim: " : "; aim: ") + std::string(p.aim);
            std::printf("%s: %.2fx%s\n", p.label, n->second / d->second,
                        notes.empty() ? "" : (" (" + notes + ")").c_str());
        }
    }

private:
    void PrintCounter(const Pair& p) const
    {
        const std::string key = std::string(p.numerator) + "/" + p.denominator;
        const bool median = _counterMedians.count(key) > 0;
        const std::map<std::string, double>& counters = median ? _counterMedians : _counters;
        auto found = counters.find(key);
        if (found == counters.end())
            return;
        std::string notes = median ? "the median of the runs" : "";
        if (p.aim)
            notes += (notes.empty() ? "aim: " : "; aim: ") + std::string(p.aim);
        std::printf("%s: %.2fx%s\n", p.label, found->second,
                    notes.empty() ? "" : (" (" + notes + ")").c_str());
    }

    std::map<std::string, double> _counters;       // per benchmark and counter: its last run
    std::map<std::string, double> _counterMedians; // the median of its repetitions
    std::map<std::string, double> _times;          // per benchmark: its last run
    std::map<std::string, double> _medians;        // per benchmark: the median of its repetitions
    std::map<std::string, double> _realTimes;      // the same in real time
    std::map<std::string, double> _realMedians;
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

// Main for benchmarks whose one run is one sample (a launch, a load): each
// side runs that many times, the two interleaved so that both meet the same
// neighbours on a shared machine, and only their aggregates are reported.
// Flags given on the command line win.
inline int MainRepeated(int argc, char** argv, int repetitions, const std::vector<Pair>& pairs)
{
    std::vector<char*> args(argv, argv + argc);
    std::string count = "--benchmark_repetitions=" + std::to_string(repetitions);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {&count[0], interleave, aggregates});
    return Main(static_cast<int>(args.size()), args.data(), pairs);
}

} // namespace benchratio
