/*
 * Keeps a stat's final value in a cache that Value() refreshes when the modifier list or BaseValue
 * has changed. Adding and removing modifiers mark the cache dirty instead of recalculating, so
 * several changes between two reads cost one calculation. The list stays sorted by Order, and
 * CalculateFinalValue walks it once in that order.
 */
#include "foundation/Stat.h"

#include <algorithm>
#include <cmath>

namespace StatSystem {

float Stat::Value() const {
    // Editing a modifier that is already in the list triggers neither test, so the cached value
    // stays until another change.
    if (_isDirty || BaseValue != _lastBaseValue) {
        _lastBaseValue = BaseValue;
        _value = CalculateFinalValue();
        _isDirty = false;
    }
    return _value;
}

void Stat::AddModifier(std::shared_ptr<StatModifier> mod) {
    // The sort dereferences the entries, so a null must not enter the list.
    if (!mod) return;
    _isDirty = true;
    statModifiers.push_back(std::move(mod));
    std::sort(statModifiers.begin(), statModifiers.end(),
              [](const auto& a, const auto& b) { return CompareModifierOrder(*a, *b) < 0; });
}

bool Stat::RemoveModifier(const std::shared_ptr<StatModifier>& mod) {
    auto it = std::find(statModifiers.begin(), statModifiers.end(), mod);
    if (it == statModifiers.end()) return false;
    statModifiers.erase(it);
    _isDirty = true;
    return true;
}

bool Stat::RemoveAllModifiersFromSource(const void* source) {
    bool removed = false;
    // Runs backwards so that an erase shifts only entries already checked.
    for (size_t i = statModifiers.size(); i-- > 0;) {
        if (statModifiers[i]->Source == source) {
            statModifiers.erase(statModifiers.begin() + static_cast<std::ptrdiff_t>(i));
            _isDirty = true;
            removed = true;
        }
    }
    return removed;
}

int Stat::CompareModifierOrder(const StatModifier& a, const StatModifier& b) {
    if (a.Order < b.Order) return -1;
    if (a.Order > b.Order) return 1;
    return 0;
}

float Stat::CalculateFinalValue() const {
    float v = BaseValue;
    float sum = 0;
    const size_t n = statModifiers.size();
    for (size_t i = 0; i < n; ++i) {
        const StatModifier& mod = *statModifiers[i];
        switch (mod.Type) {
            case StatModType::PercentMult:
                v *= 1 + mod.Value;
                break;
            case StatModType::PercentAdd:
                sum += mod.Value;
                // Base 100 with Flat 20, PercentAdd 0.1 and 0.2: v is 120, the first percentage
                // only gathers in sum, the second ends the run, and v becomes 120 * 1.3 = 156.
                if (i + 1 >= n || statModifiers[i + 1]->Type != StatModType::PercentAdd) {
                    v *= 1 + sum;
                    sum = 0;
                }
                break;
            case StatModType::Flat:
                v += mod.Value;
                break;
            default:
                break;  // an unknown type contributes nothing
        }
    }
    // Four decimals, halves to even (the default rounding mode), in double precision.
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 10000.0) / 10000.0);
}

}  // namespace StatSystem

void engine::FieldCodec<StatSystem::Stat>::Read(const Json& j, StatSystem::Stat& v, LoadContext&) {
    if (j.is_number()) {
        v.BaseValue = j.get<float>();
        return;
    }
    // An object with a further key is rejected; modifiers already on the stat are left alone.
    if (j.is_object() && j.size() == 1 && j.contains("BaseValue") && j["BaseValue"].is_number()) {
        v.BaseValue = j["BaseValue"].get<float>();
        return;
    }
    throw FieldError("expected a base value (a number or {\"BaseValue\": number})");
}
