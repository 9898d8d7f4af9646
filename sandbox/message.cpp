#include "sandbox/message.h"

#include "platform/base/strings.h"

#include <nlohmann/json.hpp>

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
    return Json(status, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace sandbox
