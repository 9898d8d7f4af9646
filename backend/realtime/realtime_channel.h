#pragma once
// The socket under the realtime wrapper: opened with the handshake headers, closed, and asked
// whether it is closed or opening. The socket manager's channel over the platform's WebSocket
// client comes with the realtime messages; tests give a recording one (testing/).
#include <map>
#include <string>

namespace Quinterra::WebSockets {

class RealtimeChannel {
public:
    using Headers = std::map<std::string, std::string>;

    virtual ~RealtimeChannel() = default;
    virtual void Open(Headers headers) = 0;
    virtual void Close() = 0;
    virtual bool IsClosed() const = 0;
    virtual bool IsOpening() const = 0;
};

}  // namespace Quinterra::WebSockets
