#pragma once
// The touch control of the player's drop line: while enabled, a press or drag on its input
// surface moves the held ball-man to the finger's world x, and the release drops it.
#include "engine/core/Ref.h"
#include "tower/AControl.h"
#include "tower/InputArea.h"

class TowerControl : public Controller::AControl {
public:
    DF_REFLECTED(TowerControl);

    const engine::Ref<InputArea>& inputArea() const { return _inputArea; }
    // For code-built controls; templates set it as a field. Before the control is enabled.
    void SetInputArea(engine::Ref<InputArea> area) { _inputArea = std::move(area); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInput(const engine::PointerEventData& data, InputArea::State state);
    // The context's Move to the world x under the pointer, seen through the registered camera.
    void MoveCurrent(const engine::PointerEventData& data);

    engine::Ref<InputArea> _inputArea;
};
