#include "GamesApiServer.h"

#include <httplib.h>

#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "GameSettings.h"
#include "SessionStore.h"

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
        default:
            return "HTTP " + std::to_string(status);
    }
}

std::string Prefix() { return "/v" + std::to_string(GamesApiServer::API_VERSION); }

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

    _http->Post(Prefix() + "/analytics/session", [this](const httplib::Request& req, httplib::Response& res) {
        // Ordered, so the stored session keeps its members in the order they came.
        const nlohmann::ordered_json session = nlohmann::ordered_json::parse(req.body, nullptr, false);
        if (session.is_discarded() || !session.is_object())
            return Refuse(res, 400, "the body is not a JSON object");
        try {
            Answer(res, 200, {{"ok", true}, {"id", _store.Add(session.dump())}});
        } catch (const std::exception& e) {
            std::cerr << "games-api: " << e.what() << std::endl;
            Refuse(res, 500, "the session could not be stored");
        }
    });

    _http->Get(Prefix() + R"(/games/setting/([^/]+)/([^/]+))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   const auto record = _settings.Find(req.matches[1], req.matches[2]);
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
    if (port == 0) return _http->bind_to_any_port(host);
    return _http->bind_to_port(host, port) ? port : -1;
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
