#pragma once
// Holds the player's controls: hands them the player, switches them on and off with itself, and
// finds one by its exact type. Created and enabled before ordinary components, so a handler
// that starts enabled enables its controls at scene start.
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "tower/AControl.h"

class Player;

namespace Controller {

class ControlHandler : public engine::Behaviour {
public:
    DF_REFLECTED(ControlHandler);
    static constexpr int EXECUTION_ORDER = -1;

    // Every control, in array order.
    void SetContext(Player& controller);

    // The control of exactly type T. Throws std::out_of_range when there is none.
    template <class T>
    T* Get() const {
        return static_cast<T*>(_controlDico.at(std::type_index(typeid(T))).Get());
    }

    const std::vector<engine::Ref<AControl>>& controls() const { return _controls; }
    // For code-built handlers; templates set the array as a field. Rebuilds the lookup.
    void SetControls(std::vector<engine::Ref<AControl>> controls);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Two controls of one type are a configuration error: logged, the first one kept.
    void Rebuild();

    std::vector<engine::Ref<AControl>> _controls;
    std::unordered_map<std::type_index, engine::Ref<AControl>> _controlDico;
};

}  // namespace Controller
