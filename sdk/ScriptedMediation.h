#pragma once
// An ad-mediation SDK for tests: every call is recorded, nothing happens by itself, and the
// test fires each event by hand. Fired events are delivered like the real ones, in the
// platform phase of the next frame (engine.Frame), never inside the Fire call.
//
// It keeps the rules every implementation keeps, so a service layer tested against it behaves
// the same on the desktop SDK: format calls need initialisation (FireInitialized) and an ad
// unit id; readiness follows the fired events (loaded makes a unit ready, a show spends it);
// a show of an ad that is not ready returns false and reports a display failure.
#include <string>
#include <string_view>
#include <vector>

#include "sdk/AdMediation.h"

namespace sdk {

class ScriptedMediation final : public AdMediation {
public:
    struct Call {
        std::string method;    // "LoadInterstitial", "SetHasUserConsent", ...
        std::string arg;       // the ad unit id, the user id, "true"/"false"; never the SDK key
        std::string extra;     // a placement, a banner position
        bool accepted = true;  // false: the call was a no-op (no id, not initialised, not ready)
    };

    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void SetVerboseLogging(bool enabled) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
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

    // What was called, in order.
    const std::vector<Call>& calls() const { return _calls; }
    size_t CountCalls(std::string_view method) const;
    // The last call of `method`, or nullptr.
    const Call* LastCall(std::string_view method) const;
    void ClearCalls() { _calls.clear(); }

    // The state the calls left.
    bool sdkKeySet() const { return _keySet; }
    const std::string& userId() const { return _userId; }
    bool verboseLogging() const { return _verbose; }
    bool hasUserConsent() const { return _hasUserConsent; }
    bool isAgeRestrictedUser() const { return _ageRestricted; }
    bool bannerCreated(const std::string& adUnitId) const;
    bool bannerShown(const std::string& adUnitId) const;

    // Events, delivered in the next frame. `info` gets the ad unit id and format filled in.
    void FireInitialized(SdkConfiguration configuration = {});
    void FireLoaded(AdFormat format, const std::string& adUnitId, AdInfo info = {});
    void FireLoadFailed(AdFormat format, const std::string& adUnitId,
                        AdError error = {AD_ERROR_NO_FILL, "No Fill"});
    void FireDisplayed(AdFormat format, const std::string& adUnitId, AdInfo info = {});
    void FireDisplayFailed(AdFormat format, const std::string& adUnitId,
                           AdError error = {AD_ERROR_DISPLAY_FAILED, "Display failed"}, AdInfo info = {});
    void FireClicked(AdFormat format, const std::string& adUnitId, AdInfo info = {});
    void FireRevenuePaid(AdFormat format, const std::string& adUnitId, AdInfo info = {});
    void FireHidden(AdFormat format, const std::string& adUnitId, AdInfo info = {});
    void FireReward(const std::string& adUnitId, AdReward reward = {"reward", 1}, AdInfo info = {});

private:
    struct UnitState {
        AdFormat format;
        std::string id;
        bool ready = false;
        bool created = false;  // banners
        bool shown = false;    // banners
    };
    bool Record(std::string method, std::string arg, std::string extra, bool accepted);
    bool Usable(const std::string& adUnitId) const { return _initialized && !adUnitId.empty(); }
    UnitState& Unit(AdFormat format, const std::string& adUnitId);
    const UnitState* FindUnit(AdFormat format, const std::string& adUnitId) const;
    bool Show(AdFormat format, const char* method, const std::string& adUnitId, const std::string& placement);
    static AdInfo Fill(AdInfo info, AdFormat format, const std::string& adUnitId);

    std::vector<Call> _calls;
    std::vector<UnitState> _units;
    bool _keySet = false;
    std::string _userId;
    bool _verbose = false;
    bool _hasUserConsent = false;
    bool _ageRestricted = false;
    bool _initialized = false;
};

}  // namespace sdk
