#include "game/ServiceLayer.h"

#include "engine/core/GameObject.h"
#include "foundation/QSBehaviour.h"
#include "services/AdsManager.h"
#include "services/NoInternetManager.h"
#include "services/QSManager.h"
#include "services/SettingManager.h"

namespace {

template <class T>
T* ManagerOfRoot() {
    const engine::Ref<QSManager>& root = QSBehaviour::qsManager();
    if (!root) return nullptr;
    return root->gameObject().GetComponentInChildren<T>(true);
}

}  // namespace

AdsManager* ServiceLayer::Ads() { return ManagerOfRoot<AdsManager>(); }
SettingManager* ServiceLayer::Settings() { return ManagerOfRoot<SettingManager>(); }
NoInternetManager* ServiceLayer::NoInternet() { return ManagerOfRoot<NoInternetManager>(); }

bool ServiceLayer::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    if (AdsManager* ads = Ads()) return ads->ShowInterstitial(std::move(action), delai, force);
    if (action) action();
    return false;
}

bool ServiceLayer::IsInterstitialOrRewardedVisible() {
    AdsManager* ads = Ads();
    return ads && ads->IsInterstitialOrRewardedVisible();
}

void ServiceLayer::ShowSettings() {
    if (SettingManager* settings = Settings()) settings->Show();
}

void ServiceLayer::CheckInternet() {
    if (NoInternetManager* panel = NoInternet()) panel->CheckInternet();
}

// The root's game counters and analytics take these reports once the root has them.
void ServiceLayer::OnGameStarted(int) {}
void ServiceLayer::OnGameFinished(bool, float) {}

bool ServiceLayer::IsLogActive(unsigned) { return false; }
