#pragma once
// Facts about the running application and the few requests it makes of the platform. Overrides
// made through the setters are held per engine, so they never outlive their test; the settings
// (--set) of the same facts come after them.
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/platform/AdvertisingIdRequests.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/SystemLanguage.h"

namespace engine {

// How the build was made and installed. Development builds and the editor count as test builds.
enum class ApplicationInstallMode { Unknown, Store, DeveloperBuild, Adhoc, Enterprise, Editor };

struct Application {
    static constexpr const char* DEFAULT_IDENTIFIER = "com.dropfort.game";
    static constexpr const char* PRODUCT_NAME = "Dropfort";

    // The build's version (the project's, in a generated source file), e.g. "0.1.0".
    static std::string version();
    // Declares the settings of this class (from its library's list of types).
    static void DeclareSettings();
    // DEFAULT_IDENTIFIER unless the setting ApplicationIdentifier or SetIdentifier says otherwise.
    static std::string identifier();
    static void SetIdentifier(std::string identifier);  // empty: back to the setting
    static std::string productName() { return PRODUCT_NAME; }
    // Store for store builds (DROPFORT_STORE_BUILD), else DeveloperBuild, unless overridden
    // (SetInstallMode, else the setting InstallMode).
    static ApplicationInstallMode installMode();
    static void SetInstallMode(std::optional<ApplicationInstallMode> mode);
    static bool isEditor() { return false; }
    // "Linux", "Android", "iOS", "macOS", "Windows".
    static std::string platform();

    // From the locale of messages (LC_ALL, LC_MESSAGES, LANG), unless overridden.
    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(std::optional<SystemLanguage> language);

    // From the network interfaces, probed at most once a frame, unless overridden
    // (SetInternetReachability, else the setting InternetReachability).
    static NetworkReachability internetReachability();
    static void SetInternetReachability(std::optional<NetworkReachability> reachability);

    // The channel that installed the app: "flatpak", "snap", "appimage", or "" when the app was
    // not installed through one (a build run in place); unless overridden.
    static std::string installerName();
    static void SetInstallerName(std::optional<std::string> name);

    // Asks the engine to quit; the frame loop ends after the current frame.
    static void Quit();

    // Frames per second the window loop aims at; -1: the display's rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Opens an http or https address in the browser (see Browser); anything else is refused and
    // logged. True when the browser was asked.
    static bool OpenURL(std::string_view url);

    // The advertising identifier, delivered to `callback` in a later frame (see
    // AdvertisingIdRequests). On desktop: "", tracking disabled, and an error text.
    static void RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback);
};

}  // namespace engine

DF_ENUM_NAMES(engine::ApplicationInstallMode, {engine::ApplicationInstallMode::Unknown, "Unknown"},
              {engine::ApplicationInstallMode::Store, "Store"},
              {engine::ApplicationInstallMode::DeveloperBuild, "DeveloperBuild"},
              {engine::ApplicationInstallMode::Adhoc, "Adhoc"},
              {engine::ApplicationInstallMode::Enterprise, "Enterprise"},
              {engine::ApplicationInstallMode::Editor, "Editor"});
