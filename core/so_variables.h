#pragma once
// Variable assets: one value shared by every component that refers to the same asset, with a
// change event. Asset data: {"m_developerDescription": .., "Value": .., "OnValueChanged": [action names]}.
#include <string>
#include <vector>

#include "core/so_asset.h"
#include "core/so_records.h"
#include "platform/uikit/color.h"

namespace Quinterra::SO {

template <class T>
class CustomDataAsset : public DynamicDataAsset {
public:
    // Stores the value, then announces it, even when it equals the one held.
    virtual void SetValue(const T& value) {
        Value = value;
        OnValueChanged.Invoke();
    }

    // The held value itself: writers may change it in place.
    T& GetValue() { return Value; }
    const T& GetValue() const { return Value; }

    // Reads the asset's fields; false, with the reason in error, when one has the wrong type.
    virtual bool Read(const engine::Json& json, std::string& error) {
        return asset_detail::ReadField(json, "m_developerDescription", m_developerDescription, error) &&
               asset_detail::ReadField(json, "Value", Value, error) &&
               asset_detail::ReadListeners(json, "OnValueChanged", OnValueChanged, error);
    }

protected:
    std::string m_developerDescription;  // a note for the authors

public:
    T Value{};
    // Listeners read the new value with GetValue.
    engine::WidgetEvent<> OnValueChanged;
};

class SO_StringVariable : public CustomDataAsset<std::string> {};

// A shared colour. Setting it announces nothing; GetValue gives a copy.
class SO_ColorVariable : public CustomDataAsset<uikit::Color> {
public:
    void SetValue(const uikit::Color& value) override { Value = value; }
    uikit::Color GetValue() const { return Value; }
};

class SO_SceneObjectList : public CustomDataAsset<std::vector<SceneObjectTemplate>> {};

class SO_KeySceneObjectList : public CustomDataAsset<std::vector<KeySceneObject>> {};

class SO_Levels : public CustomDataAsset<std::vector<Level>> {};

}  // namespace Quinterra::SO
