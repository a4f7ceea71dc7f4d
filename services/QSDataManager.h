#pragma once
// The service layer's stored values: launch, game, level and advertisement counters, the
// sound, music and vibration toggles, language, consents, the advertising identifier, the A/B
// sample and the revenue map. Every read and write goes straight to the preferences, under the
// logical key followed by 1 (empty prefix, version 1).
//
// Some counters send a milestone event through the root's MmpManager when they reach a value of
// their milestone list; counters move by one and only equality is tested, so each milestone is
// sent at most once per install.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/ADataManager.h"

class QSDataManager : public ADataManager {
public:
    DF_REFLECTED(QSDataManager);
    static constexpr int EXECUTION_ORDER = -19;

    // Logical keys.
    static constexpr const char* PLAYER_LAUNCH_COUNT = "QS_PLAYER_LAUNCH_COUNT";
    static constexpr const char* PLAYER_GAME_COUNT = "QS_PLAYER_GAME_COUNT";
    static constexpr const char* ADVERTISING_ID = "ADVERTISING_ID";
    static constexpr const char* IOS_CONSENT_SHOWN = "IOS_CONSENT_SHOWN";
    static constexpr const char* VIBRATION = "VIBRATION";
    static constexpr const char* SOUNDEFFECT = "SOUNDEFFECT";
    static constexpr const char* SOUNDMUSIC = "SOUNDMUSIC";
    static constexpr const char* AB_PLAYER_SAMPLE = "QS_PLAYER_SAMPLE";
    static constexpr const char* BRACKENFALL_REVENUE = "BRACKENFALL_REVENUE";
    static constexpr const char* LANGUAGE = "LANGUAGE";
    static constexpr const char* GDPR_ADS = "GDPR_ADS";
    static constexpr const char* GDPR_ANALYTICS = "GDPR_ANALYTICS";
    static constexpr const char* INTERSTITIALS_NB = "INTERSTITIALS_NB";
    static constexpr const char* REWARDEDS_NB = "REWARDEDS_NB";
    static constexpr const char* TIMESTAMP = "TIMESTAMP";
    static constexpr const char* LEVEL_PLAYED = "LEVEL_PLAYED";
    static constexpr const char* LEVEL_WON = "LEVEL_WON";

    // Sound, music and vibration are on for a new player.
    static constexpr int32_t DEFAULT_VIBRATION = 1;
    static constexpr int32_t DEFAULT_SOUNDEFFECT = 1;
    static constexpr int32_t DEFAULT_SOUNDMUSIC = 1;

    // Milestone lists: a counter reaching one of these values sends "<value><suffix>".
    std::vector<int32_t> interstitialsWatchedMilestones{10, 15, 20};
    std::vector<int32_t> rewardedsWatchedMilestones{2, 5, 7};
    std::vector<int32_t> levelPlayedMilestones{1, 5, 10, 20, 50};

    QSDataManager();

    void SetPlayerLaunchCount(int32_t amount);
    void IncrementPlayerLaunchCount();
    int32_t GetPlayerLaunchCount() const;
    void SetPlayerGameCount(int32_t amount);
    void IncrementPlayerGameCount();
    int32_t GetPlayerGameCount() const;

    std::string GetAdvertisingId() const;
    void SetAdvertisingId(const std::string& id);

    bool GetIosConsentFlowShown() const;
    void SetIosConsentFlowShown();

    // Each getter is true when the stored integer is exactly 1; a toggle stores 0 when its
    // getter is true and 1 otherwise; a setter stores 1 or 0.
    bool GetVibration() const;
    void ToggleVibration();
    void SetVibration(bool enable);
    bool GetSoundEffect() const;
    void ToggleSoundEffect();
    void SetSoundEffect(bool enable);
    bool GetSoundMusic() const;
    void ToggleSoundMusic();
    void SetSoundMusic(bool enable);

    void SetPlayerSample(const std::string& sample);
    std::string GetPlayerSample() const;
    bool HasPlayerSample() const;
    void DeletePlayerSample();

    // The stored revenue map; empty when none is stored. A stored text that is not a JSON
    // object of numbers also reads as empty, and the fact is logged.
    std::map<std::string, double> GetBrackenfallRevenue() const;
    void SetBrackenfallRevenue(const std::map<std::string, double>& dict);

    void SetLanguage(const std::string& lang);
    std::string GetLanguage() const;  // "EN" until a language is stored
    bool HasLanguage() const;

    // Both consents are true until answered otherwise.
    void SetGdprAds(bool consent);
    bool GetGdprAds() const;
    void SetGdprAnalytics(bool analytics);
    bool GetGdprAnalytics() const;

    // Advertisements displayed, with their milestone events.
    int32_t GetInterstitialsNb() const;
    void IncrementInterstitialsNb();
    int32_t GetRewardedsNb() const;
    void IncrementRewardedsNb();

    // Levels finished (won or lost) and levels won, with their milestone events.
    int32_t GetLevelPlayed() const;
    int32_t GetLevelWon() const;
    void IncrementLevelPlayed(bool win);

    // Now as Unix time in whole seconds.
    static int32_t GetTimestamp();
    // Seconds since the stored first-launch time.
    int32_t GetDiffTimestamp() const;

    // Sends "<value><endString>" through the root's MmpManager when `value` is in `milestones`.
    void CheckMmpEvent(int32_t value, const std::vector<int32_t>& milestones, const std::string& endString);

protected:
    void Awake() override;

private:
    // Stores count + 1 under `key` and returns it.
    int32_t Increment(const char* key);

    std::vector<int32_t> _levelsReachedMilestones{3, 5, 7, 10, 15, 20, 25, 30, 40, 50};
};
