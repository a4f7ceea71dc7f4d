#pragma once
// Starts the ad-mediation SDK and shows full-screen advertisements: interstitials between
// levels, with fixed pacing, and rewarded videos on request; and the banner, with the
// data-privacy consent it passes to the SDK.
//
// Pacing of interstitials (IsInterstitial): the first request after each start of the app is
// refused (its action runs at once), and no interstitial shows sooner than the interval
// (GetInterstitialDelay, 20 s of real time by default) after the SDK finished initialising or
// after the previous interstitial closed. A refused request always completes synchronously.
//
// While a full-screen advertisement is on screen the engine's time scale is 0 and the music is
// paused; the time scale it had is restored when the last one closes. Failed loads retry after
// 2 s of game time; failed displays reload at once and complete the pending request (its
// action runs, the music resumes), so a menu waiting on it always goes on.
//
// SDK events come in later frames; events for other ad unit ids are ignored, and repeated
// events (a second initialisation, a second display, a close without a display) never count
// twice or stop time for good.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "sdk/AdRecords.h"
#include "services/AdData.h"
#include "services/BaseManager.h"
#include "services/RewardedResetDelayOverride.h"

namespace engine {
class Image;
}
namespace sdk {
class AdMediation;
struct FullscreenAdEvents;
}  // namespace sdk
class AnalyticsManager;
class QSConfig;
class QSDataManager;

class AdsManager : public BaseManager {
public:
    // Declares the settings of this class (from its library's list of types).
    static void DeclareSettings();
    DF_REFLECTED(AdsManager);
    static constexpr int EXECUTION_ORDER = -14;

    // Settings: the mediation SDK's key (a secret) and the publisher's web host.
    static constexpr const char* SDK_KEY_SETTING = "SDK_KEY";
    static constexpr const char* PUBLISHER_HOST_SETTING = "PublisherHost";
    static constexpr const char* BANNER_PLACEMENT = "MY_BANNER_PLACEMENT";
    // Seconds of game time before a failed load is tried again.
    static constexpr float RELOAD_DELAY = 2.0f;

    // The publisher's privacy-policy page: the publisher's host + "/privacy-policy".
    static std::string DATA_PRIVACY_URL();
    static std::string SDK_KEY();

    // The platform's tracking-consent flow (none on this platform); copied into the session.
    bool isConsentFlowShown = false;
    int32_t consentFlowStatus = 0;

    // Set on the template: the overlay over the game while a delayed interstitial is pending,
    // a spinner turned every frame, and the placeholder behind the banner.
    engine::Ref<engine::Image> iInterstitial;
    engine::Ref<engine::Image> iLoader;
    engine::Ref<engine::Image> iBanner;

    // The completions of the pending rewarded and interstitial requests.
    std::function<void(bool)> aRewarded;
    std::function<void()> aInterstitial;

    // 0 or more replaces the configuration's InterstitialInterval.
    float delayInterstitialOverride = -1;
    RewardedResetDelayOverride rewardedResetDelayOverride = RewardedResetDelayOverride::NoOverride;

    bool rewardedVisible() const { return _rewarded.visible; }
    bool interstitialVisible() const { return _interstitial.visible; }
    // Seconds left before the next interstitial may show (may be below 0).
    float delayInterstitial() const { return _delayInterstitial; }

    // Asks for an interstitial after `delai` seconds of game time (now when `delai` <= 0; the
    // overlay iInterstitial shows meanwhile when `delai` >= 0). `force` skips only the pause.
    // True when one is going to show: `action` then runs when it closes (or fails to show).
    // False when none may show now: `action` has already run.
    bool ShowInterstitial(std::function<void()> action, float delai, bool force);
    bool IsInterstitial(bool force) const;
    // Shows a rewarded advertisement; `action` gets whether the reward was earned when it closes
    // (false at once, and the result false, when none is ready).
    bool ShowRewarded(std::function<void(bool)> action);
    bool IsRewardBasedVideo() const;
    bool IsInterstitialOrRewardedVisible() const { return _interstitial.visible || _rewarded.visible; }
    float GetInterstitialDelay() const;
    void LoadInterstitial();
    void LoadRewardedAd();
    // Saves the engine's time scale and sets it to 0; TimeScaleOn restores the saved one.
    void TimeScaleOff();
    void TimeScaleOn();
    // The session's revenue record of one paid impression.
    AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo) const;
    std::string GetAppTrackingStatus() const { return ""; }

    // Hides (true) or shows (false) the banner and its placeholder; only warns when the banner
    // was not created.
    void HideBanner(bool hide);
    // The settings panel's data-privacy action: the consent panel where consent rules apply to
    // the player (the banner hidden meanwhile), else the privacy-policy page in the browser.
    void DisplayGDPR();
    // Passes the stored advertising consent to the SDK (and that the user is not age-restricted).
    void InitConsent();

    // The ad unit ids of the configuration.
    std::string GetInterstitialKey() const;
    std::string GetRewardedKey() const;
    std::string GetBannerKey() const;
    // Ids of the second ad source; its start and banner request do nothing.
    std::string GetAmazonAppID() const;
    std::string GetAmazonInterstitialKey() const;
    std::string GetAmazonRewardedKey() const;
    std::string GetAmazonBannerKey() const;
    void InitAmazon() {}
    void RequestAmazonBanner() {}

    // Set-up state.
    bool isEnableInterstitial() const { return _interstitial.enabled; }
    bool isEnableRewarded() const { return _rewarded.enabled; }
    bool isEnableBanner() const { return _isEnableBanner; }
    bool bannerHide() const { return _bannerHide; }
    bool hasDataPrivacy() const { return _hasDataPrivacy; }
    const sdk::SdkConfiguration& sdkConfiguration() const { return _sdkConfiguration; }
    // The stored revenue map as read when the formats were set up.
    const std::map<std::string, double>& tooSmallRevenuesBF() const { return _tooSmallRevenuesBF; }

    // Turns the spinner and counts the pause down in real time, every frame.
    void Update() override;

protected:
    void Awake() override;

private:
    sdk::AdMediation& Mediation() const;
    QSConfig& Config() const;
    QSDataManager& Data() const;
    AnalyticsManager* Analytics() const;
    void PauseMusic() const;
    void UnPauseMusic() const;

    // What differs between the two full-screen formats (AdsManager.cpp).
    struct FormatRules;
    static const FormatRules INTERSTITIAL_RULES;
    static const FormatRules REWARDED_RULES;
    // What the manager follows of one full-screen format.
    struct Fullscreen {
        const FormatRules* rules;
        bool enabled = false;
        bool visible = false;
        // A request was accepted and its advertisement has not closed or failed yet.
        bool pending = false;
    };

    void OnSdkInitialized(const sdk::SdkConfiguration& configuration);
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    // Enables the format when it has an ad unit id and follows its SDK events; false without one.
    bool Enable(Fullscreen& format, sdk::FullscreenAdEvents& events);
    std::string KeyOf(const Fullscreen& format) const;
    void _ShowInterstitial();

    void OnDisplayed(Fullscreen& format);
    void OnHidden(Fullscreen& format);
    void OnDisplayFailed(Fullscreen& format);
    // Ends the pending request: its action runs (a rewarded one's with `reward`).
    void Complete(Fullscreen& format, bool reward);
    // Whether the interstitial interval starts again when an advertisement of `format` closes.
    bool RestartsPacing(const Fullscreen& format) const;
    // Stops game time as the first full-screen advertisement appears, restores it as the last closes.
    void FullscreenShown(bool& visible);
    void FullscreenClosed(bool& visible);

    engine::Routine ReloadAfter(void (AdsManager::*load)());
    engine::Routine ShowInterstitialAfter(float seconds);

    Fullscreen _interstitial{&INTERSTITIAL_RULES};
    Fullscreen _rewarded{&REWARDED_RULES};
    bool _finishRewarded = false;
    float _delayInterstitial = 0;
    bool _isEnableBanner = false;
    bool _bannerHide = true;
    bool _hasDataPrivacy = false;
    bool _canDisplayInterstitial = false;
    bool _sdkInitialized = false;
    sdk::SdkConfiguration _sdkConfiguration;
    float _onDisplayTimeScale = 1;
    std::map<std::string, double> _tooSmallRevenuesBF;
};
