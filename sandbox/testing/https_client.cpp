/*
 * Sends HTTP requests through one reused curl handle and gathers each answer into an HttpReply.
 * Send resets the handle, sets the options again from the call, and curl then feeds OnBody and
 * OnHeader, which write straight into the reply. The reset keeps open connections, so a later call
 * can go over a kept-alive one. Calls on a client share the handle without a lock, so one thread
 * at a time may use it.
 */
#include "sandbox/testing/https_client.h"

#include <mutex>
#include <string>

namespace orvel::testing {
using namespace ::sandbox;

namespace {

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    // curl takes a returned count other than the one it passed in as a failure and aborts the
    // transfer.
    return size * count;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    std::string_view line(data, size * count);
    auto* headers = static_cast<Headers*>(user);
    if (line.starts_with("HTTP/")) headers->clear();  // a new response (after 100 Continue)
    auto colon = line.find(':');
    // A status line such as "HTTP/1.1 200 OK" and the blank line after the headers have no colon
    // and are skipped. "Age: 5\r\n" splits at index 3 into "Age" and " 5\r\n", which is trimmed to
    // "5".
    if (colon != std::string_view::npos) {
        auto value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
            value.remove_suffix(1);
        headers->emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
}

}  // namespace

HttpsClient::HttpsClient(std::string caFile) : m_caFile(std::move(caFile)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
}

HttpsClient::~HttpsClient() { curl_easy_cleanup(m_curl); }

HttpReply HttpsClient::Send(const HttpCall& call) {
    HttpReply reply;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = m_curl;
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_URL, call.url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, m_caFile.c_str());
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, call.timeoutMs);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply.headers);

    if (call.method == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (call.method != "GET" || !call.body.empty()) {
        // curl keeps just the pointer, so call.body must stay alive until the transfer ends.
        // POSTFIELDS turns the request into a POST, which is why a PUT, or a GET with a body, is
        // named through CUSTOMREQUEST.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, call.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
        if (call.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, call.method.c_str());
    }

    curl_slist* list = nullptr;
    for (const auto& [name, value] : call.headers)
        list = curl_slist_append(list, (name + ": " + value).c_str());
    // curl's own defaults go unless the call gives them.
    for (const char* own : {"Accept", "Expect", "Content-Type"})
        if (!FindHeader(call.headers, own))
            list = curl_slist_append(list, (std::string(own) + ":").c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);

    reply.code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &reply.newConnections);
    reply.error = error[0] ? error : curl_easy_strerror(reply.code);
    // The error buffer and the header list belong to this call while the handle outlives it, so
    // both are detached before they go away.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(list);
    return reply;
}

}  // namespace orvel::testing
