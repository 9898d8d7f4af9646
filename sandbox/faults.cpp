#include "sandbox/faults.h"

#include <utility>

namespace sandbox {

Fault Fault::WhenBodyHas(std::string fragment) const {
    Fault f = *this;
    f.bodyContains = std::move(fragment);
    return f;
}

Fault Fault::Delay(std::chrono::milliseconds delay) {
    Fault f;
    f.delay = delay;
    return f;
}

Fault Fault::Status(int status, std::string body, std::string contentType) {
    Fault f;
    f.kind = FaultKind::Status;
    f.status = status;
    f.body = std::move(body);
    f.contentType = std::move(contentType);
    return f;
}

Fault Fault::Malformed(std::string body) {
    Fault f;
    f.kind = FaultKind::Malformed;
    f.status = 200;
    f.body = std::move(body);
    return f;
}

Fault Fault::Drop() {
    Fault f;
    f.kind = FaultKind::Drop;
    return f;
}

Fault Fault::DropMidReply() {
    Fault f;
    f.kind = FaultKind::DropMidReply;
    return f;
}

Fault Fault::Stall() {
    Fault f;
    f.kind = FaultKind::Stall;
    return f;
}

RealtimeFault RealtimeFault::Refuse(int status, std::string body) {
    RealtimeFault f;
    f.kind = RealtimeFaultKind::Refuse;
    f.status = status;
    f.body = std::move(body);
    return f;
}

RealtimeFault RealtimeFault::CloseAfterOpen(std::uint16_t code, std::string reason) {
    RealtimeFault f;
    f.kind = RealtimeFaultKind::CloseAfterOpen;
    f.closeCode = code;
    f.closeReason = std::move(reason);
    return f;
}

RealtimeFault RealtimeFault::Silent() {
    RealtimeFault f;
    f.kind = RealtimeFaultKind::Silent;
    return f;
}

RealtimeFault RealtimeFault::SilentAfter(int pongs) {
    RealtimeFault f;
    f.kind = RealtimeFaultKind::SilentAfter;
    f.pongs = pongs;
    return f;
}

RealtimeFault RealtimeFault::DelayPongs(std::int64_t milliseconds) {
    RealtimeFault f;
    f.kind = RealtimeFaultKind::DelayPongs;
    f.delayMs = milliseconds;
    return f;
}

}  // namespace sandbox
