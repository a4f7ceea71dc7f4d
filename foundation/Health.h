#pragma once
// The current health of one entity, bound to the Health stat of its StatBehaviour. Owned by the
// entity; it must not outlive the entity's StatBehaviour's object (it unsubscribes when it goes).
//
// No clamping: damage may take the value below 0. A fall of the stat's value pulls the current
// value down to the new maximum; a rise leaves it where it is (no healing).
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/StatBehaviour.h"

namespace StatSystem {

class Health {
public:
    // Max and the current value start at the Health stat's value; no event is raised.
    // Throws std::out_of_range when `stats` holds no Health stat.
    explicit Health(StatBehaviour& stats);
    ~Health();
    Health(const Health&) = delete;
    Health& operator=(const Health&) = delete;

    // The new value, on every change of the current value.
    engine::Event<float> onHealthChanged;

    float Max() const { return _max; }
    float Value() const { return _value; }
    // Setting the current value again does nothing; any other value is stored and announced.
    void SetValue(float value);
    // Value / Max, unguarded: Max 0 divides by zero.
    float Ratio() const { return _value / _max; }
    bool IsAlive() const { return _value > 0; }

private:
    void OnStatChanged(StatType type, const Stat& stat);

    engine::Ref<StatBehaviour> _stats;
    engine::ListenerHandle _listener;
    float _max = 0;
    float _value = 0;
};

}  // namespace StatSystem
