#include "game/ServiceLayer.h"

#include "foundation/QSBehaviour.h"
#include "services/AdsManager.h"
#include "services/NoInternetManager.h"
#include "services/QSConfig.h"
#include "services/QSManager.h"
#include "services/SettingManager.h"

namespace {

// The registry's service root, or nullptr when the game runs without the service layer.
QSManager* Root() { return QSBehaviour::qsManager().TryGet(); }

}  // namespace

bool ServiceLayer::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    if (QSManager* root = Root()) return root->adsManager->ShowInterstitial(std::move(action), delai, force);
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
