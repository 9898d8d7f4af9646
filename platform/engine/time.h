#pragma once
// Frame time as game code reads it. The Runtime updates it at the start of every frame;
// scaled values follow timeScale, unscaled ones do not.
namespace engine {

class Time {
public:
    static float time();                 // scaled seconds since start, at this frame
    static double timeAsDouble();
    static float deltaTime();            // scaled; fixedDeltaTime inside FixedUpdate
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();  // the clock's seconds, read now
    static double realtimeSinceStartupAsDouble();
    static float timeSinceLevelLoad();   // scaled seconds since the last scene load completed
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();     // cap on a scaled frame step (a long stall)
    static void SetMaximumDeltaTime(float seconds);
    static int frameCount();
    static bool inFixedTimeStep();
};

namespace detail {

struct TimeState {
    double time = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDeltaTime = 0;
    double levelLoadTime = 0;
    double fixedTime = 0;
    double fixedDeltaTime = 0.02;
    double timeScale = 1.0;
    double maximumDeltaTime = 1.0 / 3.0;
    int frameCount = 0;
    bool inFixedStep = false;
    double (*realtime)() = nullptr;
};

TimeState& Times();
void ResetTimes(double (*realtime)());

}  // namespace detail
}  // namespace engine
