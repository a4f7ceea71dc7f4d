#pragma once
// The Google Benchmark table every bench_<area> program prints before its own figures.
namespace bench {

// Runs the registered benchmarks; false when the command line has arguments it does not know.
bool RunBenchmarks(int& argc, char** argv);

}  // namespace bench
