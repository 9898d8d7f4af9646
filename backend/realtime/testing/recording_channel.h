#pragma once
// A realtime channel that keeps what it is told: the handshake headers of every Open, in order,
// and the Close calls. It stays closed unless a test says otherwise.
#include <vector>

#include "backend/realtime/realtime_channel.h"

namespace orvel::testing {
using namespace ::Quinterra::WebSockets;

class RecordingChannel : public RealtimeChannel {
public:
    void Open(Headers headers) override { connectRequests.push_back(std::move(headers)); }
    void Close() override { ++disconnectCount; }
    bool IsClosed() const override { return closed; }
    bool IsOpening() const override { return opening; }

    std::vector<Headers> connectRequests;
    int disconnectCount = 0;
    bool closed = true;
    bool opening = false;
};

}  // namespace orvel::testing
