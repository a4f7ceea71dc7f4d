/*
 * Merges two equal members of an ordered list into the next one. Merge finds the rank by name,
 * checks that a next member exists, consumes both sources, has the base class spawn the result,
 * and then informs the fight, the trace and the visual pop. The checks come before the first
 * change, so a false return leaves both objects as they were and the next rule can be tried.
 */
#include "tower/MergeFamilySO.h"

#include "combat/BallMan.h"
#include "combat/FightManager.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/ResourcesManager.h"
#include "tower/Mergable.h"
#include "tower/MergePop.h"
#include "tower/Player.h"

DF_REFLECT(MergeFamilySO, "MergeFamilySO") {
    type.Base<MergeOptionSO>();
    type.Field("_mergables", &MergeFamilySO::_mergables);
}

int MergeFamilySO::GetIndex(const Mergable& mergable) const {
    const std::string& name = mergable.gameObject().name;
    for (size_t i = 0; i < _mergables.size(); ++i)
        if (_mergables[i] && _mergables[i]->gameObject().name == name) return static_cast<int>(i);
    return -1;
}

float MergeFamilySO::GetScale(int index) const {
    if (_mergables.empty()) {
        engine::Log::Error(path + ": MergeFamilySO._mergables: a family without members has no sizes");
        return 1.0f;
    }
    const engine::Ref<ResourcesManager>& resources = QSBehaviour::resourcesManager();
    if (!resources) return 1.0f;
    // With 5 members, index 2 samples the curve at 0.4 and the largest, index 4, at 0.8; the
    // curve's point at 1 is not reached by a member. An index of -1 samples below 0.
    return resources->SizeCurve.Evaluate(static_cast<float>(index) / static_cast<float>(_mergables.size()));
}

bool MergeFamilySO::Merge(Mergable& a, Mergable& b) {
    if (a.gameObject().name != b.gameObject().name) return false;
    const int index = GetIndex(b);
    // Of 5 members, index 3 passes and index 4 stops here, which keeps index + 1 within the list
    // below.
    if (index < 0 || index >= Count() - 1) return false;

    // Destruction waits for the end of the frame, so disabling marks both as used at once. The
    // same delay lets the code below still read their transforms, names and components.
    a.SetEnabled(false);
    b.SetEnabled(false);
    engine::Object::Destroy(a.gameObject());
    engine::Object::Destroy(b.gameObject());

    const engine::Vector3 position = (a.transform().position() + b.transform().position()) * 0.5f;
    Mergable* result = SpawnNewMergable(position, a.transform().rotation(), a.transform().parent(),
                                        a.transform().localScale(), Get(index + 1));
    // The sources are already consumed, so this still counts as a merge and no further rule may
    // run on them.
    if (!result) return true;

    if (const engine::Ref<FightManager>& fight = FightManager::Instance()) fight->OnMerge(a, b, *result);

    const BallMan* source = a.GetComponent<BallMan>();
    engine::Trace::Write("merge", {{"team", engine::EnumToString(source ? source->team : Team::Blue)},
                                   {"from", a.gameObject().name},
                                   {"into", result->gameObject().name}});
    if (BallMan* made = result->GetComponent<BallMan>()) {
        const engine::Ref<Player>& player = QSBehaviour::player();
        // CountMerge changes the combo state, so it is called only for a blue result; other teams
        // pass 0.
        const int combo = made->team == Team::Blue && player ? player->CountMerge() : 0;
        // The index is zero-based and the result is one step further: two of index 0 make rank 2.
        MergePop::Play(*made, index + 2, combo);
    }
    return true;
}
