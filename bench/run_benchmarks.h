// What every benchmark main runs once its Qt application stands.
#pragma once

#include "pos_app/platform/pooled_threads.h"

#include <benchmark/benchmark.h>

namespace pos::test {

inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app::endPooledThreads();
    return 0;
}

} // namespace pos::test
