// What a run leaves behind and what the local server exposes: the data folder's files are
// readable by their owner only and hold none of the run's keys and tokens, even with every log
// category on; the games-api server is reachable on loopback only.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/FaultRun.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/GamesApiServer.h"

using namespace dropfort::test;
namespace fs = std::filesystem;

namespace {

// Keeps only the nine permission bits, so a result compares directly with 0600. A file that cannot
// be examined gives 0, which no check for 0600 can mistake for a pass.
unsigned Mode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// An IPv4 address of this machine that is not loopback, if it has one.
std::optional<in_addr> OutwardAddress() {
    // The system allocates this list and it must be freed. The address is copied out by value, so
    // it stays valid after that.
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0) return std::nullopt;
    std::optional<in_addr> found;
    for (const ifaddrs* i = all; i && !found; i = i->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        const in_addr a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
        if ((ntohl(a.s_addr) >> 24) != 127) found = a;
    }
    ::freeifaddrs(all);
    return found;
}

// True only when the TCP connection is established. A refusal, an unreachable address and a socket
// that could not be made all give false.
bool Connects(in_addr address, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr = address;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

TEST(FaultSafeForms, TheDataFolderIsOwnerOnlyAndKeepsNoKeyOrTokenWithEveryLogOn) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    TempDir data;
    // The checks search for these values, not the setting names, so a log may still mention a
    // name.
    const std::vector<std::pair<std::string, std::string>> secrets = {
        {"SDK_KEY", TestSdkKey()},
        {"API_KEY", TestAttributionKey()},
        {"MmpAdjustAppToken", "adjust-token-not-for-logs"},
        {"FbClientToken", "social-token-not-for-logs"},
    };
    std::vector<std::string> args = {
        "--headless",    "--autoplay",
        "--max-seconds", "20",
        "--seed",        "1",
        "--set",         "URL_PROD=" + server.baseUrl(),
        "--set",         R"(activeLogs=["LKResourceLoad","LKRequests","ApplovinMax"])"};
    for (const auto& [name, value] : secrets) args.insert(args.end(), {"--set", name + "=" + value});
    // The trace is put inside the data folder so that it is checked along with the files the game
    // keeps there.
    const FaultRun run = RunForFault(args, data.File("trace.jsonl"), data.path());
    // Both are fatal: after a failed run, or with the request log silent, finding no secret would
    // prove nothing.
    ASSERT_TRUE(run.Clean());
    ASSERT_NE(run.LineWith({"[Ludokit - Request]"}), "") << "the request log is on\n" << run.result.err;

    for (const char* file : {"prefs.sqlite3", "dropfort.log", "attribution.jsonl", "trace.jsonl"}) {
        SCOPED_TRACE(file);
        // Needed before the search: a missing file reads as an empty string, in which no secret is
        // ever found.
        ASSERT_TRUE(fs::exists(data.File(file)));
        EXPECT_EQ(Mode(data.File(file)), 0600u);
        const std::string text = ReadWholeFile(data.File(file));
        for (const auto& [name, value] : secrets) EXPECT_EQ(text.find(value), std::string::npos) << name;
    }
    for (const auto& [name, value] : secrets) {
        EXPECT_EQ(run.result.out.find(value), std::string::npos) << name;
        EXPECT_EQ(run.result.err.find(value), std::string::npos) << name;
    }
}

TEST(FaultSafeForms, TheLocalGamesApiListensOnLoopbackOnly) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    // Shows first that the server accepts connections, so a failure on the outward address below
    // is not just a dead server.
    EXPECT_TRUE(Connects(loopback, server.port()));
    const std::optional<in_addr> outward = OutwardAddress();
    if (!outward) GTEST_SKIP() << "this machine has no address besides loopback";
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &*outward, text, sizeof text);
    EXPECT_FALSE(Connects(*outward, server.port())) << "reachable on " << text;
}

// The game's own requests verify TLS peers: a games API behind a certificate nobody vouches for
// gets no session, and the log says why.
TEST(FaultSafeForms, TheGamesApiBehindAnUntrustedCertificateGetsNothing) {
    const std::string fixtures = std::string(DROPFORT_FIXTURES_DIR) + "/net/";
    GamesApiServer server({"--cert", fixtures + "loopback-cert.pem", "--key", fixtures + "loopback-key.pem"});
    ASSERT_TRUE(server.started());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // Over plain http no certificate would be examined.
    ASSERT_EQ(server.baseUrl().rfind("https://", 0), 0u);
    TempDir data;
    const FaultRun run = RunForFault(
        {"--headless", "--max-seconds", "2", "--set", "URL_PROD=" + server.baseUrl()}, {}, data.path());
    EXPECT_TRUE(run.Clean());
    EXPECT_NE(run.LineWith({"POST", server.Url("analytics/session"), "failed at quit:", "certificate"}), "")
        << run.result.err;
    server.Stop();
    // The log line is only the game's side of it; the server's own listing confirms that no
    // session arrived.
    EXPECT_EQ(server.List().out, "") << "no session was stored";
}
