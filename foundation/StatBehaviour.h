#pragma once
// The stats of one object, set per template (`"_stats": {"Health": 400, "Damage": 20}`), and
// the event that announces every modifier change. Changing a BaseValue directly raises nothing.
#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "foundation/Stat.h"
#include "foundation/StatType.h"

namespace StatSystem {

class StatBehaviour : public engine::Behaviour {
public:
    DF_REFLECTED(StatBehaviour);

    // (type, the stat after the change). Raised by every modifier operation, even one that
    // changed nothing.
    engine::Event<StatType, const Stat&> onStatChanged;

    // The stat of `type`. Throws std::out_of_range when this object holds none: a template holds
    // every stat that code reads from it.
    Stat& Get(StatType type);
    const Stat& Get(StatType type) const;
    bool Has(StatType type) const { return _stats.contains(type); }

    void AddModifier(StatType type, std::shared_ptr<StatModifier> mod);
    bool RemoveModifier(StatType type, const std::shared_ptr<StatModifier>& mod);
    bool RemoveAllModifiersFromSource(StatType type, const void* source);

    // For building entities from code; templates fill the stats through reflection.
    void SetStat(StatType type, float baseValue) { _stats[type] = Stat(baseValue); }

private:
    std::map<StatType, Stat> _stats;
};

}  // namespace StatSystem
