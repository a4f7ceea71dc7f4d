#pragma once
// The HTTP side of the local games API. Every route lives under "/v6/" (a base address ending
// in "/v", then the API version):
//   POST /v6/analytics/session           stores the JSON session; 200 {"ok":true,"id":N},
//                                        400 when the body is not a JSON object
//   GET  /v6/games/setting/{game}/{bundle} 200 {"data": settings}, 404 for an unknown game
//   GET  /v6/ads/request|display|click    cross-promotion: 200 {"ok":true,"data":[]}
// Bodies over MAX_BODY_BYTES are refused with 413. Other paths answer 404. Errors carry a JSON
// body {"ok":false,"error":...}.
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace gamesapi {

class GameSettings;
class SessionStore;

struct TlsFiles {
    std::string certificate;  // PEM; both empty: plain HTTP
    std::string privateKey;
};

class GamesApiServer {
public:
    static constexpr int API_VERSION = 6;
    static constexpr size_t MAX_BODY_BYTES = 1024 * 1024;

    // `store` and `settings` must outlive the server. Throws std::runtime_error when the TLS
    // files cannot be loaded.
    GamesApiServer(SessionStore& store, const GameSettings& settings, const TlsFiles& tls = {});
    ~GamesApiServer();

    // Binds `host`:`port`; port 0 picks a free one. Returns the port, or -1 on failure.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving failed.
    bool Run();
    // Any thread.
    void Stop();

private:
    void Route();

    SessionStore& _store;
    const GameSettings& _settings;
    std::unique_ptr<httplib::Server> _http;
};

}  // namespace gamesapi
