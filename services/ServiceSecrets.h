#pragma once
// The service layer's secrets: the ad-mediation SDK's key (SDK_KEY), the second attribution
// service's key (API_KEY), the first attribution service's app token (MmpAdjustAppToken) and
// the social SDK's client token (FbClientToken). They are settings of the run, never literals
// of the code or of the resources, and nothing writes them to a log.
//
// Each comes, in this order of precedence, from `--set NAME=VALUE` or from the secrets file of
// the data folder (service-secrets.json, a JSON object from name to text, readable by its owner
// only), which `dropfort --import-config` fills with what the games API hands over.
#include <string>
#include <vector>

namespace engine {
class DataFolder;
class SettingOverrides;
}  // namespace engine

class ServiceSecrets {
public:
    static constexpr const char* FILE_NAME = "service-secrets.json";

    // The names of the secrets.
    static const std::vector<std::string>& Names();

    // Records every secret of the folder's file that the run did not set itself in the run's
    // overrides. A missing file is no error; an unreadable one, or an entry that is not text, is
    // logged (by name, never by value) and skipped.
    static void Load(const engine::DataFolder& folder, engine::SettingOverrides& overrides);

    // Writes `value` under `name` into the folder's file (created with mode 0600), keeping its
    // other entries. False (logged, without the value) when it cannot be written.
    static bool Store(const engine::DataFolder& folder, const std::string& name, const std::string& value);
};
