#pragma once
// Records the play session and posts it to the games API when the app is paused or quits:
// the device and game (AppData), the games played with their results, counted events,
// advertisement revenue, play time, load time and frame rates with and without a full-screen
// advertisement on screen. A new session opens on start and on return to the foreground.
//
// Load-time and frame-rate totals run for the whole process: later sessions report the totals
// since the start.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/AppData.h"
#include "services/BaseManager.h"

class AnalyticsManager : public BaseManager {
public:
    DF_REFLECTED(AnalyticsManager);
    static constexpr int EXECUTION_ORDER = -11;

    // Log the session as JSON after each change.
    inline static bool SHOW_DEBUG = false;
    // Number of first frames whose real duration counts as load time.
    static constexpr int32_t TIME_LOAD_NB = 10;

    // A game of `level` starts; a game still open keeps its play time and no status.
    void OnGameStarted(int32_t level = 1);
    // The open game ends; ignored when none is open.
    void OnGameFinished(bool win, float score = 0);

    // Counted events of the advertisement formats.
    void InterstitialShow() { AddEvent("interstitial_show"); }
    void InterstitialClick() { AddEvent("interstitial_click"); }
    void RewardedShow() { AddEvent("rewarded_show"); }
    void RewardedClick() { AddEvent("rewarded_click"); }
    void BannerShow() { AddEvent("banner_show"); }
    void BannerClick() { AddEvent("banner_click"); }

    void AddEvent(const std::string& key, int32_t amount = 1);
    // Adds to "custom_event_<key>" for keys 0 to 15; other keys are ignored.
    void AddCustomEvent(int32_t key, int32_t amount = 1);

    // The current session, created when there is none. Revenue records are appended to its
    // ads_interstitial, ads_rewarded and ads_banner lists. Valid until the session ends.
    SessionData& GetSession();
    bool hasSession() const { return _appData.session.has_value(); }
    const AppData& appData() const { return _appData; }

    // Opens a session when none is open.
    void SessionStart();
    // Fills the session's totals, posts the whole record and drops the session and its open game.
    // Does nothing without a session.
    void SessionEnd();

    // Milliseconds of game time since `t` (seconds of game time), truncated.
    int32_t GetPlaytime(double t) const;
    // Frames per second over all frames, without and with a full-screen advertisement; 0 for none.
    int32_t GetFps() const;
    int32_t GetFpsNoAds() const;
    int32_t GetFpsAds() const;
    // "ADJUST", "TENJIN" or "" after the configuration's attribution services.
    std::string GetMMP() const;
    // The request client's address of "analytics/" + `action`.
    std::string GetUrlEmpty(const std::string& action) const;
    std::string GetAppJson() const;
    std::string GetSessionJson() const;
    void DebugSession() const;
    // A random version-4 GUID in its 36-character text form.
    static std::string CreateGUIDV4();

    // UTC time of the last pause.
    std::chrono::system_clock::time_point pauseTime{};

    // Lifecycle (engine calls).
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool _onStart = false;
    AppData _appData;
    std::shared_ptr<GameData> _gameD;  // the open game, also in the session's games
    double _gamePlaytime = 0;          // game time at the last game start
    double _sessionPlaytime = 0;       // game time at the session's creation
    double _timeLoad = 0;
    int32_t _timeNb = 0;
    double _fpsNoAdsTime = 0;
    int32_t _fpsNoAdsNb = 0;
    double _fpsAdsTime = 0;
    int32_t _fpsAdsNb = 0;
    bool _pauseRecorded = false;  // pauseTime holds a pause not yet resumed from
};
