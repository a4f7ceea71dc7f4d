/*
 * Passes the named haptic calls through one gate, Vibrate, which checks the two switches, then the
 * throttle, and only then plays the preset. The throttle is a map from preset name and caller key
 * to the game time when that pair may play again. SmartImpact picks one of the named calls and so
 * shares their throttles.
 */
#include "services/VibrationManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "sdk/Sdks.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"

DF_REFLECT(VibrationManager, "VibrationManager") { type.Base<BaseManager>(); }

void VibrationManager::Awake() { qsManager()->vibrationManager = this; }

void VibrationManager::Vibrate(sdk::HapticPreset preset, const char* name, float delta,
                               const std::string& key) {
    const QSManager& root = *qsManager();
    // Checked before the throttle, so a request made while vibration is off does not block a later
    // one.
    if (!root.qsConfig->Vibration || !root.dataManager->GetVibration()) return;
    const std::string fullKey = std::string(name) + "-" + key;
    const float now = engine::Time::time();
    auto it = _vibrations.find(fullKey);
    // With delta 0.5, a play at 2.0 stores 2.5: a call at 2.25 is dropped and one at 2.5 plays. A
    // dropped call leaves the stored time alone, so steady calls cannot postpone the next play.
    if (it != _vibrations.end() && now < it->second) return;
    _vibrations[fullKey] = now + delta;
    sdk::Sdks::Current().haptics().Play(preset);
}

void VibrationManager::SoftImpact(float delta, const std::string& key) {
    Vibrate(sdk::HapticPreset::SoftImpact, "SoftImpact", delta, key);
}
void VibrationManager::LightImpact(float delta, const std::string& key) {
    Vibrate(sdk::HapticPreset::LightImpact, "LightImpact", delta, key);
}
void VibrationManager::MediumImpact(float delta, const std::string& key) {
    Vibrate(sdk::HapticPreset::MediumImpact, "MediumImpact", delta, key);
}
void VibrationManager::HeavyImpact(float delta, const std::string& key) {
    Vibrate(sdk::HapticPreset::HeavyImpact, "HeavyImpact", delta, key);
}
void VibrationManager::RigidImpact(float delta, const std::string& key) {
    Vibrate(sdk::HapticPreset::RigidImpact, "RigidImpact", delta, key);
}
void VibrationManager::Failure(float delta, const std::string& key) {
    Vibrate(sdk::HapticPreset::Failure, "Failure", delta, key);
}
void VibrationManager::Selection(float delta, const std::string& key) {
    Vibrate(sdk::HapticPreset::Selection, "Selection", delta, key);
}
void VibrationManager::Success(float delta, const std::string& key) {
    Vibrate(sdk::HapticPreset::Success, "Success", delta, key);
}
void VibrationManager::Warning(float delta, const std::string& key) {
    Vibrate(sdk::HapticPreset::Warning, "Warning", delta, key);
}

void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
    // Both comparisons are strict: 0.7 is heavy, 0.5 medium, and exactly 0.33 light.
    if (impact > SMART_HEAVY)
        HeavyImpact(delta, key);
    else if (impact > SMART_MEDIUM)
        MediumImpact(delta, key);
    else
        LightImpact(delta, key);
}
