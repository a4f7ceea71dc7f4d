#pragma once
// `dropfort --import-config`: fills the service configuration QSConfigData of the resources
// folder from the games API's settings of the game (`GET <URL_PROD>6/games/setting/<gameQsId>/
// <bundle id>`). The game's id is the file's gameQsId, or `--set gameQsId=...`.
//
// Only the imported fields of the file change (and gameQsId); the rest of the file stays as it
// is. The secrets the API hands over (the first attribution service's app token, the social
// SDK's client token) are never written into the resources: they go to the data folder's
// secrets file (see ServiceSecrets), and are not printed.
#include <string>

namespace engine {
class DataFolder;
class SettingOverrides;
}  // namespace engine

namespace dropfort {

// Exit status of a failed import (no answer, an error status, an answer without settings).
constexpr int EXIT_IMPORT_FAILED = 1;

// Runs the import in an engine of its own, which gets the run's `overrides`; returns the exit
// status: EXIT_DONE, EXIT_BAD_ARGUMENTS (no game id), EXIT_RESOURCE_ERRORS (the configuration
// cannot be loaded or written) or EXIT_IMPORT_FAILED.
int ImportConfig(const std::string& resourcesDir, const engine::DataFolder& data,
                 const engine::SettingOverrides& overrides);

}  // namespace dropfort
