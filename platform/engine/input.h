#pragma once
// Keys, touches and the mouse as the app reads them each frame. Tests and scripted runs drive
// them with the Simulate calls: made between frames (or from a dispatched action) they show
// in the coming frame; made while a frame runs (from a tick, Update, a routine) they show from
// the next frame, as a device's input arrives between frames. The per-frame states (pressed or
// released this frame, wheel, typed text, ended touches) clear at EndFrame, which the Runtime
// calls as the very last thing of a frame, after destruction.
#include <string>
#include <vector>

#include "platform/engine/math_types.h"

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  // the phone's back key
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Menu = 319,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 rawPosition;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // pressed this frame
    static bool GetKeyUp(KeyCode key);    // released this frame
    static bool anyKey();
    static bool anyKeyDown();
    static std::string inputString();  // text typed this frame

    // With multi-touch off only the first finger is reported.
    static int touchCount();
    static Touch GetTouch(int index);  // an out-of-range index gives a default touch
    static std::vector<Touch> touches();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool touchSupported();

    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();  // this frame's wheel

    static void SimulateKeyDown(KeyCode key);
    static void SimulateKeyUp(KeyCode key);
    // Press and release within one frame, as a tap on the back key reads.
    static void SimulateKeyPress(KeyCode key);
    static void SimulateText(const std::string& text);
    // Began adds the finger; Moved updates its position and delta; Ended and Canceled mark it
    // for removal at the end of the frame.
    static void SimulateTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void SimulateMousePosition(Vector2 position);
    static void SimulateMouseButton(int button, bool down);
    static void SimulateScroll(Vector2 delta);

    // Clears this frame's states: keys and buttons pressed or released, wheel, typed text;
    // ended touches leave, moved and new ones become stationary.
    static void EndFrame();
    static void ResetForTests();
};

}  // namespace engine
