#pragma once
// Runs a program (the dropfort program or another) as a child process to its end and collects
// what it printed, how it ended and what it cost: for tests that check a run from outside and
// for benchmarks that measure one.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace dropfort::test {

struct ProgramOptions {
    std::vector<std::string> env;  // "NAME=VALUE", over this process's environment
    // Killed (SIGKILL) once this has passed.
    std::chrono::duration<double> limit = std::chrono::seconds(60);
    std::string stderrFile;  // where standard error goes; empty: collected in `err`
};

struct ProgramResult {
    int exitCode = -1;  // -1: killed by a signal or did not start
    std::string out;
    std::string err;
    bool started = false;
    bool timedOut = false;  // killed after the limit
    std::string whyNot;     // why it did not start
    int64_t spawnNs = 0;    // MonotonicNs() just before the child was created
    double peakRssMb = 0;   // the child's ru_maxrss, in MiB
    double cpuSeconds = 0;  // the child's user and system CPU time
};

// The dropfort binary built beside the tests ($DROPFORT_BIN when set).
std::string DropfortBinary();

// Runs `argv[0]` (a path, not looked up) with `argv`; standard input is /dev/null.
ProgramResult RunProgram(const std::vector<std::string>& argv, const ProgramOptions& options);
// The same with `args` after `program`, killed after `timeoutSeconds`.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         double timeoutSeconds = 60);

// CLOCK_MONOTONIC in nanoseconds: the clock the program prints its first frame's time in.
int64_t MonotonicNs();
// The time after "first_frame_ns " in a program's output (--quit-after-first-frame), or -1.
int64_t FirstFrameNs(const std::string& out);

}  // namespace dropfort::test
