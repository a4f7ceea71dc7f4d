#pragma once
// One HTTP GET or POST, run by the WebRequestModule of the current engine without blocking the
// frame. Made with Get or Post, set up, then Send(); the module polls it every frame and, when it
// ends, calls its completion on the main thread during that frame.
//
// A request fails on a network error (no connection, time-out, TLS failure) and on an answer
// with an HTTP error status (400 and above); the answer text is kept in both cases when there is
// one. TLS peers are always verified. Only http and https addresses are followed, also on
// redirects. The module keeps a sent request alive until it ends, so a caller may drop its
// pointer (fire and forget). Requests still running when the engine is destroyed are abandoned:
// they end failed, without their completion.
// On the desktop libcurl moves the transfers; in the browser its fetch does.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace detail {
struct CurlTransfer;
}  // namespace detail

enum class HttpMethod { Get, Post };

class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Token {};

public:
    using Completion = std::function<void(WebRequest&)>;

    // Made by Get and Post only.
    WebRequest(Token, HttpMethod method, std::string url, std::string body);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    [[nodiscard]] static std::shared_ptr<WebRequest> Get(std::string url);
    // A POST of `body` sent as is, with the header "Content-Type: `contentType`" (none when empty).
    [[nodiscard]] static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                                          std::string contentType = "application/json");

    // Set-up, allowed before Send() only.
    WebRequest& SetHeader(const std::string& name, const std::string& value);
    // Seconds for the whole transfer; 0 (the default) waits as long as the server takes.
    WebRequest& SetTimeout(float seconds);
    // Trust only the certificates of this PEM file instead of the system's (a local TLS server).
    WebRequest& SetTrustedCertificates(std::string pemFile);
    // Called once, on the main thread, when the request ends (not when it is aborted or abandoned).
    WebRequest& OnComplete(Completion completion);

    // Starts the transfer on the current engine's module. A second call does nothing.
    void Send();
    // Stops a running request: it ends failed with the error "aborted", without its completion.
    void Abort();

    HttpMethod method() const { return _method; }
    const std::string& url() const { return _url; }
    bool isSent() const { return _sent; }
    bool isDone() const { return _done; }
    // Done with a network error or an HTTP error status.
    bool isFailed() const { return _failed; }
    // The HTTP status of the answer; 0 when none came.
    long status() const { return _status; }
    // What went wrong, empty when the request succeeded.
    const std::string& error() const { return _error; }
    // The body of the answer, as received (decompressed). A larger answer fails the request:
    // an answer is never held whole past this.
    static constexpr size_t MAX_ANSWER_BYTES = 1024 * 1024;
    const std::string& text() const { return _text; }

private:
    friend class WebRequestModule;

#ifndef __EMSCRIPTEN__
    // Makes the transfer, set up to run; false when libcurl could not make one.
    bool Prepare();
    // Records the outcome of the transfer; `result` is libcurl's CURLcode.
    void Finish(int result);
    static size_t Receive(char* data, size_t size, size_t count, void* self);
#endif
    void End(std::string error);
    // Calls the completion once (an ended request); a failure in it is logged.
    void Complete();

    HttpMethod _method;
    std::string _url;
    std::string _body;
    std::vector<std::string> _headers;
    long _timeoutMs = 0;
    std::string _trustedCertificates;
    Completion _completion;

#ifndef __EMSCRIPTEN__
    std::unique_ptr<detail::CurlTransfer> _transfer;  // from Prepare on
#else
    int _fetch = 0;  // the browser's fetch running it; 0 before it starts
#endif
    class WebRequestModule* _module = nullptr;

    bool _sent = false;
    bool _done = false;
    bool _failed = false;
    bool _answerTooLarge = false;
    long _status = 0;
    std::string _error;
    std::string _text;
};

}  // namespace engine
