#include "platform/engine/screen.h"

#include <algorithm>
#include <utility>

#include "platform/engine/process_state.h"

namespace engine {
namespace {

bool IsLandscape(ScreenOrientation o) { return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight; }
bool IsPortrait(ScreenOrientation o) { return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown; }

struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    bool fullScreen = true;
    int sleepTimeout = SleepTimeout::SystemSetting;
    ScreenOrientation requested = ScreenOrientation::Portrait;
    ScreenOrientation applied = ScreenOrientation::Portrait;  // what the resolution shows
    int delayFrames = 2;
    int framesLeft = -1;  // -1: no rotation pending
    Insets portraitInsets;
};

ScreenState g_screen;  // main thread only, as the engine's screen was

void ApplyRotation(ScreenState& s) {
    s.framesLeft = -1;
    bool wide = s.width > s.height;
    if ((IsLandscape(s.requested) && !wide) || (IsPortrait(s.requested) && wide && s.width != s.height))
        std::swap(s.width, s.height);
    s.applied = s.requested;
}

Insets Rotated(const Insets& p, ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::PortraitUpsideDown: return {p.right, p.bottom, p.left, p.top};
        // Turned a quarter to the left: the phone's top edge is now on the left.
        case ScreenOrientation::LandscapeLeft: return {p.top, p.right, p.bottom, p.left};
        case ScreenOrientation::LandscapeRight: return {p.bottom, p.left, p.top, p.right};
        default: return p;
    }
}

}  // namespace

int Screen::width() { return g_screen.width; }
int Screen::height() { return g_screen.height; }
float Screen::dpi() { return g_screen.dpi; }
void Screen::SetDpi(float dpi) { g_screen.dpi = dpi; }
bool Screen::fullScreen() { return g_screen.fullScreen; }

ScreenOrientation Screen::orientation() { return g_screen.requested; }

void Screen::SetOrientation(ScreenOrientation orientation) {
    ScreenState& s = g_screen;
    s.requested = orientation;
    if (orientation == ScreenOrientation::AutoRotation || orientation == s.applied) {
        // Nothing turns: a phone lying still on the table keeps its rotation.
        s.framesLeft = -1;
        return;
    }
    s.framesLeft = s.delayFrames;
    if (s.framesLeft <= 0) ApplyRotation(s);
}

int Screen::rotationDelayFrames() { return g_screen.delayFrames; }
void Screen::SetRotationDelayFrames(int frames) { g_screen.delayFrames = std::max(0, frames); }
bool Screen::rotationPending() { return g_screen.framesLeft >= 0; }

Rect Screen::safeArea() {
    const ScreenState& s = g_screen;
    Insets in = Rotated(s.portraitInsets, s.applied);
    float w = std::max(0.0f, static_cast<float>(s.width) - in.left - in.right);
    float h = std::max(0.0f, static_cast<float>(s.height) - in.top - in.bottom);
    return {in.left, in.bottom, w, h};
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
    g_screen.portraitInsets = {std::max(0.0f, left), std::max(0.0f, top), std::max(0.0f, right),
                               std::max(0.0f, bottom)};
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
    g_screen.width = std::max(1, width);
    g_screen.height = std::max(1, height);
    g_screen.fullScreen = fullscreen;
}

int Screen::sleepTimeout() { return g_screen.sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { g_screen.sleepTimeout = timeout; }

void Screen::Step() {
    ScreenState& s = g_screen;
    if (s.framesLeft < 0) return;
    if (--s.framesLeft <= 0) ApplyRotation(s);
}

void Screen::ResetForTests() { g_screen = ScreenState(); }

namespace {
const bool kReset = OnProcessReset(&Screen::ResetForTests);
}  // namespace

}  // namespace engine
