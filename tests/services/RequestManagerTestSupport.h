#pragma once
// A service tree with the request client and the analytics manager, pointed at a games-API
// server of its own on loopback, and small loopback peers that answer badly.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "sdk/ScriptedMediation.h"
#include "sdk/Sdks.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/MmpManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "services/RequestManager.h"
#include "services/TenjinManager.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/SilentPeer.h"

namespace analytics_test {

using dropfort::test::SilentPeer;

// Answers every request with `answer` (a whole HTTP response) until destroyed; at most 10 s.
class AnsweringPeer : public SilentPeer {
public:
    explicit AnsweringPeer(std::string answer) : _answer(std::move(answer)), _thread([this] { Serve(); }) {}
    ~AnsweringPeer() override {
        _stop = true;
        _thread.join();
    }

private:
    void Serve() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!_stop && std::chrono::steady_clock::now() < end) {
            pollfd p{fd(), POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int conn = ::accept4(fd(), nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0) continue;
            std::string data;
            char buf[4096];
            while (data.find("\r\n\r\n") == std::string::npos) {
                pollfd c{conn, POLLIN, 0};
                if (::poll(&c, 1, 2000) <= 0) break;
                const ssize_t n = ::read(conn, buf, sizeof buf);
                if (n <= 0) break;
                data.append(buf, static_cast<size_t>(n));
            }
            [[maybe_unused]] const ssize_t sent = ::write(conn, _answer.data(), _answer.size());
            ::close(conn);
        }
    }

    std::string _answer;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

// An engine with a service tree of the managers analytics reads (root, configuration, data,
// ads on the scripted mediation SDK, attribution), whose production address is `baseUrl` (by
// the setting, as --set URL_PROD=... does for a run). The configuration has a game key, an
// interstitial unit and request logs on.
class ServiceRig {
public:
    static constexpr const char* GAME_KEY = "dropfort-test";
    static constexpr const char* INTERSTITIAL = "inter-1";

    explicit ServiceRig(const std::string& baseUrl) {
        engine::Settings::Override(RequestManager::URL_PROD_SETTING, baseUrl);
        config = std::make_shared<QSConfig>();
        config->gameQsId = GAME_KEY;
        config->activeLogs = QSLogCategories::LKRequests;
        config->AndroidInterstitial = INTERSTITIAL;
        mediation = &sdk::Sdks::Current().UseMediation(std::make_unique<sdk::ScriptedMediation>());
        engine.BeginBatch();  // fields set before the managers wake, as the template does
        engine::GameObject& tree = engine::GameObject::Create("QSManager");
        root = tree.AddComponent<QSManager>();
        root->qsConfig = config;
        data = tree.AddComponent<QSDataManager>();
        ads = tree.AddComponent<AdsManager>();
        mmps = tree.AddComponent<MmpManager>();
        engine::GameObject& tenjinObject = engine::GameObject::Create("Tenjin", &tree.transform());
        tenjin = tenjinObject.AddComponent<TenjinManager>();
        tenjinObject.SetActive(false);  // started by the attribution dispatch only
        mmps->tenjinManager = engine::Ref<TenjinManager>(tenjin);
        requests = tree.AddComponent<RequestManager>();
        analytics = tree.AddComponent<AnalyticsManager>();
        engine.EndBatch();
    }
    ServiceRig(const ServiceRig&) = delete;
    ServiceRig& operator=(const ServiceRig&) = delete;

    // Frames of `dt` until no request is pending, sleeping a little so the network moves;
    // bounded (about 10 s). False when requests were still pending.
    bool Settle(float dt = 0.25f) {
        for (int i = 0; i < 2000; ++i) {
            if (requests->pendingCount() == 0) return true;
            engine.Frame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return requests->pendingCount() == 0;
    }

    engine::Engine engine;
    std::shared_ptr<QSConfig> config;
    sdk::ScriptedMediation* mediation = nullptr;
    QSManager* root = nullptr;
    QSDataManager* data = nullptr;
    AdsManager* ads = nullptr;
    MmpManager* mmps = nullptr;
    TenjinManager* tenjin = nullptr;
    RequestManager* requests = nullptr;
    AnalyticsManager* analytics = nullptr;
};

// The sessions a games-API server stored, oldest first.
inline std::vector<nlohmann::ordered_json> StoredSessions(const dropfort::test::GamesApiServer& server) {
    std::vector<nlohmann::ordered_json> sessions;
    const auto listed = server.List();
    size_t start = 0;
    while (start < listed.out.size()) {
        size_t end = listed.out.find('\n', start);
        if (end == std::string::npos) end = listed.out.size();
        if (end > start)
            sessions.push_back(nlohmann::ordered_json::parse(listed.out.substr(start, end - start)));
        start = end + 1;
    }
    return sessions;
}

// Member names of a JSON object, in order.
inline std::vector<std::string> Members(const nlohmann::ordered_json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    return names;
}

}  // namespace analytics_test
