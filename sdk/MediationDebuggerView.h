#pragma once
// Keeps the mediation debugger's list up to date while it is open.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace sdk {

class MediationDebuggerView : public engine::Behaviour {
public:
    engine::Ref<engine::Text> list;
    // The list's text; empty function: the list stays as it is.
    std::function<std::string()> describe;

    void Update() override {
        if (list && describe) list->text = describe();
    }
};

}  // namespace sdk
