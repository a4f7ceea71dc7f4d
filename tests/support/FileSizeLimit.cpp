/*
 * Runs `work` in a forked child under a file size limit and brings its string back through a pipe.
 * If the pipe or the fork fails, the default result comes back: no text and not exited cleanly.
 */
#include "tests/support/FileSizeLimit.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dropfort::test {

LimitedRun WithFileSizeLimit(long bytes, const std::function<std::string()>& work) {
    LimitedRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        ::close(fds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string text = work();
        // One write may take only part of the text, so the loop goes on from `done`.
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[512];
    // Read to the end before waiting: a child with more text than the pipe holds would otherwise
    // block in write while the parent blocks in waitpid.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        run.text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

}  // namespace dropfort::test
