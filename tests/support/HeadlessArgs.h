#pragma once
// Command lines of the program as the app tests run it.
#include <filesystem>
#include <string>
#include <vector>

namespace dropfort::test {

// A headless run of the Stage scene of `resources` for `maxSeconds` of game time with the data
// folder `data`, and a trace when `trace` is given.
std::vector<std::string> HeadlessStageArgs(const std::string& maxSeconds, const std::filesystem::path& data,
                                           const std::filesystem::path& resources,
                                           const std::filesystem::path& trace = {});

// The `--set`s every run with its services needs: the games API at `baseUrl` and the tests' keys
// for the ad-mediation SDK and the second attribution service.
std::vector<std::string> ServiceSets(const std::string& baseUrl);

}  // namespace dropfort::test
