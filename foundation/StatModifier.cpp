/*
 * Reads and writes shared modifiers as JSON through the reflected fields; Source is not among
 * them, so it stays null after a read.
 */
#include "foundation/StatModifier.h"

#include "engine/assets/Reflect.h"

namespace StatSystem {

DF_REFLECT(StatModifier, "StatModifier") {
    type.Field("Value", &StatModifier::Value);
    type.Field("Type", &StatModifier::Type);
    type.Field("Order", &StatModifier::Order);
}

}  // namespace StatSystem

void engine::FieldCodec<std::shared_ptr<StatSystem::StatModifier>>::Read(
    const Json& j, std::shared_ptr<StatSystem::StatModifier>& v, LoadContext& ctx) {
    auto mod = std::make_shared<StatSystem::StatModifier>();
    FieldCodec<StatSystem::StatModifier>::Read(j, *mod, ctx);
    // Tests the key, not the value, so an explicit 0 is kept, while a PercentAdd without the key
    // gets 200.
    if (!j.contains("Order")) mod->Order = static_cast<int32_t>(mod->Type);
    v = std::move(mod);
}

engine::Json engine::FieldCodec<std::shared_ptr<StatSystem::StatModifier>>::Write(
    const std::shared_ptr<StatSystem::StatModifier>& v) {
    return v ? FieldCodec<StatSystem::StatModifier>::Write(*v) : Json();
}
