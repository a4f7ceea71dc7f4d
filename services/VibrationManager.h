#pragma once
// The haptics service: the nine presets of the haptics facility, each named call throttled per
// key. A request plays only while the configuration has vibration and the player's vibration
// toggle is on; under a key ("LightImpact-" + the caller's key, and so on) a preset does not
// play again within `delta` seconds of game time of its last play (the request is dropped).
#include <map>
#include <string>

#include "sdk/Haptics.h"
#include "services/BaseManager.h"

class VibrationManager : public BaseManager {
public:
    DF_REFLECTED(VibrationManager);
    static constexpr int EXECUTION_ORDER = -13;

    // SmartImpact's thresholds: above HEAVY a heavy impact, above MEDIUM a medium one.
    static constexpr float SMART_HEAVY = 0.66f;
    static constexpr float SMART_MEDIUM = 0.33f;

    void SoftImpact(float delta = 0.03f, const std::string& key = "");
    void LightImpact(float delta = 0.03f, const std::string& key = "");
    void MediumImpact(float delta = 0.03f, const std::string& key = "");
    void HeavyImpact(float delta = 0.03f, const std::string& key = "");
    void RigidImpact(float delta = 0.03f, const std::string& key = "");
    void Failure(float delta = 0.03f, const std::string& key = "");
    void Selection(float delta = 0.03f, const std::string& key = "");
    void Success(float delta = 0.03f, const std::string& key = "");
    void Warning(float delta = 0.03f, const std::string& key = "");
    // A heavy, medium or light impact by strength `impact` (0..1).
    void SmartImpact(float impact, float delta = 0.03f, const std::string& key = "");

protected:
    void Awake() override;

private:
    void Vibrate(sdk::HapticPreset preset, const char* name, float delta, const std::string& key);

    // Game time before which each key may not vibrate again.
    std::map<std::string, float> _vibrations;
};
