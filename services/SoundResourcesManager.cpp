/*
 * Loads the effect and music clips into two maps keyed by name, after the base class's own Awake.
 */
#include "services/SoundResourcesManager.h"

#include "engine/assets/Reflect.h"

DF_REFLECT(SoundResourcesManager, "SoundResourcesManager") { type.Base<AResourcesManager>(); }

void SoundResourcesManager::Awake() {
    AResourcesManager::Awake();
    effects = LoadDictionary<engine::AudioClip>(EFFECTS_FOLDER);
    musics = LoadDictionary<engine::AudioClip>(MUSICS_FOLDER);
}
