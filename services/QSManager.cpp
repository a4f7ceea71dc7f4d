/*
 * Runs the service root: Awake settles which root lives and prepares the configuration, Start
 * counts the launch, and the game's start and finish reports are passed to the analytics and data
 * managers. _hasGameStarted pairs those reports, so each accepted start allows one accepted
 * finish. Empty manager slots are skipped, which lets a tree without some managers run.
 */
#include "services/QSManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/AnalyticsManager.h"
#include "services/MmpManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"

DF_REFLECT(QSManager, "QSManager") {
    type.Base<BaseManager>();
    type.Field("qsConfig", &QSManager::qsConfig);
}

bool QSManager::IsTestBuild() {
    const engine::ApplicationInstallMode mode = engine::Application::installMode();
    return mode == engine::ApplicationInstallMode::Editor ||
           mode == engine::ApplicationInstallMode::DeveloperBuild;
}

void QSManager::Awake() {
    if (instance && instance != this) {
        // Inactive, the rest of this tree is never created; it goes at the end of the frame.
        engine::GameObject& tree = gameObject();
        tree.SetActive(false);
        engine::Object::Destroy(tree);
        return;
    }
    instance = this;
    SetQsManager(this);
    engine::Object::DontDestroyOnLoad(gameObject());

    if (qsConfig) {
        qsConfig->ApplyOverrides();
        // Comes after ApplyOverrides, so outside test builds both log switches end up off whatever
        // the overrides set.
        if (!IsTestBuild()) {
            qsConfig->activeLogs = QSLogCategories::None;
            qsConfig->ABDebugLog = false;
        }
    }
    engine::Log::Info("[Ludokit] QSManager : Initialize !");
}

void QSManager::Start() {
    if (!dataManager) {
        engine::Log::Warning(
            "[Ludokit] QSManager : the service tree has no QSDataManager; launches are not counted");
        return;
    }
    dataManager->IncrementPlayerLaunchCount();
    // Read after the increment: a stored 19 has become 20 here, so this run subscribes and the
    // event goes out when OnMmpsInit fires.
    if (GetPlayerLaunchCount() == 20 && mmpManager) mmpManager->OnMmpsInit.Add(this, &QSManager::OnMmpsInit);
}

void QSManager::OnMmpsInit() {
    if (mmpManager) mmpManager->SendEvent(GAME_LAUNCH_20_EVENT);
}

void QSManager::OnGameStarted(int32_t level) {
    // A repeated start is dropped before it reaches analytics or the game count.
    if (_hasGameStarted) return;
    _hasGameStarted = true;
    if (analyticsManager) analyticsManager->OnGameStarted(level);
    if (dataManager) dataManager->IncrementPlayerGameCount();
}

void QSManager::OnGameFinished(bool levelComplete, float score) {
    if (!_hasGameStarted) return;
    _hasGameStarted = false;
    if (analyticsManager) analyticsManager->OnGameFinished(levelComplete, score);
    if (dataManager) dataManager->IncrementLevelPlayed(levelComplete);
}

// With no data manager the count is 0, so this is false.
bool QSManager::IsFirstTimeAppLaunched() const { return GetPlayerLaunchCount() == 1; }

int32_t QSManager::GetPlayerLaunchCount() const {
    return dataManager ? dataManager->GetPlayerLaunchCount() : 0;
}
