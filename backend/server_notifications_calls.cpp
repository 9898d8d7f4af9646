/*
 * Brings the player's notifications from the server into the NotificationManager store and marks
 * the stored ones as read. Feed items pass through CreateNotification, which uses a table to turn
 * the server's type names into the app's types and drops those it does not know. Both public calls
 * only start a routine on the manager. The store comes from the data hub and may be absent, which
 * each routine checks before using it.
 */
#include "backend/server_notifications_calls.h"

#include <array>
#include <string_view>
#include <utility>

#include "core/log.h"
#include "data/notification_manager.h"

namespace Quinterra {
namespace {

// The two flags say which optional fields are copied for a type; a field whose flag is false keeps
// its default.
struct TypeRow {
    std::string_view server;
    NotificationData::Type type;
    bool matchData;
    bool tournId;
};

// A server type without a row here never reaches the store. The names need not match:
// "MATCH_FINISHED" becomes MATCH.
constexpr std::array<TypeRow, 5> kTypes{{
    {"MATCH_FINISHED", NotificationData::Type::MATCH, true, false},
    {"TOURN_REWARD", NotificationData::Type::TOURN_REWARD, false, true},
    {"MATCH_CHALLENGE", NotificationData::Type::CHALLENGE, false, false},
    {"TOURN_FINISHED", NotificationData::Type::TOURN_FINISHED, false, false},
    {"TOURN_CHANGED", NotificationData::Type::TOURN_CHANGED, false, true},
}};

}  // namespace

std::optional<NotificationData> ServerNotificationsCalls::CreateNotification(
    const NotificationDataServer& _notification) {
    const TypeRow* row = nullptr;
    for (const TypeRow& candidate : kTypes)
        if (candidate.server == _notification.type) row = &candidate;
    if (!row) return std::nullopt;
    NotificationData made;
    made.id = _notification.id;
    made.gameId = _notification.gameId;
    made.matchId = _notification.matchId;
    made.playerId = _notification.playerId;
    made.read = _notification.read;
    made.created = _notification.created;
    made.betType = _notification.betType;
    made.type = row->type;
    if (row->matchData) made.data = _notification.data;
    if (row->tournId) made.tournId = _notification.tournId;
    // Built from the server's name and not the app's type, so a finished match gives
    // "NOTIFICATIONS_MATCH_FINISHED".
    made.description = "NOTIFICATIONS_" + _notification.type;
    return made;
}

void ServerNotificationsCalls::UpdateNotifications(UpdateCallback _callback) {
    StartOnManager(GetNotifications(std::move(_callback)), "UpdateNotifications");
}

void ServerNotificationsCalls::SetAllNotificationsAsRead() { StartOnManager(SetAllRead(), "SetAllNotificationsAsRead"); }

engine::Routine ServerNotificationsCalls::GetNotifications(UpdateCallback _callback) {
    Result<NotificationsFeed> feed;
    engine::Routine get = Get(feed, "player/notifications", "read=0");
    co_await get;
    // On failure the store keeps what it had, and the callback hears false before the line is
    // logged.
    if (!feed) {
        ReleaseUnheard(feed);
        if (_callback) _callback(false);
        Log::Show("ERROR READING NOTIFICATIONS", Log::LogType::MESSAGE);
        co_return;
    }
    // Without a store the items are dropped, but the callback still hears true because the request
    // itself succeeded.
    NotificationManager* store = dataManager ? dataManager->Notifications() : nullptr;
    for (const NotificationDataServer& item : feed->items) {
        std::optional<NotificationData> made = CreateNotification(item);
        if (made && store) store->AddNotification(std::move(*made));
    }
    if (_callback) _callback(true);
}

// With no item list in the store, no request is sent; a list that is present but empty still sends
// one.
engine::Routine ServerNotificationsCalls::SetAllRead() {
    NotificationManager* store = dataManager ? dataManager->Notifications() : nullptr;
    if (!store) co_return;
    NotificationListData emptied;
    if (store->GetNotifications().items) {
        std::vector<std::string> ids;
        // The ids are copied before the wait, because the list can change while the request is
        // running.
        for (const NotificationData& item : *store->GetNotifications().items) ids.push_back(item.id);
        engine::Routine put = SetNotificationsRead(std::move(ids));
        co_await put;
        // The store may have been replaced meanwhile (a session end): read it again.
        if (store->GetNotifications().items) store->GetNotifications().items->clear();
        // Makes the list present but empty, which differs from unset. This happens even when the
        // request failed, since SetNotificationsRead logs a failure and returns normally.
        emptied.items.emplace();
    }
    store->SetNotifications(std::move(emptied));
}

engine::Routine ServerNotificationsCalls::SetNotificationsRead(std::vector<std::string> ids) {
    Result<std::string> marked;
    engine::Routine put = Put(marked, "player/notifications/readed", engine::DumpRecord(SetRead{std::move(ids)}));
    co_await put;
    if (!marked) {
        ReleaseUnheard(marked);
        Log::Show("ERROR SETTING NOTIFICATION AS READ", Log::LogType::MESSAGE);
    }
}

}  // namespace Quinterra
