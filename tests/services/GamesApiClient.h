#pragma once
// Requests to the games-API server under test, and the bodies it must refuse whatever it
// stores its sessions in.
#include <curl/curl.h>

#include <string>
#include <vector>

namespace dropfort::test {

struct HttpAnswer {
    long status = 0;  // 0: no answer
    std::string body;
};

// One blocking request (`seconds` at most): a GET, or a POST of `postBody` as JSON with `headers`.
inline HttpAnswer Fetch(const std::string& url, const std::string* postBody = nullptr,
                        const std::vector<std::string>& headers = {}, long seconds = 10) {
    HttpAnswer answer;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, seconds);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
            static_cast<std::string*>(out)->append(data, size * n);
            return size * n;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_slist* list = curl_slist_append(nullptr, "Content-Type: application/json");
    for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    }
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return answer;
}

inline HttpAnswer PostTo(const std::string& url, const std::string& body,
                         const std::vector<std::string>& headers = {}, long seconds = 10) {
    return Fetch(url, &body, headers, seconds);
}

// A JSON object whose compact text is exactly `size` bytes.
inline std::string ObjectOfSize(size_t size) {
    const std::string frame = R"({"pad":""})";
    return R"({"pad":")" + std::string(size - frame.size(), 'a') + "\"}";
}

struct BodyCase {
    const char* name;
    std::string body;
    long status;
};

// Bodies every store must answer alike: refused ones, and the largest one taken.
inline std::vector<BodyCase> BodyLimitCases() {
    return {
        {"garbage", "this is not json", 400},
        {"cut short", R"({"device_key":)", 400},
        {"not an object", "[1,2,3]", 400},
        {"exactly 1 MiB", ObjectOfSize(1024 * 1024), 200},
        {"one byte over", ObjectOfSize(1024 * 1024 + 1), 413},
    };
}

}  // namespace dropfort::test
