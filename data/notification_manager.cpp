/*
 * Fetches the server's notices again when the message channel connects or one of the refresh
 * pushes arrives. InitWebSockets hooks the connected handler, which in turn hooks the disconnected
 * handler and the push listeners and calls Refresh; a disconnection takes those two off again.
 * Requests run as coroutines on the platform manager and are kept in m_running so that the
 * destructor can stop them. The socket handlers and the fetch callback hold a weak reference to
 * m_alive and do nothing once it is false or gone.
 */
#include "data/notification_manager.h"

#include <utility>

#include "backend/realtime/messages.h"
#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_data_manager.h"
#include "backend/server_notifications_calls.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"

namespace Quinterra {
namespace {

using WebSockets::MessageType;

// The pushes after which the server may hold a new notice, in the order they are registered.
constexpr MessageType kRefreshPushes[] = {MessageType::challenge, MessageType::matchEnd, MessageType::tournEnd,
                                          MessageType::onPlayerTournChange};

}  // namespace

// Kept as members because the same objects are handed over for removing as for adding.
struct NotificationManager::WrapperHandlers {
    engine::Delegate<void()> connected;
    engine::Delegate<void()> disconnected;
    WebSockets::MessageCallback received;
};

NotificationManager::NotificationManager(ServerDataManager* serverDataManager)
    : m_serverDataManager(serverDataManager),
      m_manager(serverDataManager && serverDataManager->orvelManager ? serverDataManager->orvelManager
                                                                     : ORVELManager::Instance()) {
    // The wrapper outlives nothing it is told of: a raise after this manager is gone does nothing.
    std::weak_ptr<bool> alive = m_alive;
    m_handlers = std::make_unique<WrapperHandlers>();
    m_handlers->connected = [this, alive] {
        if (auto flag = alive.lock(); flag && *flag) OnSocketConnected();
    };
    m_handlers->disconnected = [this, alive] {
        if (auto flag = alive.lock(); flag && *flag) OnSocketDisconnected();
    };
    m_handlers->received = [this, alive](WebSockets::IMessage& message) {
        if (auto flag = alive.lock(); flag && *flag) NotificationReceived(message);
    };
    m_websockets = Wrapper();
    m_subscriptions.Add(EventsManager::OnUserLogged, [this] { OnUserLogged(); });
    // Last, because an open channel runs the connected handler inside this call, and that handler
    // uses m_handlers and m_websockets.
    InitWebSockets();
}

NotificationManager::~NotificationManager() {
    *m_alive = false;
    // The flag is already false, so a callback raised while the requests are being stopped is
    // ignored.
    StopRunning();
    Unregister();
}

WebSockets::WebsocketsWrapper* NotificationManager::Wrapper() const {
    // While the platform manager is being destroyed its wrapper may already be gone.
    if (!m_manager || m_manager != ORVELManager::Instance()) return nullptr;
    return m_manager->WebsocketsWrapper();
}

void NotificationManager::Unregister() {
    WebSockets::WebsocketsWrapper* wrapper = Wrapper();
    // m_websockets is compared, not followed, until it is known to be the wrapper still in place;
    // it may point to one already gone.
    if (!wrapper || wrapper != m_websockets) return;
    wrapper->RemoveOnConnectedListener(m_handlers->connected);
    wrapper->SocketReconnected -= m_handlers->connected;
    wrapper->SocketDisconnected -= m_handlers->disconnected;
    RemoveSocketMessageListeners();
}

void NotificationManager::InitWebSockets() {
    if (!m_websockets) m_websockets = Wrapper();
    if (!m_websockets) return;
    // Removing first leaves one registration however often this runs.
    m_websockets->RemoveOnConnectedListener(m_handlers->connected);
    m_websockets->SocketReconnected -= m_handlers->connected;
    m_websockets->SocketReconnected += m_handlers->connected;
    // Runs at once when the channel is open already.
    m_websockets->AddOnConnectedListener(m_handlers->connected);
}

void NotificationManager::OnSocketConnected() {
    if (m_websockets) {
        m_websockets->SocketDisconnected -= m_handlers->disconnected;
        m_websockets->SocketDisconnected += m_handlers->disconnected;
    }
    AddSocketMessageListeners();
    // The push listeners were off while the channel was closed, so the list is fetched anew.
    Refresh();
}

void NotificationManager::OnSocketDisconnected() {
    RemoveSocketMessageListeners();
    // The connected handler stays registered, so a reconnection sets these up again.
    if (m_websockets) m_websockets->SocketDisconnected -= m_handlers->disconnected;
}

void NotificationManager::AddSocketMessageListeners() {
    if (!m_websockets) return;
    // A reconnection without a disconnection in between must not add them twice.
    RemoveSocketMessageListeners();
    for (MessageType type : kRefreshPushes) m_websockets->AddListener(type, m_handlers->received);
    m_listening = true;
}

void NotificationManager::RemoveSocketMessageListeners() {
    // The flag turns a removal without a prior add into a no-op.
    if (!m_websockets || !m_listening) return;
    for (MessageType type : kRefreshPushes) m_websockets->RemoveListener(type, m_handlers->received);
    m_listening = false;
}

// The push serves as a signal alone; its content is not read.
void NotificationManager::NotificationReceived(WebSockets::IMessage&) { Refresh(); }

void NotificationManager::Refresh() {
    ServerNotificationsCalls* calls = m_serverDataManager ? m_serverDataManager->notificationsCalls() : nullptr;
    if (!calls) return;
    std::weak_ptr<bool> alive = m_alive;
    Run(calls->GetNotifications([this, alive](bool success) {
        if (auto flag = alive.lock(); flag && *flag) OnNotificationsReceived(success);
    }));
}

void NotificationManager::SetAllNotificationsRead() {
    ServerNotificationsCalls* calls = m_serverDataManager ? m_serverDataManager->notificationsCalls() : nullptr;
    // An empty list has no ids to send; the list is still installed anew and announced.
    if (!calls || !m_notifications.items || m_notifications.items->empty()) {
        SetNotifications(NotificationListData{});
        return;
    }
    Run(calls->SetAllRead());
}

void NotificationManager::Run(engine::Routine routine) {
    ORVELManager* manager = m_serverDataManager ? m_serverDataManager->orvelManager : nullptr;
    if (!manager) {
        Log::Show("NotificationManager: no platform manager to run the request on", Log::LogType::ERROR);
        return;
    }
    // Finished requests are dropped here, before the next one is added; an entry may thus be done
    // already when StopRunning comes to it.
    std::erase_if(m_running, [](const engine::Coroutine& running) { return running.isDone(); });
    m_running.push_back(manager->StartCoroutine(std::move(routine)));
}

void NotificationManager::StopRunning() {
    // Their replies would reach a request layer that goes with the hub.
    ORVELManager* manager = m_serverDataManager ? m_serverDataManager->orvelManager : nullptr;
    // StopCoroutine is called only on a manager that is still the current instance; the list is
    // emptied either way.
    if (manager && manager == ORVELManager::Instance())
        for (const engine::Coroutine& running : m_running)
            if (running.isRunning()) manager->StopCoroutine(running);
    m_running.clear();
}

}  // namespace Quinterra
