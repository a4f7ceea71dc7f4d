// games-api: the local games-API server.
//   games-api [--host 127.0.0.1] [--port 8086] [--db games-api.sqlite3|postgresql://...] [--settings FILE]
//             [--cert FILE --key FILE] [--fault none|refuse|error|garbage|hang] [--list]
// Prints "listening on HOST:PORT" on stdout once it accepts connections (--port 0 picks a free
// port); logs one line per request on stderr; stops on SIGINT or SIGTERM. --list prints the
// stored sessions, one JSON per line, and exits. --fault makes every request misbehave alike
// (403, 500, a body that is not JSON, or no answer at all), for trying clients against it.
// --db takes an SQLite file or a PostgreSQL connection string; several servers given the same
// PostgreSQL database serve the same sessions.
#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <thread>

#include "GameSettings.h"
#include "GamesApiServer.h"
#include "SessionStore.h"

namespace {

constexpr int EXIT_BAD_ARGUMENTS = 2;
// Database connections one server holds at most (PostgreSQL); requests beyond wait for one.
constexpr int DB_CONNECTIONS = 16;

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

int Serve(gamesapi::SessionStore& store, const gamesapi::GameSettings& settings,
          const gamesapi::TlsFiles& tls, gamesapi::Fault fault, const std::string& host, int port) {
    // Signals are taken by one thread with sigwait; the server's threads inherit the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    gamesapi::GamesApiServer server(store, settings, tls, fault);
    const int bound = server.Bind(host, port);
    if (bound < 0) {
        std::cerr << "games-api: cannot listen on " << host << ':' << port << std::endl;
        return 1;
    }
    if (!IsLoopback(host)) std::cerr << "games-api: serving beyond loopback on " << host << std::endl;

    std::thread waiter([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        server.Stop();
    });
    std::cout << "listening on " << host << ':' << bound << std::endl;
    const bool served = server.Run();
    pthread_kill(waiter.native_handle(), SIGTERM);  // wakes the waiter when Run ended by itself
    waiter.join();
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The local games-API server: stores analytics sessions, answers game settings."};
    std::string host = "127.0.0.1";
    int port = 8086;
    std::string db = "games-api.sqlite3";
    std::string settingsFile;
    gamesapi::TlsFiles tls;
    std::string faultName = "none";
    bool list = false;
    app.add_option("--host", host, "Address to listen on (loopback unless told otherwise)")
        ->capture_default_str();
    app.add_option("--port", port, "Port to listen on; 0 picks a free one")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    app.add_option("--db", db, "SQLite file of the stored sessions, or a postgresql:// connection string")
        ->capture_default_str();
    app.add_option("--settings", settingsFile,
                   "JSON file: game key -> settings record, stored in place of the stored ones "
                   "(default: those stored, else made ones)")
        ->check(CLI::ExistingFile);
    auto* cert =
        app.add_option("--cert", tls.certificate, "PEM certificate: serve HTTPS")->check(CLI::ExistingFile);
    auto* key =
        app.add_option("--key", tls.privateKey, "PEM private key of --cert")->check(CLI::ExistingFile);
    cert->needs(key);
    key->needs(cert);
    app.add_option("--fault", faultName,
                   "Misbehave on every request: refuse (403), error (500), garbage, hang")
        ->capture_default_str()
        ->check(CLI::IsMember({"none", "refuse", "error", "garbage", "hang"}));
    app.add_flag("--list", list, "Print the stored sessions, one JSON per line, and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return EXIT_BAD_ARGUMENTS;
    }

    try {
        const std::unique_ptr<gamesapi::SessionStore> store = gamesapi::OpenSessionStore(db, DB_CONNECTIONS);
        if (list) {
            for (const auto& session : store->All()) std::cout << session << '\n';
            std::cout.flush();
            return 0;
        }
        if (!settingsFile.empty()) store->ReplaceSettings(gamesapi::GameSettings::ReadFile(settingsFile));
        const gamesapi::GameSettings settings(*store);
        return Serve(*store, settings, tls, *gamesapi::FaultNamed(faultName), host, port);
    } catch (const std::exception& e) {
        std::cerr << "games-api: " << e.what() << std::endl;
        return 1;
    }
}
