#pragma once
// The event of a hub, spelled by its handler type: HubEvent<UserLogin> is the event whose
// handlers are UserLogin delegates.
#include "platform/engine/event.h"

namespace Quinterra {

namespace hub_detail {
template <class Handler>
struct EventOf;
template <class... Args>
struct EventOf<engine::Delegate<void(Args...)>> {
    using type = engine::Event<Args...>;
};
}  // namespace hub_detail

template <class Handler>
using HubEvent = typename hub_detail::EventOf<Handler>::type;

// Drops every handler of the given events (the hubs' test-only reset).
template <class... Events>
void ClearEvents(Events&... events) {
    (events.Clear(), ...);
}

}  // namespace Quinterra
