#pragma once
// The second rung of the test fixtures: RuntimeTest with a UI root (an overlay canvas and an
// event system), helpers that build UI objects in a line (on the view kit's builders), a driver
// that presses and types, and the text a label shows.
#include <string>
#include <string_view>

#include "platform/engine/testing/runtime_fixture.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/sprites.h"
#include "platform/uikit/text.h"
#include "platform/uikit/ui_driver.h"
#include "platform/uikit/view_kit.h"

namespace orvel::testing {

class UiTest : public RuntimeTest {
protected:
    // An overlay canvas covering the screen, and an event system.
    uikit::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* object = uikit::CreateUIObject(name);
        uikit::Canvas* canvas = uikit::MakeOverlay(*object, sortingOrder, std::nullopt);
        if (!uikit::EventSystem::current())
            engine::GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>();
        return canvas;
    }

    // A rectangle under `parent` with the given anchors, anchored position and size delta.
    static uikit::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                          engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                          engine::Vector2 position, engine::Vector2 sizeDelta,
                                          engine::Vector2 pivot = {0.5f, 0.5f}) {
        return uikit::Place(name, parent, anchorMin, anchorMax, position, sizeDelta, pivot);
    }

    // A rectangle stretched over its parent.
    static uikit::RectTransform* Fill(const std::string& name, engine::Transform* parent) {
        return uikit::Stretch(name, parent);
    }

    template <class T>
    static T* Add(uikit::RectTransform* rect) {
        return rect->gameObject()->AddComponent<T>();
    }

    // The text the label shows (ShownText of text.h); by path, the label of the object there
    // or of its first child that has one ("Canvas/Popup/OkButton").
    static std::string ShownText(const uikit::Text* label) { return uikit::ShownText(label); }
    std::string ShownText(std::string_view path) const {
        engine::GameObject* object = driver.Find(path);
        return object ? uikit::ShownText(object->GetComponentInChildren<uikit::Text>()) : std::string();
    }

    uikit::UiDriver driver{runtime};
};

}  // namespace orvel::testing
