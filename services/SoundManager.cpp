#include "services/SoundManager.h"

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioSource.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"

DF_REFLECT(SoundManager, "SoundManager") { type.Base<BaseManager>(); }

void SoundManager::Awake() { qsManager()->soundManager = this; }

bool SoundManager::CanMusic() const {
    const QSManager& root = *qsManager();
    return root.qsConfig->SoundMusic && root.dataManager->GetSoundMusic();
}

void SoundManager::PauseMusic() {
    if (_audioSourceMusics) _audioSourceMusics->Pause();
}

void SoundManager::UnPauseMusic() {
    if (_audioSourceMusics && CanMusic()) _audioSourceMusics->UnPause();
}
