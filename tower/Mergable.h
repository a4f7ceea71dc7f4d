#pragma once
// Takes part in merges: the family that decides this object's size, and the merge rules tried,
// in order, when it touches another Mergable. Enabled from creation until it takes part in a
// merge; disabled after, until its object is destroyed at the end of that frame.
//
// When it starts it sets its size from its rank in its family: from the previous member's size
// (half its own for the smallest) to its own, with an overshooting tween in the physics step.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

class MergeFamilySO;
class MergeOptionSO;

class Mergable : public engine::Behaviour {
public:
    DF_REFLECTED(Mergable);

    const std::shared_ptr<MergeFamilySO>& Family() const { return _mergeFamilySO; }
    const std::vector<std::shared_ptr<MergeOptionSO>>& mergeOptions() const { return _mergeOptions; }
    // For code-built objects; templates set these as fields.
    void SetFamily(std::shared_ptr<MergeFamilySO> family) { _mergeFamilySO = std::move(family); }
    void SetMergeOptions(std::vector<std::shared_ptr<MergeOptionSO>> options) {
        _mergeOptions = std::move(options);
    }

    // Rank in its family by name; -1 when it has no family or is not in it.
    int GetIndex() const;
    // Tries each rule with (this, other) until one merges.
    void TryMerge(Mergable& other);
    // The size by family rank (see above). Nothing without a family.
    void Scale();

protected:
    void Start() override;

private:
    std::shared_ptr<MergeFamilySO> _mergeFamilySO;
    std::vector<std::shared_ptr<MergeOptionSO>> _mergeOptions;
};
