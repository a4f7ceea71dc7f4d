#pragma once
// The trace: one JSON object per line for each thing a designer or a test wants to follow.
// Every line has "t" (game time), "rt" (real time), "frame" and "event", then the event's own
// members in the order given. Off (and free) unless a file or a listener is attached.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
public:
    using Json = nlohmann::ordered_json;

    // Writes to `path` (truncated; created readable by its owner only). Returns false and logs
    // when the file cannot be opened.
    static bool Open(const std::string& path);
    // Closes the file. False when a line could not be written (logged once, at the first
    // failure; later lines are not attempted) or the file did not close cleanly.
    static bool Close();
    static bool enabled();

    // Records one event; `members` is an object of the event's own members.
    static void Write(std::string_view event, const Json& members = Json::object());

    // Also hands every line to `listener` (tests, the headless summary). One at a time.
    static void SetListener(std::function<void(const Json&)> listener);
};

}  // namespace engine
