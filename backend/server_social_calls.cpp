/*
 * Sends the friends requests and turns their outcomes into friends events. A public call starts a
 * routine on the manager; the routine awaits one request, then raises its event with the data or a
 * success flag. The three list reads share ReadList and raise nothing on failure, while a failed
 * write raises false and a failed search raises an empty list. Failures go through ReleaseUnheard
 * before that.
 */
#include "backend/server_social_calls.h"

#include <utility>

#include "core/events_manager.h"
#include "core/log.h"
#include "data/friends_records.h"
#include "platform/base/encoding.h"

namespace Quinterra {
void ServerSocialCalls::GetFriendsList() { StartOnManager(GetFriends(), "GetFriendsList"); }
void ServerSocialCalls::GetRequestSentList() { StartOnManager(GetRequestsSent(), "GetRequestSentList"); }
void ServerSocialCalls::GetFriendshipRequestList() {
    StartOnManager(GetFriendshipRequest(), "GetFriendshipRequestList");
}
void ServerSocialCalls::SendFriendshipRequest(std::string friendId) {
    StartOnManager(SendRequest(std::move(friendId)), "SendFriendshipRequest");
}
void ServerSocialCalls::SendFriendshipResponse(std::string friendId, std::string action) {
    StartOnManager(ResponseRequest(std::move(friendId), std::move(action)), "SendFriendshipResponse");
}
void ServerSocialCalls::DeleteFriendship(std::string friendId) {
    StartOnManager(Delete(std::move(friendId)), "DeleteFriendship");
}
void ServerSocialCalls::SearchForFriends(std::string query) {
    StartOnManager(SearchFriends(std::move(query)), "SearchForFriends");
}

// This and the two reads below are not coroutines themselves: they hand back ReadList's routine.
// The path and error line are string literals, so the pointers that routine holds stay valid while
// it waits.
engine::Routine ServerSocialCalls::GetFriends() {
    return ReadList("player/friends", EventsManager::Trigger_FriendListLoaded, "ERROR GETTING FRIENDS LIST");
}

engine::Routine ServerSocialCalls::GetRequestsSent() {
    // The same event name also takes a flag and an id, as SendRequest uses it; the ListEvent
    // parameter picks the overload that takes a list.
    return ReadList("player/friends/requests", EventsManager::Trigger_FriendRequestSent,
                    "ERROR GETTING FRIENDS REQUEST SENT");
}

engine::Routine ServerSocialCalls::GetFriendshipRequest() {
    return ReadList("player/friends/requests/me", EventsManager::Trigger_FriendRequest, "ERROR GETTING FRIENDS REQUEST");
}

// A list read that fails raises nothing: the friends layer keeps what it had.
engine::Routine ServerSocialCalls::ReadList(const char* path, ListEvent raise, const char* errorLine) {
    Result<FriendsDataList> list;
    engine::Routine get = Get(list, path);
    co_await get;
    if (!list) {
        ReleaseUnheard(list);
        Log::Show(errorLine, Log::LogType::ERROR);
        co_return;
    }
    raise(*list);
}

// The id is taken by value and copied into the record, so the routine still owns it after the
// wait, when the event has to name it.
engine::Routine ServerSocialCalls::SendRequest(std::string friendId) {
    Result<std::string> sent;
    engine::Routine post = Post(sent, "player/friends/requests", engine::DumpRecord(FriendRequest{friendId}));
    co_await post;
    if (!sent) {
        ReleaseUnheard(sent);
        Log::Show("ERROR SENDING FRIEND REQUEST TO ID " + friendId, Log::LogType::ERROR);
        EventsManager::Trigger_FriendRequestSent(false, friendId);
        co_return;
    }
    EventsManager::Trigger_FriendRequestSent(true, friendId);
}

engine::Routine ServerSocialCalls::ResponseRequest(std::string friendId, std::string action) {
    Result<std::string> answered;
    engine::Routine put =
        Put(answered, "player/friends/response", engine::DumpRecord(FriendResponse{friendId, action}));
    co_await put;
    if (!answered) {
        ReleaseUnheard(answered);
        EventsManager::Trigger_FriendResponseSent(false, friendId, action);
        Log::Show("ERROR RESPONDING REQUEST TO ID=" + friendId + " ACTION =" + action, Log::LogType::MESSAGE);
        co_return;
    }
    EventsManager::Trigger_FriendResponseSent(true, friendId, action);
}

engine::Routine ServerSocialCalls::Delete(std::string friendId) {
    Result<std::string> deleted;
    // The base class must be named, because this class's own Delete hides the inherited one.
    // Encoding keeps the id one path segment: "u/9" goes out as "u%2F9", while the event carries
    // the id as given.
    engine::Routine del = ServerCallGroup::Delete(deleted, "player/friends/" + base::PercentEncode(friendId));
    co_await del;
    if (!deleted) {
        ReleaseUnheard(deleted);
        EventsManager::Trigger_FriendDeleted(false, friendId);
        Log::Show("ERROR DELETING FRIENDSHIP", Log::LogType::MESSAGE);
        co_return;
    }
    EventsManager::Trigger_FriendDeleted(true, friendId);
}

engine::Routine ServerSocialCalls::SearchFriends(std::string query) {
    Result<FriendsDataList> found;
    // Encoding keeps the text one value: "ana & bo" becomes "ana%20%26%20bo", where a bare "&"
    // would start another parameter.
    engine::Routine get = Get(found, "player/players", "q=" + base::PercentEncode(query));
    co_await get;
    if (!found) {
        ReleaseUnheard(found);
        Log::Show("ERROR SEARCHING PLAYERS WITH QUERY =" + query, Log::LogType::ERROR);
        // A waiting search view always gets an answer.
        EventsManager::Trigger_FriendSearchResult(FriendsDataList{});
        co_return;
    }
    Log::Show("PLAYERS FOUND Data = " + found.reply(), Log::LogType::MESSAGE);
    EventsManager::Trigger_FriendSearchResult(*found);
}

}  // namespace Quinterra
