#pragma once
// Where the request routines' prepared requests go out: one interface, sent on the frame loop.
// The app sends over engine::WebRequest; data-hub tests script the answers
// (backend/testing/scripted_transport.h).
#include <optional>
#include <string>

#include "platform/engine/routine.h"
#include "platform/net/header_list.h"
#include "platform/net/web_request.h"

namespace Quinterra {

// A request as the routines built it: nothing is added on the way but what HTTP framing needs.
struct TransportRequest {
    std::string method;
    std::string url;  // absolute, query included
    net::HeaderList headers;  // in send order
    // None: no body goes (GET, HEAD, DELETE).
    std::optional<std::string> body;
    // Whole seconds of engine time; 0 waits forever.
    int timeoutSeconds = 0;
};

struct TransportReply {
    using Result = engine::WebRequest::Result;
    Result result = Result::InProgress;
    long status = 0;  // 0 without a reply
    std::string error;  // the failure's text; "" on success
    net::HeaderList headers;
    std::string body;
};

class Transport {
public:
    virtual ~Transport() = default;
    // Unstarted; `reply` (which must outlive it) is filled when it ends, whatever the outcome.
    virtual engine::Routine Send(TransportRequest request, TransportReply& reply) = 0;
};

// The app's transport: one engine::WebRequest per request.
class WebRequestTransport final : public Transport {
public:
    engine::Routine Send(TransportRequest request, TransportReply& reply) override;
};

}  // namespace Quinterra
