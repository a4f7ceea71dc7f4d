/*
 * Sends web requests to small servers on the loopback address and checks what comes back, how
 * failures are reported and when completions run. A request moves forward as the engine runs
 * frames, so a typical test builds one, sends it, and lets FramesUntilDone run frames until it
 * ends. A full API server answers real routes, a recording peer captures the exact bytes sent, and
 * a silent peer stands for a server that never replies. The fixture's engine and completion count
 * are shared by all requests of one test.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/UrlEncode.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebRequestModule.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/SilentPeer.h"

using namespace engine;
using dropfort::test::GamesApiServer;
using dropfort::test::SilentPeer;

namespace {

// Serves two roles in the TLS test: the server presents it, and the client is told to trust it.
const std::string CERTIFICATE = std::string(DROPFORT_FIXTURES_DIR) + "/net/loopback-cert.pem";
const std::string PRIVATE_KEY = std::string(DROPFORT_FIXTURES_DIR) + "/net/loopback-key.pem";

// Accepts one connection, records the request bytes and answers "201 Created" with "ok", or
// with the `answer` given (the whole HTTP answer).
class RecordingPeer : public SilentPeer {
public:
    // The default answer declares a length of 2 to match its body "ok". The thread starts in the
    // initializer list, so Serve may already run before the constructor returns.
    explicit RecordingPeer(
        std::string answer = "HTTP/1.1 201 Created\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok")
        : _answer(std::move(answer)), _thread([this] { Serve(); }) {}
    // Waits for Serve to finish. The base, which supplies fd(), is destroyed only after this join,
    // so the thread never uses a listener that is gone. If nobody connects, the wait lasts until
    // the 10 s poll gives up.
    ~RecordingPeer() { _thread.join(); }
    // Returns a copy taken under the lock. It is empty until Serve has stopped reading the
    // request.
    std::string received() {
        std::lock_guard lock(_mutex);
        return _received;
    }

private:
    // Runs on _thread and handles a single connection: read a whole request, publish it, then
    // answer. Each wait is limited to 10 s so that a client which stalls cannot hang the
    // destructor's join.
    void Serve() {
        pollfd p{fd(), POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) return;
        const int conn = ::accept4(fd(), nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) return;
        std::string data;
        char buf[4096];
        for (;;) {
            // TCP may deliver the request in pieces, so the end of the headers is searched for
            // again after every read.
            const size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                const size_t at = data.find("Content-Length: ");
                // 16 is the length of "Content-Length: ", and stoul stops at the carriage return
                // after the digits. A request without that header, such as a GET, counts as having
                // no body.
                const size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
                // The 4 covers the blank line's "\r\n\r\n". With the headers ending at offset 100
                // and a length of 10, reading goes on until 114 bytes are there.
                if (data.size() >= end + 4 + length) break;
            }
            pollfd c{conn, POLLIN, 0};
            if (::poll(&c, 1, 10000) <= 0) break;
            const ssize_t n = ::read(conn, buf, sizeof buf);
            if (n <= 0) break;
            data.append(buf, static_cast<size_t>(n));
        }
        {
            // Stored before the answer goes out, so a test that has seen its request complete also
            // finds the bytes in received().
            std::lock_guard lock(_mutex);
            _received = data;
        }
        for (size_t done = 0; done < _answer.size();) {
            // send may take only part of a large answer, so the loop continues from `done`.
            // MSG_NOSIGNAL turns a client that hung up early into an error return; otherwise
            // SIGPIPE would end the whole test process.
            const ssize_t sent = ::send(conn, _answer.data() + done, _answer.size() - done, MSG_NOSIGNAL);
            if (sent <= 0) break;
            done += static_cast<size_t>(sent);
        }
        ::close(conn);
    }

    std::mutex _mutex;
    std::string _received;
    std::string _answer;
    // Must stay the last member: members are built in declaration order, and Serve uses the mutex
    // and both strings as soon as the thread starts.
    std::thread _thread;
};

// Runs frames until `request` is done, sleeping a little between them so the network moves;
// bounded (about 10 s). Returns the number of frames run.
int FramesUntilDone(Engine& engine, const WebRequest& request) {
    // 2000 frames with 5 ms of sleep each make up the 10 s. The request may still be unfinished on
    // return, so callers check its state afterwards; one that is already done runs no frame and
    // gives 0.
    int frames = 0;
    while (!request.isDone() && frames < 2000) {
        engine.Frame(1.0f / 60.0f);
        ++frames;
        if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return frames;
}

class WebRequestTest : public ::testing::Test {
protected:
    // Counts completions and where they ran.
    WebRequest::Completion Count() {
        // The lambda writes into the fixture, so the count runs on over all requests of a test,
        // while ranOnMainThread tells only about the latest completion.
        return [this](WebRequest&) {
            ++completions;
            ranOnMainThread = std::this_thread::get_id() == mainThread;
        };
    }

    Engine engine;
    int completions = 0;
    bool ranOnMainThread = false;
    // Taken while the fixture is built, on the same thread that runs the test body and so calls
    // Frame.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(WebRequestTest, GetAndPostReachTheGamesApiAndCompleteDuringAFrame) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());

    auto get = WebRequest::Get(server.Url("games/setting/dropfort/com.example.dropfort"));
    get->OnComplete(Count()).Send();
    engine.Module<WebRequestModule>().OnPlatformEvents();  // nothing completes outside a frame's poll
    EXPECT_EQ(completions, 0);
    FramesUntilDone(engine, *get);
    ASSERT_TRUE(get->isDone());
    EXPECT_FALSE(get->isFailed()) << get->error();
    EXPECT_EQ(get->status(), 200);
    EXPECT_TRUE(get->error().empty());
    const auto settings = nlohmann::json::parse(get->text(), nullptr, false);
    // The JSON pointer reaches into the nested object; a missing name gives the empty default,
    // which fails the comparison.
    EXPECT_EQ(settings.value("/data/name"_json_pointer, ""), "dropfort");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(ranOnMainThread);

    const std::string session = R"({"device_key":"d-1","session":{"key":"k","games":[]}})";
    auto post = WebRequest::Post(server.Url("analytics/session"), session);
    post->OnComplete(Count()).Send();
    FramesUntilDone(engine, *post);
    EXPECT_FALSE(post->isFailed()) << post->error();
    EXPECT_EQ(post->status(), 200);
    // The running total: one completion from the GET and one from the POST.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(engine.Module<WebRequestModule>().pendingCount(), 0u);

    EXPECT_EQ(server.Stop(), 0);
    // ordered_json keeps the keys in the order written. Plain json would sort them and put "games"
    // before "key", so the text would no longer match what was posted.
    EXPECT_EQ(server.List().out, nlohmann::ordered_json::parse(session).dump() + "\n");
}

TEST_F(WebRequestTest, HeadersAndBodyGoOutAsGiven) {
    RecordingPeer peer;
    // The accented letter takes two bytes in UTF-8, so this body has 9 characters but 10 bytes. A
    // Content-Length counted in characters would be caught below.
    const std::string body = "{\"a\":\"\xC3\xA9\"}";
    auto post = WebRequest::Post(peer.Url() + "v6/analytics/session", body);
    post->SetHeader("X-Game-Key", "abc").OnComplete(Count()).Send();
    FramesUntilDone(engine, *post);
    EXPECT_FALSE(post->isFailed()) << post->error();
    EXPECT_EQ(post->status(), 201);
    EXPECT_EQ(post->text(), "ok");

    const std::string request = peer.received();
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(request.rfind("POST /v6/analytics/session HTTP/1.1\r\n", 0), 0u) << request;
    // The test sets no content type, so this header comes from Post itself. The line breaks on
    // both sides make sure that the whole header line matches.
    EXPECT_NE(request.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nX-Game-Key: abc\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - body.size()), body);
}

// An HTTP error counts as a failure, yet status and body stay readable and the completion still
// runs. This differs from a request that got no answer, where the status is 0 and the text is
// empty.
TEST_F(WebRequestTest, AnErrorStatusFailsAndKeepsTheAnswer) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    auto get = WebRequest::Get(server.Url("no/such/route"));
    get->OnComplete(Count()).Send();
    FramesUntilDone(engine, *get);
    EXPECT_TRUE(get->isFailed());
    EXPECT_EQ(get->status(), 404);
    EXPECT_EQ(get->error(), "HTTP 404");
    EXPECT_NE(get->text().find("not found"), std::string::npos);
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, AddressesThatReachNoServerFail) {
    SilentPeer closed;
    // The address is read while the socket is still open, then the socket is closed to get a port
    // that refuses connections.
    const std::string refused = closed.Url();
    closed.Close();  // nothing listens there any more
    struct Case {
        std::string url;
        // Leaving out the first letter lets the part match whether or not the message capitalizes
        // the word.
        const char* errorPart;
    };
    const Case cases[] = {
        {refused, "onnect"}, {"file:///etc/hostname", "rotocol"},  // only http and https are spoken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The fixture's count would otherwise carry over from the previous case.
        completions = 0;
        auto get = WebRequest::Get(c.url);
        get->OnComplete(Count()).Send();
        FramesUntilDone(engine, *get);
        EXPECT_TRUE(get->isFailed());
        EXPECT_EQ(get->status(), 0);
        EXPECT_NE(get->error().find(c.errorPart), std::string::npos) << get->error();
        EXPECT_TRUE(get->text().empty());
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(WebRequestTest, AServerThatNeverAnswersTimesOutWhileFramesRun) {
    SilentPeer peer;
    auto get = WebRequest::Get(peer.Url());
    get->SetTimeout(0.2f).OnComplete(Count()).Send();
    engine.Frame(1.0f / 60.0f);
    EXPECT_FALSE(get->isDone());
    const int frames = FramesUntilDone(engine, *get);
    // More than one frame shows that waiting for the peer did not block a single frame until the
    // timeout.
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(get->isFailed());
    EXPECT_NE(get->error().find("timed out"), std::string::npos) << get->error();
    EXPECT_EQ(completions, 1);
}

// Before their first frame the requests have not reached libcurl yet; after three they run.
TEST_F(WebRequestTest, AbortedAndAbandonedRequestsEndFailedWithoutTheirCompletion) {
    SilentPeer peer;
    for (int frames : {0, 3}) {
        SCOPED_TRACE(std::to_string(frames) + " frames before");
        auto aborted = WebRequest::Get(peer.Url());
        aborted->OnComplete(Count()).Send();
        engine.Frames(frames, 1.0f / 60.0f);
        aborted->Abort();
        // Abort takes effect at once: the request is done and no longer pending without another
        // frame.
        EXPECT_TRUE(aborted->isDone());
        EXPECT_EQ(aborted->error(), "aborted");
        EXPECT_EQ(engine.Module<WebRequestModule>().pendingCount(), 0u);

        std::shared_ptr<WebRequest> abandoned;
        {
            // A second engine while the fixture's is alive. The request sent now is counted by the
            // inner engine's module, and destroying that engine with the request still pending
            // must end it as failed.
            Engine inner;
            abandoned = WebRequest::Get(peer.Url());
            abandoned->OnComplete(Count()).Send();
            inner.Frames(frames, 1.0f / 60.0f);
            EXPECT_EQ(inner.Module<WebRequestModule>().pendingCount(), 1u);
        }
        EXPECT_TRUE(abandoned->isDone());
        EXPECT_TRUE(abandoned->isFailed());
        EXPECT_NE(abandoned->error().find("abandoned"), std::string::npos);
    }
    // A few more frames give a wrongly kept completion the chance to run before the count is
    // checked.
    engine.Frames(3, 1.0f / 60.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(WebRequestTest, ARequestNobodyHoldsStillGoesOut) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    // The only shared_ptr here is a temporary that dies at the end of this statement, so the
    // request survives only if the engine's side keeps it alive.
    WebRequest::Post(server.Url("analytics/session"), R"({"fire":"and forget"})")->Send();
    auto& module = engine.Module<WebRequestModule>();
    // No request is left to ask, so the module's pending count tells when it is over, within the
    // same bound of about 10 s.
    for (int i = 0; i < 2000 && module.pendingCount() > 0; ++i) {
        engine.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(module.pendingCount(), 0u);
    server.Stop();
    EXPECT_EQ(server.List().out, "{\"fire\":\"and forget\"}\n");
}

TEST_F(WebRequestTest, TlsPeersAreVerified) {
    GamesApiServer server({"--cert", CERTIFICATE, "--key", PRIVATE_KEY});
    ASSERT_TRUE(server.started());
    const std::string path = "/v6/games/setting/dropfort/com.example.dropfort";
    const std::string port = std::to_string(server.port());
    struct Case {
        const char* name;
        std::string url;
        bool trustTestCertificate;
        bool succeeds;
    };
    // Neighbouring cases differ in one thing each: the first two in trust, the last two in host
    // name. Trusting the certificate must not be enough when it does not match the name in the
    // URL.
    const Case cases[] = {
        {"unknown issuer", "https://127.0.0.1:" + port + path, false, false},
        {"trusted", "https://127.0.0.1:" + port + path, true, true},
        {"trusted, other host name", "https://localhost:" + port + path, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto get = WebRequest::Get(c.url);
        if (c.trustTestCertificate) get->SetTrustedCertificates(CERTIFICATE);
        get->Send();
        FramesUntilDone(engine, *get);
        ASSERT_TRUE(get->isDone());
        EXPECT_EQ(get->isFailed(), !c.succeeds) << get->error();
        // A refused certificate ends the request before any HTTP answer, so the status stays 0.
        EXPECT_EQ(get->status(), c.succeeds ? 200 : 0);
    }
}

TEST(WebRequestUrlEncodeTest, EscapesAllButTheUnreservedCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Escaping works byte by byte, so an accented letter becomes two escapes and the last
    // character three. A space becomes %20 rather than a plus sign, and the percent sign itself is
    // escaped too.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a&b=c#d", "a%26b%3Dc%23d"},
        {"two words", "two%20words"},
        {"+/?%", "%2B%2F%3F%25"},
        {"caf\xC3\xA9 \xE6\x97\xA5", "caf%C3%A9%20%E6%97%A5"},
        {"1-control", "1-control"},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.in), c.out) << c.in;
}

}  // namespace

namespace {

// An HTTP answer of `body`, gzip-encoded when `gzip`.
std::string Answer(const std::string& body, bool gzip) {
    // The length counts the body as sent, so for gzip it is the compressed size.
    return std::string("HTTP/1.1 200 OK\r\n") + (gzip ? "Content-Encoding: gzip\r\n" : "") +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TEST_F(WebRequestTest, AnswersOverTheCapFailTheRequestAlsoWhenTheyComeCompressed) {
    // 3 MiB of zeros in a few kilobytes of gzip, made here.
    const dropfort::test::ProgramResult zipped =
        dropfort::test::RunProgram("/bin/sh", {"-c", "head -c 3145728 /dev/zero | gzip -c"}, 30);
    ASSERT_EQ(zipped.exitCode, 0);
    // Makes sure that the compressed answer is far below the cap, so only a check on the inflated
    // size can refuse it.
    ASSERT_LT(zipped.out.size(), 64u * 1024);
    struct Case {
        const char* name;
        std::string answer;
        bool fails;
    };
    // The cap is inclusive: exactly MAX_ANSWER_BYTES passes and one byte more fails. The
    // compressed case inflates to 3145728 bytes, three times the 1048576 named in the error.
    const Case cases[] = {
        {"compressed, 3 MiB inflated", Answer(zipped.out, true), true},
        {"plain, a byte over the cap", Answer(std::string(WebRequest::MAX_ANSWER_BYTES + 1, 'a'), false),
         true},
        {"plain, at the cap", Answer(std::string(WebRequest::MAX_ANSWER_BYTES, 'a'), false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A peer serves one connection only, so each case needs its own.
        RecordingPeer peer(c.answer);
        auto get = WebRequest::Get(peer.Url() + "big");
        get->Send();
        FramesUntilDone(engine, *get);
        ASSERT_TRUE(get->isDone());
        EXPECT_EQ(get->isFailed(), c.fails) << get->error();
        if (c.fails) {
            EXPECT_EQ(get->error(), "the answer is over 1048576 bytes; dropped");
            EXPECT_TRUE(get->text().empty()) << "nothing of it is kept";
        } else {
            EXPECT_EQ(get->text().size(), WebRequest::MAX_ANSWER_BYTES);
        }
    }
}

}  // namespace
