#pragma once
// Runs the web requests of one engine on a libcurl multi handle (in the browser: on its fetch).
// Each frame (platform-events phase) it moves every transfer on without waiting and completes
// those that ended; their completions run there, on the main thread. Destroying it (with the
// engine) abandons what is still running.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class WebRequest;

namespace detail {
struct CurlMulti;
}  // namespace detail

class WebRequestModule : public EngineModule {
public:
    WebRequestModule();
    ~WebRequestModule() override;

    void OnPlatformEvents() override;

    // Requests sent and not yet ended.
    size_t pendingCount() const;

    // For the moment before the process exits (after Engine::Quit): waits up to `seconds` for
    // the running requests to end, so that a last post still leaves. Completions are not called,
    // since the objects they belong to are gone by then; instead each request that fails, and
    // each one still unanswered at the deadline, is logged as a warning. Blocks; never call it
    // during play.
    void FinishBeforeExit(float seconds);

private:
    friend class WebRequest;

    void Start(std::shared_ptr<WebRequest> request);
#ifndef __EMSCRIPTEN__
    // Hands the requests sent since the last frame to libcurl.
    void StartWaiting();
#endif
    void Stop(WebRequest& request);
    // Ends the transfers that libcurl reports done; fills `ended` with them.
    void CollectEnded(std::vector<std::shared_ptr<WebRequest>>& ended);

#ifndef __EMSCRIPTEN__
    std::unique_ptr<detail::CurlMulti> _curl;
#else
    std::unordered_map<int, std::shared_ptr<WebRequest>> _running;  // by fetch
#endif
};

}  // namespace engine
