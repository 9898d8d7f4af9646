#pragma once
// A real HTTPS client for the sandbox's tests: libcurl's easy API, peer verification on, the
// sandbox's CA as trust anchor. Sends exactly the headers given (curl's own "Accept",
// "Expect" and "Content-Type" left out unless given) so the journal can be compared with what
// was sent.
#include "sandbox/message.h"

#include <curl/curl.h>

#include <string>

namespace orvel::testing {
using namespace ::sandbox;

struct HttpCall {
    std::string method = "GET";
    std::string url;
    Headers headers;
    std::string body;
    long timeoutMs = 10000;
};

struct HttpReply {
    CURLcode code = CURLE_OK;
    long status = 0;
    Headers headers;
    std::string body;
    std::string error;
    long newConnections = 0;  // 0 when a kept-alive connection carried the request

    std::string Header(std::string_view name) const {
        auto value = FindHeader(headers, name);
        return value ? std::string(*value) : std::string();
    }
};

class HttpsClient {
public:
    // caFile "" uses only the system's trust store.
    explicit HttpsClient(std::string caFile);
    ~HttpsClient();
    HttpsClient(const HttpsClient&) = delete;
    HttpsClient& operator=(const HttpsClient&) = delete;

    HttpReply Send(const HttpCall& call);
    HttpReply Get(const std::string& url) { return Send({"GET", url, {}, {}}); }

private:
    std::string m_caFile;
    CURL* m_curl;
};

}  // namespace orvel::testing
