/*
 * Runs the banner, interstitial and rewarded ads on top of the mediation SDK. Awake hooks up and
 * starts the SDK, OnSdkInitialized passes on the consent and enables the formats that have a key,
 * and from there the SDK's events drive the rest. The full-screen formats share their handlers
 * through tables of member pointers: a show request stores its action and marks the format
 * pending, and a close or a failed display leads to Complete, which runs the action. A display
 * stops game time, while a real-time countdown spaces the interstitials.
 */
#include "services/AdsManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Image.h"
#include "sdk/Sdks.h"
#include "services/AnalyticsManager.h"
#include "services/GdprManager.h"
#include "services/I18nManager.h"
#include "services/MmpManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "services/RateManager.h"
#include "services/SessionData.h"
#include "services/SoundManager.h"

DF_REFLECT(AdsManager, "AdsManager") {
    type.Base<BaseManager>();
    type.Field("iInterstitial", &AdsManager::iInterstitial);
    type.Field("iLoader", &AdsManager::iLoader);
    type.Field("iBanner", &AdsManager::iBanner);
    type.Field("delayInterstitialOverride", &AdsManager::delayInterstitialOverride);
    type.Field("rewardedResetDelayOverride", &AdsManager::rewardedResetDelayOverride);
}

namespace {

// Spinner speed, degrees per second of game time (clockwise).
constexpr float LOADER_DEGREES_PER_SECOND = -270.0f;

void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    // The images are optional; a scene without one just shows nothing.
    if (image) image->gameObject().SetActive(shown);
}

}  // namespace

void AdsManager::DeclareSettings() {
    // The build may carry a default key (DROPFORT_SDK_KEY); the run or the data folder can
    // replace it.
    engine::Settings::Declare(
        AdsManager::SDK_KEY_SETTING, DROPFORT_SDK_KEY,
        "key of the game's account at the ad-mediation SDK (a secret: give it here or in "
        "the data folder's service-secrets.json)");
    engine::Settings::Declare(AdsManager::PUBLISHER_HOST_SETTING, "https://quarlstone.example",
                              "the publisher's web host, home of its privacy-policy pages");
}

std::string AdsManager::DATA_PRIVACY_URL() {
    return engine::Settings::GetString(PUBLISHER_HOST_SETTING) + "/privacy-policy";
}

std::string AdsManager::SDK_KEY() { return engine::Settings::GetString(SDK_KEY_SETTING); }

sdk::AdMediation& AdsManager::Mediation() const { return sdk::Sdks::Current().mediation(); }

QSConfig& AdsManager::Config() const { return *qsManager()->qsConfig; }

QSDataManager& AdsManager::Data() const { return *qsManager()->dataManager; }

AnalyticsManager* AdsManager::Analytics() const { return qsManager()->analyticsManager.TryGet(); }

void AdsManager::PauseMusic() const {
    if (SoundManager* sound = qsManager()->soundManager.TryGet()) sound->PauseMusic();
}

void AdsManager::UnPauseMusic() const {
    if (SoundManager* sound = qsManager()->soundManager.TryGet()) sound->UnPauseMusic();
}

std::string AdsManager::GetInterstitialKey() const { return Config().AndroidInterstitial; }
std::string AdsManager::GetRewardedKey() const { return Config().AndroidRewarded; }
std::string AdsManager::GetBannerKey() const { return Config().AndroidBanner; }
std::string AdsManager::GetAmazonAppID() const { return Config().AmazonAndroidAppID; }
std::string AdsManager::GetAmazonInterstitialKey() const { return Config().AmazonAndroidInterstitial; }
std::string AdsManager::GetAmazonRewardedKey() const { return Config().AmazonAndroidRewarded; }
std::string AdsManager::GetAmazonBannerKey() const { return Config().AmazonAndroidBanner; }

void AdsManager::Awake() {
    // Done before the early return, so other services find this manager even when no ads are
    // configured; its formats then stay disabled and show requests are refused.
    qsManager()->adsManager = this;
    SetShown(iBanner, false);
    SetShown(iInterstitial, false);
    // One key is enough to start the SDK. Each format checks its own key again later.
    if (GetInterstitialKey().empty() && GetRewardedKey().empty() && GetBannerKey().empty()) {
        QSConfig::LogWarning("[Ads] not init");
        return;
    }
    sdk::AdMediation& mediation = Mediation();
    // The listener and the settings below go in before InitializeSdk, so the completion event
    // cannot be missed and the SDK starts with its key and user id.
    mediation.onSdkInitialized.Add(this, &AdsManager::OnSdkInitialized);
    mediation.SetSdkKey(SDK_KEY());
    mediation.SetUserId(engine::SystemInfo::deviceUniqueIdentifier());
    mediation.SetVerboseLogging(HasFlag(Config().activeLogs, QSLogCategories::ApplovinMax));
    // The SDK's own texts in the player's language, looked up when drawn.
    mediation.SetTextTranslation([](const std::string& text) {
        // The language service is looked up at each call, because it may not exist yet when this
        // function is installed or may be gone when it runs. The text then stays as it is.
        const engine::Ref<QSManager>& root = BaseManager::qsManager();
        const I18nManager* languages = root ? root->i18nManager.TryGet() : nullptr;
        return languages ? languages->GetString(text) : text;
    });
    mediation.InitializeSdk();
}

void AdsManager::OnSdkInitialized(const sdk::SdkConfiguration& configuration) {
    // A second event would add every listener again, and each show, click and payment would be
    // counted twice.
    if (_sdkInitialized) return;
    _sdkInitialized = true;
    _sdkConfiguration = configuration;
    if (MmpManager* mmp = qsManager()->mmpManager.TryGet()) mmp->Init();
    // This flag decides whether DisplayGDPR opens the consent popup or only the privacy page.
    if (configuration.consentDialogState == sdk::ConsentDialogState::Applies) _hasDataPrivacy = true;
    // Consent goes to the SDK before the formats below request their first ads.
    InitConsent();
    _tooSmallRevenuesBF = Data().GetBrackenfallRevenue();
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdsManager::InitConsent() {
    sdk::AdMediation& mediation = Mediation();
    mediation.SetHasUserConsent(Data().GetGdprAds());
    mediation.SetIsAgeRestrictedUser(false);
}

// ---- banner ----

void AdsManager::InitializeBannerAds() {
    const std::string key = GetBannerKey();
    if (key.empty()) return;
    // HideBanner refuses to work until this is set, so it comes before the call at the end of this
    // method.
    _isEnableBanner = true;
    sdk::AdMediation& mediation = Mediation();
    mediation.CreateBanner(key, sdk::BannerPosition::BottomCenter, BANNER_PLACEMENT);
    mediation.banner.onClicked.Add(this, [this](const std::string& id, const sdk::AdInfo&) {
        // The handlers compare the ad unit id first, so an event for another unit is not counted
        // as this banner's.
        if (id != GetBannerKey()) return;
        if (AnalyticsManager* analytics = Analytics()) analytics->BannerClick();
    });
    mediation.banner.onLoaded.Add(this, [this](const std::string& id, const sdk::AdInfo&) {
        if (id != GetBannerKey()) return;
        if (AnalyticsManager* analytics = Analytics()) analytics->BannerShow();
    });
    mediation.banner.onRevenuePaid.Add(this, [this](const std::string& id, const sdk::AdInfo& info) {
        if (id != GetBannerKey()) return;
        if (AnalyticsManager* analytics = Analytics())
            analytics->GetSession().ads_banner.push_back(OnAdRevenuePaidEvent(id, info));
    });
    if (Config().BannerDisplayOnInit) HideBanner(false);
}

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        QSConfig::LogWarning("[Ads] not init");
        return;
    }
    // The wish is remembered because DisplayGDPR needs to know whether to bring the banner back.
    _bannerHide = hide;
    if (hide)
        Mediation().HideBanner(GetBannerKey());
    else
        Mediation().ShowBanner(GetBannerKey());
    SetShown(iBanner, !hide);
}

void AdsManager::DisplayGDPR() {
    if (!_hasDataPrivacy) {
        engine::Application::OpenURL(DATA_PRIVACY_URL());
        return;
    }
    const bool bannerWasShown = !_bannerHide;
    if (bannerWasShown) HideBanner(true);
    // The popup closes at some later time, when this manager may have been destroyed. The
    // reference then tests false, where a captured `this` would dangle.
    const engine::Ref<AdsManager> self(this);
    qsManager()->gdprManager->Show([self, bannerWasShown] {
        if (!self) return;
        // The player may have changed the choice in the popup, so it is read from the data again
        // and passed to the SDK.
        self->InitConsent();
        if (bannerWasShown) self->HideBanner(false);
    });
}

// ---- full-screen formats ----

struct AdsManager::FormatRules {
    // What differs between the two full-screen formats is held as pointers to members, so one set
    // of handlers can serve both. A new rule needs an entry in both tables below.
    std::string (AdsManager::*key)() const;
    void (AdsManager::*load)();
    void (AnalyticsManager::*shown)();
    void (AnalyticsManager::*clicked)();
    std::vector<AdData> SessionData::*revenues;
    void (QSDataManager::*countShow)();
};

const AdsManager::FormatRules AdsManager::INTERSTITIAL_RULES{
    .key = &AdsManager::GetInterstitialKey,
    .load = &AdsManager::LoadInterstitial,
    .shown = &AnalyticsManager::InterstitialShow,
    .clicked = &AnalyticsManager::InterstitialClick,
    .revenues = &SessionData::ads_interstitial,
    .countShow = &QSDataManager::IncrementInterstitialsNb,
};
const AdsManager::FormatRules AdsManager::REWARDED_RULES{
    .key = &AdsManager::GetRewardedKey,
    .load = &AdsManager::LoadRewardedAd,
    .shown = &AnalyticsManager::RewardedShow,
    .clicked = &AnalyticsManager::RewardedClick,
    .revenues = &SessionData::ads_rewarded,
    .countShow = &QSDataManager::IncrementRewardedsNb,
};

std::string AdsManager::KeyOf(const Fullscreen& format) const { return (this->*format.rules->key)(); }

bool AdsManager::Enable(Fullscreen& format, sdk::FullscreenAdEvents& events) {
    // Without a key the format stays disabled and gets no listeners; the false return tells the
    // caller to skip the first load too.
    if (KeyOf(format).empty()) return false;
    format.enabled = true;
    // `format` is a member: it lives as long as these listeners.
    Fullscreen* f = &format;
    events.onLoadFailed.Add(this, [this, f](const std::string& id, const sdk::AdError&) {
        // Each failed load schedules one more attempt, so retries go on for as long as loading
        // fails. A load that succeeds ends the chain.
        if (id == KeyOf(*f)) StartCoroutine(ReloadAfter(f->rules->load));
    });
    events.onDisplayFailed.Add(this,
                               [this, f](const std::string& id, const sdk::AdError&, const sdk::AdInfo&) {
                                   if (id == KeyOf(*f)) OnDisplayFailed(*f);
                               });
    events.onDisplayed.Add(this, [this, f](const std::string& id, const sdk::AdInfo&) {
        if (id == KeyOf(*f)) OnDisplayed(*f);
    });
    events.onClicked.Add(this, [this, f](const std::string& id, const sdk::AdInfo&) {
        if (id != KeyOf(*f)) return;
        if (AnalyticsManager* analytics = Analytics()) (analytics->*f->rules->clicked)();
    });
    events.onRevenuePaid.Add(this, [this, f](const std::string& id, const sdk::AdInfo& info) {
        if (id != KeyOf(*f)) return;
        if (AnalyticsManager* analytics = Analytics())
            (analytics->GetSession().*f->rules->revenues).push_back(OnAdRevenuePaidEvent(id, info));
    });
    events.onHidden.Add(this, [this, f](const std::string& id, const sdk::AdInfo&) {
        if (id == KeyOf(*f)) OnHidden(*f);
    });
    return true;
}

void AdsManager::OnDisplayed(Fullscreen& format) {
    // A repeated display event while the ad is up is not counted again and does not touch the
    // saved time scale.
    if (format.visible) return;
    FullscreenShown(format.visible);
    if (AnalyticsManager* analytics = Analytics()) (analytics->*format.rules->shown)();
    (Data().*format.rules->countShow)();
}

void AdsManager::OnHidden(Fullscreen& format) {
    // Time and music are back before Complete runs the caller's action, so the action meets a
    // running game. Loading the next ad does not wait for the action either.
    FullscreenClosed(format.visible);
    (this->*format.rules->load)();
    UnPauseMusic();
    // The reward flag matters only to the rewarded format; Complete ignores it for an
    // interstitial.
    Complete(format, _finishRewarded);
    if (RestartsPacing(format)) _delayInterstitial = GetInterstitialDelay();
}

void AdsManager::OnDisplayFailed(Fullscreen& format) {
    (this->*format.rules->load)();
    // A request that is no longer pending has already been answered. A visible ad will still be
    // closed, and OnHidden answers it then.
    if (!format.pending || format.visible) return;
    // Nothing will close: the request ends here.
    UnPauseMusic();
    Complete(format, false);
}

void AdsManager::Complete(Fullscreen& format, bool reward) {
    format.pending = false;
    // The format is recognised by its address, so callers must pass the member itself and never a
    // copy.
    if (&format == &_interstitial) {
        SetShown(iInterstitial, false);
        // The action is moved out and the member cleared before the call, because the action may
        // ask for another ad. Clearing afterwards would wipe the action which that new request had
        // just stored. The explicit null is needed since a moved-from std::function has no
        // specified content.
        std::function<void()> action = std::move(aInterstitial);
        aInterstitial = nullptr;
        if (action) action();
    } else {
        std::function<void(bool)> action = std::move(aRewarded);
        aRewarded = nullptr;
        if (action) action(reward);
    }
}

bool AdsManager::RestartsPacing(const Fullscreen& format) const {
    // An interstitial restarts the countdown whatever the settings. For a rewarded ad either the
    // configuration or the override is enough, so the override can switch the restart on but
    // cannot switch it off.
    return &format == &_interstitial || Config().rewardedResetDelay ||
           rewardedResetDelayOverride == RewardedResetDelayOverride::True;
}

// ---- interstitials ----

void AdsManager::InitializeInterstitialAds() {
    if (!Enable(_interstitial, Mediation().interstitial)) return;
    // The countdown starts full, so the first interstitial also waits: with an interval of 30,
    // unforced requests are refused for the first 30 seconds.
    _delayInterstitial = GetInterstitialDelay();
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() { Mediation().LoadInterstitial(GetInterstitialKey()); }

float AdsManager::GetInterstitialDelay() const {
    // Zero is a real override, meaning no wait between interstitials; only a negative value falls
    // back to the configuration.
    return delayInterstitialOverride >= 0 ? delayInterstitialOverride : Config().InterstitialInterval;
}

bool AdsManager::IsInterstitial(bool force) const {
    if (!_canDisplayInterstitial || !_interstitial.enabled) return false;
    // `force` skips the countdown alone. The other conditions, a loaded ad among them, still hold.
    if (_delayInterstitial > 0 && !force) return false;
    // An interstitial must not open over the rating popup.
    if (const RateManager* rate = qsManager()->rateManager.TryGet(); rate && rate->IsShow()) return false;
    return Mediation().IsInterstitialReady(GetInterstitialKey());
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
    if (!IsInterstitial(force)) {
        // A refusal sets the flag again, so a cleared flag suppresses a single request and the
        // next one is judged normally. The action runs at once, so the caller's flow goes on
        // without an ad.
        _canDisplayInterstitial = true;
        if (action) action();
        return false;
    }
    // A negative delay shows the ad at once without the cover image, zero shows both at once, and
    // 1.5 shows the image first and the ad 1.5 seconds later.
    SetShown(iInterstitial, delai >= 0);
    PauseMusic();
    aInterstitial = std::move(action);
    // Marked before the ad is asked for, because OnDisplayFailed answers only pending requests;
    // otherwise the action could be left waiting.
    _interstitial.pending = true;
    if (delai <= 0)
        _ShowInterstitial();
    else
        StartCoroutine(ShowInterstitialAfter(delai));
    return true;
}

void AdsManager::_ShowInterstitial() { Mediation().ShowInterstitial(GetInterstitialKey()); }

// ---- rewarded ----

void AdsManager::InitializeRewardedAds() {
    sdk::RewardedAdEvents& events = Mediation().rewarded;
    if (!Enable(_rewarded, events)) return;
    events.onReceivedReward.Add(this,
                                [this](const std::string& id, const sdk::AdReward&, const sdk::AdInfo&) {
                                    // The reward comes as an event of its own and is only noted
                                    // here. OnHidden hands it to the caller, so it counts when it
                                    // arrives before the close.
                                    if (id == GetRewardedKey()) _finishRewarded = true;
                                });
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() { Mediation().LoadRewardedAd(GetRewardedKey()); }

bool AdsManager::IsRewardBasedVideo() const {
    return _rewarded.enabled && Mediation().IsRewardedAdReady(GetRewardedKey());
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    // Stored before the readiness test, so that a refusal can go through Complete, which calls it
    // with false and clears it.
    aRewarded = std::move(action);
    if (!IsRewardBasedVideo()) {
        Complete(_rewarded, false);
        return false;
    }
    PauseMusic();
    // Reset for each show; otherwise a reward earned earlier would also be paid for an ad the
    // player abandons.
    _finishRewarded = false;
    _rewarded.pending = true;
    Mediation().ShowRewardedAd(GetRewardedKey());
    return true;
}

// ---- shared ----

void AdsManager::TimeScaleOff() {
    // The current scale is saved rather than assumed to be 1, so a game that was paused or slowed
    // returns to that state.
    _onDisplayTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
}

void AdsManager::TimeScaleOn() { engine::Time::SetTimeScale(_onDisplayTimeScale); }

void AdsManager::FullscreenShown(bool& visible) {
    // Read before `visible` is set, so only the first ad on screen saves the scale. If a second ad
    // opened over it and saved too, it would store 0 and time would never start again.
    const bool first = !IsInterstitialOrRewardedVisible();
    visible = true;
    if (first) TimeScaleOff();
}

void AdsManager::FullscreenClosed(bool& visible) {
    if (!visible) return;  // a close without a display leaves time alone
    visible = false;
    // Time restarts with the last ad to close: with both formats up at a saved scale of 1, the
    // first close leaves it at 0 and the second brings back 1.
    if (!IsInterstitialOrRewardedVisible()) TimeScaleOn();
}

AdData AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo) const {
    AdData data;
    data.revenue = static_cast<float>(adInfo.revenue);
    data.country_code = _sdkConfiguration.countryCode;
    data.network_name = adInfo.networkName;
    // The id inside the description wins; the id of the event fills in when that one is empty.
    data.ad_unit_id = adInfo.adUnitIdentifier.empty() ? adUnitId : adInfo.adUnitIdentifier;
    data.network_placement = adInfo.networkPlacement;
    data.placement = adInfo.placement;
    data.creative_id = adInfo.creativeIdentifier;
    return data;
}

void AdsManager::Update() {
    if (iLoader) {
        engine::Transform& t = iLoader->transform();
        // The step is scaled by game time, so a frame of 0.1 seconds turns the spinner by 27
        // degrees and it stands still while an ad has stopped time.
        t.SetLocalRotation(t.localRotation() *
                           engine::Euler(0, 0, LOADER_DEGREES_PER_SECOND * engine::Time::deltaTime()));
    }
    // The countdown uses unscaled time, so it keeps running while the time scale is 0. It may end
    // slightly below zero, which the tests for > 0 treat as finished.
    if (_delayInterstitial > 0) _delayInterstitial -= engine::Time::unscaledDeltaTime();
}

engine::Routine AdsManager::ReloadAfter(void (AdsManager::*load)()) {
    // The pause keeps a failing load from being repeated in a tight loop. `load` is a parameter,
    // so the coroutine holds its own copy across the wait.
    co_await engine::Seconds(RELOAD_DELAY);
    (this->*load)();
}

engine::Routine AdsManager::ShowInterstitialAfter(float seconds) {
    // The format stays pending during the wait, with the music paused and the action stored.
    co_await engine::Seconds(seconds);
    _ShowInterstitial();
}
