#include "tests/support/TraceLog.h"

namespace dropfort::test {

TraceLog::TraceLog() {
    engine::Trace::SetListener([this](const engine::Trace::Json& line) { _lines.push_back(line); });
}

TraceLog::~TraceLog() { engine::Trace::SetListener(nullptr); }

std::vector<engine::Trace::Json> TraceLog::Of(const std::string& event) const {
    std::vector<engine::Trace::Json> out;
    for (const auto& line : _lines)
        if (line["event"] == event) out.push_back(line);
    return out;
}

}  // namespace dropfort::test
