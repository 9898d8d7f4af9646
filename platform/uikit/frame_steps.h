#pragma once
// The toolkit's places in the frame: stand-ins that move with time (animators, cross-fades,
// particles) step in the frame's animation step, once per frame, while they are registered.
#include "platform/engine/component.h"

namespace uikit::detail {

class AnimationStep {
public:
    virtual ~AnimationStep() = default;
    // deltaTime is scaled, unscaledDeltaTime is not.
    virtual void StepAnimation(float deltaTime, float unscaledDeltaTime) = 0;
};

// Registering twice has no effect; a removed or destroyed component is not stepped again (a
// removal during the step applies at once).
void AddAnimationStep(engine::Component& component, AnimationStep& step);
void RemoveAnimationStep(engine::Component& component);

}  // namespace uikit::detail
