#pragma once
// The HTTP side of the local games API. Every route lives under "/v6/" (a base address ending
// in "/v", then the API version):
//   POST /v6/analytics/session           stores the JSON session; 200 {"ok":true,"id":N},
//                                        400 when the body is not a JSON object
//   GET  /v6/games/setting/{game}/{bundle} 200 {"data": settings}, 404 for an unknown game
//   GET  /v6/ads/request|display|click    cross-promotion: 200 {"ok":true,"data":[]}
// Bodies over MAX_BODY_BYTES, as sent or once inflated (Content-Encoding gzip or deflate), are
// refused with 413; bodies nesting deeper than MAX_JSON_DEPTH with 400. Other paths answer 404. Errors carry
// a JSON body {"ok":false,"error":...}.
//
// A Fault makes every route misbehave the same way, so that a client can be tried against a
// server that refuses, fails, answers nonsense or never answers.
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace gamesapi {

class GameSettings;
class SessionStore;

enum class Fault {
    None,
    Refuse,   // 403 {"ok":false,"error":"forbidden"}
    Error,    // 500 {"ok":false,"error":"internal error"}
    Garbage,  // 200 with a body that is not JSON
    Hang,     // the request is read and never answered; the connection is held until Stop()
};

// "none", "refuse", "error", "garbage", "hang"; none for another name.
std::optional<Fault> FaultNamed(std::string_view name);

struct TlsFiles {
    std::string certificate;  // PEM; both empty: plain HTTP
    std::string privateKey;
};

class GamesApiServer {
public:
    static constexpr int API_VERSION = 6;
    static constexpr size_t MAX_BODY_BYTES = 1024 * 1024;
    // Threads serving connections: each connection holds one while it is read. The kept ones
    // always run; more start while all are busy, up to the most.
    static constexpr size_t KEPT_WORKERS = 16;
    static constexpr size_t MOST_WORKERS = 1024;
    static constexpr time_t READ_TIMEOUT_SECONDS = 5;
    static constexpr int LISTEN_BACKLOG = 1024;

    // `store` and `settings` must outlive the server. Throws std::runtime_error when the TLS
    // files cannot be loaded.
    GamesApiServer(SessionStore& store, const GameSettings& settings, const TlsFiles& tls = {},
                   Fault fault = Fault::None);
    ~GamesApiServer();

    // Binds `host`:`port`; port 0 picks a free one. Returns the port, or -1 on failure.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving failed.
    bool Run();
    // Any thread. Releases the requests a Hang holds.
    void Stop();

private:
    void Route();
    void InjectFault();
    // Blocks a server thread until Stop().
    void HoldUntilStopped();

    SessionStore& _store;
    const GameSettings& _settings;
    const Fault _fault;
    std::unique_ptr<httplib::Server> _http;
    std::mutex _stopMutex;
    std::condition_variable _stopped;
    bool _stopping = false;
    int _listenSocket = -1;
};

}  // namespace gamesapi
