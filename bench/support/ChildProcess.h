#pragma once
// Runs another program as a child process and measures it: its standard output, exit status,
// peak resident memory (wait4's ru_maxrss), CPU time and the monotonic time at which it was started.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    bool started = false;
    bool timedOut = false;  // killed after the time limit
    int exitStatus = -1;    // the exit code, or -1 when killed by a signal
    int64_t spawnNs = 0;    // CLOCK_MONOTONIC just before the child was created
    double peakRssMb = 0;   // ru_maxrss of the child, in MiB
    double cpuSeconds = 0;  // the child's user and system CPU time (wait4's rusage)
    std::string output;     // what it wrote on standard output
    std::string error;      // why it could not be started
};

// Starts `argv[0]` (a path) with `argv`, adding `extraEnv` ("NAME=VALUE") to this process's
// environment, and waits for it to end or for `limit` to pass (then it is killed).
// Standard error goes to `stderrFile` ("" for /dev/null).
ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                  std::chrono::milliseconds limit, const std::string& stderrFile = "");

// CLOCK_MONOTONIC, in nanoseconds: the clock that programs print their first frame's time in.
int64_t MonotonicNs();

// The number after "first_frame_ns " in `output`, or -1 when there is none.
int64_t FirstFrameNs(const std::string& output);

// Peak resident memory of this process so far (ru_maxrss), in MiB.
double SelfPeakRssMb();

}  // namespace bench
