#include "tower/Mergable.h"

#include <algorithm>
#include <array>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tower/MergeFamilySO.h"

DF_REFLECT(Mergable, "Mergable") {
    type.Base<engine::Behaviour>();
    type.Field("_mergeFamilySO", &Mergable::_mergeFamilySO);
    type.Field("_mergeOptions", &Mergable::_mergeOptions);
}

void Mergable::Start() { Scale(); }

int Mergable::GetIndex() const { return _mergeFamilySO ? _mergeFamilySO->GetIndex(*this) : -1; }

void Mergable::TryMerge(Mergable& other) {
    // A rule may destroy this object; hold the options, not this component's field. A merge is
    // tried at every touch of two ball-men, so the few options are held on the stack.
    constexpr size_t HELD = 8;
    if (_mergeOptions.size() > HELD) {
        const auto options = _mergeOptions;
        for (const auto& option : options)
            if (option && option->Merge(*this, other)) return;
        return;
    }
    std::array<std::shared_ptr<MergeOptionSO>, HELD> held;
    const size_t count = _mergeOptions.size();
    std::copy(_mergeOptions.begin(), _mergeOptions.end(), held.begin());
    for (size_t i = 0; i < count; ++i)
        if (held[i] && held[i]->Merge(*this, other)) return;
}

void Mergable::Scale() {
    if (!_mergeFamilySO || _mergeFamilySO->Count() == 0) return;
    const int index = GetIndex();
    const float end = _mergeFamilySO->GetScale(index);
    const float start = index <= 0 ? end * 0.5f : _mergeFamilySO->GetScale(index - 1);
    // The sign of x is the facing, which a merge result may already have been given: keep it.
    const float facing = transform().localScale().x < 0 ? -1.0f : 1.0f;
    transform().SetLocalScale(engine::Vector3(facing * start, start, start));
    engine::tween::LocalScale(transform(), engine::Vector3(facing * end, end, end), 0.35f)
        .SetEase(engine::tween::Ease::OutBack)
        .SetUpdate(engine::tween::UpdateType::Fixed);
}
