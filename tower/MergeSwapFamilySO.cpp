/*
 * Uses B's index in B's own family as the index into the target family and spawns that member at
 * B's transform, consuming only A. For example, touching a B of index 2 yields the target's member
 * 2.
 */
#include "tower/MergeSwapFamilySO.h"

#include "combat/BallMan.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Trace.h"
#include "tower/Mergable.h"
#include "tower/MergeFamilySO.h"

DF_REFLECT(MergeSwapFamilySO, "MergeSwapFamilySO") {
    type.Base<MergeOptionSO>();
    type.Field("_mergeFamilySO", &MergeSwapFamilySO::_mergeFamilySO);
}

bool MergeSwapFamilySO::Merge(Mergable& a, Mergable& b) {
    if (!b.Family()) return false;
    const int id = b.Family()->GetIndex(b);
    // A rank the other family does not have cannot be swapped into: nothing happens.
    if (!_mergeFamilySO || id < 0 || id >= _mergeFamilySO->Count()) return false;

    // A stays in existence until the frame ends, so it is disabled at once to keep it out of other
    // merges; its name and team can still be read for the trace.
    a.SetEnabled(false);
    Mergable* result = SpawnNewMergable(b.transform(), _mergeFamilySO->Get(id));
    engine::Object::Destroy(a.gameObject());

    const BallMan* source = a.GetComponent<BallMan>();
    engine::Trace::Write("merge", {{"team", engine::EnumToString(source ? source->team : Team::Blue)},
                                   {"from", a.gameObject().name},
                                   {"into", result ? result->gameObject().name : std::string()}});
    // True even when the spawn gave nothing, because A is already consumed.
    return true;
}
