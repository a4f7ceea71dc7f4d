/*
 * Forwards each call to a manager of the service root, which is looked up again on every call, so
 * no manager pointer is kept between calls. Advertisement, settings and connectivity calls use
 * their manager as soon as a root exists, while sound, vibration and log queries also test their
 * slot and do nothing, or answer false, when it is empty. PlayMusic and Vibrate decide what to
 * pass on; the others hand their arguments over as they are.
 */
#include "game/ServiceLayer.h"

#include "foundation/QSBehaviour.h"
#include "services/AdsManager.h"
#include "services/NoInternetManager.h"
#include "services/QSConfig.h"
#include "services/QSManager.h"
#include "services/SettingManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

namespace {

// The registry's service root, or nullptr when the game runs without the service layer.
QSManager* Root() { return QSBehaviour::qsManager().TryGet(); }

}  // namespace

bool ServiceLayer::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    if (QSManager* root = Root()) return root->adsManager->ShowInterstitial(std::move(action), delai, force);
    // Without a root the caller's next step still has to run here, since no manager will call it.
    // The test is needed because calling an empty std::function throws.
    if (action) action();
    return false;
}

bool ServiceLayer::IsInterstitialOrRewardedVisible() {
    QSManager* root = Root();
    return root && root->adsManager->IsInterstitialOrRewardedVisible();
}

void ServiceLayer::ShowSettings() {
    if (QSManager* root = Root()) root->settingManager->Show();
}

void ServiceLayer::CheckInternet() {
    if (QSManager* root = Root()) root->noInternetManager->CheckInternet();
}

void ServiceLayer::OnGameStarted(int level) {
    if (QSManager* root = Root()) root->OnGameStarted(level);
}

void ServiceLayer::OnGameFinished(bool levelComplete, float score) {
    if (QSManager* root = Root()) root->OnGameFinished(levelComplete, score);
}

bool ServiceLayer::IsLogActive(QSLogCategories category) {
    QSManager* root = Root();
    return root && root->qsConfig && HasFlag(root->qsConfig->activeLogs, category);
}

void ServiceLayer::PlayEffect(const std::string& name, float volume, float pitch, const std::string& key) {
    QSManager* root = Root();
    if (SoundManager* sound = root ? root->soundManager.TryGet() : nullptr)
        sound->PlayEffect(name, volume, pitch, key);
}

void ServiceLayer::PlayMusic(const std::string& name) {
    QSManager* root = Root();
    SoundManager* sound = root ? root->soundManager.TryGet() : nullptr;
    if (!sound) return;
    const engine::Ref<engine::AudioSource>& playing = sound->musicSource();
    // Asking for the current track again leaves it running instead of restarting it. A source that
    // is not playing fails this test even with the same clip, so the track is started.
    if (playing && playing->isPlaying() && playing->clip() && playing->clip()->name == name) return;
    sound->PlayMusic(name);
}

void ServiceLayer::Vibrate(Haptic kind) {
    QSManager* root = Root();
    VibrationManager* vibration = root ? root->vibrationManager.TryGet() : nullptr;
    if (!vibration) return;
    // There is no default case, so a Haptic added without a case here gives no vibration.
    switch (kind) {
        case Haptic::Merge:
            vibration->MediumImpact();
            break;
        case Haptic::TowerHit:
            vibration->HeavyImpact(0.1f);
            break;
        case Haptic::Win:
            vibration->Success();
            break;
        case Haptic::Lose:
            vibration->Failure();
            break;
    }
}
