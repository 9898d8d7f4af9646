#pragma once
// Drives the UI as a finger and a keyboard would, through engine::Input and the running
// frames, so the EventSystem does the hit-testing: whatever is on top of a button is what a
// press reaches. For tests and scripted runs.
//
//   UiDriver ui(runtime);
//   ui.Press("Canvas/Login/OkButton");
//   ui.Drag("Canvas/Lobby/Scroll View", {0, 600});
//   ui.TypeInto("Canvas/Login/Email", "player@example.com");
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/engine/math_types.h"
#include "platform/engine/runtime.h"

namespace uikit {

class UiDriver {
public:
    explicit UiDriver(engine::Runtime& runtime) : m_runtime(runtime) {}

    // An active object by path ("Canvas/Panel/OkButton"; a leading '/' starts at a root).
    engine::GameObject* Find(std::string_view path) const;
    // The screen point at the centre of an object's rectangle (its position for a world
    // object seen through the main camera).
    static engine::Vector2 ScreenCenter(const engine::GameObject& object);
    // The object a press at the point would reach first, or null.
    static engine::GameObject* TopAt(engine::Vector2 screenPoint);

    // Touches the centre of the object and lifts the finger a frame later (two frames run).
    // False when there is no such active object, or when something else lies on top of it
    // there (the press still happens and reaches whatever is on top).
    bool Press(std::string_view path);
    void Tap(engine::Vector2 screenPoint);
    // Puts a finger on the object's centre, moves it by `distance` in `frames` equal steps,
    // one per frame, and lifts it in the frame after. False when there is no such object.
    bool Drag(std::string_view path, engine::Vector2 distance, int frames = 10);
    void DragFrom(engine::Vector2 start, engine::Vector2 distance, int frames = 10);
    // The mouse wheel over a point, for one frame.
    void Scroll(engine::Vector2 screenPoint, engine::Vector2 delta);

    // Keyboard text for one frame (what the focused input field receives).
    void Type(std::string_view text);
    // Presses the field, then types into it. False when the field is not there.
    bool TypeInto(std::string_view path, std::string_view text);
    // The phone's back key, pressed and released within a frame.
    void PressBack();

    void RunFrames(int frames) { m_runtime.RunFrames(frames); }

private:
    engine::Runtime& m_runtime;
    int m_finger = 0;
};

}  // namespace uikit
