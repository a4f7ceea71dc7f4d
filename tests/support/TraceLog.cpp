/*
 * Gathers trace lines, live through the trace's listener or from a file, and picks out those of
 * one event. The text form of Of goes through TraceOf, so live and stored traces compare alike.
 */
#include "tests/support/TraceLog.h"

#include <fstream>

namespace dropfort::test {

TraceLog::TraceLog() {
    // The listener holds this object's address, so the object must stay where it is until the
    // destructor detaches it.
    engine::Trace::SetListener([this](const engine::Trace::Json& line) { _lines.push_back(line); });
}

TraceLog::~TraceLog() { engine::Trace::SetListener(nullptr); }

std::vector<engine::Trace::Json> TraceLog::Of(const std::string& event) const {
    std::vector<engine::Trace::Json> out;
    for (const auto& line : _lines)
        if (line["event"] == event) out.push_back(line);
    return out;
}

std::vector<std::string> TraceLog::Of(const std::string& event,
                                      const std::vector<std::string>& members) const {
    return TraceOf(_lines, event, members);
}

std::vector<engine::Trace::Json> ReadTrace(const std::filesystem::path& file) {
    std::vector<engine::Trace::Json> lines;
    std::ifstream in(file);
    std::string line;
    // Parsing without exceptions turns a malformed line into a discarded value that stays in the
    // result; TraceOf passes over it as it is no object.
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(engine::Trace::Json::parse(line, nullptr, false));
    return lines;
}

std::vector<std::string> TraceOf(const std::vector<engine::Trace::Json>& lines, const std::string& event,
                                 const std::vector<std::string>& members) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (!l.is_object() || l.value("event", "") != event) continue;
        std::string s;
        // Joins the values alone, strings without quotes and others as JSON: for members a, b and
        // c, {"a":"x","b":2} gives "x,2,?".
        for (const auto& m : members) {
            if (!s.empty()) s += ",";
            s += l.contains(m) ? (l[m].is_string() ? l[m].get<std::string>() : l[m].dump()) : "?";
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace dropfort::test
