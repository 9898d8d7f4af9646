/*
 * Holds one static event per kind of friends result, with a trigger for each that passes its
 * arguments straight on. Code that finishes a friends call uses the trigger, and listeners
 * subscribe to the matching event. The events are static inline, so the whole program shares one
 * copy of each, whichever files include the header, and a subscription isn't tied to an object of
 * this type.
 */
#pragma once
// Friends events of the hub (EventsManager derives from this). A failed call carries _success
// false, or an empty list for a search.
#include <string>

#include "core/hub_event.h"

namespace Quinterra {

// Used only by reference here, so the declaration is enough; a file that builds or reads a list
// needs the full type.
struct FriendsDataList;

struct SocialEvents {
    using FriendsList = engine::Delegate<void(const FriendsDataList& fList)>;
    using FriendsRequests = engine::Delegate<void(const FriendsDataList& fList)>;
    using FriendsRequestsSent = engine::Delegate<void(const FriendsDataList& fList)>;
    using FriendRequestSent = engine::Delegate<void(bool _success, const std::string& _friendId)>;
    using FriendResponseSent =
        engine::Delegate<void(bool _success, const std::string& _friendId, const std::string& _response)>;
    using FriendDeleted = engine::Delegate<void(bool _success, const std::string& _friendId)>;
    using FriendSearchResult = engine::Delegate<void(const FriendsDataList& fList)>;

    // FriendsList, FriendsRequests, FriendsRequestsSent and FriendSearchResult are aliases of one
    // delegate type, so the compiler accepts a handler put on the wrong one of these four list
    // events.
    static inline HubEvent<FriendsList> OnFriendsLoaded;
    static inline HubEvent<FriendsRequests> OnFriendsRequestLoaded;
    static inline HubEvent<FriendsRequestsSent> OnFriendsRequestSentLoaded;
    static inline HubEvent<FriendRequestSent> OnFriendRequestSent;
    static inline HubEvent<FriendResponseSent> OnFriendResponseSent;
    static inline HubEvent<FriendDeleted> OnFriendDeleted;
    static inline HubEvent<FriendSearchResult> OnFriendSearchResultLoaded;

    static void Trigger_FriendListLoaded(const FriendsDataList& fList) { OnFriendsLoaded(fList); }
    static void Trigger_FriendRequest(const FriendsDataList& fList) { OnFriendsRequestLoaded(fList); }
    // The list form raises OnFriendsRequestSentLoaded, the (bool, string) form OnFriendRequestSent.
    static void Trigger_FriendRequestSent(const FriendsDataList& fList) { OnFriendsRequestSentLoaded(fList); }
    static void Trigger_FriendRequestSent(bool _success, const std::string& _friendId) {
        OnFriendRequestSent(_success, _friendId);
    }
    static void Trigger_FriendResponseSent(bool _success, const std::string& _friendId,
                                           const std::string& _response) {
        OnFriendResponseSent(_success, _friendId, _response);
    }
    static void Trigger_FriendDeleted(bool _success, const std::string& _friendId) {
        OnFriendDeleted(_success, _friendId);
    }
    static void Trigger_FriendSearchResult(const FriendsDataList& fList) { OnFriendSearchResultLoaded(fList); }
};

}  // namespace Quinterra
