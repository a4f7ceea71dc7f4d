// The games API against hostile clients: bodies nested to blow the stack, gzip bombs, clients
// that trickle their requests, and a second server started on a port already served.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/services/GamesApiClient.h"
#include "tests/support/GamesApiServer.h"

using dropfort::test::GamesApiBinary;
using dropfort::test::GamesApiServer;
using dropfort::test::RunProgram;
using nlohmann::json;

namespace {

using Answer = dropfort::test::HttpAnswer;

Answer Post(const std::string& url, const std::string& body, const std::vector<std::string>& headers = {},
            long seconds = 10) {
    return dropfort::test::PostTo(url, body, headers, seconds);
}

// What the game gives its last requests when it quits: a session not answered by then is lost.
constexpr long QUIT_GRACE_SECONDS = 2;

std::string Nested(const std::string& open, const std::string& close, size_t depth,
                   const std::string& inner = "1") {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (size_t i = 0; i < depth; ++i) text += close;
    return text;
}

std::string Gzip(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

size_t StoredCount(GamesApiServer& server) {
    server.Stop();
    const auto listed = server.List();
    size_t lines = 0;
    for (char c : listed.out) lines += c == '\n';
    return lines;
}

// A loopback connection to `port`, or -1.
int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(GamesApiLimitsTest, BodiesNestedTooDeepAreRefusedAndTheServerLivesOn) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    struct Case {
        const char* name;
        std::string body;
        long status;
    };
    const Case cases[] = {
        {"100,000 nested arrays", Nested("[", "]", 100000), 400},
        {"100,000 nested objects", Nested("{\"a\":", "}", 100000), 400},
        {"an object holding 100,000 nested arrays", "{\"a\":" + Nested("[", "]", 100000) + "}", 400},
        {"one level over the bound", Nested("{\"a\":", "}", 65), 400},
        {"at the bound", Nested("{\"a\":", "}", 64), 200},
        {"deep but cut short", Nested("[", "", 100000), 400},
    };
    size_t stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = Post(server.Url("analytics/session"), c.body);
        EXPECT_EQ(a.status, c.status) << a.body.substr(0, 200);
        EXPECT_EQ(json::parse(a.body, nullptr, false).value("ok", c.status != 200), c.status == 200);
        if (c.status == 200) ++stored;
    }
    EXPECT_EQ(Post(server.Url("analytics/session"), R"({"device_key":"after"})").status, 200);
    EXPECT_EQ(server.Stop(), 0) << "the server must still run and stop cleanly\n" << server.Log();
    EXPECT_EQ(StoredCount(server), stored + 1);
}

TEST(GamesApiLimitsTest, ASettingsFileNestedTooDeepStopsTheServerWithTheFileNamed) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("dropfort-deep-settings-" + std::to_string(::getpid()) + ".json"))
                                 .string();
    std::ofstream(file) << "{\"deep-game\":" << Nested("{\"a\":", "}", 100000) << "}";
    const auto run =
        RunProgram(GamesApiBinary(), {"--port", "0", "--db", file + ".sqlite3", "--settings", file}, 20);
    std::filesystem::remove(file);
    std::filesystem::remove(file + ".sqlite3");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err.substr(0, 500);
    EXPECT_NE(run.err.find(file + ": nested deeper than 64 levels"), std::string::npos)
        << run.err.substr(0, 500);
    EXPECT_EQ(run.out.find("listening"), std::string::npos);
}

TEST(GamesApiLimitsTest, TheBodyCapHoldsForWhatAnEncodedBodyInflatesTo) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    const std::string small = R"({"device_key":"gz","session":{"key":"s1"}})";
    const std::string bomb = R"({"pad":")" + std::string(200 * 1024 * 1024, 'a') + "\"}";
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> headers;
        long status;
    };
    const Case cases[] = {
        {"200 MiB in a gzip body of a few hundred KB", Gzip(bomb), {"Content-Encoding: gzip"}, 413},
        {"a small gzip body", Gzip(small), {"Content-Encoding: gzip"}, 200},
        {"an encoding the server does not know", small, {"Content-Encoding: zstd-x"}, 415},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer a = Post(server.Url("analytics/session"), c.body, c.headers);
        EXPECT_EQ(a.status, c.status) << a.body;
    }
    server.Stop();
    const auto listed = server.List();
    EXPECT_EQ(listed.out, json::parse(small).dump() + "\n") << "only the small body is stored";
}

TEST(GamesApiLimitsTest, ClientsTricklingTheirRequestsLeaveRoomForARealOne) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    // Many more trickling clients than cores; each sends a byte of its request every
    // second (inside any read time-out), never finishing it, until the real request has its
    // answer (20 s at most). The real request is the game's session at quit.
    constexpr int TRICKLERS = 200;
    std::vector<int> sockets;
    for (int i = 0; i < TRICKLERS; ++i)
        if (const int fd = Connect(server.port()); fd >= 0) sockets.push_back(fd);
    ASSERT_EQ(sockets.size(), static_cast<size_t>(TRICKLERS));
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string line = "POST /v6/analytics/session HTTP/1.1\r\nX-Slow: ";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (size_t i = 0; !done && std::chrono::steady_clock::now() < end; ++i) {
            const char c = i < line.size() ? line[i] : 'x';
            for (int fd : sockets) (void)::send(fd, &c, 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // every trickler is being read
    const Answer a =
        Post(server.Url("analytics/session"), R"({"device_key":"real"})", {}, QUIT_GRACE_SECONDS);
    done = true;
    trickle.join();
    for (int fd : sockets) ::close(fd);
    EXPECT_EQ(a.status, 200) << "no answer within the game's grace at quit";
}

TEST(GamesApiLimitsTest, ASecondServerOnAPortInUseRefusesToStart) {
    GamesApiServer first;
    ASSERT_TRUE(first.started());
    const std::string db = first.folder() + "/second.sqlite3";
    const auto second =
        RunProgram(GamesApiBinary(), {"--port", std::to_string(first.port()), "--db", db}, 10);
    EXPECT_EQ(second.exitCode, 1) << second.out << second.err;
    EXPECT_EQ(second.out.find("listening"), std::string::npos) << second.out;
    EXPECT_NE(second.err.find("cannot listen on 127.0.0.1:" + std::to_string(first.port())),
              std::string::npos)
        << second.err;
    EXPECT_EQ(Post(first.Url("analytics/session"), R"({"device_key":"first"})").status, 200);
}

}  // namespace
