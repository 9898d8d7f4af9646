#pragma once
// The player's notification list, owned by the data hub: filled by the unread fetch, emptied by
// mark-all-read and when the session ends. It refreshes after every sign-in, on every connection
// of the realtime channel and on the four pushes that may bring a notice while it is connected.
//
// The store operations stay inline: the notification calls, a layer below, fill and read them.
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "data/notification_records.h"
#include "platform/engine/event.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"

namespace Quinterra {

class ORVELManager;
class ServerDataManager;
namespace WebSockets {
class IMessage;
class WebsocketsWrapper;
}  // namespace WebSockets

class NotificationManager {
public:
    // Takes the realtime wrapper from the platform manager, listens to the signed-in event and
    // registers on the wrapper.
    explicit NotificationManager(ServerDataManager* serverDataManager);
    // Every handler it added goes with it, the wrapper's too.
    ~NotificationManager();
    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

    // Registers OnSocketConnected once on the wrapper's connected listeners and on its
    // reconnected event; asks the platform manager again when no wrapper is known yet.
    void InitWebSockets();
    void OnUserLogged() { Refresh(); }
    void OnSocketConnected();
    void OnSocketDisconnected();
    void AddSocketMessageListeners();
    void RemoveSocketMessageListeners();
    void NotificationReceived(WebSockets::IMessage& message);
    // One fetch of the unread notifications; nothing without a request layer.
    void Refresh();
    void OnNotificationsReceived(bool success) {
        if (success) OnNotificationsUpdated();
    }

    // Appends unless a notification with that id is held; raises nothing. One without an id
    // could never be told apart, so it is dropped.
    void AddNotification(NotificationData notification) {
        if (notification.id.empty()) {
            Log::Show("NotificationManager: a notification without an id; dropped", Log::LogType::WARNING);
            return;
        }
        if (!m_notifications.items) m_notifications.items.emplace();
        for (const NotificationData& held : *m_notifications.items)
            if (held.id == notification.id) return;
        m_notifications.items->push_back(std::move(notification));
    }
    // The held list itself.
    NotificationListData& GetNotifications() { return m_notifications; }
    void SetNotifications(NotificationListData notifications) {
        m_notifications = std::move(notifications);
        OnNotificationsUpdated();
    }
    bool PendingNotifications() const {
        if (!m_notifications.items) return false;
        for (const NotificationData& held : *m_notifications.items)
            if (!held.read) return true;
        return false;
    }
    // A MATCH or CHALLENGE notice of that match is held.
    bool IsPendingMatch(const std::string& matchId) const {
        return HasItem([&](const NotificationData& item) {
            return (item.type == NotificationData::Type::MATCH || item.type == NotificationData::Type::CHALLENGE) &&
                   item.matchId == matchId;
        });
    }
    // A TOURN_CHANGED or TOURN_REWARD notice of that tournament is held.
    bool IsPendingTourn(const std::string& tournId) const {
        return HasItem([&](const NotificationData& item) {
            return (item.type == NotificationData::Type::TOURN_CHANGED ||
                    item.type == NotificationData::Type::TOURN_REWARD) &&
                   item.tournId == tournId;
        });
    }
    // The held ids go to the server in one request; the list is emptied when it is answered.
    void SetAllNotificationsRead();

    engine::Event<> OnNotificationsUpdated;

private:
    template <class Pred>
    bool HasItem(Pred pred) const {
        if (!m_notifications.items) return false;
        for (const NotificationData& item : *m_notifications.items)
            if (pred(item)) return true;
        return false;
    }
    // The wrapper, while the platform manager that owns it is the live one.
    WebSockets::WebsocketsWrapper* Wrapper() const;
    void Unregister();
    // The fetches and read marks run on the platform manager; they end with this manager.
    void Run(engine::Routine routine);
    void StopRunning();

    ServerDataManager* m_serverDataManager;
    ORVELManager* m_manager = nullptr;
    WebSockets::WebsocketsWrapper* m_websockets = nullptr;
    NotificationListData m_notifications;
    engine::Subscriptions m_subscriptions;
    // The handlers on the wrapper, made once so that removing them finds them; each checks that
    // the manager is still alive.
    struct WrapperHandlers;
    std::unique_ptr<WrapperHandlers> m_handlers;
    std::vector<engine::Coroutine> m_running;
    bool m_listening = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Quinterra
