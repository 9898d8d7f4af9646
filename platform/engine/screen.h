#pragma once
// The phone's screen: resolution, orientation and safe area. Asking for another orientation
// rotates the screen a fixed, settable number of frames later, as a phone takes a moment to
// turn; the frame loop calls Step once per frame to let that time pass. Main thread only.
#include "platform/engine/math_types.h"

namespace engine {

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
    Landscape = LandscapeLeft,
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetDpi(float dpi);
    static bool fullScreen();

    // The orientation last asked for; the resolution follows after rotationDelayFrames().
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static int rotationDelayFrames();
    static void SetRotationDelayFrames(int frames);
    static bool rotationPending();

    // The area clear of notches and rounded corners, in pixels from the bottom-left corner,
    // for the current rotation.
    static Rect safeArea();
    // Insets of the safe area as seen with the phone upright (portrait); rotating moves them.
    static void SetSafeAreaInsets(float left, float top, float right, float bottom);

    static void SetResolution(int width, int height, bool fullscreen = true);

    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // One frame passes for a pending rotation.
    static void Step();

    // A 1080 x 1920 portrait phone, rotation delay 2 frames, no insets; for tests.
    static void ResetForTests();
};

}  // namespace engine
