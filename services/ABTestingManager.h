#pragma once
// The player's A/B sample: drawn once per install among the configuration's samples (with the
// control group first, each equally likely), stored in the service data, and named
// "<ABVersion>-<sample>" (1-control). Development builds may force a sample for the run
// (ABForcedSample); the stored one is left as it is.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/BaseManager.h"

class QSConfig;
class QSDataManager;

class ABTestingManager : public BaseManager {
public:
    DF_REFLECTED(ABTestingManager);
    static constexpr int EXECUTION_ORDER = -18;

    // The stored key of the sample (the same one the data manager uses).
    static constexpr const char* PLAYER_SAMPLE = "QS_PLAYER_SAMPLE";

    // The player's sample for this run, drawn and stored on first use.
    std::string GetPlayerSample();
    // Whether the player's sample is ConvertSample(a); answered once per `a`.
    bool IsPlayerSample(const std::string& a);
    // Whether the player's sample has the current version prefix and contains `a`.
    bool IsPlayerSampleContains(const std::string& a);
    // "control" then every configured sample, converted; empty when none is configured.
    std::vector<std::string> GetABSamples() const;
    // The share of each sample: 1 / the number of samples (0 when there are none).
    float GetABPercent() const;
    // The trimmed sample, prefixed with "<ABVersion>-" unless `allVersion`.
    std::string ConvertSample(const std::string& sample, bool allVersion = false) const;
    // Draws and stores a sample unless one is stored ("" when none is configured).
    void GenerateSample();
    // Stores `sample`; none deletes the stored sample.
    void SetSample(const std::optional<std::string>& sample);
    std::string GetSample() const;
    bool IsSample() const;
    static bool ABSamplesContain(const std::vector<std::string>& abSamples, const std::string& test);

protected:
    void Awake() override;
    void Start() override;

private:
    QSConfig& Config() const;
    QSDataManager& Data() const;

    std::map<std::string, bool> _results;
    std::optional<std::string> _sample;
};
