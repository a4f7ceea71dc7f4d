#pragma once
// The games-API client of the service layer: builds the API's addresses with their standard
// query members, sends GET and POST requests on engine::WebRequest and hands each answer to its
// callback during the manager's Update.
//
// A request that fails (refused, unreachable, an error status, no answer within the time-out)
// hands its callback no text and is logged only under the request log category. Requests still
// pending when the engine goes are abandoned without their callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/BaseManager.h"

namespace engine {
class WebRequest;
}

enum class e_Platforms : int32_t { None = 0, Ios = 1, Android = 2 };

class RequestManager : public BaseManager {
public:
    DF_REFLECTED(RequestManager);
    static constexpr int EXECUTION_ORDER = -12;

    // The answer text, or none when the request failed.
    using OnComplete = std::function<void(const std::optional<std::string>& text)>;

    // Settings holding the base addresses, each ending in "/v" (the API version follows).
    static constexpr const char* URL_PROD_SETTING = "URL_PROD";
    static constexpr const char* URL_DEV_SETTING = "URL_DEV";
    // Seconds a request may take before it counts as failed; 0 waits for ever.
    static constexpr const char* TIMEOUT_SETTING = "RequestTimeout";
    static constexpr double MAX_TIMEOUT_SECONDS = 86400;
    static constexpr int32_t VERSION = 6;
    // Ordinary requests go to URL_DEV instead of URL_PROD.
    inline static bool DEV_MODE = false;

    static std::string URL_PROD();
    static std::string URL_DEV();
    // Declares the settings of this class (from its library's list of types).
    static void DeclareSettings();

    // Base address, VERSION, "/", `path`; the base is URL_DEV when DEV_MODE is set and `prod` is not.
    static std::string GetUrlEmptyStatic(const std::string& path, bool prod = false);
    static std::string GetUrlEmpty(const std::string& path) { return GetUrlEmptyStatic(path, false); }
    // GetUrlEmpty(path) + "?" + the standard members ("&game_key=...&game_version=...
    // &game_ab_testing=...&device_platform=2&device_key=...&device_advertising_id=...") + `gets`.
    // Each value is percent-encoded; `gets` is appended as given (its values are the caller's to encode).
    static std::string GetUrl(const std::string& path, const std::string& gets = "");

    void SendGet(const std::string& uri, OnComplete action = {});
    // The body is `data` as UTF-8, sent with "Content-Type: application/json".
    void SendPost(const std::string& uri, const std::string& data, OnComplete action = {});
    // Requests sent and not yet handed to their callbacks.
    size_t pendingCount() const { return _requests.size(); }

    static e_Platforms GetPlatform() { return e_Platforms::Android; }
    static int32_t GetDevicePlatform() { return static_cast<int32_t>(GetPlatform()); }
    static std::string GetDeviceKey();
    // The stored advertising identifier ("" until the platform gave one).
    static std::string GetDeviceAdvertisingId();
    static std::string GetAdvertisingId() { return GetDeviceAdvertisingId(); }
    static std::string GetGameKey();
    static std::string GetGameVersion();
    static std::string GetGameAbTesting();

    // Logs "[Ludokit - Request]" + message when the configuration's activeLogs has LKRequests.
    static void DebugLog(const std::string& message);

    // Lifecycle (engine calls).
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Hold(std::shared_ptr<engine::WebRequest> request, OnComplete action);

    // Pending requests with their callbacks, in the order they were sent.
    std::vector<std::pair<std::shared_ptr<engine::WebRequest>, OnComplete>> _requests;
};
