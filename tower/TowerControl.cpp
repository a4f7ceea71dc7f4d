/*
 * Turns pointer events into calls on the context: OnInput, subscribed while the control is
 * enabled, sends Ended to Drop and other states through MoveCurrent to Move.
 */
#include "tower/TowerControl.h"

#include <cmath>

#include "engine/assets/Reflect.h"
#include "game/Cam.h"
#include "tower/Player.h"

DF_REFLECT(TowerControl, "TowerControl") {
    type.Base<Controller::AControl>();
    type.Field("_inputArea", &TowerControl::_inputArea);
}

void TowerControl::OnEnable() {
    if (_inputArea) _inputArea->onInputChanged.Add(this, &TowerControl::OnInput);
}

void TowerControl::OnDisable() {
    if (_inputArea) _inputArea->onInputChanged.Remove(this, &TowerControl::OnInput);
}

void TowerControl::OnInput(const engine::PointerEventData& data, InputArea::State state) {
    if (!context) return;
    if (state == InputArea::State::Ended)
        context->Drop();
    else
        MoveCurrent(data);
}

void TowerControl::MoveCurrent(const engine::PointerEventData& data) {
    const engine::Camera& camera = *cam()->qsCamera;
    // The distance from the camera to the plane z = 0, where the point is wanted: a camera at z =
    // -10 gives 10.
    const float depth = std::fabs(camera.transform().position().z);
    const engine::Vector3 world = camera.ScreenToWorldPoint({data.position.x, data.position.y, depth});
    context->Move(world.x);
}
