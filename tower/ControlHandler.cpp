/*
 * Keeps the controls in an array, which drives enabling and the player handover, and in a lookup
 * by type derived from it.
 */
#include "tower/ControlHandler.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"

namespace Controller {

DF_REFLECT(ControlHandler, "ControlHandler") {
    type.Base<engine::Behaviour>();
    type.Field("_controls", &ControlHandler::_controls);
}

void ControlHandler::Awake() { Rebuild(); }

// The new controls are neither enabled nor given the player here; that waits for OnEnable and
// SetContext.
void ControlHandler::SetControls(std::vector<engine::Ref<AControl>> controls) {
    _controls = std::move(controls);
    Rebuild();
}

void ControlHandler::Rebuild() {
    _controlDico.clear();
    for (const engine::Ref<AControl>& control : _controls) {
        if (!control) continue;
        // Dereferencing yields the object's most derived type, so Get finds a control by its
        // concrete class, not by a base. Empty references are skipped above because typeid would
        // throw on null.
        const std::type_index type(typeid(*control.Get()));
        if (!_controlDico.emplace(type, control).second)
            engine::Log::Error("ControlHandler \"" + gameObject().name + "\": two controls of the same type",
                               this);
    }
}

void ControlHandler::OnEnable() {
    for (const engine::Ref<AControl>& control : _controls)
        if (control) control->SetEnabled(true);
}

void ControlHandler::OnDisable() {
    for (const engine::Ref<AControl>& control : _controls)
        if (control) control->SetEnabled(false);
}

void ControlHandler::SetContext(Player& controller) {
    for (const engine::Ref<AControl>& control : _controls)
        if (control) control->SetContext(controller);
}

}  // namespace Controller
