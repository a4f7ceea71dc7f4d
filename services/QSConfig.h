#pragma once
// The service layer's configuration, one per game: resources/QSConfigData.asset.json, held by
// the service root (QSManager.qsConfig). Read only at run time, with two exceptions made by
// the root on its creation: the run's `--set` overrides of these fields are applied (the type
// is overridable by name, `--set InterstitialInterval=0`), and a store build switches the
// diagnostics off (activeLogs, ABDebugLog).
//
// Secrets are not kept here: MmpAdjustAppToken and FbClientToken stay empty in the file and are
// given as settings of the run (see ServiceSecrets).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/DataAsset.h"
#include "services/Notification.h"
#include "services/QSLogCategories.h"

class QSConfig : public engine::DataAsset {
public:
    DF_REFLECTED(QSConfig);

    // Version of the service layer, shown in the settings panel.
    static constexpr const char* VERSION = "1.40.0";
    // Resource path of the game's configuration.
    static constexpr const char* RESOURCE_NAME = "QSConfigData";
    static constexpr const char* LOG_PREFIX = "[Ludokit][CONFIG]";

    std::string gameQsId;  // the game's id at the publisher: game_key of every games-API request
    bool Vibration = false;
    bool VibrationDebugLog = false;
    bool SoundEffect = false;
    bool SoundMusic = false;
    bool NotifAuthorizationAlert = true;
    bool NotifAuthorizationBadge = true;
    bool NotifAuthorizationSound = true;
    std::vector<Notification> NotificationsAuto;
    int32_t ABVersion = 1;
    std::string ABForcedSample = "";  // development builds only
    std::vector<std::string> ABSamples;
    bool ABDebugLog = true;
    bool RateBoxShow = false;
    bool BannerDisplayOnInit = true;
    bool BannerDisplayOnInitEditor = true;  // not read at run time
    float InterstitialInterval = 20;        // seconds of real time between two interstitials
    bool rewardedResetDelay = false;
    QSLogCategories activeLogs = QSLogCategories::None;
    std::string Name;
    std::string FbAppId;  // empty: the social SDK is not started
    std::string FbClientToken;
    std::string appleId = "";
    bool MmpAdjust = true;
    std::string MmpAdjustAppToken;  // empty: the first attribution service is not started
    bool MmpTenjin = true;
    std::string AdMobAndroidAppId = "";
    std::string AdMobIosAppId = "";
    std::string IosInterstitial;
    std::string IosRewarded;
    std::string IosBanner;
    std::string AndroidInterstitial;  // the ad unit ids the ads manager uses
    std::string AndroidRewarded;
    std::string AndroidBanner;
    std::string AmazonIosAppID;
    std::string AmazonIosInterstitial;
    std::string AmazonIosRewarded;
    std::string AmazonIosBanner;
    std::string AmazonAndroidAppID;
    std::string AmazonAndroidInterstitial;
    std::string AmazonAndroidRewarded;
    std::string AmazonAndroidBanner;

    // The device's unique identifier (read-only).
    std::string deviceKey() const;
    // The application's bundle identifier.
    static std::string GetAndroidId();

    // Writes "[Ludokit][CONFIG]" directly followed by `msg` as a warning.
    static void LogWarning(std::string_view msg);

    // The asset "QSConfigData" with the run's overrides applied; null when it cannot be loaded.
    static std::shared_ptr<QSConfig> Create();
    // Lets `--set` override this asset's fields (from its library's list of types).
    static void DeclareSettings();
    // Applies the run's `--set` overrides of these fields to this object.
    void ApplyOverrides();

    // The fields the import fills (written back to the configuration file).
    static const std::vector<std::string>& ImportedFields();

    // Fills the imported fields from the games API's settings record (the answer's `data`).
    // Returns false, changing nothing, when its `name` is missing or empty. A member of the
    // wrong type throws nlohmann::json::exception. The app token of the first attribution
    // service is not a field to import into the file: it is handed back in `adjustAppToken`
    // ("" when that service is inactive), the social SDK's client token in `fbClientToken`.
    bool ImportSettings(const nlohmann::json& data, std::string& adjustAppToken, std::string& fbClientToken);
};
