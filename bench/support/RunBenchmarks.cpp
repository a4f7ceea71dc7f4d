/*
 * Parses the benchmark library's own flags first, then runs the benchmarks unless unknown
 * arguments remain.
 */
#include "support/RunBenchmarks.h"

#include <benchmark/benchmark.h>

bool bench::RunBenchmarks(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}
