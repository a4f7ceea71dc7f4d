/*
 * Builds one JSON line per event and sends it to a file, a listener or both, through a single
 * process-wide state. Open starts a fresh file and clears the failure flag, Write sets that flag
 * when a line is lost, and Close reports it. The listener is independent of the file and stays
 * attached across Open and Close.
 */
#include "engine/core/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"

namespace engine {

namespace {
struct TraceState {
    int fd = -1;
    std::string path;
    bool failed = false;  // a line was lost: the trace is not whole
    std::function<void(const Trace::Json&)> listener;
    ~TraceState() {
        if (fd >= 0) ::close(fd);
    }
};
TraceState& S() {
    static TraceState s;
    return s;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("trace file " + path + " cannot be opened (" + std::strerror(errno) + ")");
        return false;
    }
    S().fd = fd;
    S().path = path;
    S().failed = false;
    return true;
}

bool Trace::Close() {
    TraceState& s = S();
    if (s.fd < 0) return true;
    bool whole = !s.failed;
    // A failure already logged by Write is not logged a second time, but the descriptor is closed
    // either way.
    if (::close(s.fd) != 0 && whole) {
        Log::Error("trace file " + s.path + ": cannot be closed (" + std::strerror(errno) +
                   "); the trace is not whole");
        whole = false;
    }
    // Reset even after a failed close, so that the same descriptor number is not closed twice.
    s.fd = -1;
    return whole;
}

bool Trace::enabled() { return S().fd >= 0 || S().listener; }

void Trace::SetListener(std::function<void(const Json&)> listener) { S().listener = std::move(listener); }

void Trace::Write(std::string_view event, const Json& members) {
    TraceState& s = S();
    if (s.fd < 0 && !s.listener) return;
    Json line = Json::object();
    if (Engine::HasCurrent()) {
        const Engine& e = Engine::Current();
        // Rounded to milliseconds: 1.23456 becomes 1234.56, then 1235, then 1.235.
        line["t"] = std::round(e.frameTime() * 1000.0) / 1000.0;
        line["rt"] = std::round(e.realtimeSinceStartup() * 1000.0) / 1000.0;
        line["frame"] = e.frameCount();
    } else {
        line["t"] = 0;
        line["rt"] = 0;
        line["frame"] = 0;
    }
    line["event"] = event;
    // A member named like a standard one, such as "t", replaces its value but keeps its place in
    // the line. Anything but an object is ignored.
    if (members.is_object())
        for (auto it = members.begin(); it != members.end(); ++it) line[it.key()] = it.value();
    if (s.fd >= 0 && !s.failed) {
        // One write per line, straight to the file: a killed run keeps every line it wrote.
        const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
        if (const std::string error = DataFile::AppendWhole(s.fd, text); !error.empty()) {
            Log::Error("trace file " + s.path + ": write failed (" + error + "); the trace is not whole");
            s.failed = true;
        }
    }
    // Reached after a file failure as well, so the listener misses nothing.
    if (s.listener) s.listener(line);
}

}  // namespace engine
