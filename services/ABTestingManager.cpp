/*
 * Draws the player's A/B sample, stores it through the data manager and answers questions about
 * it. GetPlayerSample is the entry point: it draws if nothing is stored, applies a forced sample
 * and keeps the result for the run. The comparing methods go through it, while GetSample and
 * IsSample look only at the store.
 */
#include "services/ABTestingManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"

DF_REFLECT(ABTestingManager, "ABTestingManager") { type.Base<BaseManager>(); }

void ABTestingManager::Awake() { qsManager()->abTestingManager = this; }

void ABTestingManager::Start() {
    if (Config().ABDebugLog) engine::Log::Info("[AB Testing] : " + GetPlayerSample());
}

QSConfig& ABTestingManager::Config() const { return *qsManager()->qsConfig; }

QSDataManager& ABTestingManager::Data() const { return *qsManager()->dataManager; }

std::string ABTestingManager::ConvertSample(const std::string& sample, bool allVersion) const {
    if (allVersion) return engine::Trim(sample);
    // With version 2, " blue " becomes "2-blue".
    return std::to_string(Config().ABVersion) + "-" + engine::Trim(sample);
}

std::vector<std::string> ABTestingManager::GetABSamples() const {
    std::vector<std::string> samples;
    const QSConfig& config = Config();
    // The control group exists only beside a configured sample; without one there is no test and
    // the list stays empty.
    if (config.ABSamples.empty()) return samples;
    samples.push_back(ConvertSample("control"));
    for (const std::string& s : config.ABSamples) samples.push_back(ConvertSample(s));
    return samples;
}

float ABTestingManager::GetABPercent() const {
    const size_t n = GetABSamples().size();
    return n == 0 ? 0.0f : 1.0f / static_cast<float>(n);
}

void ABTestingManager::GenerateSample() {
    if (Data().HasPlayerSample()) return;
    const float r = engine::Random::value();
    const std::vector<std::string> samples = GetABSamples();
    const float percent = GetABPercent();
    std::string pick;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Each sample owns an equal slice of the range from 0 to 1. With three names the share is
        // 1/3, so a draw of 0.5 fails the first bound, 0.333, passes the second, 0.667, and picks
        // samples[1].
        if (r < percent * static_cast<float>(i + 1)) {
            pick = samples[i];
            break;
        }
    }
    SetSample(pick);
}

void ABTestingManager::SetSample(const std::optional<std::string>& sample) {
    // An empty string is a value and is stored; only an absent optional deletes.
    if (sample) {
        Data().SetPlayerSample(*sample);
    } else if (Data().HasPlayerSample()) {
        Data().DeletePlayerSample();
    }
}

std::string ABTestingManager::GetSample() const { return Data().GetPlayerSample(); }

bool ABTestingManager::IsSample() const { return Data().HasPlayerSample(); }

std::string ABTestingManager::GetPlayerSample() {
    if (_sample) return *_sample;
    GenerateSample();
    _sample = Data().GetPlayerSample();
    const QSConfig& config = Config();
    // The configuration holds the bare name, so the forced sample gets the version prefix here, as
    // the drawn ones do.
    if (QSManager::IsTestBuild() && !config.ABForcedSample.empty())
        _sample = ConvertSample(config.ABForcedSample);
    return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& a) {
    // Answers can be kept because `_sample` does not change once set; SetSample writes to the
    // store only.
    if (auto it = _results.find(a); it != _results.end()) return it->second;
    const bool answer = GetPlayerSample() == ConvertSample(a);
    _results.emplace(a, answer);
    return answer;
}

bool ABTestingManager::IsPlayerSampleContains(const std::string& a) {
    const std::string sample = GetPlayerSample();
    const std::string prefix = std::to_string(Config().ABVersion) + "-";
    // With version 2, "2-blue" contains "blu" and passes, while "1-blue", left from an earlier
    // version, fails on the prefix.
    return sample.starts_with(prefix) && sample.find(a) != std::string::npos;
}

bool ABTestingManager::ABSamplesContain(const std::vector<std::string>& abSamples, const std::string& test) {
    for (const std::string& s : abSamples)
        if (s == test) return true;
    return false;
}
