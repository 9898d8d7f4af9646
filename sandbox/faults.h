#pragma once
// Fault switches: what a host or a route does instead of (or before) its normal answer.
#include <chrono>
#include <cstdint>
#include <string>

namespace sandbox {

enum class FaultKind {
    None,          // answer normally (after the delay, if any)
    Status,        // answer `status` with `body`
    Malformed,     // answer 200 with a body that is not the JSON the route speaks
    Drop,          // close the connection without a reply
    DropMidReply,  // send the head and part of the body, then close
    Stall,         // never answer, until the switch is cleared or the sandbox stops
};

struct Fault {
    std::chrono::milliseconds delay{0};  // waited before anything else
    FaultKind kind = FaultKind::None;
    int status = 500;
    std::string body;
    std::string contentType = "application/json";
    // Non-empty: the switch holds only for requests whose body contains this text (one event
    // type of a route that carries several); the others pass as if it were not set.
    std::string bodyContains;

    // This switch, for the requests whose body contains `fragment` only.
    Fault WhenBodyHas(std::string fragment) const;

    static Fault Delay(std::chrono::milliseconds delay);
    static Fault Status(int status, std::string body = {},
                        std::string contentType = "application/json");
    static Fault Malformed(std::string body = "{\"malformed\": ");
    static Fault Drop();
    static Fault DropMidReply();
    static Fault Stall();
};

enum class RealtimeFaultKind {
    None,
    Refuse,          // answer the handshake with `status` and `body` instead of upgrading
    CloseAfterOpen,  // accept, then close at once with `closeCode` and `closeReason`
    Silent,          // accept and keep the connection, but answer no ping
    SilentAfter,     // answer `pongs` pings, then none
    DelayPongs,      // answer every ping `delayMs` later (on the sandbox's clock)
};

struct RealtimeFault {
    RealtimeFaultKind kind = RealtimeFaultKind::None;
    int status = 503;
    std::string body;
    std::uint16_t closeCode = 1000;
    std::string closeReason;
    int pongs = 0;
    std::int64_t delayMs = 0;

    static RealtimeFault Refuse(int status, std::string body = {});
    static RealtimeFault CloseAfterOpen(std::uint16_t code, std::string reason = {});
    static RealtimeFault Silent();
    static RealtimeFault SilentAfter(int pongs);
    static RealtimeFault DelayPongs(std::int64_t milliseconds);
};

}  // namespace sandbox
