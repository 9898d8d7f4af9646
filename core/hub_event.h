#pragma once
// The event of a hub, spelled by its handler type: HubEvent<UserLogin> is the event whose
// handlers are UserLogin delegates. A hub event is a static event: the process reset drops its
// handlers, so declaring it is all a new event needs.
#include "platform/engine/event.h"

namespace Quinterra {

namespace hub_detail {
template <class Handler>
struct EventOf;
template <class... Args>
struct EventOf<engine::Delegate<void(Args...)>> {
    using type = engine::StaticEvent<Args...>;
};
}  // namespace hub_detail

template <class Handler>
using HubEvent = typename hub_detail::EventOf<Handler>::type;

}  // namespace Quinterra
