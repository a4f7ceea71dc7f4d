#pragma once
// Collects every trace line while alive (it is the trace's one listener for that time).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Trace.h"

namespace dropfort::test {

class TraceLog {
public:
    TraceLog();
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    const std::vector<engine::Trace::Json>& lines() const { return _lines; }
    // The lines of `event`, in order.
    std::vector<engine::Trace::Json> Of(const std::string& event) const;
    // TraceOf(lines(), event, members).
    std::vector<std::string> Of(const std::string& event, const std::vector<std::string>& members) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<engine::Trace::Json> _lines;
};

// The lines of a trace file, parsed.
std::vector<engine::Trace::Json> ReadTrace(const std::filesystem::path& file);
// "member=value,..." of each line of `event` ("?" for a missing member), for compact comparisons.
std::vector<std::string> TraceOf(const std::vector<engine::Trace::Json>& lines, const std::string& event,
                                 const std::vector<std::string>& members);

}  // namespace dropfort::test
