#pragma once
// Collects every trace line while alive (it is the trace's one listener for that time).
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
    void Clear() { _lines.clear(); }

private:
    std::vector<engine::Trace::Json> _lines;
};

}  // namespace dropfort::test
