/*
 * Stands in for an ad SDK by logging calls and keeping a small state per ad unit, which the Fire
 * methods and the calls change together. A load is merely logged; FireLoaded later marks the unit
 * ready, and a successful show clears that mark again. The Fire methods that change state post the
 * change first and the event second, so both arrive in a later frame in that order. Format calls
 * made before the initialised state has arrived are logged as refused.
 */
#include "sdk/ScriptedMediation.h"

namespace sdk {

namespace {
const char* Flag(bool b) { return b ? "true" : "false"; }
const char* PositionName(BannerPosition p) {
    return p == BannerPosition::TopCenter ? "TopCenter" : "BottomCenter";
}
}  // namespace

// Hands `accepted` back so that callers can log and return in one statement. Refused calls are
// logged as well, which lets a test check for them.
bool ScriptedMediation::Record(std::string method, std::string arg, std::string extra, bool accepted) {
    _calls.push_back(Call{std::move(method), std::move(arg), std::move(extra), accepted});
    return accepted;
}

size_t ScriptedMediation::CountCalls(std::string_view method) const {
    size_t n = 0;
    for (const Call& c : _calls)
        if (c.method == method) ++n;
    return n;
}

const ScriptedMediation::Call* ScriptedMediation::LastCall(std::string_view method) const {
    // Searches from the newest call. The pointer refers into the log, so it is valid until the
    // next recorded call or ClearCalls.
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
        if (it->method == method) return &*it;
    return nullptr;
}

// Finds the unit or adds it with all flags false. Format and id together form the key, so one id
// used for two formats has two separate states. Adding another unit may move the list, so don't
// hold the reference across a second call.
ScriptedMediation::UnitState& ScriptedMediation::Unit(AdFormat format, const std::string& adUnitId) {
    for (UnitState& u : _units)
        if (u.format == format && u.id == adUnitId) return u;
    _units.push_back(UnitState{format, adUnitId});
    return _units.back();
}

const ScriptedMediation::UnitState* ScriptedMediation::FindUnit(AdFormat format,
                                                                const std::string& adUnitId) const {
    // The read-only counterpart of Unit: asking about an unknown unit adds nothing and gives
    // nullptr.
    for (const UnitState& u : _units)
        if (u.format == format && u.id == adUnitId) return &u;
    return nullptr;
}

AdInfo ScriptedMediation::Fill(AdInfo info, AdFormat format, const std::string& adUnitId) {
    // An id set by the test is kept, while the format is overwritten in every case so that it
    // matches the event.
    if (info.adUnitIdentifier.empty()) info.adUnitIdentifier = adUnitId;
    info.format = format;
    return info;
}

// The key is a secret: only whether one was given is recorded.
void ScriptedMediation::SetSdkKey(const std::string& key) {
    // Passing an empty key later clears the flag again.
    _keySet = !key.empty();
    Record("SetSdkKey", _keySet ? "<set>" : "", "", true);
}

void ScriptedMediation::SetUserId(const std::string& userId) {
    _userId = userId;
    Record("SetUserId", userId, "", true);
}

void ScriptedMediation::SetVerboseLogging(bool enabled) {
    _verbose = enabled;
    Record("SetVerboseLogging", Flag(enabled), "", true);
}

// Leaves the SDK uninitialised; the test decides when that ends by calling FireInitialized.
void ScriptedMediation::InitializeSdk() { Record("InitializeSdk", "", "", true); }

void ScriptedMediation::SetHasUserConsent(bool consent) {
    _hasUserConsent = consent;
    Record("SetHasUserConsent", Flag(consent), "", true);
}

void ScriptedMediation::SetIsAgeRestrictedUser(bool restricted) {
    _ageRestricted = restricted;
    Record("SetIsAgeRestrictedUser", Flag(restricted), "", true);
}

bool ScriptedMediation::LoadInterstitial(const std::string& adUnitId) {
    // True means the request was taken, not that an ad is there: readiness stays as it was until a
    // fired event changes it.
    return Record("LoadInterstitial", adUnitId, "", Usable(adUnitId));
}

bool ScriptedMediation::LoadRewardedAd(const std::string& adUnitId) {
    return Record("LoadRewardedAd", adUnitId, "", Usable(adUnitId));
}

bool ScriptedMediation::IsInterstitialReady(const std::string& adUnitId) const {
    const UnitState* u = FindUnit(AdFormat::Interstitial, adUnitId);
    return u && u->ready;
}

bool ScriptedMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    const UnitState* u = FindUnit(AdFormat::Rewarded, adUnitId);
    return u && u->ready;
}

// Has three outcomes. An unusable call is refused without an event, a unit that is not ready is
// refused with a posted display failure, and a ready one is spent and accepted. After one
// FireLoaded has been delivered, the first show returns true and a second returns false with
// AD_ERROR_NOT_READY. Success posts nothing, so the displayed, hidden and reward events are left
// to the test.
bool ScriptedMediation::Show(AdFormat format, const char* method, const std::string& adUnitId,
                             const std::string& placement) {
    if (!Usable(adUnitId)) return Record(method, adUnitId, placement, false);
    UnitState& u = Unit(format, adUnitId);
    if (!u.ready) {
        AdInfo info;
        info.placement = placement;
        PostDisplayFailed(format, AdError{AD_ERROR_NOT_READY, "Ad not ready"}, Fill(info, format, adUnitId));
        return Record(method, adUnitId, placement, false);
    }
    // One load pays for one show; without this a unit would stay ready for ever.
    u.ready = false;
    return Record(method, adUnitId, placement, true);
}

bool ScriptedMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    return Show(AdFormat::Interstitial, "ShowInterstitial", adUnitId, placement);
}

bool ScriptedMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    return Show(AdFormat::Rewarded, "ShowRewardedAd", adUnitId, placement);
}

bool ScriptedMediation::CreateBanner(const std::string& adUnitId, BannerPosition position,
                                     const std::string& placement) {
    const bool ok = Usable(adUnitId);
    // Creating does not show the banner, and creating it again leaves its shown flag as it was.
    if (ok) Unit(AdFormat::Banner, adUnitId).created = true;
    // Position and placement share one text, such as "TopCenter home". With an empty placement the
    // text still ends in the separating space, which matters when comparing it.
    return Record("CreateBanner", adUnitId, std::string(PositionName(position)) + " " + placement, ok);
}

bool ScriptedMediation::ShowBanner(const std::string& adUnitId) {
    // Checks creation through the read-only lookup first, so a refused call leaves no new unit
    // behind.
    const bool ok = Usable(adUnitId) && bannerCreated(adUnitId);
    if (ok) Unit(AdFormat::Banner, adUnitId).shown = true;
    return Record("ShowBanner", adUnitId, "", ok);
}

bool ScriptedMediation::HideBanner(const std::string& adUnitId) {
    // Needs a created banner, not a shown one: hiding a hidden banner is accepted and changes
    // nothing.
    const bool ok = Usable(adUnitId) && bannerCreated(adUnitId);
    if (ok) Unit(AdFormat::Banner, adUnitId).shown = false;
    return Record("HideBanner", adUnitId, "", ok);
}

void ScriptedMediation::ShowMediationDebugger() { Record("ShowMediationDebugger", "", "", true); }

bool ScriptedMediation::bannerCreated(const std::string& adUnitId) const {
    const UnitState* u = FindUnit(AdFormat::Banner, adUnitId);
    return u && u->created;
}

bool ScriptedMediation::bannerShown(const std::string& adUnitId) const {
    const UnitState* u = FindUnit(AdFormat::Banner, adUnitId);
    return u && u->shown;
}

// ---------------------------------------------------------------------------------------------
// Events: state changes travel with the event, so the SDK reads as the real one would in the
// frame the listeners hear of it.

void ScriptedMediation::FireInitialized(SdkConfiguration configuration) {
    // Queued ahead of the event, so a listener that starts loading at once finds the SDK
    // initialised and its load accepted.
    Post([this] { _initialized = true; });
    PostInitialized(configuration);
}

void ScriptedMediation::FireLoaded(AdFormat format, const std::string& adUnitId, AdInfo info) {
    // Captures the id by value because the callback runs after this method has returned. The unit
    // is looked up there too, and is added if no call has named it yet.
    Post([this, format, adUnitId] {
        // Banners have no ready state; created and shown describe them instead.
        if (format != AdFormat::Banner) Unit(format, adUnitId).ready = true;
    });
    PostLoaded(format, Fill(std::move(info), format, adUnitId));
}

void ScriptedMediation::FireLoadFailed(AdFormat format, const std::string& adUnitId, AdError error) {
    // Also withdraws an ad that an earlier load had made ready, so the next show fails.
    Post([this, format, adUnitId] { Unit(format, adUnitId).ready = false; });
    PostLoadFailed(format, adUnitId, error);
}

void ScriptedMediation::FireDisplayed(AdFormat format, const std::string& adUnitId, AdInfo info) {
    // Sends the event alone: the accepted show has already spent the ad, and no check is made that
    // one took place.
    PostDisplayed(format, Fill(std::move(info), format, adUnitId));
}

void ScriptedMediation::FireDisplayFailed(AdFormat format, const std::string& adUnitId, AdError error,
                                          AdInfo info) {
    // Does not give the ad back. After a failed display the unit needs another FireLoaded before
    // it can be shown.
    PostDisplayFailed(format, error, Fill(std::move(info), format, adUnitId));
}

void ScriptedMediation::FireClicked(AdFormat format, const std::string& adUnitId, AdInfo info) {
    PostClicked(format, Fill(std::move(info), format, adUnitId));
}

void ScriptedMediation::FireRevenuePaid(AdFormat format, const std::string& adUnitId, AdInfo info) {
    PostRevenuePaid(format, Fill(std::move(info), format, adUnitId));
}

void ScriptedMediation::FireHidden(AdFormat format, const std::string& adUnitId, AdInfo info) {
    // Starts no new load; requesting the next ad is up to the listener.
    PostHidden(format, Fill(std::move(info), format, adUnitId));
}

void ScriptedMediation::FireReward(const std::string& adUnitId, AdReward reward, AdInfo info) {
    // Takes no format because rewards belong to rewarded ads. It is independent of FireHidden, so
    // a test can deliver the two in either order or leave the reward out.
    PostReward(reward, Fill(std::move(info), AdFormat::Rewarded, adUnitId));
}

}  // namespace sdk
