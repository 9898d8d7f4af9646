/*
 * Pairs static events with one-line functions that raise them: a listener subscribes to the event
 * member, and code that has finished an account step calls the matching function. The events are
 * static members, so both sides meet here without holding an object. Only the packed user event
 * carries data; the others just signal, so their listeners must get any details elsewhere.
 */
#pragma once
// Account and session events of the hub (EventsManager derives from this).
#include "core/hub_event.h"

namespace Quinterra {

// Declaring the name is enough because the data passes by reference; a handler that reads its
// fields must include the full definition.
struct PackedUserData;

struct AccountEvents {
    using ServerPlayerDataLoaded = engine::Delegate<void()>;
    using UserLogin = engine::Delegate<void()>;
    using UserRegister = engine::Delegate<void()>;
    using ServerCheckNickname = engine::Delegate<void()>;
    using PassChanged = engine::Delegate<void()>;
    using ForgotPass = engine::Delegate<void()>;
    using PackedUserLoaded = engine::Delegate<void(const PackedUserData& pd)>;
    using ConfirmationSent = engine::Delegate<void()>;

    static inline HubEvent<ServerPlayerDataLoaded> OnPlayerDataLoaded;
    // Shares its handler type with OnUserLogged, so a handler subscribed to the wrong one of the
    // two still compiles.
    static inline HubEvent<UserLogin> OnUserLoggedOut;
    static inline HubEvent<UserLogin> OnUserLogged;
    static inline HubEvent<UserRegister> OnUserRegistered;
    // Raised when the nickname lookup failed, which means that the nickname is free.
    static inline HubEvent<ServerCheckNickname> OnAvailableNickname;
    static inline HubEvent<PassChanged> OnPassChanged;
    static inline HubEvent<ForgotPass> OnForgotPassSent;
    static inline HubEvent<PackedUserLoaded> OnPackedUserLoaded;
    static inline HubEvent<ConfirmationSent> OnConfirmationSent;

    static void PlayerDataLoaded() { OnPlayerDataLoaded(); }
    static void UserLoggedOut() { OnUserLoggedOut(); }
    static void UserLogged() { OnUserLogged(); }
    static void UserRegistered() { OnUserRegistered(); }
    static void NicknameIsAvailable() { OnAvailableNickname(); }
    static void PassHasChanged() { OnPassChanged(); }
    static void ForgotPassSent() { OnForgotPassSent(); }
    static void Trigger_PackedUserLoaded(const PackedUserData& pd) { OnPackedUserLoaded(pd); }
    static void Trigger_ConfirmationSent() { OnConfirmationSent(); }
};

}  // namespace Quinterra
