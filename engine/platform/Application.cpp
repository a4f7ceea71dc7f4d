/*
 * Answers questions about the running application by trying sources in a fixed order: an override
 * kept in the engine's state, then a setting where one is declared, then a built-in or detected
 * value. Getters and setters meet in one state module of the current engine, so an override made
 * under one engine isn't seen by another. Quitting, opening addresses and the advertising
 * identifier are handed on to other classes.
 */
#include "engine/platform/Application.h"

#include <cstdlib>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Settings.h"

namespace engine {

namespace {

constexpr const char* IDENTIFIER_SETTING = "ApplicationIdentifier";
constexpr const char* INSTALL_MODE_SETTING = "InstallMode";
constexpr const char* REACHABILITY_SETTING = "InternetReachability";

// An optional without a value means "not overridden", which keeps it apart from an override that
// equals a default, such as an installer name of "".
struct ApplicationState : EngineModule {
    std::string identifier;  // empty: the setting
    std::optional<ApplicationInstallMode> installMode;
    std::optional<SystemLanguage> language;
    std::optional<NetworkReachability> reachability;
    std::optional<std::string> installerName;
    int targetFrameRate = -1;
    // The last probe of the interfaces and its frame.
    NetworkReachability probed = NetworkReachability::NotReachable;
    uint64_t probedFrame = 0;
    // Needed because probedFrame starts at 0: in frame 0 the frame numbers alone would match and
    // the initial NotReachable would be returned without a probe.
    bool hasProbe = false;
    // One flag per setting, so that a bad value in one doesn't silence the message for the other.
    bool warnedInstallMode = false;
    bool warnedReachability = false;
};

ApplicationState& State() { return Engine::Current().Module<ApplicationState>(); }

// The enum named by a string setting; nullopt when unset, logged once when it names nothing.
template <class E>
std::optional<E> EnumSetting(const char* setting, bool& warned) {
    const std::string text = Settings::GetString(setting);
    if (text.empty()) return std::nullopt;
    // The flag is the caller's and lives in the engine state. The getters may run every frame, and
    // a misspelt setting would otherwise fill the log.
    E value{};
    if (EnumFromString(text, value)) return value;
    if (!warned) {
        warned = true;
        Log::Error(std::string("setting ") + setting + ": unknown value \"" + text + "\"; ignored");
    }
    return std::nullopt;
}

}  // namespace

void Application::DeclareSettings() {
    Settings::Declare(IDENTIFIER_SETTING, Application::DEFAULT_IDENTIFIER, "the application's identifier");
    Settings::Declare(
        INSTALL_MODE_SETTING, "",
        "install mode instead of the build's: Store, DeveloperBuild, Adhoc, Enterprise, Editor");
    Settings::Declare(REACHABILITY_SETTING, "",
                      "network reachability instead of the interfaces': NotReachable, "
                      "ReachableViaCarrierDataNetwork or ReachableViaLocalAreaNetwork");
}

std::string Application::identifier() {
    const ApplicationState& s = State();
    if (!s.identifier.empty()) return s.identifier;
    std::string fromSetting = Settings::GetString(IDENTIFIER_SETTING);
    // The setting can itself be set to empty text, so the default is applied here too and the
    // result is never empty.
    return fromSetting.empty() ? DEFAULT_IDENTIFIER : fromSetting;
}

void Application::SetIdentifier(std::string identifier) { State().identifier = std::move(identifier); }

ApplicationInstallMode Application::installMode() {
    ApplicationState& s = State();
    if (s.installMode) return *s.installMode;
    if (auto mode = EnumSetting<ApplicationInstallMode>(INSTALL_MODE_SETTING, s.warnedInstallMode))
        return *mode;
    // The macro is used as a value, so it must be defined as an expression such as 0 or 1 in every
    // build.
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
    // The reference binds to the optional inside the engine state, which outlives this statement;
    // the value is returned as a copy.
    if (const auto& language = State().language) return *language;
    return SystemLanguageFromEnvironment();
}

void Application::SetSystemLanguage(std::optional<SystemLanguage> language) { State().language = language; }

NetworkReachability Application::internetReachability() {
    ApplicationState& s = State();
    if (s.reachability) return *s.reachability;
    if (auto r = EnumSetting<NetworkReachability>(REACHABILITY_SETTING, s.warnedReachability)) return *r;
    const uint64_t frame = Engine::Current().frameCount();
    // Two calls in frame 12 share one probe; a call in frame 13 makes a new one. An override or a
    // valid setting returns earlier and leaves this cache untouched.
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
    // A variable that exists but is empty counts as not set.
    auto set = [](const char* var) {
        const char* v = std::getenv(var);
        return v && *v;
    };
    // The first match wins, so with several of these variables present the order here decides the
    // answer.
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

// Zero and negative rates are all stored as -1, so readers have a single value to test: 60 stays
// 60, 0 and -5 become -1.
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps > 0 ? fps : -1; }

bool Application::OpenURL(std::string_view url) { return Browser::Open(url); }

void Application::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
    Engine::Current().Module<AdvertisingIdRequests>().Request(std::move(callback));
}

}  // namespace engine
