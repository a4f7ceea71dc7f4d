/*
 * Keeps the player's counters, preferences and consent answers under named keys of the base
 * class's store, and reports milestones. The watched and level counters go through Increment,
 * which stores the new count, and then CheckMmpEvent, which sends an event through the root's
 * MmpManager when that count is a listed milestone. The launch and game counters use Increment
 * alone. Getters supply a default for a key that was never stored.
 */
#include "services/QSDataManager.h"

#include <chrono>
#include <limits>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "services/MmpManager.h"
#include "services/QSManager.h"

DF_REFLECT(QSDataManager, "QSDataManager") {
    type.Base<ADataManager>();
    type.Field("interstitialsWatchedMilestones", &QSDataManager::interstitialsWatchedMilestones);
    type.Field("rewardedsWatchedMilestones", &QSDataManager::rewardedsWatchedMilestones);
    type.Field("levelPlayedMilestones", &QSDataManager::levelPlayedMilestones);
    type.Field("_levelsReachedMilestones", &QSDataManager::_levelsReachedMilestones);
}

QSDataManager::QSDataManager() : ADataManager("", 1) {}

void QSDataManager::Awake() {
    ADataManager::Awake();
    // The root is tested here and again in CheckMmpEvent, so the counters also work without one.
    if (const auto& root = qsManager()) root->dataManager = this;
    // Written only when absent, so later runs keep the first time and GetDiffTimestamp measures
    // from it.
    if (!HasKey(TIMESTAMP)) SetInt(TIMESTAMP, GetTimestamp());
}

int32_t QSDataManager::Increment(const char* key) {
    // Saturates: a stored count at the top stays there.
    const int32_t count = GetInt(key, 0);
    // Adding 1 to 2147483647 would be signed overflow, which is undefined in C++.
    const int32_t next = count == std::numeric_limits<int32_t>::max() ? count : count + 1;
    SetInt(key, next);
    return next;
}

void QSDataManager::SetPlayerLaunchCount(int32_t amount) { SetInt(PLAYER_LAUNCH_COUNT, amount); }
void QSDataManager::IncrementPlayerLaunchCount() { Increment(PLAYER_LAUNCH_COUNT); }
int32_t QSDataManager::GetPlayerLaunchCount() const { return GetInt(PLAYER_LAUNCH_COUNT, 0); }
void QSDataManager::SetPlayerGameCount(int32_t amount) { SetInt(PLAYER_GAME_COUNT, amount); }
void QSDataManager::IncrementPlayerGameCount() { Increment(PLAYER_GAME_COUNT); }
int32_t QSDataManager::GetPlayerGameCount() const { return GetInt(PLAYER_GAME_COUNT, 0); }

std::string QSDataManager::GetAdvertisingId() const { return GetString(ADVERTISING_ID, ""); }
void QSDataManager::SetAdvertisingId(const std::string& id) { SetString(ADVERTISING_ID, id); }

bool QSDataManager::GetIosConsentFlowShown() const { return GetBool(IOS_CONSENT_SHOWN, false); }
void QSDataManager::SetIosConsentFlowShown() { SetBool(IOS_CONSENT_SHOWN, true); }

// Only a stored 1 counts as on; any other number reads as off, and a toggle then writes 1. With
// nothing stored, the toggle starts from the default. The two sound settings work the same way.
bool QSDataManager::GetVibration() const { return GetInt(VIBRATION, DEFAULT_VIBRATION) == 1; }
void QSDataManager::ToggleVibration() { SetInt(VIBRATION, GetVibration() ? 0 : 1); }
void QSDataManager::SetVibration(bool enable) { SetInt(VIBRATION, enable ? 1 : 0); }
bool QSDataManager::GetSoundEffect() const { return GetInt(SOUNDEFFECT, DEFAULT_SOUNDEFFECT) == 1; }
void QSDataManager::ToggleSoundEffect() { SetInt(SOUNDEFFECT, GetSoundEffect() ? 0 : 1); }
void QSDataManager::SetSoundEffect(bool enable) { SetInt(SOUNDEFFECT, enable ? 1 : 0); }
bool QSDataManager::GetSoundMusic() const { return GetInt(SOUNDMUSIC, DEFAULT_SOUNDMUSIC) == 1; }
void QSDataManager::ToggleSoundMusic() { SetInt(SOUNDMUSIC, GetSoundMusic() ? 0 : 1); }
void QSDataManager::SetSoundMusic(bool enable) { SetInt(SOUNDMUSIC, enable ? 1 : 0); }

void QSDataManager::SetPlayerSample(const std::string& sample) { SetString(AB_PLAYER_SAMPLE, sample); }
std::string QSDataManager::GetPlayerSample() const { return GetString(AB_PLAYER_SAMPLE, ""); }
bool QSDataManager::HasPlayerSample() const { return HasKey(AB_PLAYER_SAMPLE); }
void QSDataManager::DeletePlayerSample() { DeleteKey(AB_PLAYER_SAMPLE); }

std::map<std::string, double> QSDataManager::GetBrackenfallRevenue() const {
    try {
        // An absent entry is read as "{}" and gives an empty map without an error.
        return GetObject<std::map<std::string, double>>(BRACKENFALL_REVENUE, "{}");
    } catch (const nlohmann::json::exception&) {
        // A damaged entry must not stop the ad formats from being set up.
        engine::Log::Error(std::string("[QSDataManager] the stored ") + BRACKENFALL_REVENUE +
                           " is not a JSON object of numbers; read as empty");
        return {};
    }
}

void QSDataManager::SetBrackenfallRevenue(const std::map<std::string, double>& dict) {
    SetObject(BRACKENFALL_REVENUE, dict);
}

void QSDataManager::SetLanguage(const std::string& lang) { SetString(LANGUAGE, lang); }
// Gives "EN" also when nothing was chosen; HasLanguage tells the two cases apart.
std::string QSDataManager::GetLanguage() const { return GetString(LANGUAGE, "EN"); }
bool QSDataManager::HasLanguage() const { return HasKey(LANGUAGE); }

void QSDataManager::SetGdprAds(bool consent) { SetBool(GDPR_ADS, consent); }
bool QSDataManager::GetGdprAds() const { return GetBool(GDPR_ADS, true); }
void QSDataManager::SetGdprAnalytics(bool analytics) { SetBool(GDPR_ANALYTICS, analytics); }
// Reads as true until an answer is stored, and MmpManager::Init passes this value to the services.
bool QSDataManager::GetGdprAnalytics() const { return GetBool(GDPR_ANALYTICS, true); }

int32_t QSDataManager::GetInterstitialsNb() const { return GetInt(INTERSTITIALS_NB, 0); }
void QSDataManager::IncrementInterstitialsNb() {
    // Increment has stored the new count before the milestones are compared with it.
    CheckMmpEvent(Increment(INTERSTITIALS_NB), interstitialsWatchedMilestones, "_interstitials_watched");
}
int32_t QSDataManager::GetRewardedsNb() const { return GetInt(REWARDEDS_NB, 0); }
void QSDataManager::IncrementRewardedsNb() {
    CheckMmpEvent(Increment(REWARDEDS_NB), rewardedsWatchedMilestones, "_rewardeds_watched");
}

int32_t QSDataManager::GetLevelPlayed() const { return GetInt(LEVEL_PLAYED, 0); }
int32_t QSDataManager::GetLevelWon() const { return GetInt(LEVEL_WON, 0); }
void QSDataManager::IncrementLevelPlayed(bool win) {
    CheckMmpEvent(Increment(LEVEL_PLAYED), levelPlayedMilestones, "_level_played");
    // A win raises both counters and may send two events, the played one first; a loss raises only
    // the first counter.
    if (win) CheckMmpEvent(Increment(LEVEL_WON), _levelsReachedMilestones, "_level_reached");
}

int32_t QSDataManager::GetTimestamp() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Whole seconds, rounded down: 1700000000999 ms gives 1700000000.
    return static_cast<int32_t>(ms / 1000);
}

// Seconds since the stored time; negative if the device clock was set back before it. With no
// stored time, the 0 makes it the full current timestamp.
int32_t QSDataManager::GetDiffTimestamp() const { return GetTimestamp() - GetInt(TIMESTAMP, 0); }

void QSDataManager::CheckMmpEvent(int32_t value, const std::vector<int32_t>& milestones,
                                  const std::string& endString) {
    for (int32_t milestone : milestones) {
        // Only an exact match counts: with milestones 5 and 10, a count of 5 sends
        // "5_level_played" and 6 sends nothing.
        if (milestone != value) continue;
        const auto& root = qsManager();
        // Without a manager the event is dropped, and it is not sent later because the count has
        // moved on.
        if (root && root->mmpManager) root->mmpManager->SendEvent(std::to_string(value) + endString);
        // Stops at the first match, so a milestone listed twice sends one event.
        return;
    }
}
