#pragma once
// libcurl's side of the web requests (the desktop build): only the request and module sources
// include this, and through it libcurl's headers.
#include <memory>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

namespace engine {

class WebRequest;

namespace detail {

// One request's transfer: its easy handle and what libcurl reads while it runs.
struct CurlTransfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CurlTransfer() = default;
    ~CurlTransfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
};

// One engine's transfers: the multi handle (made with the first transfer), the requests sent
// since the last frame, and the requests it moves, by easy handle.
struct CurlMulti {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<WebRequest>> waiting;
    std::unordered_map<CURL*, std::shared_ptr<WebRequest>> running;
};

}  // namespace detail
}  // namespace engine
