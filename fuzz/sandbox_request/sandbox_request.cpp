// The sandbox's handling of a raw request, without a socket: parsed as a connection parses it,
// converted as a connection converts it, then the signature check, the route match and the
// query reader. What the parser accepts converts to a target that is path and query again.
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/net/sigv4.h"
#include "sandbox/path_table.h"
#include "sandbox/request_conversion.h"
#include "sandbox/sessions.h"
#include "sandbox/signature.h"

namespace {

namespace http = boost::beast::http;

const sandbox::PathTable<int>& Routes() {
    static const auto* table = [] {
        auto* t = new sandbox::PathTable<int>({"/v1/", "/beta/"});
        t->Add("GET", "player/{id}", 1);
        t->Add("POST", "player/videos/{id}/watched", 2);
        t->Add("*", "/objects/{bucket}/*", 3);
        t->Add("HEAD", "*", 4);
        return t;
    }();
    return *table;
}

// The whole input as one read: header, then body, then the end of the stream.
bool Parse(std::string_view bytes, http::request_parser<http::string_body>& parser) {
    boost::beast::error_code ec;
    while (!bytes.empty() && !parser.is_done()) {
        const std::size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), ec);
        bytes.remove_prefix(used);
        if (ec == http::error::need_more) {
            if (used == 0) break;
            ec = {};
        }
        if (ec) return false;
    }
    // As a read does: the end of the stream before any byte is no message at all.
    if (!parser.is_done() && parser.got_some()) parser.put_eof(ec);
    return !ec && parser.is_done();
}

void CheckSignatures(const sandbox::Request& request) {
    const sandbox::SignatureScope scope{"eu-west-1", "execute-api"};
    const sandbox::SessionStore none;
    FUZZ_CHECK(!sandbox::CheckSignature(request, none, scope, 0).accepted);

    // A session for the key it names, so the canonical request is rebuilt and compared too.
    const auto auth = request.Header("Authorization");
    const auto parsed = auth ? net::ParseSigV4Authorization(*auth) : std::nullopt;
    if (!parsed) return;
    sandbox::SessionStore sessions;
    sessions.Add({parsed->accessKeyId, "secret",
                  std::string(request.Header("X-Amz-Security-Token").value_or("")), "p1"});
    const auto date = request.Header("X-Amz-Date");
    const auto signedAt = date ? sandbox::ParseAmzDate(*date) : std::nullopt;
    sandbox::CheckSignature(request, sessions, sandbox::SignatureScope{parsed->region, parsed->service},
                            signedAt.value_or(0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(sandbox::detail::kHeaderLimit);
    parser.body_limit(sandbox::detail::kBodyLimit);
    if (!Parse(std::string_view(reinterpret_cast<const char*>(data), size), parser)) return 0;

    const auto request = sandbox::detail::ToRequest(sandbox::HostKind::Api, parser.get());
    const bool hasQuery = request.target.find('?') != std::string::npos;
    FUZZ_CHECK(request.target == request.path + (hasQuery ? "?" + request.query : ""));
    FUZZ_CHECK(request.body == parser.get().body());

    CheckSignatures(request);

    if (auto found = Routes().Find(request.method, request.path)) {
        for (const auto& [name, value] : found->params)
            FUZZ_CHECK(!value.empty() && value.find('/') == std::string::npos &&
                       request.path.find(value) != std::string::npos);
    }

    // Every name the query holds is found by its decoded form.
    std::string_view rest = request.query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (piece.empty()) continue;
        const std::string name = net::DecodeQueryComponent(piece.substr(0, piece.find('=')));
        FUZZ_CHECK(request.QueryParameter(name).has_value());
    }
    return 0;
}
