#pragma once
// The player's notification list, owned by the data hub: filled by the unread fetch, emptied by
// mark-all-read and when the session ends.
#include <string>

#include "data/notification_records.h"
#include "platform/engine/event.h"

namespace Quinterra {

class ServerDataManager;

class NotificationManager {
public:
    explicit NotificationManager(ServerDataManager* serverDataManager) : m_serverDataManager(serverDataManager) {}
    virtual ~NotificationManager() = default;

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }

    // Appends unless a notification with that id is held; raises nothing.
    void AddNotification(NotificationData notification) {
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

    engine::Event<> OnNotificationsUpdated;

private:
    ServerDataManager* m_serverDataManager;
    NotificationListData m_notifications;
};

}  // namespace Quinterra
