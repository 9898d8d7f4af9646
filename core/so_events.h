#pragma once
// Event assets: an event with one argument shared by every component that refers to the same
// asset. Asset data: {"m_developerDescription": .., "TestValue": .., "MyEvent": [action names]}.
// Listeners set in the asset data run first and stay through RemoveAllListeners.
#include <string>

#include "core/so_asset.h"
#include "platform/engine/record.h"

namespace Quinterra::SO {

// A named amount, as revenue analytics report it.
struct StringFloat {
    std::string text;      // the event name
    float param = 0.0f;    // the amount
    std::string currency;  // the currency code
};
ORVEL_RECORD(StringFloat, text, param, currency)

template <class T>
class SO_CustomEvent : public DynamicDataAsset {
public:
    using CustomEvent = engine::WidgetEvent<const T&>;
    using Listener = typename CustomEvent::Listener;
    // What asset data names as a listener of this event.
    using Actions = AssetActions<const T&>;

    // The token removes a lambda listener again.
    engine::DelegateToken AddListener(Listener listener) { return MyEvent.AddListener(std::move(listener)); }
    void RemoveListener(const Listener& listener) { MyEvent.RemoveListener(listener); }
    void RemoveListener(engine::DelegateToken token) { MyEvent.RemoveListener(token); }
    // Drops the listeners added at run time only.
    void RemoveAllListeners() { MyEvent.RemoveAllListeners(); }

    virtual void Trigger(const T& value) { MyEvent.Invoke(value); }
    // Raises the event with the asset's TestValue (the type's empty value when never set).
    virtual void TriggerTest() { MyEvent.Invoke(TestValue); }

    virtual bool Read(const engine::Json& json, std::string& error) {
        return asset_detail::ReadListeners(json, "MyEvent", MyEvent, error) &&
               asset_detail::ReadField(json, "m_developerDescription", m_developerDescription, error) &&
               asset_detail::ReadField(json, "TestValue", TestValue, error);
    }

    CustomEvent MyEvent;

protected:
    std::string m_developerDescription;  // a note for the authors

public:
    T TestValue{};
};

class SO_FloatEvent : public SO_CustomEvent<float> {};
class SO_StringEvent : public SO_CustomEvent<std::string> {};
class SO_StringFloatEvent : public SO_CustomEvent<StringFloat> {};

// An event asset without argument. Asset data: {"myEvent": [action names]}.
class SO_VoidEvent {
public:
    using Listener = engine::WidgetEvent<>::Listener;
    using Actions = AssetActions<>;

    virtual ~SO_VoidEvent() = default;

    engine::DelegateToken AddListener(Listener listener) { return myEvent.AddListener(std::move(listener)); }
    void RemoveListener(const Listener& listener) { myEvent.RemoveListener(listener); }
    void RemoveListener(engine::DelegateToken token) { myEvent.RemoveListener(token); }
    void RemoveAllListeners() { myEvent.RemoveAllListeners(); }
    void Trigger() { myEvent.Invoke(); }

    bool Read(const engine::Json& json, std::string& error) {
        return asset_detail::ReadListeners(json, "myEvent", myEvent, error);
    }

    engine::WidgetEvent<> myEvent;
};

}  // namespace Quinterra::SO
