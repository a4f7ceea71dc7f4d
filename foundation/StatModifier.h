#pragma once
// A change to a stat: added (Flat) or a fraction (PercentAdd, PercentMult: 0.1 is +10 %).
// Modifiers are shared (std::shared_ptr) and removed by identity, never by value; `Source` tags
// who added one, for bulk removal.
#include <cstdint>
#include <memory>

#include "engine/assets/FieldCodecs.h"
#include "engine/assets/ReflectDecl.h"
#include "foundation/StatModType.h"

namespace StatSystem {

class StatModifier {
public:
    DF_REFLECTED(StatModifier);

    float Value = 0;
    StatModType Type = StatModType::Flat;
    // Modifiers apply in ascending order.
    int32_t Order = 0;
    // Identity of whoever added the modifier (compared, never dereferenced), or nullptr.
    const void* Source = nullptr;

    StatModifier() = default;
    StatModifier(float value, StatModType type, int32_t order, const void* source)
        : Value(value), Type(type), Order(order), Source(source) {}
    // Order: the type's own number.
    StatModifier(float value, StatModType type)
        : StatModifier(value, type, static_cast<int32_t>(type), nullptr) {}
    StatModifier(float value, StatModType type, int32_t order) : StatModifier(value, type, order, nullptr) {}
    StatModifier(float value, StatModType type, const void* source)
        : StatModifier(value, type, static_cast<int32_t>(type), source) {}
};

}  // namespace StatSystem

// In a file a modifier is {"Value": 0.1, "Type": "PercentAdd", "Order": 200}; without "Order" it
// takes its type's number, as when constructed from a value and a type.
template <>
struct engine::FieldCodec<std::shared_ptr<StatSystem::StatModifier>> {
    static constexpr bool supported = true;
    static void Read(const Json& j, std::shared_ptr<StatSystem::StatModifier>& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<StatSystem::StatModifier>& v);
};
