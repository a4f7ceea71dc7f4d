#include "GamesApiServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "GameSettings.h"
#include "JsonDepth.h"
#include "SessionStore.h"
#include "WorkerPool.h"

namespace gamesapi {

namespace {

constexpr const char* JSON = "application/json";

void Answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), JSON);
}

void Refuse(httplib::Response& res, int status, const std::string& error) {
    Answer(res, status, {{"ok", false}, {"error", error}});
}

std::string ErrorText(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            return "the body is over 1 MiB";
        case 415:
            return "unsupported content encoding";
        default:
            return "HTTP " + std::to_string(status);
    }
}

std::string Prefix() { return "/v" + std::to_string(GamesApiServer::API_VERSION); }

std::string StringAt(const nlohmann::ordered_json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

SessionRow RowOf(const nlohmann::ordered_json& session) {
    SessionRow row;
    row.body = session.dump();
    row.game = StringAt(session, "game_key");
    row.sample = StringAt(session, "game_ab_testing");
    row.deviceKey = StringAt(session, "device_key");
    if (const auto it = session.find("session"); it != session.end() && it->is_object()) {
        row.bundle = StringAt(*it, "bundleID");
        row.sessionKey = StringAt(*it, "key");
    }
    return row;
}

// Reads the body through the content reader, which inflates gzip and deflate bodies: the cap
// holds for what the body becomes, not only for what came over the wire. Returns the status to
// refuse with, or 0 when the body was read whole.
int ReadCapped(const httplib::ContentReader& reader, httplib::Response& res, std::string& body) {
    bool over = false;
    const bool read = reader([&](const char* data, size_t length) {
        over = length > GamesApiServer::MAX_BODY_BYTES - body.size();
        if (!over) body.append(data, length);
        return !over;
    });
    if (over) return 413;
    if (!read) return res.status > 0 ? res.status : 400;
    return 0;
}

bool KnownEncoding(const std::string& encoding) {
    return encoding.empty() || encoding == "identity" || encoding == "gzip" || encoding == "deflate" ||
           encoding == "br";
}

}  // namespace

std::optional<Fault> FaultNamed(std::string_view name) {
    if (name == "none") return Fault::None;
    if (name == "refuse") return Fault::Refuse;
    if (name == "error") return Fault::Error;
    if (name == "garbage") return Fault::Garbage;
    if (name == "hang") return Fault::Hang;
    return std::nullopt;
}

GamesApiServer::GamesApiServer(SessionStore& store, const GameSettings& settings, const TlsFiles& tls,
                               Fault fault)
    : _store(store), _settings(settings), _fault(fault) {
    if (tls.certificate.empty() && tls.privateKey.empty()) {
        _http = std::make_unique<httplib::Server>();
    } else {
        auto https = std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.privateKey.c_str());
        if (!https->is_valid())
            throw std::runtime_error("cannot load the certificate " + tls.certificate + " and key " +
                                     tls.privateKey);
        _http = std::move(https);
    }
    Route();
    InjectFault();
}

GamesApiServer::~GamesApiServer() = default;

void GamesApiServer::Route() {
    _http->set_payload_max_length(MAX_BODY_BYTES);
    // Stop() waits for idle kept-alive connections to time out; keep that short.
    _http->set_keep_alive_timeout(1);
    // Clients such as a load balancer keep their connections for many requests.
    _http->set_keep_alive_max_count(1000);
    // A client that sends nothing for this long is dropped; one that trickles holds a worker,
    // and more workers start while all are busy.
    _http->set_read_timeout(READ_TIMEOUT_SECONDS, 0);
    _http->set_write_timeout(READ_TIMEOUT_SECONDS, 0);
    _http->new_task_queue = [] { return new WorkerPool(KEPT_WORKERS, MOST_WORKERS); };
    // Only SO_REUSEADDR, as a restart needs: with SO_REUSEPORT a second server on a port in use
    // would bind too, and the kernel would share the sessions out between their two databases.
    _http->set_socket_options([this](int socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        _listenSocket = socket;
    });
    // An answer's header and body leave in two writes; without this the second waits for the
    // client's delayed acknowledgement of the first (40 ms a request).
    _http->set_tcp_nodelay(true);

    _http->Post(Prefix() + "/analytics/session", [this](const httplib::Request& req, httplib::Response& res,
                                                        const httplib::ContentReader& reader) {
        // The reader passes a body of an encoding it does not know as it came: refuse it.
        if (!KnownEncoding(req.get_header_value("Content-Encoding"))) return Refuse(res, 415, ErrorText(415));
        std::string body;
        if (const int refused = ReadCapped(reader, res, body))
            return Refuse(res, refused, ErrorText(refused));
        if (NestedDeeperThan(body))
            return Refuse(res, 400,
                          "the body nests deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
        // Ordered, so the stored session keeps its members in the order they came.
        const nlohmann::ordered_json session = nlohmann::ordered_json::parse(body, nullptr, false);
        if (session.is_discarded() || !session.is_object())
            return Refuse(res, 400, "the body is not a JSON object");
        try {
            Answer(res, 200, {{"ok", true}, {"id", _store.Add(RowOf(session))}});
        } catch (const RejectedSession& e) {
            std::cerr << "games-api: " << e.what() << std::endl;
            Refuse(res, 400, "the session cannot be stored as it is");
        } catch (const std::exception& e) {
            std::cerr << "games-api: " << e.what() << std::endl;
            Refuse(res, 500, "the session could not be stored");
        }
    });

    _http->Get(Prefix() + R"(/games/setting/([^/]+)/([^/]+))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   std::optional<nlohmann::json> record;
                   try {
                       record = _settings.Find(req.matches[1], req.matches[2]);
                   } catch (const std::exception& e) {
                       std::cerr << "games-api: " << e.what() << std::endl;
                       return Refuse(res, 500, "the settings could not be read");
                   }
                   if (!record) return Refuse(res, 404, "unknown game " + std::string(req.matches[1]));
                   Answer(res, 200, {{"data", *record}});
               });

    // Cross-promotion: nothing to promote here.
    _http->Get(Prefix() + "/ads/(request|display|click)",
               [](const httplib::Request&, httplib::Response& res) {
                   Answer(res, 200, {{"ok", true}, {"data", nlohmann::json::array()}});
               });

    _http->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        Refuse(res, res.status, ErrorText(res.status));
    });

    _http->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::cerr << req.method << ' ' << req.path << ' ' << res.status << std::endl;
    });
}

void GamesApiServer::InjectFault() {
    if (_fault == Fault::None) return;
    // Before routing, so that every path, known or not, misbehaves alike.
    _http->set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
        switch (_fault) {
            case Fault::None:
                return httplib::Server::HandlerResponse::Unhandled;
            case Fault::Refuse:
                Refuse(res, 403, "forbidden");
                break;
            case Fault::Error:
                Refuse(res, 500, "internal error");
                break;
            case Fault::Garbage:
                res.status = 200;
                res.set_content("<html><body>Service temporarily unavailable", "text/html");
                break;
            case Fault::Hang:
                HoldUntilStopped();
                res.status = 503;
                break;
        }
        return httplib::Server::HandlerResponse::Handled;
    });
}

void GamesApiServer::HoldUntilStopped() {
    std::unique_lock lock(_stopMutex);
    _stopped.wait(lock, [this] { return _stopping; });
}

int GamesApiServer::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? _http->bind_to_any_port(host) : _http->bind_to_port(host, port) ? port : -1;
    // The library listens with a backlog of 5: connections beyond wait out SYN retries (1 s,
    // then 3 s, ...) under load. Listening again on the bound socket only lengthens the queue.
    if (bound > 0 && _listenSocket >= 0) ::listen(_listenSocket, LISTEN_BACKLOG);
    return bound;
}

bool GamesApiServer::Run() { return _http->listen_after_bind(); }

void GamesApiServer::Stop() {
    {
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stopped.notify_all();
    _http->stop();
}

}  // namespace gamesapi
