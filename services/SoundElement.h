#pragma once
// The player of one sound effect, made from the effect-player template and reused for every
// play under its key (SoundManager pools them).
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SoundElement : public engine::Behaviour {
public:
    DF_REFLECTED(SoundElement);

    // Set on the template.
    engine::Ref<engine::AudioSource> audioSource;
    // Game time before which the element may not start again.
    float time = 0;
    // Runs when the element is destroyed (its owner forgets it).
    std::function<void()> onDestroyAction;

protected:
    void OnDestroy() override;
};
