/*
 * Keeps a current value under a maximum that follows the stat: with 80 of 100, a fall to 50 gives
 * 50, and a rise back to 100 leaves 50.
 */
#include "foundation/Health.h"

namespace StatSystem {

Health::Health(StatBehaviour& stats) : _stats(stats) {
    const Stat& health = stats.Get(StatType::Health);  // throws before anything refers to us
    _listener =
        stats.onStatChanged.Add([this](StatType type, const Stat& stat) { OnStatChanged(type, stat); });
    _max = health.Value();
    _value = _max;
}

Health::~Health() {
    if (_stats) _stats->onStatChanged.Remove(_listener);
}

void Health::SetValue(float value) {
    if (value == _value) return;
    _value = value;
    onHealthChanged.Invoke(_value);
}

void Health::OnStatChanged(StatType type, const Stat& stat) {
    if (type != StatType::Health) return;
    // Max is updated before the event, so listeners read a matching Max and Value.
    _max = stat.Value();
    if (_max < _value) {
        _value = _max;
        onHealthChanged.Invoke(_max);
    }
}

}  // namespace StatSystem
