/*
 * Spawns a child with its standard output on a pipe, reads that pipe until it closes or time runs
 * out, then reaps the child with wait4 to get its exit status and resource use. One deadline
 * covers both the reading and the reaping. The monotonic clock read just before the spawn can be
 * compared with the time FirstFrameNs finds in the captured output.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <thread>

extern char** environ;

namespace bench {

int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Takes the first match only. strtoll leaves `end` at `begin` when no number follows, which gives
// -1; "first_frame_ns 1500\n" gives 1500.
int64_t FirstFrameNs(const std::string& output) {
    static constexpr std::string_view KEY = "first_frame_ns ";
    const size_t at = output.find(KEY);
    if (at == std::string::npos) return -1;
    const char* begin = output.c_str() + at + KEY.size();
    char* end = nullptr;
    const long long v = std::strtoll(begin, &end, 10);
    return end == begin ? -1 : static_cast<int64_t>(v);
}

double SelfPeakRssMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Linux reports ru_maxrss in KiB, so 204800 becomes 200 MiB.
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

namespace {

// An inherited entry is dropped when `extra` sets the same name, so the child doesn't see two
// values: with DISPLAY=:0 inherited and DISPLAY=:5 extra, only :5 remains.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            if (x.substr(0, x.find('=')) == name) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers refer into `strings`, which must outlive them and stay unmodified until the spawn;
// the closing null ends the array as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& argvIn, const std::vector<std::string>& extraEnv,
                  std::chrono::milliseconds limit, const std::string& stderrFile) {
    ChildRun run;
    std::vector<std::string> argv = argvIn, env = Environment(extraEnv);
    std::vector<char*> argvp = Pointers(argv), envp = Pointers(env);

    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes on its
    // standard output stays open.
    if (pipe2(out, O_CLOEXEC) != 0) {
        run.error = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     stderrFile.empty() ? "/dev/null" : stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);

    pid_t pid = -1;
    run.spawnNs = MonotonicNs();
    const int rc = posix_spawn(&pid, argvp[0], &actions, nullptr, argvp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, read could never report end of file.
    close(out[1]);
    // posix_spawn returns the error number itself, so `rc` is used here and not errno.
    if (rc != 0) {
        close(out[0]);
        run.error = argv[0] + ": " + std::strerror(rc);
        return run;
    }
    run.started = true;

    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto remainingMs = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Clamped at 0 because a negative timeout would make poll wait forever.
        return static_cast<int>(std::max<int64_t>(0, left.count()));
    };
    char buffer[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int ready = poll(&p, 1, remainingMs());
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            run.timedOut = true;
            break;
        }
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);

    int status = 0;
    rusage ru{};
    // A killed child must still be waited for, or it would stay a zombie and its usage would be
    // lost.
    if (run.timedOut) kill(pid, SIGKILL);
    for (;;) {
        // The child may close its output and keep running, so this polls without blocking and can
        // still enforce the deadline.
        const pid_t done = wait4(pid, &status, WNOHANG, &ru);
        if (done == pid) break;
        if (done < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (!run.timedOut && remainingMs() == 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakRssMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    run.cpuSeconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                     static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    return run;
}

}  // namespace bench
