/*
 * Implements the helpers handlers use to read a request's query and to build JSON, text and error
 * replies. Query text stays raw in the request and is decoded only while a parameter is looked up.
 */
#include "sandbox/message.h"

#include "platform/base/strings.h"

#include <nlohmann/json.hpp>

#include "platform/net/sigv4.h"

namespace sandbox {

std::string_view HostKindName(HostKind host) {
    switch (host) {
    case HostKind::Api: return "api";
    case HostKind::ObjectStore: return "object-store";
    case HostKind::ContentHost: return "content-host";
    case HostKind::Realtime: return "realtime";
    }
    return "unknown";
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return base::AsciiEqualsIgnoreCase(a, b); }

std::optional<std::string> Request::QueryParameter(std::string_view name) const {
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        const std::size_t eq = piece.find('=');
        // The name is decoded before comparing, so "%61=1" answers to "a". In "a=1&b&a=2", "a"
        // gives "1" as the first match wins, and "b" gives "".
        if (net::DecodeQueryComponent(piece.substr(0, eq)) != name) continue;
        return eq == std::string_view::npos ? std::string() : net::DecodeQueryComponent(piece.substr(eq + 1));
    }
    return std::nullopt;
}

Response Response::Json(int status, std::string body) {
    return Response{status, {{"Content-Type", "application/json"}}, std::move(body)};
}

Response Response::Text(int status, std::string body, std::string contentType) {
    return Response{status, {{"Content-Type", std::move(contentType)}}, std::move(body)};
}

Response Response::Error(int status, std::string_view code, std::string_view message) {
    nlohmann::ordered_json doc;
    doc["code"] = code;
    if (!message.empty()) doc["message"] = message;
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would throw while
    // the error reply is being built.
    return Json(status, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace sandbox
