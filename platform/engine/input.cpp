/*
 * Keeps one input state that the getters read and the Simulate calls change. A Simulate call wraps
 * its change in a lambda for Apply, which runs it at once or queues it, depending on the frame
 * phase. Held keys stay until released, while presses, releases, text and wheel movement gather
 * until EndFrame wipes them. Mouse buttons are stored as key codes, so they share the key sets.
 */
#include "platform/engine/input.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/process_state.h"
#include "platform/engine/runtime.h"

namespace engine {
namespace {

constexpr int kMouseButtons = 3;

struct InputState {
    std::set<KeyCode> held, down, up;
    std::string text;
    std::vector<Touch> touches;
    bool multiTouch = true;
    Vector3 mouse;
    Vector2 scroll;
};

InputState g_input;  // main thread only, as the engine's input was

// Relies on the mouse codes being consecutive: button 2 gives 323 + 2 = 325, which is Mouse2.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }
bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }

// A device delivers input between frames. A simulation made while this frame's readers run is
// posted to the next frame, so no reader of this frame sees half of it and the end of the frame
// does not wipe it before anyone could.
template <class F>
void Apply(F&& change) {
    const FramePhase phase = Runtime::phase();
    if (phase == FramePhase::Idle || phase == FramePhase::Dispatcher) {
        change();
    } else {
        // The change may run after the Simulate call has returned, so its lambda must capture
        // arguments by value.
        MainThreadDispatcher::Enqueue(std::forward<F>(change));
    }
}

void KeyDown(KeyCode key) {
    // insert reports whether the key was new, so repeating a down for a held key does not count as
    // a second press.
    if (g_input.held.insert(key).second) g_input.down.insert(key);
}
void KeyUp(KeyCode key) {
    // Releasing a key that is not held does nothing. The down set is left alone, so a press and
    // release in one frame both show.
    if (g_input.held.erase(key) > 0) g_input.up.insert(key);
}

void Touched(int fingerId, TouchPhase phase, Vector2 position) {
    auto it = std::find_if(g_input.touches.begin(), g_input.touches.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    // Began for a known finger replaces its entry and moves it to the back. Another phase for an
    // unknown finger first adds it here, then applies that phase below.
    if (phase == TouchPhase::Began || it == g_input.touches.end()) {
        if (it != g_input.touches.end()) g_input.touches.erase(it);
        Touch t;
        t.fingerId = fingerId;
        t.position = t.rawPosition = position;
        t.phase = TouchPhase::Began;
        g_input.touches.push_back(t);
        if (phase == TouchPhase::Began) return;
        // push_back may have reallocated the vector, so the iterator is taken again.
        it = g_input.touches.end() - 1;
    }
    // Moves within one frame add up: from (10, 10) to (12, 10) to (15, 30) gives a delta of (5,
    // 20).
    it->deltaPosition = it->deltaPosition + (position - it->position);
    it->position = position;
    // A finger that began this frame still reads Began until it ends.
    if (phase != TouchPhase::Moved || it->phase != TouchPhase::Began) it->phase = phase;
}

}  // namespace

bool Input::GetKey(KeyCode key) { return g_input.held.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return g_input.down.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return g_input.up.count(key) > 0; }
bool Input::anyKey() { return !g_input.held.empty(); }
bool Input::anyKeyDown() { return !g_input.down.empty(); }
std::string Input::inputString() { return g_input.text; }

int Input::touchCount() {
    int n = static_cast<int>(g_input.touches.size());
    return g_input.multiTouch ? n : std::min(n, 1);
}
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch();
    return g_input.touches[static_cast<std::size_t>(index)];
}
std::vector<Touch> Input::touches() {
    return {g_input.touches.begin(), g_input.touches.begin() + touchCount()};
}
bool Input::multiTouchEnabled() { return g_input.multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { g_input.multiTouch = enabled; }
bool Input::touchSupported() { return true; }

Vector3 Input::mousePosition() { return g_input.mouse; }
bool Input::GetMouseButton(int button) { return ValidButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && GetKeyUp(MouseKey(button)); }
Vector2 Input::mouseScrollDelta() { return g_input.scroll; }

void Input::SimulateKeyDown(KeyCode key) {
    Apply([key] { KeyDown(key); });
}
void Input::SimulateKeyUp(KeyCode key) {
    Apply([key] { KeyUp(key); });
}
void Input::SimulateKeyPress(KeyCode key) {
    // One closure keeps both halves in the same frame even when the change is queued.
    Apply([key] {
        KeyDown(key);
        KeyUp(key);
    });
}
void Input::SimulateText(const std::string& text) {
    Apply([text] { g_input.text += text; });
}

void Input::SimulateTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Apply([=] { Touched(fingerId, phase, position); });
}

void Input::SimulateMousePosition(Vector2 position) {
    Apply([position] { g_input.mouse = Vector3(position.x, position.y, 0.0f); });
}
void Input::SimulateMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    Apply([button, down] { down ? KeyDown(MouseKey(button)) : KeyUp(MouseKey(button)); });
}
void Input::SimulateScroll(Vector2 delta) {
    Apply([delta] { g_input.scroll = g_input.scroll + delta; });
}

void Input::EndFrame() {
    g_input.down.clear();
    g_input.up.clear();
    g_input.text.clear();
    g_input.scroll = Vector2::zero();
    auto& ts = g_input.touches;
    // Finished touches must leave before the loop below, which sets the phase of the remaining
    // ones to Stationary and would hide that they ended.
    ts.erase(std::remove_if(ts.begin(), ts.end(),
                            [](const Touch& t) {
                                return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                            }),
             ts.end());
    for (Touch& t : ts) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
}

void Input::ResetForTests() { g_input = InputState(); }

namespace {
const bool kReset = OnProcessReset(&Input::ResetForTests);
}  // namespace

}  // namespace engine
