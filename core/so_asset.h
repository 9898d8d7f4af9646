#pragma once
// The base of the app's data assets and what they share: loading from the asset registry
// (assets/<name>.json) and listeners that asset data names.
//
// Asset data sets an event's listeners as a list of action names, for example
//   {"TestValue": "hello", "MyEvent": ["Analytics.CustomStringEvent"]}
// Code registers the actions under those names (AssetActions); a listener looks its action up
// each time it runs, so the order of loading and registering does not matter.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "platform/engine/assets.h"
#include "platform/engine/event.h"
#include "platform/engine/record.h"

namespace uikit {
struct Color;
}

namespace Quinterra::SO {

class DynamicDataAsset {
public:
    DynamicDataAsset() = default;
    DynamicDataAsset(const DynamicDataAsset&) = default;
    DynamicDataAsset(DynamicDataAsset&&) = default;
    DynamicDataAsset& operator=(const DynamicDataAsset&) = default;
    DynamicDataAsset& operator=(DynamicDataAsset&&) = default;
    virtual ~DynamicDataAsset() = default;
};

// Named actions for listeners set in asset data, one table per argument list. Main thread only.
template <class... Args>
class AssetActions {
public:
    using Action = std::function<void(Args...)>;

    static void Register(const std::string& name, Action action) { Table()[name] = std::move(action); }
    static void Unregister(const std::string& name) { Table().erase(name); }

    // The listener an asset adds for `name`: runs the action registered under it (a missing
    // one is logged).
    static engine::Delegate<void(Args...)> Listener(std::string name) {
        return [name = std::move(name)](Args... args) {
            auto found = Table().find(name);
            if (found == Table().end() || !found->second)
                Log::Show("SO: no action is registered as \"" + name + "\"", Log::LogType::WARNING);
            else
                found->second(std::forward<Args>(args)...);
        };
    }

private:
    static std::map<std::string, Action>& Table() {
        static std::map<std::string, Action> table;
        return table;
    }
};

namespace asset_detail {

// A colour is written "#RRGGBB", "#RRGGBBAA", a colour name, or {"r": .., "g": .., "b": .., "a": ..}.
bool ReadValue(const engine::Json& json, uikit::Color& out, std::string& error);

template <class T>
bool ReadValue(const engine::Json& json, T& out, std::string& error) {
    std::optional<T> value = engine::ReadRecord<T>(json, &error);
    if (!value) return false;
    out = std::move(*value);
    return true;
}

// A missing or null key keeps `out`; a value of the wrong type fails.
template <class T>
bool ReadField(const engine::Json& json, const char* key, T& out, std::string& error) {
    auto found = json.find(key);
    if (found == json.end() || found->is_null()) return true;
    if (ReadValue(*found, out, error)) return true;
    error = std::string(key) + ": " + error;
    return false;
}

template <class... Args>
bool ReadListeners(const engine::Json& json, const char* key, engine::WidgetEvent<Args...>& event,
                   std::string& error) {
    std::vector<std::string> names;
    if (!ReadField(json, key, names, error)) return false;
    for (auto& name : names) event.AddPersistentListener(AssetActions<Args...>::Listener(std::move(name)));
    return true;
}

}  // namespace asset_detail

// The asset `name`, read once through the asset registry and shared. A missing or malformed
// file is logged and gives a default asset.
template <class Asset>
Asset& LoadAsset(const std::string& name) {
    return engine::Assets::Load<Asset>(name, [name](const engine::AssetJson& json, Asset& asset) {
        std::string error = "not an object";
        if (json.is_object() && asset.Read(json, error)) return true;
        Log::Show("SO: asset \"" + name + "\": " + error, Log::LogType::ERROR);
        return false;
    });
}

}  // namespace Quinterra::SO
