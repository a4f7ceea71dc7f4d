#pragma once
// A numeric stat: a base value and an ordered list of modifiers. The final value is computed
// when read after a change and cached; a cached read is a comparison and a load.
//
// Final value, over the modifiers in ascending Order: Flat adds; each run of adjacent
// PercentAdd modifiers multiplies by (1 + their sum); each PercentMult multiplies by (1 + value).
// The result is rounded to 4 decimals (halves to even). With the default orders:
// round4((base + sum of flat) * (1 + sum of percent-add) * product of (1 + percent-mult)).
#include <limits>
#include <memory>
#include <vector>

#include "engine/assets/FieldCodecs.h"
#include "foundation/StatModifier.h"

namespace StatSystem {

class Stat {
public:
    // Configured per template; may be changed directly at any time (noticed on the next read).
    float BaseValue = 0;

    Stat() = default;
    explicit Stat(float baseValue) : BaseValue(baseValue) {}

    float Value() const;

    // Appends `mod` and re-sorts the list by Order (equal orders keep no guaranteed order).
    void AddModifier(std::shared_ptr<StatModifier> mod);
    // Removes the first entry that is this very object; false when there is none.
    bool RemoveModifier(const std::shared_ptr<StatModifier>& mod);
    // Removes every entry whose Source is `source` (nullptr matches those without one).
    bool RemoveAllModifiersFromSource(const void* source);

    // The list itself, sorted by Order.
    const std::vector<std::shared_ptr<StatModifier>>& StatModifiers() const { return statModifiers; }

    // -1, 0 or 1 by Order alone.
    static int CompareModifierOrder(const StatModifier& a, const StatModifier& b);

private:
    float CalculateFinalValue() const;

    std::vector<std::shared_ptr<StatModifier>> statModifiers;
    mutable bool _isDirty = true;
    mutable float _value = 0;
    mutable float _lastBaseValue = std::numeric_limits<float>::lowest();
};

}  // namespace StatSystem

// In a file a stat is its base value (`400`) or `{"BaseValue": 400}`.
template <>
struct engine::FieldCodec<StatSystem::Stat> {
    static constexpr bool supported = true;
    static void Read(const Json& j, StatSystem::Stat& v, LoadContext& ctx);
    static Json Write(const StatSystem::Stat& v) { return v.BaseValue; }
};
