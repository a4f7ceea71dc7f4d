#pragma once
// Applies a configured list of modifiers to a StatBehaviour and withdraws them each time it is
// disabled. Init or Add apply them; nothing applies them on its own.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/StatBehaviour.h"
#include "foundation/StatModifier.h"
#include "foundation/StatType.h"

namespace StatSystem {

class ModifierBehaviour : public engine::Behaviour {
public:
    DF_REFLECTED(ModifierBehaviour);

    struct Modifier {
        DF_REFLECTED(Modifier);
        StatType statType = StatType::Health;
        std::shared_ptr<StatModifier> data = std::make_shared<StatModifier>();
    };

    // Remembers `statBehaviour` as the target, then Add(statBehaviour).
    void Init(StatBehaviour& statBehaviour);
    // Adds every configured modifier, in order, with this component as their Source. Does not
    // change the target.
    void Add(StatBehaviour& statBehaviour);
    // Takes every configured modifier back from the target, if it is still there.
    void Remove();

    std::vector<Modifier>& modifiers() { return _modifiers; }
    const engine::Ref<StatBehaviour>& target() const { return _target; }

protected:
    void OnDisable() override { Remove(); }

private:
    std::vector<Modifier> _modifiers;
    engine::Ref<StatBehaviour> _target;
};

}  // namespace StatSystem
