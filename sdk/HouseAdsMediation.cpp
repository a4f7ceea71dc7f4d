/*
 * Runs each ad unit through a small state machine driven by delayed calls on SdkDispatcher, and
 * reports the steps through the Post methods. A full-screen unit goes from Idle to Loading, Ready,
 * Showing and back to Idle, so every show needs its own load; a banner, once created, keeps
 * reloading itself through a chain of timers. Units live in one map, and delayed calls and click
 * handlers carry the unit's key and look it up again. Callers set a key, initialise, wait until
 * that is done, then load or create, then show.
 */
#include "sdk/HouseAdsMediation.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/HouseAdScreens.h"
#include "sdk/HouseAdView.h"
#include "sdk/MediationDebuggerView.h"

namespace sdk {

namespace {

constexpr const char* LOG_PREFIX = "[HouseAds] ";

// Stands in when the settings list no creatives or no longer hold the loaded id, so a screen can
// be filled in either case.
HouseCreative FallbackCreative() {
    HouseCreative c;
    c.id = "house-dropfort";
    c.title = "Dropfort";
    c.tagline = "Drop, merge, fight!";
    c.picture = "Sprites/Tower/Blue/Flag";
    return c;
}

// A seed of 0 means unset: the mediation settings come first, then the engine's seed, and only
// without either is the run random. With a fixed seed the fill and display rolls repeat from run
// to run.
uint32_t SeedFor(const MediationSettings& s) {
    if (s.seed != 0) return static_cast<uint32_t>(s.seed);
    if (engine::Engine::HasCurrent() && engine::Engine::Current().settings().seed != 0)
        return engine::Engine::Current().settings().seed;
    return std::random_device{}();
}

// Loading wins over the other two, so a banner that reloads while on screen reads "loading".
// `visible` matters only once there is something to show.
const char* StateName(bool visible, bool ready, bool loading) {
    if (loading) return "loading";
    if (ready) return visible ? "shown" : "ready";
    return "no ad";
}

// Takes a fraction from 0 to 1 and rounds to whole percent: 0.25 gives "25 %".
std::string Percent(float chance) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f %%", chance * 100.0f);
    return buf;
}

std::string Seconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

// Does nothing without a current engine, as may be the case when the SDK is destroyed during
// shutdown.
void DestroyIfAlive(const engine::Ref<engine::GameObject>& obj) {
    if (obj && engine::Engine::HasCurrent()) engine::Object::Destroy(obj);
}

}  // namespace

// _settings is declared before _rng and so is initialised first; the seed has to be read from the
// member, because the parameter may already be moved from.
HouseAdsMediation::HouseAdsMediation(std::shared_ptr<MediationSettings> settings)
    : _settings(settings ? std::move(settings) : MediationSettings::Load()), _rng(SeedFor(*_settings)) {}

// The screens are persistent root objects owned here, so each one still up is destroyed by hand:
// the full-screen ad, the debugger and every banner strip.
HouseAdsMediation::~HouseAdsMediation() {
    DestroyIfAlive(_fullscreen.view);
    DestroyIfAlive(_debugger);
    for (auto& [key, unit] : _units) DestroyIfAlive(unit.view);
}

// ---------------------------------------------------------------------------------------------
// Set-up and initialisation

void HouseAdsMediation::SetSdkKey(const std::string& key) {
    // Only whether there is one matters here; the key itself is never kept, logged or shown.
    _keySet = !key.empty();
    Verbose(_keySet ? "SDK key set" : "SDK key cleared");
}

// The id is stored, but the log and the debugger only tell that one is set.
void HouseAdsMediation::SetUserId(const std::string& userId) {
    _userId = userId;
    Verbose("user id set");
}

void HouseAdsMediation::SetVerboseLogging(bool enabled) {
    _verbose = enabled;
    // Tests the flag just assigned, so this line appears when logging is switched on and nothing
    // appears when it is switched off.
    Verbose("verbose logging on");
}

// Leaves None only once a key is set, so a call without a key can be repeated after SetSdkKey.
// From Pending on, further calls are ignored, and a failed start is not retried.
void HouseAdsMediation::InitializeSdk() {
    if (_initState != InitState::None) {
        engine::Log::Warning(std::string(LOG_PREFIX) + "InitializeSdk called again; ignored");
        return;
    }
    if (!_keySet) {
        engine::Log::Error(std::string(LOG_PREFIX) + "InitializeSdk without an SDK key; not initialised");
        return;
    }
    _initState = InitState::Pending;
    Verbose("initialising");
    // The callback holds a bare `this`; life() is passed along to tie the delayed call to this
    // object's lifetime. The other PostAfter calls follow the same pattern.
    SdkDispatcher::Current().PostAfter(life(), _settings->initLatency, [this] {
        if (_settings->initFails) {
            // No initialised event: the app waits for one that never comes, as with a real SDK
            // whose start-up fails.
            _initState = InitState::Failed;
            engine::Log::Error(std::string(LOG_PREFIX) +
                               "initialisation failed (initFails); no ads this run");
            return;
        }
        // Set before the event is posted, so a listener that loads an ad in response passes
        // CanUse.
        _initState = InitState::Done;
        Verbose("initialised");
        SdkConfiguration configuration;
        configuration.countryCode = _settings->countryCode;
        configuration.consentDialogState = _settings->consentDialogState;
        PostInitialized(configuration);
    });
}

// _consentSet keeps "refused" apart from "never asked" for the debugger. Neither flag changes how
// ads load or show here.
void HouseAdsMediation::SetHasUserConsent(bool consent) {
    _hasUserConsent = consent;
    _consentSet = true;
    Verbose(std::string("user consent ") + (consent ? "given" : "refused"));
}

void HouseAdsMediation::SetIsAgeRestrictedUser(bool restricted) {
    _ageRestricted = restricted;
    Verbose(std::string("age restricted ") + (restricted ? "yes" : "no"));
}

// ---------------------------------------------------------------------------------------------
// Units

std::string HouseAdsMediation::KeyOf(AdFormat format, const std::string& adUnitId) {
    // The format is part of the key, so the same id can be used for an interstitial and a rewarded
    // ad without the two sharing state.
    return std::string(FormatName(format)) + "/" + adUnitId;
}

// Gate of the load, show, create and hide calls. `call` is only the name for the warning; no event
// is posted for a refused call, so the caller learns of it from the false result.
bool HouseAdsMediation::CanUse(const std::string& adUnitId, const char* call) const {
    if (adUnitId.empty()) {
        engine::Log::Warning(std::string(LOG_PREFIX) + call + ": no ad unit id; ignored");
        return false;
    }
    if (!IsInitialized()) {
        engine::Log::Warning(std::string(LOG_PREFIX) + call + " before the SDK is initialised; ignored");
        return false;
    }
    return true;
}

// Creates the unit on first use, unlike FindUnit. The reference stays valid while other units are
// added, since std::map does not move its elements.
HouseAdsMediation::Unit& HouseAdsMediation::UnitOf(AdFormat format, const std::string& adUnitId) {
    Unit& unit = _units[KeyOf(format, adUnitId)];
    unit.format = format;
    unit.id = adUnitId;
    return unit;
}

const HouseAdsMediation::Unit* HouseAdsMediation::FindUnit(AdFormat format,
                                                           const std::string& adUnitId) const {
    auto it = _units.find(KeyOf(format, adUnitId));
    return it == _units.end() ? nullptr : &it->second;
}

// The certain cases return without drawing, so they do not advance the generator. Otherwise a
// chance of 0.25 succeeds for a draw of 0.2 and fails for 0.25, as the range starts at 0 and
// excludes 1.
bool HouseAdsMediation::Roll(float chance) {
    if (chance <= 0) return false;
    if (chance >= 1) return true;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(_rng) < chance;
}

double HouseAdsMediation::Revenue(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial:
            return _settings->interstitialRevenue;
        case AdFormat::Rewarded:
            return _settings->rewardedRevenue;
        case AdFormat::Banner:
            return _settings->bannerRevenue;
    }
    // Reached only for a value outside the enum.
    return 0;
}

// Looks the creative up by id when a screen is built, not when the ad loads. If several entries
// share an id, the last one wins, as the loop does not stop at a match.
HouseCreative HouseAdsMediation::CreativeOf(const Unit& unit) const {
    HouseCreative creative = FallbackCreative();
    for (const HouseCreative& c : _settings->creatives)
        if (c.id == unit.info.creativeIdentifier) creative = c;
    return creative;
}

TranslateText HouseAdsMediation::Translation() const {
    return [this](const std::string& text) { return Translated(text); };
}

// Hands out creatives in turn with one cursor shared by all units and formats: with three in the
// list, successive fills get 0, 1, 2, 0, whichever unit asks. Takes the unit as const; FinishLoad
// stores the result.
AdInfo HouseAdsMediation::NewCreative(const Unit& unit) {
    const HouseCreative creative =
        _settings->creatives.empty() ? FallbackCreative()
                                     : _settings->creatives[_creativeCursor++ % _settings->creatives.size()];
    AdInfo info;
    info.adUnitIdentifier = unit.id;
    info.format = unit.format;
    info.networkName = _settings->networkName;
    info.networkPlacement = std::string("house-") + FormatName(unit.format);
    // Set by CreateBanner for banners; empty for full-screen units, whose placement Show fills in.
    info.placement = unit.placement;
    info.creativeIdentifier = creative.id;
    info.revenue = Revenue(unit.format);
    return info;
}

// True means the unit has an ad or is getting one, not that a new load began. While an ad is on
// screen the call also returns true without loading, so the next load has to wait until it closes.
bool HouseAdsMediation::Load(AdFormat format, const std::string& adUnitId) {
    if (!CanUse(adUnitId, format == AdFormat::Rewarded ? "LoadRewardedAd" : "LoadInterstitial")) return false;
    Unit& unit = UnitOf(format, adUnitId);
    if (unit.state != UnitState::Idle) return true;  // loading, ready or on screen already
    unit.state = UnitState::Loading;
    ++unit.loads;
    Verbose(std::string("loading ") + FormatName(format) + " " + adUnitId);
    const std::string key = KeyOf(format, adUnitId);
    unit.timer =
        SdkDispatcher::Current().PostAfter(life(), _settings->loadLatency, [this, key] { FinishLoad(key); });
    return true;
}

// End of a load for all three formats. Full-screen units wait for the app after either outcome,
// while a banner schedules its own next attempt after both, which keeps its chain going.
void HouseAdsMediation::FinishLoad(const std::string& key) {
    auto it = _units.find(key);
    if (it == _units.end() || it->second.state != UnitState::Loading) return;
    Unit& unit = it->second;
    unit.timer = 0;
    const bool banner = unit.format == AdFormat::Banner;
    if (!Roll(_settings->fillRate)) {
        Verbose(std::string(FormatName(unit.format)) + " " + unit.id + ": no fill");
        // `failing` is still the result of the previous load here, so only the first failure in a
        // row warns. Banner failures show up in the verbose log alone and post no event.
        if (!unit.failing && !banner)
            engine::Log::Warning(std::string(LOG_PREFIX) + FormatName(unit.format) + " " + unit.id +
                                 ": load failed (no fill); failures in a row after this one are not logged");
        unit.failing = true;
        if (banner) {
            // A banner that shows a creative keeps it; either way it tries again later.
            unit.state = unit.fills > 0 ? UnitState::Ready : UnitState::Idle;
            ScheduleBannerRefresh(unit, _settings->bannerRetryDelay);
        } else {
            // Idle before the event, so a listener may call Load again straight away; in any other
            // state Load would start nothing.
            unit.state = UnitState::Idle;
            PostLoadFailed(unit.format, unit.id, AdError{AD_ERROR_NO_FILL, "No Fill"});
        }
        return;
    }
    ++unit.fills;
    unit.failing = false;
    // State and info are both in place before the loaded event, so a listener that shows the ad at
    // once finds it ready.
    unit.state = UnitState::Ready;
    unit.info = NewCreative(unit);
    Verbose(std::string(FormatName(unit.format)) + " " + unit.id + ": loaded " +
            unit.info.creativeIdentifier);
    PostLoaded(unit.format, unit.info);
    if (banner) {
        // A new creative earns a new impression. It has to be cleared before UpdateBanner, which
        // pays at once if the banner is on screen.
        unit.paid = false;
        if (unit.visible) BuildBanner(unit);
        UpdateBanner(unit);
        ScheduleBannerRefresh(unit, _settings->bannerRefreshInterval);
    }
}

bool HouseAdsMediation::LoadInterstitial(const std::string& adUnitId) {
    return Load(AdFormat::Interstitial, adUnitId);
}

bool HouseAdsMediation::LoadRewardedAd(const std::string& adUnitId) {
    return Load(AdFormat::Rewarded, adUnitId);
}

bool HouseAdsMediation::IsInterstitialReady(const std::string& adUnitId) const {
    const Unit* u = FindUnit(AdFormat::Interstitial, adUnitId);
    return u && u->state == UnitState::Ready;
}

bool HouseAdsMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    const Unit* u = FindUnit(AdFormat::Rewarded, adUnitId);
    return u && u->state == UnitState::Ready;
}

// ---------------------------------------------------------------------------------------------
// Full-screen ads

bool HouseAdsMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    return Show(AdFormat::Interstitial, adUnitId, placement);
}

bool HouseAdsMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    return Show(AdFormat::Rewarded, adUnitId, placement);
}

// Each refusal past CanUse posts a display failure as well as returning false, so an app that only
// listens to events still hears of it.
bool HouseAdsMediation::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    if (!CanUse(adUnitId, format == AdFormat::Rewarded ? "ShowRewardedAd" : "ShowInterstitial")) return false;
    const std::string key = KeyOf(format, adUnitId);
    auto it = _units.find(key);
    // Describes the request for the failures that come before a loaded ad is at hand; it therefore
    // has no creative id or revenue.
    AdInfo failed;
    failed.adUnitIdentifier = adUnitId;
    failed.format = format;
    failed.placement = placement;
    failed.networkName = _settings->networkName;
    if (it == _units.end() || it->second.state != UnitState::Ready) {
        PostDisplayFailed(format, AdError{AD_ERROR_NOT_READY, "Ad not ready"}, failed);
        return false;
    }
    // One full-screen ad at a time, across both formats. The refused unit stays Ready and can be
    // shown later without a new load.
    if (_fullscreen.view) {
        PostDisplayFailed(format, AdError{AD_ERROR_ALREADY_SHOWING, "Another ad is showing"}, failed);
        return false;
    }
    Unit& unit = it->second;
    unit.info.placement = placement;
    if (Roll(_settings->displayFailureRate)) {
        unit.state = UnitState::Idle;  // the creative is spent
        engine::Log::Warning(std::string(LOG_PREFIX) + FormatName(format) + " " + adUnitId +
                             ": display failed");
        PostDisplayFailed(format, AdError{AD_ERROR_DISPLAY_FAILED, "Display failed"}, unit.info);
        return false;
    }
    // Starts from a blank record, so rewardGranted from an earlier ad cannot carry over.
    _fullscreen = Fullscreen{};
    _fullscreen.key = key;
    if (!BuildFullscreen(unit)) {
        // Drops the key again and spends the creative, so the app has to load before it tries
        // again.
        _fullscreen = Fullscreen{};
        unit.state = UnitState::Idle;
        PostDisplayFailed(format, AdError{AD_ERROR_DISPLAY_FAILED, "No screen to show the ad on"}, unit.info);
        return false;
    }
    unit.state = UnitState::Showing;
    ++unit.shows;
    Verbose(std::string("showing ") + FormatName(format) + " " + adUnitId);
    // A full-screen ad pays once, as soon as it is displayed; how long it is watched makes no
    // difference.
    PostDisplayed(format, unit.info);
    PostRevenuePaid(format, unit.info);
    return true;
}

// The weak reference does not prolong the SDK's life, and it is tested before `this` is touched,
// so a button or clock that outlives the SDK does nothing.
std::function<void()> HouseAdsMediation::Guarded(void (HouseAdsMediation::*method)()) {
    std::weak_ptr<int> alive = life();
    return [this, alive, method] {
        if (!alive.expired()) (this->*method)();
    };
}

bool HouseAdsMediation::BuildFullscreen(Unit& unit) {
    const bool rewarded = unit.format == AdFormat::Rewarded;
    std::optional<FullscreenAdScreen> screen = MakeFullscreenAdScreen(
        CreativeOf(unit), rewarded ? _settings->rewardedCloseAfter : _settings->interstitialCloseAfter,
        rewarded ? _settings->rewardedDuration : 0.0f, Translation());
    if (!screen) return false;
    // Set for interstitials too, where it never fires: their video length is 0, and the clock
    // counts a video as finished only if its length is above 0.
    screen->clock->onVideoEnd = Guarded(&HouseAdsMediation::OnVideoEnd);

    const std::string key = KeyOf(unit.format, unit.id);
    std::weak_ptr<int> alive = life();
    auto clicked = [this, alive, key] {
        if (alive.expired()) return;
        auto it = _units.find(key);
        if (it != _units.end()) PostClicked(it->second.format, it->second.info);
    };
    // Card and install button share one handler, which reports the unit's info as it is at the
    // time of the click. The ad stays open.
    screen->card->onClick.Add(clicked);
    screen->install->onClick.Add(clicked);
    screen->close->onClick.Add(Guarded(&HouseAdsMediation::CloseFullscreen));

    // Stored only once the screen is complete: a set view is what marks an ad as showing, and a
    // failed build leaves it empty.
    _fullscreen.view = screen->view;
    _fullscreen.clock = screen->clock;
    _fullscreen.card = screen->card;
    _fullscreen.close = screen->close;
    return true;
}

// Follows the clock, which activates the button when the countdown ends; until then, or with no ad
// showing, the result is null.
engine::Ref<engine::Button> HouseAdsMediation::FullscreenCloseButton() const {
    if (!_fullscreen.close || !_fullscreen.close->gameObject().activeInHierarchy()) return {};
    return _fullscreen.close;
}

// Called by the clock while the ad is still up, so the reward is posted before the hidden event.
// If the ad is closed earlier, nothing is posted here. The flag allows one reward per showing.
void HouseAdsMediation::OnVideoEnd() {
    auto it = _units.find(_fullscreen.key);
    if (it == _units.end() || it->second.format != AdFormat::Rewarded || _fullscreen.rewardGranted) return;
    _fullscreen.rewardGranted = true;
    Verbose("rewarded " + it->second.id + ": watched to the end");
    PostReward(AdReward{_settings->rewardLabel, _settings->rewardAmount}, it->second.info);
}

void HouseAdsMediation::CloseFullscreen() {
    // A second click finds the view already cleared and does nothing.
    if (!_fullscreen.view) return;
    if (_fullscreen.clock && !_fullscreen.clock->closable()) return;  // not before the countdown ends
    DestroyIfAlive(_fullscreen.view);
    // The key is needed to find the unit, so the lookup comes before the record is reset.
    auto it = _units.find(_fullscreen.key);
    _fullscreen = Fullscreen{};
    if (it == _units.end()) return;
    Unit& unit = it->second;
    // Unit and record are both free before the hidden event, so a listener can load the next ad,
    // or show another one that is ready, right away.
    unit.state = UnitState::Idle;  // the next one needs a load
    Verbose(std::string(FormatName(unit.format)) + " " + unit.id + ": closed");
    PostHidden(unit.format, unit.info);
}

// ---------------------------------------------------------------------------------------------
// Banners

bool HouseAdsMediation::CreateBanner(const std::string& adUnitId, BannerPosition position,
                                     const std::string& placement) {
    if (!CanUse(adUnitId, "CreateBanner")) return false;
    // Has to be asked before UnitOf, which would create the unit. For an existing banner only
    // position and placement change: the position applies the next time a strip is built, the
    // placement from the next creative on.
    const bool exists = FindUnit(AdFormat::Banner, adUnitId) != nullptr;
    Unit& unit = UnitOf(AdFormat::Banner, adUnitId);
    unit.position = position;
    unit.placement = placement;
    if (exists) return true;
    unit.state = UnitState::Loading;
    ++unit.loads;
    const std::string key = KeyOf(AdFormat::Banner, adUnitId);
    unit.timer =
        SdkDispatcher::Current().PostAfter(life(), _settings->loadLatency, [this, key] { FinishLoad(key); });
    Verbose("banner " + adUnitId + " created");
    return true;
}

// Replaces nothing by itself: it waits, then starts a load whose FinishLoad schedules the next
// wait. With an interval of 30 s and a load latency of 1 s, a new creative comes every 31 s.
void HouseAdsMediation::ScheduleBannerRefresh(Unit& unit, float seconds) {
    const std::string key = KeyOf(AdFormat::Banner, unit.id);
    unit.timer = SdkDispatcher::Current().PostAfter(life(), seconds, [this, key] {
        auto it = _units.find(key);
        if (it == _units.end() || it->second.state == UnitState::Loading) return;
        Unit& u = it->second;
        u.timer = 0;
        // Only a banner that already has a creative pauses while hidden. One without a fill goes
        // on trying, so it can have something ready by the time it is first shown. The pause ends
        // the chain until ShowBanner restarts it.
        if (!u.visible && u.fills > 0) {
            u.refreshDue = true;  // a hidden banner refreshes when it shows again
            return;
        }
        u.refreshDue = false;
        u.state = UnitState::Loading;
        ++u.loads;
        u.timer = SdkDispatcher::Current().PostAfter(life(), _settings->loadLatency,
                                                     [this, key] { FinishLoad(key); });
    });
}

bool HouseAdsMediation::ShowBanner(const std::string& adUnitId) {
    if (!CanUse(adUnitId, "ShowBanner")) return false;
    auto it = _units.find(KeyOf(AdFormat::Banner, adUnitId));
    if (it == _units.end()) {
        engine::Log::Warning(std::string(LOG_PREFIX) + "ShowBanner of a banner never created; ignored");
        return false;
    }
    Unit& unit = it->second;
    // Set before the refresh is scheduled, as the scheduled call would otherwise pause again.
    // Without a creative yet, the banner appears once a load fills.
    unit.visible = true;
    if (unit.refreshDue && unit.state != UnitState::Loading) {
        // refreshDue stays set until the scheduled call runs, so a second ShowBanner before that
        // gets here again; cancelling leaves one pending call instead of two chains.
        if (unit.timer) SdkDispatcher::Current().Cancel(unit.timer);
        ScheduleBannerRefresh(unit, 0);
    }
    UpdateBanner(unit);
    return true;
}

bool HouseAdsMediation::HideBanner(const std::string& adUnitId) {
    if (!CanUse(adUnitId, "HideBanner")) return false;
    auto it = _units.find(KeyOf(AdFormat::Banner, adUnitId));
    if (it == _units.end()) {
        engine::Log::Warning(std::string(LOG_PREFIX) + "HideBanner of a banner never created; ignored");
        return false;
    }
    // The strip is only deactivated, not destroyed, and the refresh timer keeps running until it
    // next fires.
    it->second.visible = false;
    UpdateBanner(it->second);
    return true;
}

engine::Ref<engine::Button> HouseAdsMediation::VisibleBanner(const std::string& adUnitId) const {
    const Unit* u = FindUnit(AdFormat::Banner, adUnitId);
    if (!u || !u->view || !u->view->activeInHierarchy()) return {};
    return u->strip;
}

bool HouseAdsMediation::BuildBanner(Unit& unit) {
    // The old strip goes first, so a refreshed banner does not leave two on top of each other.
    DestroyIfAlive(unit.view);
    std::optional<BannerScreen> screen = MakeBannerScreen(CreativeOf(unit), unit.position, Translation());
    if (!screen) return false;
    screen->view->name = "HouseBanner " + unit.id;
    const std::string key = KeyOf(AdFormat::Banner, unit.id);
    std::weak_ptr<int> alive = life();
    // Reads the unit's info at click time, so the report carries the current creative and
    // placement.
    screen->strip->onClick.Add([this, alive, key] {
        if (alive.expired()) return;
        auto it = _units.find(key);
        if (it != _units.end()) PostClicked(AdFormat::Banner, it->second.info);
    });
    unit.view = screen->view;
    unit.strip = screen->strip;
    return true;
}

// Brings the strip in line with the unit's flags; safe to repeat, since it builds, toggles and
// pays only when something differs.
void HouseAdsMediation::UpdateBanner(Unit& unit) {
    // Asks for a past fill rather than the Ready state, so the strip stays up while the next
    // creative loads.
    bool onScreen = unit.visible && unit.fills > 0;
    if (onScreen && !unit.view) onScreen = BuildBanner(unit);
    if (unit.view && unit.view->activeSelf() != onScreen) unit.view->SetActive(onScreen);
    // Hiding and showing the same creative again does not pay twice; a creative loaded while
    // hidden pays when it first gets on screen.
    if (onScreen && !unit.paid) {
        unit.paid = true;
        PostRevenuePaid(AdFormat::Banner, unit.info);
    }
}

// ---------------------------------------------------------------------------------------------
// Debugger

void HouseAdsMediation::ShowMediationDebugger() {
    // Does not go through CanUse, so the debugger also opens before initialisation or after it
    // failed. While it is open, a further call changes nothing.
    if (_debugger) return;
    std::optional<DebuggerScreen> screen = MakeDebuggerScreen();
    if (!screen) return;
    // Filled once here so the list is not blank at first; the view gets `describe` to ask for the
    // text again.
    screen->list->text = DescribeState();
    screen->close->onClick.Add(Guarded(&HouseAdsMediation::CloseDebugger));
    auto* view = screen->view->AddComponent<MediationDebuggerView>();
    view->list = screen->list;
    std::weak_ptr<int> alive = life();
    view->describe = [this, alive] { return alive.expired() ? std::string() : DescribeState(); };
    _debugger = screen->view;
    _debuggerClose = screen->close;
}

void HouseAdsMediation::CloseDebugger() {
    DestroyIfAlive(_debugger);
    // Clearing the reference is what lets ShowMediationDebugger open a new one.
    _debugger = {};
    _debuggerClose = {};
}

std::string HouseAdsMediation::DescribeState() const {
    const MediationSettings& s = *_settings;
    std::string out;
    auto line = [&](const std::string& name, const std::string& value) {
        out += name + ":  " + value + "\n";
    };
    line("SDK", _initState == InitState::Done      ? "initialised"
                : _initState == InitState::Pending ? "initialising"
                : _initState == InitState::Failed  ? "initialisation failed"
                                                   : "not initialised");
    line("SDK key", _keySet ? "set" : "missing");
    line("User id", _userId.empty() ? "not set" : "set");
    line("Country", s.countryCode);
    line("Consent rules", ConsentDialogStateName(s.consentDialogState));
    line("User consent", _consentSet ? (_hasUserConsent ? "yes" : "no") : "not set");
    line("Age restricted", _ageRestricted ? "yes" : "no");
    line("Verbose log", _verbose ? "on" : "off");
    line("Network", s.networkName + ", fill " + Percent(s.fillRate) + ", load " + Seconds(s.loadLatency) +
                        ", display failures " + Percent(s.displayFailureRate));
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner}) {
        out += "\n";
        std::string name = FormatName(format);
        // Upper-cases the first letter by its offset, 'b' - 'a' + 'A' giving 'B'; this relies on
        // FormatName returning a name that starts with a lower-case ASCII letter.
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        bool any = false;
        // The map is sorted by key, so the units of a format are listed in order of their ids.
        for (const auto& [key, u] : _units) {
            if (u.format != format) continue;
            any = true;
            // On screen is settled first, as StateName knows no such state for full-screen ads. A
            // banner counts as ready once it has ever filled, since it keeps its creative through
            // later failures.
            const char* state =
                u.state == UnitState::Showing ? "on screen"
                : format == AdFormat::Banner
                    ? StateName(u.visible, u.fills > 0, u.state == UnitState::Loading)
                    : StateName(false, u.state == UnitState::Ready, u.state == UnitState::Loading);
            out += name + "  " + u.id + "\n   " + state + " · loads " + std::to_string(u.loads) +
                   " · fills " + std::to_string(u.fills) +
                   (format == AdFormat::Banner ? "" : " · shows " + std::to_string(u.shows)) + "\n";
        }
        if (!any) out += name + ":  no ad unit yet\n";
    }
    return out;
}

// Only these messages depend on the verbose flag; warnings and errors go to the log directly.
void HouseAdsMediation::Verbose(const std::string& message) const {
    if (_verbose) engine::Log::Info(std::string(LOG_PREFIX) + message);
}

}  // namespace sdk
