#pragma once
// An ordered family of kinds, from the smallest (index 0) to the largest. Two same-named members
// merge into one of the next kind, between them; the largest kind does not merge. Membership
// compares object names, exactly.
#include <memory>
#include <vector>

#include "tower/MergeOptionSO.h"

class MergeFamilySO : public MergeOptionSO {
public:
    DF_REFLECTED(MergeFamilySO);

    bool Merge(Mergable& mergableA, Mergable& mergableB) override;

    // The member at `id` (no guard beyond the array's: std::out_of_range).
    const std::shared_ptr<Mergable>& Get(int id) const { return _mergables.at(static_cast<size_t>(id)); }
    // The first index whose member is named like `mergable`, or -1.
    int GetIndex(const Mergable& mergable) const;
    // The size curve of the resources manager at index / number of members; 1 without a
    // resources manager, and 1 (logged) for a family without members.
    float GetScale(int index) const;
    float GetScale(const Mergable& mergable) const { return GetScale(GetIndex(mergable)); }
    int Count() const { return static_cast<int>(_mergables.size()); }

    const std::vector<std::shared_ptr<Mergable>>& mergables() const { return _mergables; }
    void SetMergables(std::vector<std::shared_ptr<Mergable>> members) { _mergables = std::move(members); }

private:
    std::vector<std::shared_ptr<Mergable>> _mergables;
};
