/*
 * Builds games-API addresses, sends requests and delivers their answers. SendGet and SendPost both
 * go through Hold, which starts the request and parks it with its callback in _requests; Update
 * polls that list and calls back for those that are done. The address builders are static and look
 * up the root, its configuration and its data manager on each call; where one is missing, the
 * query values that come from it are empty.
 */
#include "services/RequestManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlEncode.h"
#include "engine/platform/WebRequest.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"

DF_REFLECT(RequestManager, "RequestManager") { type.Base<BaseManager>(); }

namespace {

constexpr const char* LOG_PREFIX = "[Ludokit - Request]";

QSManager* Root() { return BaseManager::qsManager().TryGet(); }

const QSConfig* Config() {
    const QSManager* root = Root();
    return root ? root->qsConfig.get() : nullptr;
}

QSDataManager* Data() {
    const QSManager* root = Root();
    return root ? root->dataManager.TryGet() : nullptr;
}

}  // namespace

// Production points at the local games-API server (tools/games-api on its default port), so a
// run on a developer's machine posts to that developer's own server.
void RequestManager::DeclareSettings() {
    // Both bases start out equal, so DEV_MODE changes the address only once one of the settings
    // has another value.
    engine::Settings::Declare(RequestManager::URL_PROD_SETTING, "http://127.0.0.1:8086/v",
                              "base address of the games API, ending in /v");
    engine::Settings::Declare(RequestManager::URL_DEV_SETTING, "http://127.0.0.1:8086/v",
                              "base address of a development games API, ending in /v");
    engine::Settings::Declare(
        RequestManager::TIMEOUT_SETTING, 60.0,
        "seconds a games-API request may take before it fails (at most a day); 0: no limit", 0.0,
        RequestManager::MAX_TIMEOUT_SECONDS);
}

std::string RequestManager::URL_PROD() { return engine::Settings::GetString(URL_PROD_SETTING); }

std::string RequestManager::URL_DEV() { return engine::Settings::GetString(URL_DEV_SETTING); }

std::string RequestManager::GetUrlEmptyStatic(const std::string& path, bool prod) {
    // `prod` matters only under DEV_MODE. A base ending in /v with VERSION 6 and path "scores"
    // gives an address ending in /v6/scores.
    const std::string base = DEV_MODE && !prod ? URL_DEV() : URL_PROD();
    return base + std::to_string(VERSION) + "/" + path;
}

std::string RequestManager::GetUrl(const std::string& path, const std::string& gets) {
    using engine::UrlEncode;
    // Each member brings its own leading "&", the first one too, so the query starts with "?&" and
    // `gets` has to start with "&" to stay apart from the last value.
    std::string url = GetUrlEmpty(path) + "?";
    url += "&game_key=" + UrlEncode(GetGameKey());
    url += "&game_version=" + UrlEncode(GetGameVersion());
    url += "&game_ab_testing=" + UrlEncode(GetGameAbTesting());
    url += "&device_platform=" + std::to_string(GetDevicePlatform());
    url += "&device_key=" + UrlEncode(GetDeviceKey());
    url += "&device_advertising_id=" + UrlEncode(GetDeviceAdvertisingId());
    return url + gets;
}

void RequestManager::SendGet(const std::string& uri, OnComplete action) {
    Hold(engine::WebRequest::Get(uri), std::move(action));
    DebugLog("[GET] " + uri);
}

void RequestManager::SendPost(const std::string& uri, const std::string& data, OnComplete action) {
    Hold(engine::WebRequest::Post(uri, data, "application/json"), std::move(action));
    DebugLog("[POST] " + uri + " = " + data);
}

void RequestManager::Hold(std::shared_ptr<engine::WebRequest> request, OnComplete action) {
    // Read for each request, so a changed time-out applies to requests sent afterwards, not to
    // pending ones.
    request->SetTimeout(static_cast<float>(engine::Settings::GetNumber(TIMEOUT_SETTING)));
    request->Send();
    _requests.emplace_back(std::move(request), std::move(action));
}

void RequestManager::Update() {
    if (_requests.empty()) return;
    // Taken out first: a callback may send new requests.
    std::vector<std::pair<std::shared_ptr<engine::WebRequest>, OnComplete>> done;
    // erase returns the element after the removed one, so only the other branch steps on; both
    // lists keep the sending order.
    for (auto it = _requests.begin(); it != _requests.end();) {
        if (it->first->isDone()) {
            done.push_back(std::move(*it));
            it = _requests.erase(it);
        } else {
            ++it;
        }
    }
    // _requests no longer holds this batch, so pendingCount leaves out even those whose callbacks
    // have yet to run, and a request sent from a callback is first polled at the next Update.
    for (auto& [request, action] : done) {
        if (engine::Trace::enabled())
            engine::Trace::Write("request",
                                 {{"method", request->method() == engine::HttpMethod::Get ? "GET" : "POST"},
                                  {"url", request->url()},
                                  {"status", request->status()}});
        // An empty answer body still counts as success: the callback then gets an empty string,
        // and nullopt only for a failure.
        if (request->isFailed()) {
            if (action) action(std::nullopt);
            DebugLog("][ERROR] " + request->url() + " " + request->error());
        } else if (action) {
            action(request->text());
        }
    }
}

std::string RequestManager::GetDeviceKey() { return engine::SystemInfo::deviceUniqueIdentifier(); }

std::string RequestManager::GetDeviceAdvertisingId() {
    const QSDataManager* data = Data();
    return data ? data->GetAdvertisingId() : std::string();
}

std::string RequestManager::GetGameKey() {
    const QSConfig* config = Config();
    return config ? config->gameQsId : std::string();
}

std::string RequestManager::GetGameVersion() { return engine::Application::version(); }

std::string RequestManager::GetGameAbTesting() {
    const QSDataManager* data = Data();
    return data ? data->GetPlayerSample() : std::string();
}

void RequestManager::DebugLog(const std::string& message) {
    const QSConfig* config = Config();
    // Without a root or a configuration nothing is logged.
    if (config && HasFlag(config->activeLogs, QSLogCategories::LKRequests))
        engine::Log::Info(LOG_PREFIX + message);
}

void RequestManager::Awake() { qsManager()->requestManager = this; }

void RequestManager::Start() {
    // This manager may be gone when the identifier arrives, so the callback holds a Ref and tests
    // it first. An empty answer leaves the stored identifier as it is.
    engine::Ref<RequestManager> self(this);
    engine::Application::RequestAdvertisingIdentifierAsync(
        [self](const std::string& advertisingId, bool, const std::string&) {
            if (!self || advertisingId.empty()) return;
            if (QSDataManager* data = Data()) data->SetAdvertisingId(advertisingId);
        });
}
