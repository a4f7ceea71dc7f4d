/*
 * Hands the configured modifier objects to a StatBehaviour and later passes the same shared
 * objects back for removal, so replacing an entry's data in between leaves the old one applied.
 */
#include "foundation/ModifierBehaviour.h"

#include "engine/assets/Reflect.h"

namespace StatSystem {

DF_REFLECT(ModifierBehaviour::Modifier, "ModifierBehaviour.Modifier") {
    type.Field("statType", &ModifierBehaviour::Modifier::statType);
    type.Field("data", &ModifierBehaviour::Modifier::data);
}

DF_REFLECT(ModifierBehaviour, "ModifierBehaviour") {
    type.Base<engine::Behaviour>();
    type.Field("_modifiers", &ModifierBehaviour::_modifiers);
}

void ModifierBehaviour::Init(StatBehaviour& statBehaviour) {
    _target = &statBehaviour;
    Add(statBehaviour);
}

void ModifierBehaviour::Add(StatBehaviour& statBehaviour) {
    for (Modifier& entry : _modifiers) {
        if (!entry.data) continue;
        // Set before the hand-over, so the modifier arrives with its source known.
        entry.data->Source = this;
        statBehaviour.AddModifier(entry.statType, entry.data);
    }
}

void ModifierBehaviour::Remove() {
    // Only Init sets a target; modifiers given to another StatBehaviour through Add are not
    // withdrawn here.
    if (!_target) return;
    for (const Modifier& entry : _modifiers)
        if (entry.data) _target->RemoveModifier(entry.statType, entry.data);
}

}  // namespace StatSystem
