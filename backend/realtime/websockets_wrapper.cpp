#include "backend/realtime/websockets_wrapper.h"

#include "core/log.h"

namespace Quinterra::WebSockets {

void WebsocketsWrapper::Connect(Headers _headers) {
    m_connectRequests.push_back(std::move(_headers));
    Log::Show("[Sockets WebsocketsWrapper] the realtime channel is not available yet");
}

void WebsocketsWrapper::Disconnect() { ++m_disconnectCount; }

bool WebsocketsWrapper::IsClosed() const { return true; }

bool WebsocketsWrapper::IsOpenning() const { return false; }

void WebsocketsWrapper::AddOnConnectedListener(Action _action) {
    if (IsClosed()) {
        SocketConnected += std::move(_action);
        return;
    }
    _action();
}

void WebsocketsWrapper::RemoveOnConnectedListener(const Action& _action) { SocketConnected -= _action; }

}  // namespace Quinterra::WebSockets
