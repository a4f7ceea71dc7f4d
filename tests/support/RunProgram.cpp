/*
 * Starts a child with posix_spawn, gathers its output through pipes until they close or the limit
 * passes, then reaps it with wait4, which also gives its exit status and resource use. The
 * overload taking a vector does this work; the other only builds the argument list and the limit
 * for it. One deadline covers both reading and exiting. Since spawnNs and the time FirstFrameNs
 * finds share a clock, a benchmark can subtract them to get the start-up time.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>

extern char** environ;

namespace dropfort::test {

namespace {

// This process's environment with `extra` added, an entry of `extra` replacing one of the same name.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // An entry without '=' counts whole as its name, since substr then takes the rest of the
        // string.
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            if (x.substr(0, x.find('=')) == name) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers lead into the strings themselves, so `strings` must outlive the result and stay
// unchanged. The closing null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

std::string DropfortBinary() {
    if (const char* env = std::getenv("DROPFORT_BIN")) return env;
    return std::string(DROPFORT_BINARY_DIR) + "/dropfort";
}

int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Takes the first occurrence of the key: "first_frame_ns 1500" gives 1500. A missing key, or one
// with no number after it, gives -1.
int64_t FirstFrameNs(const std::string& out) {
    static constexpr std::string_view KEY = "first_frame_ns ";
    const size_t at = out.find(KEY);
    if (at == std::string::npos) return -1;
    const char* begin = out.c_str() + at + KEY.size();
    char* end = nullptr;
    const long long v = std::strtoll(begin, &end, 10);
    return end == begin ? -1 : static_cast<int64_t>(v);
}

ProgramResult RunProgram(const std::vector<std::string>& argvIn, const ProgramOptions& options) {
    ProgramResult result;
    // Copies, because posix_spawn takes pointers to non-const characters; they stay alive until
    // the function returns.
    std::vector<std::string> argv = argvIn, env = Environment(options.env);
    std::vector<char*> argvp = Pointers(argv), envp = Pointers(env);
    const bool collectErr = options.stderrFile.empty();

    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    // Close-on-exec keeps these descriptors out of children started elsewhere in the process: a
    // stray copy of a write end would hold back the end of file that the read loop waits for.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || (collectErr && ::pipe2(errPipe, O_CLOEXEC) != 0)) {
        result.whyNot = std::string("pipe: ") + std::strerror(errno);
        for (const int fd : {outPipe[0], outPipe[1]})
            if (fd >= 0) ::close(fd);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 is not close-on-exec, so the child keeps its standard output while the
    // original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    if (collectErr)
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    result.spawnNs = MonotonicNs();
    const int rc = ::posix_spawn(&pid, argvp[0], &actions, nullptr, argvp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    // This process must give up its own write ends, or the reads below would not see end of file
    // when the child closes its side.
    if (collectErr) ::close(errPipe[1]);
    // posix_spawn returns the error number instead of setting errno.
    if (rc != 0) {
        ::close(outPipe[0]);
        if (collectErr) ::close(errPipe[0]);
        result.whyNot = argv[0] + ": " + std::strerror(rc);
        return result;
    }
    result.started = true;

    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(options.limit);
    // Whole milliseconds, cut down: with 0.4 ms left this is 0 and counts as the limit reached. It
    // never goes below 0, which poll would take as waiting without end.
    auto remainingMs = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<int64_t>(0, left.count()));
    };
    // poll skips a negative descriptor, so the second slot is idle when standard error goes to a
    // file.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {collectErr ? errPipe[0] : -1, POLLIN, 0}};
    int open = collectErr ? 2 : 1;
    char buf[4096];
    while (open > 0) {
        const int left = remainingMs();
        if (left == 0) {
            result.timedOut = true;
            break;
        }
        const int ready = ::poll(fds, 2, left);
        if (ready <= 0) continue;  // EINTR or the limit: checked above
        // Both pipes are drained in the same loop: reading one to its end first could block a
        // child that has filled the other.
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            // End of file or a read error retires this pipe; the loop ends once none is open.
            if (n <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    // Pipes are still open here only after the limit was reached.
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);

    // The output may close before the program ends: the limit still holds while it exits.
    int status = 0;
    rusage ru{};
    if (result.timedOut) ::kill(pid, SIGKILL);
    // Waiting without blocking leaves room to check the limit between tries. After a kill the loop
    // goes on until the child is reaped, so no zombie stays and `ru` gets filled.
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &ru);
        if (done == pid) break;
        if (done < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (!result.timedOut && remainingMs() == 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux reports ru_maxrss in KiB: 204800 becomes 200 MiB.
    result.peakRssMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    // User and system time together: 1 s 500000 µs and 0 s 250000 µs make 1.75.
    result.cpuSeconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                        static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    return result;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         double timeoutSeconds) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramOptions options;
    options.limit = std::chrono::duration<double>(timeoutSeconds);
    return RunProgram(argv, options);
}

}  // namespace dropfort::test
