#pragma once
// The ad-mediation SDK as the service layer sees it: its key and user, initialisation with a
// configuration record, consent flags, interstitial, rewarded and banner formats addressed by
// ad unit id, and the mediation debugger screen.
//
// Events are delivered on the main thread in the platform phase of a later frame, never inside
// the call that caused them. Each delivery is traced as `ad` {format, name} ("name", not
// "event": a trace line's "event" is the line's own kind, here "ad").
//
// Calls that cannot act return false and change nothing: an empty ad unit id, a format call
// before initialisation has finished, a show of an advertisement that is not ready (which
// also reports a display failure, as the platform SDKs do). A second initialisation is
// ignored. Implementations: HouseAdsMediation (desktop), ScriptedMediation (tests).
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/AdRecords.h"
#include "sdk/SdkDispatcher.h"

namespace sdk {

// Events of one full-screen format (interstitials, rewarded advertisements). The first
// argument is always the ad unit id.
struct FullscreenAdEvents {
    engine::Event<const std::string&, const AdInfo&> onLoaded;
    engine::Event<const std::string&, const AdError&> onLoadFailed;
    engine::Event<const std::string&, const AdInfo&> onDisplayed;
    engine::Event<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
    engine::Event<const std::string&, const AdInfo&> onClicked;
    engine::Event<const std::string&, const AdInfo&> onRevenuePaid;
    engine::Event<const std::string&, const AdInfo&> onHidden;
};

struct RewardedAdEvents : FullscreenAdEvents {
    // The user watched to the end; comes before onHidden.
    engine::Event<const std::string&, const AdReward&, const AdInfo&> onReceivedReward;
};

// A banner loads (and reloads) itself once created; each load is one impression.
struct BannerAdEvents {
    engine::Event<const std::string&, const AdInfo&> onLoaded;
    engine::Event<const std::string&, const AdInfo&> onClicked;
    engine::Event<const std::string&, const AdInfo&> onRevenuePaid;
};

enum class BannerPosition { BottomCenter, TopCenter };

class AdMediation {
public:
    AdMediation();
    virtual ~AdMediation() = default;
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;

    // Set-up, before InitializeSdk. The key is a secret of the game's account: it is never
    // logged or shown.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;

    // Starts initialisation; onSdkInitialized follows once, with the configuration record.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

    virtual bool LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual bool ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) = 0;

    virtual bool LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual bool ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) = 0;

    // Creates the banner (hidden) and starts loading it.
    virtual bool CreateBanner(const std::string& adUnitId, BannerPosition position,
                              const std::string& placement = {}) = 0;
    virtual bool ShowBanner(const std::string& adUnitId) = 0;
    virtual bool HideBanner(const std::string& adUnitId) = 0;

    virtual void ShowMediationDebugger() = 0;

    // The game's translation of the texts an SDK draws itself (labels, the taglines of its
    // creatives), asked each time one is drawn; none: they are drawn as they are.
    using TextTranslation = std::function<std::string(const std::string&)>;
    void SetTextTranslation(TextTranslation translation) { _translation = std::move(translation); }

    engine::Event<const SdkConfiguration&> onSdkInitialized;
    FullscreenAdEvents interstitial;
    RewardedAdEvents rewarded;
    BannerAdEvents banner;

protected:
    // Delivery in a later frame (through SdkDispatcher), with the trace line.
    void PostInitialized(const SdkConfiguration& configuration);
    void PostLoaded(AdFormat format, const AdInfo& info);
    void PostLoadFailed(AdFormat format, const std::string& adUnitId, const AdError& error);
    void PostDisplayed(AdFormat format, const AdInfo& info);
    void PostDisplayFailed(AdFormat format, const AdError& error, const AdInfo& info);
    void PostClicked(AdFormat format, const AdInfo& info);
    void PostRevenuePaid(AdFormat format, const AdInfo& info);
    void PostHidden(AdFormat format, const AdInfo& info);
    void PostReward(const AdReward& reward, const AdInfo& info);

    // Posts `fn` to run in a later frame while this SDK lives.
    void Post(std::function<void()> fn);
    // `text` in the game's language.
    std::string Translated(const std::string& text) const { return _translation ? _translation(text) : text; }
    const SdkLife& life() const { return _life; }

private:
    // The full-screen events of a format (nullptr for banners).
    FullscreenAdEvents* Fullscreen(AdFormat format);

    SdkLife _life = std::make_shared<int>(0);
    TextTranslation _translation;
};

}  // namespace sdk
