#include "backend/realtime/websockets_wrapper.h"

#include "core/log.h"

namespace Quinterra::WebSockets {

WebsocketsWrapper::WebsocketsWrapper(std::unique_ptr<RealtimeChannel> channel) : m_channel(std::move(channel)) {}

WebsocketsWrapper::~WebsocketsWrapper() = default;

void WebsocketsWrapper::Connect(Headers _headers) {
    if (!m_channel) {
        Log::Show("[Sockets WebsocketsWrapper] the realtime channel is not available yet");
        return;
    }
    m_channel->Open(std::move(_headers));
}

void WebsocketsWrapper::Disconnect() {
    if (m_channel) m_channel->Close();
}

bool WebsocketsWrapper::IsClosed() const { return !m_channel || m_channel->IsClosed(); }

bool WebsocketsWrapper::IsOpenning() const { return m_channel && m_channel->IsOpening(); }

void WebsocketsWrapper::AddOnConnectedListener(Action _action) {
    if (IsClosed()) {
        SocketConnected += std::move(_action);
        return;
    }
    _action();
}

void WebsocketsWrapper::RemoveOnConnectedListener(const Action& _action) { SocketConnected -= _action; }

}  // namespace Quinterra::WebSockets
