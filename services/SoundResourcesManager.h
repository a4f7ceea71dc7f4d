#pragma once
// The sound library: every clip of "Sounds/Effects" and "Sounds/Musics", loaded once when the
// component is created and keyed by clip name. Made by SoundManager on its own creation.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/AResourcesManager.h"

class SoundResourcesManager : public AResourcesManager {
public:
    DF_REFLECTED(SoundResourcesManager);

    static constexpr const char* EFFECTS_FOLDER = "Sounds/Effects";
    static constexpr const char* MUSICS_FOLDER = "Sounds/Musics";

    std::map<std::string, std::shared_ptr<engine::AudioClip>> effects;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> musics;

protected:
    void Awake() override;
};
