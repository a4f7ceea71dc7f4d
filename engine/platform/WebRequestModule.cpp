/*
 * Moves an engine's web requests through two stages: Start queues them in a waiting list, and the
 * next platform phase prepares them and adds them to a libcurl multi handle, where they are kept
 * in a map keyed by their easy handle. Each frame then advances the running transfers, takes out
 * the ended ones and calls their completions. At quit, a blocking loop does the same work up to a
 * deadline, but logs failures instead of calling completions.
 */
#include "engine/platform/WebRequestModule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/detail/CurlHandles.h"

namespace engine {

namespace {
std::string MethodName(const WebRequest& request) {
    return request.method() == HttpMethod::Get ? "GET" : "POST";
}
}  // namespace

WebRequestModule::WebRequestModule() : _curl(std::make_unique<detail::CurlMulti>()) {}

WebRequestModule::~WebRequestModule() {
    for (auto& request : _curl->waiting) request->End("abandoned: the engine stopped");
    _curl->waiting.clear();
    for (auto& [curl, request] : _curl->running) {
        // libcurl wants each easy handle detached before it is freed and before the multi handle
        // is cleaned up, so requests are released between the two steps.
        curl_multi_remove_handle(_curl->multi, curl);
        request->End("abandoned: the engine stopped");
    }
    _curl->running.clear();
    if (_curl->multi) curl_multi_cleanup(_curl->multi);
}

size_t WebRequestModule::pendingCount() const { return _curl->waiting.size() + _curl->running.size(); }

void WebRequestModule::Start(std::shared_ptr<WebRequest> request) {
    // libcurl (and its TLS library) starts with the first frame that moves a transfer, not in
    // Send: a request sent at quit then starts once the scene's memory is given back.
    request->_module = this;
    _curl->waiting.push_back(std::move(request));
}

void WebRequestModule::StartWaiting() {
    if (_curl->waiting.empty()) return;
    if (!_curl->multi) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        _curl->multi = curl_multi_init();
    }
    std::vector<std::shared_ptr<WebRequest>> waiting;
    waiting.swap(_curl->waiting);
    for (auto& request : waiting) {
        CURL* curl = request->Prepare() ? request->_transfer->easy : nullptr;
        // Without a multi handle every request ends here, so the running map only gets entries
        // once one exists.
        if (!curl || !_curl->multi || curl_multi_add_handle(_curl->multi, curl) != CURLM_OK) {
            // Reported through the frame like any other failure, not from inside Send.
            request->End("the request could not be started");
            Log::Error("web request " + request->url() + ": could not be started");
            continue;
        }
        _curl->running.emplace(curl, std::move(request));
    }
}

void WebRequestModule::Stop(WebRequest& request) {
    auto& waiting = _curl->waiting;
    // The waiting list is searched first because a request there has not been through Prepare,
    // which makes the transfer that the code below dereferences.
    const auto it =
        std::find_if(waiting.begin(), waiting.end(), [&](const auto& r) { return r.get() == &request; });
    if (it != waiting.end()) {
        waiting.erase(it);
        return;
    }
    curl_multi_remove_handle(_curl->multi, request._transfer->easy);
    _curl->running.erase(request._transfer->easy);
}

void WebRequestModule::CollectEnded(std::vector<std::shared_ptr<WebRequest>>& ended) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_curl->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = _curl->running.find(msg->easy_handle);
        if (it == _curl->running.end()) continue;
        const CURLcode result = msg->data.result;  // msg is invalid after the handle is removed
        std::shared_ptr<WebRequest> request = std::move(it->second);
        _curl->running.erase(it);
        curl_multi_remove_handle(_curl->multi, request->_transfer->easy);
        request->Finish(result);
        ended.push_back(std::move(request));
    }
}

void WebRequestModule::OnPlatformEvents() {
    StartWaiting();
    // This also keeps a null multi handle from reaching curl_multi_perform, as nothing runs before
    // one is made.
    if (_curl->running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(_curl->multi, &stillRunning);
    std::vector<std::shared_ptr<WebRequest>> ended;
    // Ended requests leave the running map before any completion runs, so a completion that sends
    // or stops other requests cannot disturb the walk over libcurl's messages.
    CollectEnded(ended);
    // Completions may send new requests; those start moving next frame.
    for (auto& request : ended) request->Complete();
}

void WebRequestModule::FinishBeforeExit(float seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000.0f));
    StartWaiting();
    std::vector<std::shared_ptr<WebRequest>> ended;
    while (!_curl->running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(_curl->multi, &stillRunning);
        CollectEnded(ended);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Checked after the transfers have moved, so even a wait of 0 seconds gives them one
        // round.
        if (_curl->running.empty() || left <= 0) break;
        // Sleeps until a transfer has activity, for at most 100 ms or the time left: with 250 ms
        // to go it waits up to 100, with 40 ms up to 40.
        curl_multi_poll(_curl->multi, nullptr, 0, static_cast<int>(std::min<long>(left, 100)), nullptr);
    }
    // Nobody is left to hear these outcomes, so the log is the only place they show.
    for (auto& request : ended) {
        // Dropping the completion uncalled also releases whatever it captured.
        request->_completion = nullptr;
        if (request->isFailed())
            Log::Warning("web request " + MethodName(*request) + " " + request->url() +
                         " failed at quit: " + request->error());
    }
    // What is still in the map missed the deadline; it stays there, and the destructor ends it as
    // abandoned.
    for (const auto& [curl, request] : _curl->running) {
        char grace[32];
        std::snprintf(grace, sizeof grace, "%.1f", seconds);
        Log::Warning("web request " + MethodName(*request) + " " + request->url() + ": no answer " + grace +
                     " s after the quit; dropped");
    }
}

}  // namespace engine
