#include "engine/platform/Application.h"

#include <cstdlib>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "engine/core/Engine.h"
#include "engine/platform/Browser.h"

namespace engine {

namespace {

struct ApplicationState : EngineModule {
    std::string identifier = Application::DEFAULT_IDENTIFIER;
    std::optional<ApplicationInstallMode> installMode;
    std::optional<SystemLanguage> language;
    std::optional<NetworkReachability> reachability;
    std::optional<std::string> installerName;
    int targetFrameRate = -1;
    // The last probe of the interfaces and its frame.
    NetworkReachability probed = NetworkReachability::NotReachable;
    uint64_t probedFrame = 0;
    bool hasProbe = false;
};

ApplicationState& State() { return Engine::Current().Module<ApplicationState>(); }

}  // namespace

std::string Application::version() { return DROPFORT_VERSION; }

const std::string& Application::identifier() { return State().identifier; }

void Application::SetIdentifier(std::string identifier) {
    State().identifier = identifier.empty() ? DEFAULT_IDENTIFIER : std::move(identifier);
}

ApplicationInstallMode Application::installMode() {
    if (const auto& mode = State().installMode) return *mode;
    return DROPFORT_STORE_BUILD ? ApplicationInstallMode::Store : ApplicationInstallMode::DeveloperBuild;
}

void Application::SetInstallMode(std::optional<ApplicationInstallMode> mode) { State().installMode = mode; }

std::string Application::platform() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "iOS";
#else
    return "macOS";
#endif
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

SystemLanguage Application::systemLanguage() {
    if (const auto& language = State().language) return *language;
    return SystemLanguageFromEnvironment();
}

void Application::SetSystemLanguage(std::optional<SystemLanguage> language) { State().language = language; }

NetworkReachability Application::internetReachability() {
    ApplicationState& s = State();
    if (s.reachability) return *s.reachability;
    const uint64_t frame = Engine::Current().frameCount();
    if (!s.hasProbe || s.probedFrame != frame) {
        s.probed = Reachability::Probe();
        s.probedFrame = frame;
        s.hasProbe = true;
    }
    return s.probed;
}

void Application::SetInternetReachability(std::optional<NetworkReachability> reachability) {
    State().reachability = reachability;
}

std::string Application::installerName() {
    if (const auto& name = State().installerName) return *name;
    auto set = [](const char* var) {
        const char* v = std::getenv(var);
        return v && *v;
    };
    if (set("FLATPAK_ID")) return "flatpak";
    if (set("SNAP_NAME")) return "snap";
    if (set("APPIMAGE")) return "appimage";
    return "";
}

void Application::SetInstallerName(std::optional<std::string> name) {
    State().installerName = std::move(name);
}

void Application::Quit() { Engine::Current().RequestQuit(); }

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps > 0 ? fps : -1; }

bool Application::OpenURL(std::string_view url) { return Browser::Open(url); }

void Application::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
    Engine::Current().Module<AdvertisingIdRequests>().Request(std::move(callback));
}

}  // namespace engine
