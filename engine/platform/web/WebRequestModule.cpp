// The browser's web requests: each one is a fetch() of the page (app/web/library_dropfort.js),
// polled every frame. The browser follows redirects, checks TLS with its own trust and keeps
// to http and https; a trusted-certificates file has no meaning there and is ignored.
#include "engine/platform/WebRequestModule.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"

extern "C" {
int dropfort_fetch_start(const char* method, const char* url, const char* headers, const char* body,
                         int bodyLength, int timeoutMs);
int dropfort_fetch_done(int fetch);
int dropfort_fetch_status(int fetch);
char* dropfort_fetch_error(int fetch);
char* dropfort_fetch_body(int fetch, int* length);
void dropfort_fetch_release(int fetch);
}

namespace engine {

namespace {
// Takes a string the page allocated for us.
std::string Take(char* text, size_t length) {
    std::string out(text ? text : "", text ? length : 0);
    std::free(text);
    return out;
}
}  // namespace

WebRequestModule::WebRequestModule() = default;

size_t WebRequestModule::pendingCount() const { return _running.size(); }

WebRequestModule::~WebRequestModule() {
    for (auto& [fetch, request] : _running) {
        dropfort_fetch_release(fetch);
        request->End("abandoned: the engine stopped");
    }
    _running.clear();
}

void WebRequestModule::Start(std::shared_ptr<WebRequest> request) {
    std::string headers;
    for (const std::string& h : request->_headers) headers += h + "\n";
    const bool post = request->_method == HttpMethod::Post;
    const int fetch = dropfort_fetch_start(
        post ? "POST" : "GET", request->_url.c_str(), headers.c_str(), request->_body.data(),
        post ? static_cast<int>(request->_body.size()) : -1, static_cast<int>(request->_timeoutMs));
    if (fetch <= 0) {
        request->End("the request could not be started");
        Log::Error("web request " + request->url() + ": could not be started");
        return;
    }
    request->_fetch = fetch;
    request->_module = this;
    _running.emplace(fetch, std::move(request));
}

void WebRequestModule::Stop(WebRequest& request) {
    dropfort_fetch_release(request._fetch);
    _running.erase(request._fetch);
}

void WebRequestModule::CollectEnded(std::vector<std::shared_ptr<WebRequest>>& ended) {
    for (auto it = _running.begin(); it != _running.end();) {
        const int fetch = it->first;
        if (!dropfort_fetch_done(fetch)) {
            ++it;
            continue;
        }
        std::shared_ptr<WebRequest> request = std::move(it->second);
        it = _running.erase(it);
        request->_status = dropfort_fetch_status(fetch);
        int length = 0;
        char* body = dropfort_fetch_body(fetch, &length);
        request->_text = Take(body, static_cast<size_t>(length));
        char* error = dropfort_fetch_error(fetch);
        std::string failure = error ? Take(error, std::char_traits<char>::length(error)) : std::string();
        dropfort_fetch_release(fetch);
        if (failure.empty() && request->_status >= 400) failure = "HTTP " + std::to_string(request->_status);
        request->End(std::move(failure));
        ended.push_back(std::move(request));
    }
}

void WebRequestModule::OnPlatformEvents() {
    if (_running.empty()) return;
    std::vector<std::shared_ptr<WebRequest>> ended;
    CollectEnded(ended);
    // Completions may send new requests; those are polled next frame.
    for (auto& request : ended) request->Complete();
}

void WebRequestModule::FinishBeforeExit(float) {
    // The page cannot wait; a post was sent with keepalive, so the browser finishes it after
    // the page is gone.
    std::vector<std::shared_ptr<WebRequest>> ended;
    CollectEnded(ended);
    for (auto& request : ended)
        if (request->isFailed())
            Log::Warning("web request " + request->url() + " failed at quit: " + request->error());
    for (auto& [fetch, request] : _running) request->_completion = nullptr;
    if (!_running.empty())
        Log::Info("web requests left to the browser at quit: " + std::to_string(_running.size()));
}

}  // namespace engine
