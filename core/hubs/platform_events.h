#pragma once
// The device and the platform around the views: connectivity, location, URL checks, the
// support message, the mask and the mass unsubscribe (EventsManager derives from this).
#include <string>

#include "core/hub_event.h"

namespace Quinterra {

struct PlatformEvents {
    using NoNetwork = engine::Delegate<void()>;
    using HasNetwork = engine::Delegate<void()>;
    using GeoLocationAdquired = engine::Delegate<void()>;
    using URLCheck = engine::Delegate<void(const std::string& url, bool exist)>;
    using MessageSent = engine::Delegate<void()>;
    using MaskDrawn = engine::Delegate<void()>;
    using Unsuscribe = engine::Delegate<void()>;

    static inline HubEvent<NoNetwork> OnNoNetwork;
    static inline HubEvent<HasNetwork> OnNetwork;
    static inline HubEvent<GeoLocationAdquired> OnGeoLocated;
    static inline HubEvent<URLCheck> OnURLCheck;
    static inline HubEvent<MessageSent> OnMessageSent;
    static inline HubEvent<MaskDrawn> OnMaskDrawn;
    // The mass unsubscribe (see the convention in events_manager.h).
    static inline HubEvent<Unsuscribe> OnUnSubscribe;

    static void Trigger_NoNetwork() { OnNoNetwork(); }
    static void Trigger_OnNetwork() { OnNetwork(); }
    static void GeoLocated() { OnGeoLocated(); }
    static void ResultCheckUrl(const std::string& url, bool exist) { OnURLCheck(url, exist); }
    static void SupportMessageSent() { OnMessageSent(); }
    static void MaskIsDrawn() { OnMaskDrawn(); }
    static void Trigger_Unsuscribe() { OnUnSubscribe(); }
};

}  // namespace Quinterra
