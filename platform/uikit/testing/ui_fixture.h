#pragma once
// A virtual-clock Runtime with a fresh screen, input and event system, and helpers that build
// UI objects in a line (on the view kit's builders), for the toolkit's tests.
#include <string>

#include "platform/engine/input.h"
#include "platform/engine/screen.h"
#include "platform/engine/testing/runtime_fixture.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/sprites.h"
#include "platform/uikit/ui_driver.h"
#include "platform/uikit/view_kit.h"

namespace uikit::testing {

class UiTest : public engine::testing::RuntimeTest {
protected:
    UiTest() {
        engine::Screen::ResetForTests();
        engine::Input::ResetForTests();
        Sprites::ClearCache();
    }
    ~UiTest() override { engine::Input::ResetForTests(); }

    // An overlay canvas covering the screen, and an event system.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* object = CreateUIObject(name);
        Canvas* canvas = MakeOverlay(*object, sortingOrder, std::nullopt);
        if (!EventSystem::current()) engine::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        return canvas;
    }

    // A rectangle under `parent` with the given anchors, anchored position and size delta.
    static RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                   engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 sizeDelta,
                                   engine::Vector2 pivot = {0.5f, 0.5f}) {
        return Place(name, parent, anchorMin, anchorMax, position, sizeDelta, pivot);
    }

    // A rectangle stretched over its parent.
    static RectTransform* Fill(const std::string& name, engine::Transform* parent) { return Stretch(name, parent); }

    template <class T>
    static T* Add(RectTransform* rect) {
        return rect->gameObject()->AddComponent<T>();
    }

    UiDriver driver{runtime};
};

}  // namespace uikit::testing
