#pragma once
// Helpers of the SDK tests: pressing the SDK screens' buttons as a player would, and reading
// the trace.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace sdktest {

constexpr float FRAME = 1.0f / 60.0f;

// The centre of a UI object on screen.
inline engine::Vector2 CenterOf(const engine::Component& c) {
    return c.gameObject().GetComponent<engine::RectTransform>()->screenRect().center();
}

// A press and release at `at`, delivered in the next frame.
inline void TapAt(engine::Engine& e, engine::Vector2 at) {
    engine::Input::InjectPointer(engine::PointerEvent::Down, 0, at);
    engine::Input::InjectPointer(engine::PointerEvent::Up, 0, at);
    e.Frame(FRAME);
}

inline void Tap(engine::Engine& e, const engine::Button& b) { TapAt(e, CenterOf(b)); }

// Collects the trace's lines while it lives.
class TraceLines {
public:
    TraceLines() {
        engine::Trace::SetListener([this](const engine::Trace::Json& line) { lines.push_back(line); });
    }
    ~TraceLines() { engine::Trace::SetListener(nullptr); }
    TraceLines(const TraceLines&) = delete;
    TraceLines& operator=(const TraceLines&) = delete;

    // "event:member=value,..." of each line of `event`, for compact comparisons.
    std::vector<std::string> Of(const std::string& event, const std::vector<std::string>& members) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.value("event", "") != event) continue;
            std::string s;
            for (const auto& m : members) {
                if (!s.empty()) s += ",";
                s += l.contains(m) ? (l[m].is_string() ? l[m].get<std::string>() : l[m].dump()) : "?";
            }
            out.push_back(s);
        }
        return out;
    }

    std::vector<engine::Trace::Json> lines;
};

}  // namespace sdktest
