/*
 * Gathers one record per play session (device facts, games, events, frame rates) and posts it as
 * JSON when the application pauses or quits. Session calls go through GetSession, which opens a
 * record on first need, while Update keeps adding frame times to counters that outlive it.
 * SessionEnd copies those counters in, sends the record and then drops it together with the open
 * game, so a resume begins a new session. Missing managers are tolerated when the record is
 * filled: their fields keep defaults or become empty.
 */
#include "services/AnalyticsManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"
#include "services/AdsManager.h"
#include "services/MmpManager.h"
#include "services/QSConfig.h"
#include "services/QSManager.h"
#include "services/RequestManager.h"
#include "services/TenjinManager.h"

DF_REFLECT(AnalyticsManager, "AnalyticsManager") { type.Base<BaseManager>(); }

namespace {

constexpr int32_t CUSTOM_EVENT_COUNT = 16;

// The start marks of sessions and games come from this clock, so GetPlaytime must subtract on the
// same one.
double Now() { return engine::Engine::Current().time(); }

// Seconds to whole seconds, halves to even; never below 0.
int32_t Seconds(double seconds) { return static_cast<int32_t>(std::nearbyint(std::max(0.0, seconds))); }

// Frames per second, rounded: 125 frames in 2 s give 62.5, hence 62 under the default rounding to
// even. The guard also covers a time total that is negative just after a resume.
int32_t Rate(int32_t frames, double seconds) {
    if (frames <= 0 || seconds <= 0) return 0;
    return static_cast<int32_t>(std::nearbyint(frames / seconds));
}

QSManager* Root() { return BaseManager::qsManager().TryGet(); }

const QSConfig* Config() {
    const QSManager* root = Root();
    return root ? root->qsConfig.get() : nullptr;
}

// Null when the root or its ads manager is absent, so callers test the result; Update then counts
// the frame as one without ads.
const AdsManager* AdsOfRoot() {
    const QSManager* root = Root();
    return root ? root->adsManager.TryGet() : nullptr;
}

// The second attribution service's record; an empty object without that service.
nlohmann::ordered_json TenjinRecord() {
    const QSManager* root = Root();
    const MmpManager* mmps = root ? root->mmpManager.TryGet() : nullptr;
    const TenjinManager* tenjin = mmps ? mmps->tenjinManager.TryGet() : nullptr;
    return tenjin ? tenjin->tenjinData.ToJson() : nlohmann::ordered_json::object();
}

}  // namespace

void AnalyticsManager::Awake() { qsManager()->analyticsManager = this; }

void AnalyticsManager::Start() {
    // The device and game fields sit outside the session, so they are filled once here and go out
    // with each later session, even one opened by an event before Start.
    _appData.device_key = RequestManager::GetDeviceKey();
    _appData.device_platform = RequestManager::GetDevicePlatform();
    _appData.device_advertising_id = RequestManager::GetDeviceAdvertisingId();
    _appData.device_model = engine::SystemInfo::deviceModel();
    _appData.device_os_version = engine::SystemInfo::operatingSystem();
    _appData.device_memory_size = engine::SystemInfo::systemMemorySize();
    _appData.device_processor_count = engine::SystemInfo::processorCount();
    _appData.device_processor_frequency = engine::SystemInfo::processorFrequency();
    _appData.device_processor_type = engine::SystemInfo::processorType();
    _appData.game_key = RequestManager::GetGameKey();
    _appData.game_version = RequestManager::GetGameVersion();
    _appData.game_ab_testing = RequestManager::GetGameAbTesting();
    _appData.sdk_version = QSConfig::VERSION;
    SessionStart();
    _onStart = true;
}

void AnalyticsManager::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // The first TIME_LOAD_NB frames count as loading time and stay out of both frame rates, which
    // slow start-up frames would pull down.
    if (_timeNb < TIME_LOAD_NB) {
        _timeLoad += dt;
        ++_timeNb;
    } else if (const AdsManager* ads = AdsOfRoot(); ads && ads->IsInterstitialOrRewardedVisible()) {
        _fpsAdsTime += dt;
        ++_fpsAdsNb;
    } else {
        _fpsNoAdsTime += dt;
        ++_fpsNoAdsNb;
    }
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // Pause notices that come before Start are ignored, since the device fields are not filled
    // yet.
    if (!_onStart) return;
    if (paused) {
        SessionEnd();
        pauseTime = std::chrono::system_clock::now();
        _pauseRecorded = true;
        return;
    }
    SessionStart();
    // The first frame after the pause lasts the whole pause: take it out of the no-ads bucket.
    // Only after a recorded pause, so that a lone resume takes nothing away.
    if (!_pauseRecorded) return;
    _pauseRecorded = false;
    const std::chrono::duration<double> away = std::chrono::system_clock::now() - pauseTime;
    // With 50 s counted and 30 s away, the total drops to 20 s; the next frame then adds about 30
    // s and brings it back to about 50 s. The frame count drops by one for the same reason.
    _fpsNoAdsTime -= away.count();
    _fpsNoAdsNb -= 1;
}

void AnalyticsManager::OnApplicationQuit() {
    BaseManager::OnApplicationQuit();
    // Does nothing when a pause has already ended the session, so the record is not posted twice.
    SessionEnd();
}

SessionData& AnalyticsManager::GetSession() {
    if (!_appData.session) {
        SessionData& s = _appData.session.emplace();
        _sessionPlaytime = Now();
        s.key = CreateGUIDV4();
        s.bundleID = engine::Application::identifier();
        s.mmp = GetMMP();
        s.mediation = "APPLOVIN";
        s.installerName = engine::Application::installerName();
        s.tenjin = TenjinRecord();
    }
    return *_appData.session;
}

void AnalyticsManager::SessionStart() {
    if (_appData.session) return;
    GetSession();
    DebugSession();
}

void AnalyticsManager::SessionEnd() {
    if (!_appData.session) return;
    // Read again because the value may have changed since Start.
    _appData.device_advertising_id = RequestManager::GetDeviceAdvertisingId();
    SessionData& s = *_appData.session;
    const QSManager* root = Root();
    s.is_first = root && root->IsFirstTimeAppLaunched();
    if (const AdsManager* ads = AdsOfRoot()) {
        s.is_consent_flow_shown = ads->isConsentFlowShown;
        s.consent_flow_status = ads->consentFlowStatus;
    }
    s.playtime = GetPlaytime(_sessionPlaytime);
    s.time_load = Seconds(_timeLoad);
    s.time_no_ads = Seconds(_fpsNoAdsTime);
    s.time_ads = Seconds(_fpsAdsTime);
    s.fps = GetFps();
    s.fps_ads = GetFpsAds();
    s.fps_no_ads = GetFpsNoAds();
    s.app_tracking_status = "";
    s.push_notif_status = "";
    // The deferred deep link arrives after the first session opened: post the record as it
    // stands now.
    s.tenjin = TenjinRecord();
    // Only a game still open runs until now; a finished one keeps the time it was given.
    if (_gameD && !s.games.empty() && s.games.back() == _gameD) _gameD->playtime = GetPlaytime(_gamePlaytime);

    // The post must come before the reset below, because GetAppJson reads the session still held
    // in _appData. Without a request manager the session is dropped unsent.
    if (RequestManager* requests = root ? root->requestManager.TryGet() : nullptr)
        requests->SendPost(GetUrlEmpty("session"), GetAppJson());
    DebugSession();
    _appData.session.reset();
    _gameD.reset();
}

void AnalyticsManager::OnGameStarted(int32_t level) {
    SessionData& s = GetSession();
    // A game still open is closed with its time so far but stays counted in nb_start, as it was
    // neither won nor lost.
    if (_gameD) _gameD->playtime = GetPlaytime(_gamePlaytime);
    _gameD = std::make_shared<GameData>();
    _gameD->level = level;
    _gamePlaytime = Now();
    // The list and _gameD share one object, so the score, status and time set later reach the
    // record.
    s.games.push_back(_gameD);
    ++s.nb_start;
    DebugSession();
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
    // A finish without an open game is ignored, including one whose session ended in a pause after
    // the game started.
    if (!_gameD) return;
    SessionData& s = GetSession();
    _gameD->score = score;
    _gameD->playtime = GetPlaytime(_gamePlaytime);
    // Moves the game from started to won or lost, so nb_start holds only games without a result:
    // three starts and one win leave nb_start 2 and nb_win 1.
    --s.nb_start;
    if (win) {
        _gameD->status = GameData::WIN;
        ++s.nb_win;
    } else {
        _gameD->status = GameData::LOSE;
        ++s.nb_lose;
    }
    _gameD.reset();
    DebugSession();
}

void AnalyticsManager::AddEvent(const std::string& key, int32_t amount) {
    GetSession().events[key] += amount;
    DebugSession();
}

void AnalyticsManager::AddCustomEvent(int32_t key, int32_t amount) {
    // Keys 0 to 15 are accepted; others return before AddEvent and so cannot open a session.
    if (key < 0 || key >= CUSTOM_EVENT_COUNT) return;
    AddEvent("custom_event_" + std::to_string(key), amount);
}

int32_t AnalyticsManager::GetPlaytime(double t) const {
    // Whole milliseconds, cut rather than rounded: 1.2349 s gives 1234. The other session times
    // are in seconds.
    return static_cast<int32_t>(std::trunc((Now() - t) * 1000.0));
}

int32_t AnalyticsManager::GetFps() const {
    // Divides the summed frames by the summed time instead of averaging the two rates: 60 frames
    // in 1 s and 30 in 3 s give 90 / 4 = 22.5, hence 22.
    return Rate(_fpsAdsNb + _fpsNoAdsNb, _fpsAdsTime + _fpsNoAdsTime);
}

int32_t AnalyticsManager::GetFpsNoAds() const { return Rate(_fpsNoAdsNb, _fpsNoAdsTime); }

int32_t AnalyticsManager::GetFpsAds() const { return Rate(_fpsAdsNb, _fpsAdsTime); }

std::string AnalyticsManager::GetMMP() const {
    const QSConfig* config = Config();
    if (!config) return "";
    // Adjust wins when both flags are set.
    if (config->MmpAdjust) return "ADJUST";
    if (config->MmpTenjin) return "TENJIN";
    return "";
}

std::string AnalyticsManager::GetUrlEmpty(const std::string& action) const {
    return RequestManager::GetUrlEmptyStatic("analytics/" + action);
}

// Texts from the SDKs (deep-link data, ad networks' names) are not always UTF-8; bytes that are
// not are written as U+FFFD, so that the session is still sent.
std::string AnalyticsManager::GetAppJson() const {
    return _appData.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AnalyticsManager::GetSessionJson() const {
    return _appData.session ? _appData.session->ToJson().dump(
                                  -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                            : std::string("null");
}

void AnalyticsManager::DebugSession() const {
    // The test comes first so that the JSON is not built when debugging is off.
    if (SHOW_DEBUG) engine::Log::Info("DebugSession " + GetSessionJson());
}

std::string AnalyticsManager::CreateGUIDV4() {
    // Seeded once per thread, so calls on different threads share no generator state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 8) {
        // Two 64-bit words fill the 16 bytes, lowest byte first.
        const uint64_t word = generator();
        for (size_t b = 0; b < 8; ++b) bytes[i + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    // Keeps the low four bits and forces the high ones to 4: 0xAB becomes 0x4B. The next line
    // likewise turns 0xFF into 0xBF, so that byte's first digit is 8, 9, a or b.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before these bytes group the 32 digits as 8-4-4-4-12, which makes the 36
        // characters reserved above.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += HEX[bytes[i] >> 4];
        text += HEX[bytes[i] & 0x0F];
    }
    return text;
}
