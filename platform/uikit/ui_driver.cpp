/*
 * Turns scripted actions into simulated input, running frames after each step so the UI reacts
 * before the next one. Actions given a path look the object up, settle the canvases, take its
 * centre and hand over to the versions that take a point. Each touch gesture takes a new finger
 * number from one counter, so gestures never share a finger.
 */
#include "platform/uikit/ui_driver.h"

#include <algorithm>

#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/input.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_system.h"

namespace uikit {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

engine::GameObject* UiDriver::Find(std::string_view path) const {
    engine::GameObject* object = engine::GameObject::Find(path);
    if (!object) engine::Debug::LogWarning("UiDriver: no active object at \"" + std::string(path) + "\"");
    return object;
}

Vector2 UiDriver::ScreenCenter(const engine::GameObject& object) {
    if (RectTransform* rect = RectOf(&object)) {
        // Corners 0 and 2 are diagonal, so their midpoint is the centre even when the rectangle is
        // rotated: (100, 40) and (300, 100) give (200, 70).
        WorldCorners c = rect->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2.0f, (c[0].y + c[2].y) / 2.0f};
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return Vector2(object.transform()->position());
    return Vector2(camera->WorldToScreenPoint(object.transform()->position()));
}

engine::GameObject* UiDriver::TopAt(Vector2 screenPoint) {
    EventSystem* system = EventSystem::current();
    return system ? system->Raycast(screenPoint).gameObject.Get() : nullptr;
}

bool UiDriver::Press(std::string_view path) {
    engine::GameObject* object = Find(path);
    if (!object) return false;
    Canvas::ForceUpdateCanvases();
    const Vector2 at = ScreenCenter(*object);
    // Looked up before the tap, because the frames it runs may move, hide or destroy either
    // object. A hit on a child, such as a button's label, counts as on target.
    engine::GameObject* top = TopAt(at);
    const bool onTarget = top && top->transform()->IsChildOf(object->transform());
    Tap(at);
    return onTarget;
}

void UiDriver::Tap(Vector2 screenPoint) {
    const int finger = m_finger++;
    // Press and release each get a frame of their own, so the UI sees the finger down before it
    // goes up.
    Input::SimulateTouch(finger, TouchPhase::Began, screenPoint);
    m_runtime.RunFrame();
    Input::SimulateTouch(finger, TouchPhase::Ended, screenPoint);
    m_runtime.RunFrame();
}

bool UiDriver::Drag(std::string_view path, Vector2 distance, int frames) {
    engine::GameObject* object = Find(path);
    if (!object) return false;
    Canvas::ForceUpdateCanvases();
    DragFrom(ScreenCenter(*object), distance, frames);
    return true;
}

void UiDriver::DragFrom(Vector2 start, Vector2 distance, int frames) {
    // At least one move is made, which also covers zero and negative counts. In all, frames + 2
    // frames run.
    frames = std::max(frames, 1);
    const int finger = m_finger++;
    Input::SimulateTouch(finger, TouchPhase::Began, start);
    m_runtime.RunFrame();
    for (int i = 1; i <= frames; ++i) {
        // Measured from the start each time, so rounding does not build up: 600 over 10 frames
        // moves 60 a step and the last step lands on the full distance.
        Input::SimulateTouch(finger, TouchPhase::Moved, start + distance * (static_cast<float>(i) / frames));
        m_runtime.RunFrame();
    }
    Input::SimulateTouch(finger, TouchPhase::Ended, start + distance);
    m_runtime.RunFrame();
}

void UiDriver::Scroll(Vector2 screenPoint, Vector2 delta) {
    Input::SimulateMousePosition(screenPoint);
    Input::SimulateScroll(delta);
    m_runtime.RunFrame();
}

void UiDriver::Type(std::string_view text) {
    Input::SimulateText(std::string(text));
    m_runtime.RunFrame();
}

bool UiDriver::TypeInto(std::string_view path, std::string_view text) {
    if (!Find(path)) return false;
    // The result of the press is not passed on: true means the object was found, and the text is
    // sent even if something else took the touch.
    Press(path);
    Type(text);
    return true;
}

void UiDriver::PressBack() {
    Input::SimulateKeyPress(engine::KeyCode::Escape);
    m_runtime.RunFrame();
}

}  // namespace uikit
