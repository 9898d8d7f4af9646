// The URL reader against libcurl's: what it accepts, libcurl reads as the same scheme, host and
// port, and its absolute form reads back to the same parts.
#include <arpa/inet.h>
#include <curl/curl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "backend/uri.h"
#include "fuzz/fuzz_check.h"

namespace {

std::string Part(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK) return {};
    std::string out = value;
    curl_free(value);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto uri = Quinterra::AbsoluteUri::Parse(input);
    if (!uri) return 0;
    const auto again = Quinterra::AbsoluteUri::Parse(uri->Text());
    FUZZ_CHECK(again && again->Text() == uri->Text() && again->SameOrigin(*uri));

    // libcurl reads the origin; the path and query pass through as given.
    const std::string text = uri->Text();
    const std::string origin = text.substr(0, text.size() - uri->pathAndQuery().size()) + "/";
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> curl(curl_url(), curl_url_cleanup);
    FUZZ_CHECK(curl_url_set(curl.get(), CURLUPART_URL, origin.c_str(), 0) == CURLUE_OK);
    std::string host = Part(curl.get(), CURLUPART_HOST);
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    FUZZ_CHECK(Part(curl.get(), CURLUPART_SCHEME) == uri->scheme());
    if (host.starts_with('[')) {
        // libcurl writes an IPv6 address in its shortest form.
        in6_addr ours{};
        in6_addr theirs{};
        FUZZ_CHECK(inet_pton(AF_INET6, uri->host().substr(1, uri->host().size() - 2).c_str(), &ours) == 1);
        FUZZ_CHECK(inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &theirs) == 1);
        FUZZ_CHECK(std::memcmp(&ours, &theirs, sizeof ours) == 0);
    } else if (in_addr ours{}, theirs{}; inet_aton(uri->host().c_str(), &ours) && inet_aton(host.c_str(), &theirs)) {
        // libcurl writes an IPv4 address in any of its forms ("4444", "0x7f.1") dotted.
        FUZZ_CHECK(ours.s_addr == theirs.s_addr);
    } else {
        FUZZ_CHECK(host == uri->host());
    }
    FUZZ_CHECK(std::atoi(Part(curl.get(), CURLUPART_PORT).c_str()) == uri->port());
    return 0;
}
