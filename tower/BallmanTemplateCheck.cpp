/*
 * Inspects a ball-man template without changing it and gathers every fault into one text, so a
 * single pass reports all that is missing. The components are looked up on the root object only,
 * not on its children.
 */
#include "tower/BallmanTemplateCheck.h"

#include "combat/BallMan.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/StatBehaviour.h"
#include "tower/Mergable.h"

using StatSystem::StatType;

std::string BallmanTemplateCheck::Check(const BallMan& original) {
    const engine::GameObject& root = original.gameObject();
    const engine::Prefab* prefab = engine::OwningPrefab(root);
    // Without an owning prefab the object's own name stands in for the file.
    const std::string where = (prefab ? prefab->file() : root.name) + ": " + root.name + "/";
    std::string errors;
    // The line break goes before each fault except the first, so a sound template yields an empty
    // string and a faulty one has no trailing break.
    auto fault = [&](const std::string& field, const std::string& what) {
        if (!errors.empty()) errors += "\n";
        errors += where + field + ": " + what;
    };

    const StatSystem::StatBehaviour* stats = root.GetComponent<StatSystem::StatBehaviour>();
    if (!stats) {
        fault("StatBehaviour", "a ball-man needs a StatBehaviour with its stats");
    } else {
        // Stats are tested one by one only when the component exists; its absence gives one fault,
        // not five more.
        for (StatType type : {StatType::Health, StatType::Damage, StatType::Range, StatType::MoveSpeed,
                              StatType::AttackSpeed})
            if (!stats->Has(type))
                fault("StatBehaviour._stats",
                      "missing the " + std::string(engine::EnumToString(type)) + " stat that ball-men read");
    }
    if (!original.statSystem) fault("BallMan.statSystem", "not set");
    if (!root.GetComponent<engine::Rigidbody2D>()) fault("Rigidbody2D", "a ball-man needs a rigid body");
    if (!root.GetComponent<engine::Collider2D>()) fault("Collider2D", "a ball-man needs a collider");
    if (!root.GetComponent<Mergable>()) fault("Mergable", "a ball-man needs a Mergable");
    return errors;
}
