#pragma once
// What a handler sees of a request and what it answers: the request exactly as it arrived
// (raw target, headers in order and case, body bytes), the reply as the handler built it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/header_list.h"

namespace sandbox {

// The four loopback hosts, each on its own port.
enum class HostKind { Api, ObjectStore, ContentHost, Realtime };

std::string_view HostKindName(HostKind host);

// The client's header list: (name, value) in wire order.
using Headers = net::HeaderList;
using Header = Headers::value_type;

// First value of a header, the name compared without case; nullopt when absent.
using net::FindHeader;
bool EqualsNoCase(std::string_view a, std::string_view b);

struct Request {
    HostKind host = HostKind::Api;
    std::string method;  // as on the request line
    std::string target;  // raw request-target: path and query as sent
    std::string path;    // target before '?', still percent-encoded
    std::string query;   // target after '?', raw; "" when none
    Headers headers;     // in the order and case received
    std::string body;    // bytes as received
    // Captures of the route's {name} segments, raw (still percent-encoded).
    std::map<std::string, std::string, std::less<>> params;
    // Set on signed routes from the verified session.
    std::string playerId;

    std::optional<std::string_view> Header(std::string_view name) const {
        return FindHeader(headers, name);
    }
    // The first value of a query parameter, decoded as the service reads it ("+" is a space);
    // "" for a name without "=", nullopt when absent.
    std::optional<std::string> QueryParameter(std::string_view name) const;
};

struct Response {
    int status = 200;
    Headers headers;  // sent in this order; Content-Length is always the sandbox's own
    std::string body;

    static Response Json(int status, std::string body);
    static Response Text(int status, std::string body, std::string contentType = "text/plain");
    // {"code": code, "message": message}
    static Response Error(int status, std::string_view code, std::string_view message = {});
};

}  // namespace sandbox
