#pragma once
// Swaps the touched object's kind into another family: touching B, A is consumed and a kind of
// `_mergeFamilySO` at B's rank in B's own family appears at B's place. B stays; the fight
// coordinator is not told.
#include <memory>

#include "tower/MergeOptionSO.h"

class MergeFamilySO;

class MergeSwapFamilySO : public MergeOptionSO {
public:
    DF_REFLECTED(MergeSwapFamilySO);

    // False without side effects when B has no family, when B is not in it, or when the other
    // family has no member at B's rank.
    bool Merge(Mergable& mergableA, Mergable& mergableB) override;

    const std::shared_ptr<MergeFamilySO>& family() const { return _mergeFamilySO; }
    void SetFamily(std::shared_ptr<MergeFamilySO> family) { _mergeFamilySO = std::move(family); }

private:
    std::shared_ptr<MergeFamilySO> _mergeFamilySO;
};
