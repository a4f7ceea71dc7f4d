#pragma once
// The game's calls into the publisher service layer, in one place: the interstitial step of the
// menu buttons, the settings panel, the connectivity check of the home screen, level start and
// finish reports, and the log categories of the service configuration.
//
// The managers are those of the service root's tree (the registry's qsManager). Without a
// service root (tests of the game alone, tools) the game runs as with a service layer that shows
// nothing: an interstitial request completes at once, no advertisement is visible, reports go
// nowhere and no log category is on.
#include <functional>

class AdsManager;
class SettingManager;
class NoInternetManager;

class ServiceLayer {
public:
    ServiceLayer() = delete;

    // Flag of the resource-loading logs in the configuration's log categories.
    static constexpr unsigned LOG_RESOURCE_LOAD = 1;

    // Calls `action` exactly once: at once when no interstitial is due, else when the
    // interstitial step ends. True when an interstitial is going to show.
    static bool ShowInterstitial(std::function<void()> action, float delai, bool force);
    static bool IsInterstitialOrRewardedVisible();
    static void ShowSettings();
    static void CheckInternet();
    static void OnGameStarted(int level);
    static void OnGameFinished(bool levelComplete, float score);
    static bool IsLogActive(unsigned category);

    // The managers of the service tree, or nullptr.
    static AdsManager* Ads();
    static SettingManager* Settings();
    static NoInternetManager* NoInternet();
};
