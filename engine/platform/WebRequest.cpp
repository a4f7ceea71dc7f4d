/*
 * Carries one HTTP request from set-up to outcome. Send hands the object to the WebRequestModule,
 * which calls Prepare to build the libcurl handle; Receive then gathers the answer piece by piece,
 * and Finish turns libcurl's result into an error text or success. Finish and Abort both settle
 * the flags through End. End does not run the completion: the module calls Complete as a separate
 * step, once it has taken the request off its list.
 */
#include "engine/platform/WebRequest.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/WebRequestModule.h"
#ifndef __EMSCRIPTEN__
#include "engine/platform/detail/CurlHandles.h"
#endif

namespace engine {

WebRequest::WebRequest(Token, HttpMethod method, std::string url, std::string body)
    : _method(method), _url(std::move(url)), _body(std::move(body)) {}

// Defined here because unique_ptr needs the whole CurlTransfer to delete it, and the header only
// declares that type.
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(Token{}, HttpMethod::Get, std::move(url), std::string());
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = std::make_shared<WebRequest>(Token{}, HttpMethod::Post, std::move(url), std::move(body));
    if (!contentType.empty()) request->SetHeader("Content-Type", contentType);
    return request;
}

WebRequest& WebRequest::SetHeader(const std::string& name, const std::string& value) {
    // A line break would start another header.
    if (name.find_first_of("\r\n:") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos) {
        Log::Warning("web request " + _url + ": header " + name + " refused (line break in it)");
        return *this;
    }
    _headers.push_back(name + ": " + value);
    return *this;
}

WebRequest& WebRequest::SetTimeout(float seconds) {
    // A day at most: beyond, the milliseconds would overflow in the rounding.
    constexpr float MAX_SECONDS = 86400.0f;
    // At least 1 ms, because 0 stands for no time-out: 0.0001 s becomes 1, not unlimited, and 2.5
    // s becomes 2500. Zero, negative and NaN seconds give 0.
    _timeoutMs = seconds > 0 ? std::max(1L, std::lround(std::min(seconds, MAX_SECONDS) * 1000.0f)) : 0;
    return *this;
}

WebRequest& WebRequest::SetTrustedCertificates(std::string pemFile) {
    _trustedCertificates = std::move(pemFile);
    return *this;
}

WebRequest& WebRequest::OnComplete(Completion completion) {
    _completion = std::move(completion);
    return *this;
}

void WebRequest::Send() {
    if (_sent) return;
    // Set before Start, so a request that could not be started counts as sent too and cannot be
    // sent again.
    _sent = true;
    Engine::Current().Module<WebRequestModule>().Start(shared_from_this());
}

void WebRequest::Abort() {
    // Set only while the transfer runs, so Abort does nothing before Send, after the end or on a
    // second call.
    if (!_module) return;
    auto keep = shared_from_this();  // the module may hold the last reference
    _module->Stop(*this);
    End("aborted");
}

#ifndef __EMSCRIPTEN__
bool WebRequest::Prepare() {
    _transfer = std::make_unique<detail::CurlTransfer>();
    CURL* curl = _transfer->easy = curl_easy_init();
    if (!curl) return false;
    curl_easy_setopt(curl, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // libcurl keeps its own copy of the string.
    curl_easy_setopt(curl, CURLOPT_USERAGENT, ("Dropfort/" + Application::version()).c_str());
    // libcurl writes here while the transfer runs, so the buffer lives beside the handle in
    // _transfer.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, _transfer->errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequest::Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // CURLOPT_SSL_VERIFYPEER and CURLOPT_SSL_VERIFYHOST keep libcurl's defaults: verified.
    if (!_trustedCertificates.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, _trustedCertificates.c_str());
    if (_timeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, _timeoutMs);
    if (_method == HttpMethod::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An explicit size lets a body with zero bytes in it go out whole.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, _body.data());  // _body outlives the transfer
    }
    // A reference, so the finished list stays in _transfer: libcurl does not copy it and reads it
    // during the transfer.
    curl_slist*& list = _transfer->headers;
    for (const auto& h : _headers) list = curl_slist_append(list, h.c_str());
    if (list) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    return true;
}

// libcurl calls this for each piece of the answer. The size is checked before appending, so _text
// never passes the limit: with 1048000 bytes held, a piece of 576 still fits and one of 577 does
// not.
size_t WebRequest::Receive(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    if (request->_text.size() + size * count > MAX_ANSWER_BYTES) {
        // Stops the transfer (libcurl: a write error); the request fails below.
        request->_answerTooLarge = true;
        request->_text.clear();
        request->_text.shrink_to_fit();
        return 0;
    }
    request->_text.append(data, size * count);
    return size * count;
}

void WebRequest::Finish(int result) {
    curl_easy_getinfo(_transfer->easy, CURLINFO_RESPONSE_CODE, &_status);
    const char* errorText = _transfer->errorBuffer;
    // Comes before the result check, since the refused write also arrives as a libcurl error,
    // whose text would hide the cause.
    if (_answerTooLarge) {
        End("the answer is over " + std::to_string(MAX_ANSWER_BYTES) + " bytes; dropped");
    } else if (result != CURLE_OK) {
        End(errorText[0] ? errorText : curl_easy_strerror(static_cast<CURLcode>(result)));
    } else if (_status >= 400) {
        End("HTTP " + std::to_string(_status));
    } else {
        End({});
    }
}
#endif

void WebRequest::Complete() {
    // Moved to a local, so a completion that calls OnComplete does not destroy itself while
    // running, and its captures are released on return.
    Completion completion = std::move(_completion);
    if (!completion) return;
    try {
        completion(*this);
    } catch (const std::exception& e) {
        Log::Error("web request " + _url + ": completion failed: " + e.what());
    }
}

void WebRequest::End(std::string error) {
    _module = nullptr;
    _done = true;
    // The text alone decides failure, so a caller reporting one must pass a non-empty error.
    _failed = !error.empty();
    _error = std::move(error);
}

}  // namespace engine
