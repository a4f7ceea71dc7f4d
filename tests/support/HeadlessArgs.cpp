/*
 * Builds command-line arguments as flat lists in which a flag and its value are separate elements,
 * so lists can be joined by appending.
 */
#include "tests/support/HeadlessArgs.h"

#include "tests/support/AppLaunch.h"

namespace dropfort::test {

std::vector<std::string> HeadlessStageArgs(const std::string& maxSeconds, const std::filesystem::path& data,
                                           const std::filesystem::path& resources,
                                           const std::filesystem::path& trace) {
    std::vector<std::string> args = {"--headless",       "--max-seconds", maxSeconds,
                                     "--data-dir",       data.string(),   "--resources",
                                     resources.string(), "--scene",       "Scenes/Stage"};
    // With an empty path the flag is left out too, as it would otherwise take an empty value.
    if (!trace.empty()) args.insert(args.end(), {"--trace", trace.string()});
    return args;
}

std::vector<std::string> ServiceSets(const std::string& baseUrl) {
    // Each NAME=VALUE pair is a single element after its own "--set". The keys come from the same
    // helpers that in-process launches can use.
    return {"--set", "URL_PROD=" + baseUrl,
            "--set", "SDK_KEY=" + TestSdkKey(),
            "--set", "API_KEY=" + TestAttributionKey()};
}

}  // namespace dropfort::test
