// What every benchmark main runs once its Qt application stands.
#pragma once

#include "bench/seed_size.h"
#include "pos_app/platform/pooled_threads.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <utility>
#include <vector>

namespace pos::test {

// What must end while the application still stands, once every benchmark has run: a fixture of
// widgets and database workers cannot wait for the statics' end, and left alive it would leave
// its seeded files behind.
inline std::vector<std::function<void()>>& benchmarksEndSteps()
{
    static std::vector<std::function<void()>> steps;
    return steps;
}

inline void atBenchmarksEnd(std::function<void()> step)
{
    benchmarksEndSteps().push_back(std::move(step));
}

inline int runBenchmarks(int argc, char** argv)
{
    bench::takeSeedSizeArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& step : benchmarksEndSteps())
        step();
    app::endPooledThreads();
    return 0;
}

} // namespace pos::test
