#pragma once
// The realtime channel's state: the connections it accepted (with their handshakes), the frames
// they sent, and the means to push frames to them or close them. Thread-safe; tests call it
// from their own thread while the sandbox's threads serve the sockets.
#include "sandbox/faults.h"
#include "sandbox/message.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

struct RealtimeConnection {
    int id = 0;
    std::string target;  // raw request-target of the handshake
    std::string path;
    std::string query;
    Headers headers;     // handshake headers in the order and case received
    std::string playerId;  // of the session whose realtime token came as "Auth"; "" without one
    std::int64_t openedAt = 0;  // milliseconds since 1970 on the sandbox's clock
    bool deflate = false;  // permessage-deflate negotiated
    bool open = false;
    // The close frame the client sent (or answered with); 0 when the link just ended.
    std::uint16_t closeCode = 0;
    std::string closeReason;
};

struct RealtimeFrame {
    int connection = 0;
    std::string data;
    bool binary = false;
    std::int64_t arrivedAt = 0;  // milliseconds since 1970 on the sandbox's clock
};

// A live connection as the channel drives it; implemented by the socket's session.
class RealtimeLink {
public:
    virtual ~RealtimeLink() = default;
    virtual void Send(std::string data, bool binary) = 0;
    virtual void Close(std::uint16_t code, std::string reason) = 0;
    // Ends the TCP connection without a close frame.
    virtual void Drop() = 0;
};

class RealtimeChannel {
public:
    // When set, a handshake without this exact "Auth" header value is refused with 401.
    void RequireAuth(std::optional<std::string> value);
    std::optional<std::string> RequiredAuth() const;

    // When on (and no RequireAuth value is set), "Auth" must be the realtime token of a known
    // session (Sandbox::Sessions()); the connection is bound to its player. Else 401.
    void RequireSession(bool required);
    bool SessionRequired() const;

    // The paths a handshake may name; any other is answered 404 (the query is not looked at).
    static bool IsStagePath(std::string_view path);

    void SetFault(RealtimeFault fault);
    void ClearFault();
    RealtimeFault CurrentFault() const;
    // A switch for one connection, before the channel's own.
    void SetConnectionFault(int id, RealtimeFault fault);
    RealtimeFault FaultFor(int id) const;

    std::vector<RealtimeConnection> Connections() const;
    std::optional<RealtimeConnection> Connection(int id) const;
    std::vector<RealtimeFrame> Frames() const;
    void ClearFrames();

    // Waits until `count` connections have opened (since the start) / frames arrived.
    bool WaitForConnections(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForClosed(int id, std::chrono::milliseconds timeout) const;

    // Text frames to one open connection or to all; false / 0 when none is open.
    bool Push(int id, std::string text);
    // One binary frame to one open connection; false when it is not open.
    bool PushBinary(int id, std::string bytes);
    std::size_t PushAll(const std::string& text);
    // Text frames to every open connection bound to the player; how many.
    std::size_t PushTo(const std::string& playerId, const std::string& text);
    // Ends the TCP connection without a close frame; false when it is not open.
    bool Drop(int id);
    bool Close(int id, std::uint16_t code, std::string reason = {});
    std::size_t CloseAll(std::uint16_t code, std::string reason = {});

    // Called by the sessions.
    int OnOpened(RealtimeConnection info, std::weak_ptr<RealtimeLink> link);
    void OnFrame(int id, std::string data, bool binary, std::int64_t arrivedAt = 0);
    void OnClosed(int id, std::uint16_t code, std::string reason);
    // Forgets every link, before the sockets go away.
    void DetachAll();

private:
    std::vector<std::shared_ptr<RealtimeLink>> OpenLinks(std::optional<int> only) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::optional<std::string> m_requiredAuth;
    bool m_sessionRequired = false;
    RealtimeFault m_fault;
    std::map<int, RealtimeFault> m_connectionFaults;
    std::map<int, RealtimeConnection> m_connections;
    std::map<int, std::weak_ptr<RealtimeLink>> m_links;
    std::vector<RealtimeFrame> m_frames;
    int m_nextId = 1;
};

}  // namespace sandbox
