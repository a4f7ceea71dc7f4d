#pragma once
// The desktop's ad-mediation SDK: house ads (our own games, promoted) drawn with the engine
// over everything else.
//
// - Initialisation, loads and banner refreshes take the latencies of MediationSettings, in
//   real time. A load fills with the settings' fill rate, drawn from the SDK's own seeded
//   generator; a show of a ready ad fails with the display failure rate.
// - An interstitial covers the screen with the promoted game and a countdown; when it ends a
//   close button appears. A rewarded ad plays a "video" (a progress bar) whose end grants the
//   reward; its close button appears after its own countdown, and closing it before the end
//   grants nothing. Clicks on the card or its button report a click; the close button hides
//   the ad. The whole screen catches pointers, so nothing below reacts while an ad shows.
// - The banner is a strip at the bottom (or top) of the screen. Once created it loads; when
//   shown it pays one impression per loaded creative and reloads every refresh interval.
// - The mediation debugger is an overlay listing the SDK's state and every ad unit.
// Each format's screen is a persistent root object made from a template (HouseAdScreens); the
// SDK owns it and destroys it. A screen that cannot be made fails the show as a display failure.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "sdk/AdMediation.h"
#include "sdk/HouseAdScreens.h"
#include "sdk/MediationSettings.h"

namespace sdk {

class HouseAdView;

class HouseAdsMediation final : public AdMediation {
public:
    // Null `settings`: MediationSettings::Load(). Needs a current engine.
    explicit HouseAdsMediation(std::shared_ptr<MediationSettings> settings = nullptr);
    ~HouseAdsMediation() override;

    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void SetVerboseLogging(bool enabled) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initState == InitState::Done; }
    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool restricted) override;

    bool LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    bool ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) override;
    bool LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    bool ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) override;
    bool CreateBanner(const std::string& adUnitId, BannerPosition position,
                      const std::string& placement = {}) override;
    bool ShowBanner(const std::string& adUnitId) override;
    bool HideBanner(const std::string& adUnitId) override;
    void ShowMediationDebugger() override;

    // What is on screen, for tests and the built-in player (which clicks the close button).
    bool IsFullscreenAdShowing() const { return static_cast<bool>(_fullscreen.view); }
    // The close button of the full-screen ad while it can be pressed (null otherwise).
    engine::Ref<engine::Button> FullscreenCloseButton() const;
    // The card of the full-screen ad (a click on it reports a click).
    engine::Ref<engine::Button> FullscreenCard() const { return _fullscreen.card; }
    // The banner strip while it is on screen (null otherwise).
    engine::Ref<engine::Button> VisibleBanner(const std::string& adUnitId) const;
    bool IsDebuggerShowing() const { return static_cast<bool>(_debugger); }
    engine::Ref<engine::Button> DebuggerCloseButton() const { return _debuggerClose; }
    // The debugger's list as it reads now.
    std::string DescribeState() const;

    const MediationSettings& settings() const { return *_settings; }

private:
    enum class InitState { None, Pending, Done, Failed };
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        std::string id;
        UnitState state = UnitState::Idle;
        AdInfo info;  // the loaded creative
        uint64_t timer = 0;
        int loads = 0, fills = 0, shows = 0;
        bool failing = false;  // the last load did not fill (logged once per run of failures)
        // Banners.
        BannerPosition position = BannerPosition::BottomCenter;
        std::string placement;
        bool visible = false;
        bool paid = false;        // this creative's impression was paid
        bool refreshDue = false;  // a refresh came while hidden
        engine::Ref<engine::GameObject> view;
        engine::Ref<engine::Button> strip;
    };
    struct Fullscreen {
        std::string key;
        engine::Ref<engine::GameObject> view;
        engine::Ref<HouseAdView> clock;
        engine::Ref<engine::Button> card, close;
        bool rewardGranted = false;
    };

    static std::string KeyOf(AdFormat format, const std::string& adUnitId);
    bool CanUse(const std::string& adUnitId, const char* call) const;
    Unit& UnitOf(AdFormat format, const std::string& adUnitId);
    const Unit* FindUnit(AdFormat format, const std::string& adUnitId) const;
    bool Load(AdFormat format, const std::string& adUnitId);
    void FinishLoad(const std::string& key);
    bool Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    // False when the screen could not be made (logged).
    bool BuildFullscreen(Unit& unit);
    void CloseFullscreen();
    void OnVideoEnd();
    bool BuildBanner(Unit& unit);
    void UpdateBanner(Unit& unit);
    void ScheduleBannerRefresh(Unit& unit, float seconds);
    AdInfo NewCreative(const Unit& unit);
    // The creative the unit loaded (the fallback one when the settings no longer have it).
    HouseCreative CreativeOf(const Unit& unit) const;
    TranslateText Translation() const;
    double Revenue(AdFormat format) const;
    bool Roll(float chance);
    void Verbose(const std::string& message) const;
    void CloseDebugger();
    // `fn` guarded by this SDK's life, for UI callbacks.
    std::function<void()> Guarded(void (HouseAdsMediation::*method)());

    std::shared_ptr<MediationSettings> _settings;
    std::mt19937 _rng;
    bool _keySet = false;
    std::string _userId;
    bool _verbose = false;
    bool _hasUserConsent = false;
    bool _consentSet = false;
    bool _ageRestricted = false;
    InitState _initState = InitState::None;
    std::map<std::string, Unit> _units;
    Fullscreen _fullscreen;
    int _creativeCursor = 0;
    engine::Ref<engine::GameObject> _debugger;
    engine::Ref<engine::Button> _debuggerClose;
};

}  // namespace sdk
