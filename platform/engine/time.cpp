/*
 * Serves game code's time queries from a single TimeState shared by the whole process; setters
 * clamp their input before storing it. Seconds are kept as doubles and narrowed to float only on
 * return, so the float getters lose precision as time grows while the double ones keep it.
 */
#include "platform/engine/time.h"

#include <algorithm>

namespace engine {
namespace detail {

TimeState& Times() {
    static TimeState state;
    return state;
}

void ResetTimes(double (*realtime)()) {
    // Replaces realtime as well, so the clock has to be set after this.
    Times() = TimeState{};
    Times().realtime = realtime;
}

}  // namespace detail

using detail::Times;

float Time::time() { return static_cast<float>(Times().time); }
double Time::timeAsDouble() { return Times().time; }
float Time::deltaTime() {
    const auto& t = Times();
    // Code called from both Update and FixedUpdate can thus use deltaTime in either.
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(Times().unscaledTime); }
double Time::unscaledTimeAsDouble() { return Times().unscaledTime; }
float Time::unscaledDeltaTime() { return static_cast<float>(Times().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    const auto& t = Times();
    // Without a clock function, the frame's unscaled time stands in.
    return t.realtime ? t.realtime() : t.unscaledTime;
}
float Time::timeSinceLevelLoad() { return static_cast<float>(Times().time - Times().levelLoadTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Times().fixedDeltaTime); }
// Keeps the step above zero: 0 or -1 becomes 0.0001.
void Time::SetFixedDeltaTime(float seconds) { Times().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::timeScale() { return static_cast<float>(Times().timeScale); }
// Zero is allowed and stops scaled time; negative scales become zero.
void Time::SetTimeScale(float scale) { Times().timeScale = std::max(scale, 0.0f); }
float Time::maximumDeltaTime() { return static_cast<float>(Times().maximumDeltaTime); }
void Time::SetMaximumDeltaTime(float seconds) { Times().maximumDeltaTime = std::max(seconds, 0.0001f); }
int Time::frameCount() { return Times().frameCount; }
bool Time::inFixedTimeStep() { return Times().inFixedStep; }

}  // namespace engine
