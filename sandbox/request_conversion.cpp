/*
 * Copies a parsed Beast request into the sandbox's own Request, leaving path, query and header
 * values undecoded.
 */
#include "sandbox/request_conversion.h"

namespace sandbox::detail {

Request ToRequest(HostKind host, const RequestMessage& msg) {
    Request r;
    r.host = host;
    r.method = std::string(msg.method_string());
    r.target = std::string(msg.target());
    auto q = r.target.find('?');
    // "/a?x=1" gives "/a" and "x=1"; without a '?' the path is the whole target.
    r.path = r.target.substr(0, q);
    if (q != std::string::npos) r.query = r.target.substr(q + 1);
    for (const auto& field : msg)
        r.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    r.body = msg.body();
    return r;
}

}  // namespace sandbox::detail
