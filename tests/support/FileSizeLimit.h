#pragma once
// A disk that fills up, in-process: `work` runs in a child process whose files may not grow past
// `bytes` (RLIMIT_FSIZE), with SIGXFSZ set aside so that writes fail with the system's reason
// ("File too large") as they would on a full disk.
#include <functional>
#include <string>

namespace dropfort::test {

struct LimitedRun {
    bool exitedCleanly = false;  // the child returned from `work`
    std::string text;            // what `work` returned
};

LimitedRun WithFileSizeLimit(long bytes, const std::function<std::string()>& work);

}  // namespace dropfort::test
