// The names of the peer benchmark's cases and a reporter that keeps every
// run's time, for the ratios printed after the runs.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Names are "group/stage/size/image/threads".
inline std::string caseName(const std::string& group, const std::string& stage, int size,
                            bool render, int threads)
{
    return group + "/" + stage + "/" + std::to_string(size) + "/" + (render ? "render" : "noise")
        + "/" + std::to_string(threads);
}

// Expects names built by caseName: ReportRuns fills the map under them, median looks them up, and
// ratio formats two medians.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregate rows (mean, median and the like of repetitions) are left out, or they would
        // count as further samples.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                std::string name = run.benchmark_name();
                // Google Benchmark appends this to the names of cases that use UseRealTime;
                // without the cut, a lookup by caseName would find nothing.
                const std::string suffix = "/real_time";
                if (name.size() > suffix.size()
                    && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                    name.resize(name.size() - suffix.size());
                times[name].push_back(run.GetAdjustedRealTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }

    double median(const std::string& name) const
    {
        const auto it = times.find(name);
        // A case that never ran gives 0, which ratio shows as "-".
        if (it == times.end() || it->second.empty())
            return 0.0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        // With an even count this is the upper middle value: of four times, the third smallest.
        return v[v.size() / 2];
    }

    std::map<std::string, std::vector<double>> times;
};

inline std::string ratio(double a, double b)
{
    if (a <= 0.0 || b <= 0.0)
        return "-";
    char text[32];
    // 2.5 prints as "2.50", 123.4 as "123".
    std::snprintf(text, sizeof text, a / b >= 100.0 ? "%.0f" : "%.2f", a / b);
    return text;
}
