/*
 * Looks up a stat by type, passes the modifier change to it, then raises onStatChanged with that
 * same stat. The lookup comes first, so a missing type throws before anything is changed or
 * raised; the event comes last, so listeners read the new value.
 */
#include "foundation/StatBehaviour.h"

#include <stdexcept>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "foundation/EnumMapCodec.h"

namespace StatSystem {

DF_REFLECT(StatBehaviour, "StatBehaviour") {
    type.Base<engine::Behaviour>();
    type.Field("_stats", &StatBehaviour::_stats);
}

const Stat& StatBehaviour::Get(StatType type) const {
    auto it = _stats.find(type);
    if (it == _stats.end())
        throw std::out_of_range("StatBehaviour on " + name() + " has no stat " +
                                std::string(engine::EnumToString(type)));
    return it->second;
}

// Reuses the const lookup and its exception; casting const away is valid because this overload
// runs on a non-const object.
Stat& StatBehaviour::Get(StatType type) { return const_cast<Stat&>(std::as_const(*this).Get(type)); }

void StatBehaviour::AddModifier(StatType type, std::shared_ptr<StatModifier> mod) {
    Stat& stat = Get(type);
    stat.AddModifier(std::move(mod));
    onStatChanged.Invoke(type, stat);
}

bool StatBehaviour::RemoveModifier(StatType type, const std::shared_ptr<StatModifier>& mod) {
    Stat& stat = Get(type);
    const bool removed = stat.RemoveModifier(mod);
    onStatChanged.Invoke(type, stat);
    return removed;
}

bool StatBehaviour::RemoveAllModifiersFromSource(StatType type, const void* source) {
    Stat& stat = Get(type);
    const bool removed = stat.RemoveAllModifiersFromSource(source);
    onStatChanged.Invoke(type, stat);
    return removed;
}

}  // namespace StatSystem
