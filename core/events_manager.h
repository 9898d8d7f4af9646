#pragma once
// The app-wide hub of data and session events: backend calls and the data hub raise, views and
// services subscribe. Each event is added to with +=, removed from with -= (the last equal
// handler; an absent one is ignored) and raised by the operation next to it. A raise calls the
// handlers present when it began, in order; a handler's exception ends the raise and reaches
// the raiser. Main thread only: other threads post through engine::MainThreadDispatcher.
//
// The events live in one header per domain (core/hubs/); EventsManager derives from them all,
// so every event, handler type and raise is reached as EventsManager::X. A new event is its
// line in its domain's header, beside its handler type and raise.
//
// Records of other subsystems are only passed through, never inspected or kept.
//
// Convention: a view, popup or panel that subscribes here, to UIEvents or to OrvelEvents does
// it through an engine::Subscriptions member, and adds that member's Clear to OnUnSubscribe:
//   m_subscriptions.Add(EventsManager::OnUnSubscribe, [this] { m_subscriptions.Clear(); });
// Clear removes every handler the object added, its OnUnSubscribe handler included;
// Trigger_Unsuscribe, raised when the platform is hidden, so lets every such object go at once.
#include "core/hubs/account_events.h"
#include "core/hubs/game_bridge_types.h"
#include "core/hubs/match_events.h"
#include "core/hubs/media_events.h"
#include "core/hubs/platform_events.h"
#include "core/hubs/shop_events.h"
#include "core/hubs/social_events.h"
#include "core/hubs/wallet_events.h"
#include "platform/engine/subscriptions.h"

namespace Quinterra {

class EventsManager : public AccountEvents,
                      public WalletEvents,
                      public MatchEvents,
                      public TournamentEvents,
                      public SocialEvents,
                      public ShopEvents,
                      public PlatformEvents,
                      public MediaEvents,
                      public GameBridgeTypes {
public:
    EventsManager() = delete;
};

}  // namespace Quinterra
