#include "engine/core/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct TraceState {
    FILE* file = nullptr;
    std::function<void(const Trace::Json&)> listener;
    ~TraceState() {
        if (file) std::fclose(file);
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
        Log::Error("trace file " + path + " cannot be opened");
        return false;
    }
    S().file = ::fdopen(fd, "w");
    return S().file != nullptr;
}

void Trace::Close() {
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
}

bool Trace::enabled() { return S().file || S().listener; }

void Trace::SetListener(std::function<void(const Json&)> listener) { S().listener = std::move(listener); }

void Trace::Write(std::string_view event, const Json& members) {
    TraceState& s = S();
    if (!s.file && !s.listener) return;
    Json line = Json::object();
    if (Engine::HasCurrent()) {
        const Engine& e = Engine::Current();
        line["t"] = std::round(e.frameTime() * 1000.0) / 1000.0;
        line["rt"] = std::round(e.realtimeSinceStartup() * 1000.0) / 1000.0;
        line["frame"] = e.frameCount();
    } else {
        line["t"] = 0;
        line["rt"] = 0;
        line["frame"] = 0;
    }
    line["event"] = event;
    if (members.is_object())
        for (auto it = members.begin(); it != members.end(); ++it) line[it.key()] = it.value();
    if (s.file) {
        const std::string text = line.dump();
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);  // a killed run keeps every line it wrote
    }
    if (s.listener) s.listener(line);
}

}  // namespace engine
