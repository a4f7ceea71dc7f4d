#pragma once
// The service root: the top component of the service tree (the template "QSManager"), created
// before the first scene and kept across scene loads. It holds the configuration and one slot
// per service manager (each manager fills its own slot on creation), counts launches and
// games, and is the entry point through which the game reports levels started and finished.
//
// One root per process: a second instantiation switches its own tree off on creation, so none
// of its managers is created, and destroys it at the end of the frame.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "services/BaseManager.h"

class QSConfig;
class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class FBManager;
class GdprManager;
class I18nManager;
class MmpManager;
class NoInternetManager;
class PushNotificationManager;
class RateManager;
class RequestManager;
class SettingManager;
class SoundManager;
class VibrationManager;
class QSDataManager;

class QSManager : public BaseManager {
public:
    DF_REFLECTED(QSManager);
    // Created before every service manager of its tree.
    static constexpr int EXECUTION_ORDER = -20;

    static constexpr const char* VERSION = "0.1.0";
    // Sent through the attribution services in the run whose launch count is exactly 20.
    static constexpr const char* GAME_LAUNCH_20_EVENT = "20_game_launch";

    // The one live root; empty until the first root is created.
    inline static engine::Ref<QSManager> instance;

    // Set on the template.
    std::shared_ptr<QSConfig> qsConfig;

    // The managers' slots, each empty until its manager registers itself.
    engine::Ref<ABTestingManager> abTestingManager;
    engine::Ref<AdsManager> adsManager;
    engine::Ref<AnalyticsManager> analyticsManager;
    engine::Ref<FBManager> fbManager;
    engine::Ref<GdprManager> gdprManager;
    engine::Ref<I18nManager> i18nManager;
    engine::Ref<MmpManager> mmpManager;
    engine::Ref<NoInternetManager> noInternetManager;
    engine::Ref<PushNotificationManager> pushNotificationManager;
    engine::Ref<RateManager> rateManager;
    engine::Ref<RequestManager> requestManager;
    engine::Ref<SettingManager> settingManager;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<VibrationManager> vibrationManager;
    engine::Ref<QSDataManager> dataManager;

    // True between a reported game start and the matching finish.
    bool HasGameStarted() const { return _hasGameStarted; }

    // A level begins (the game entered Playing). Ignored while a game is already started.
    void OnGameStarted(int32_t level);
    // The level ended, won or lost. Ignored unless a game is started.
    void OnGameFinished(bool levelComplete, float score);

    // True in development builds (and the editor), false for store, ad hoc, enterprise and
    // unknown installs. Asks engine::Application's install mode.
    static bool IsTestBuild();
    // The stored launch count is exactly 1 (for the whole first run).
    bool IsFirstTimeAppLaunched() const;
    int32_t GetPlayerLaunchCount() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnMmpsInit();

    bool _hasGameStarted = false;
};
