#pragma once
// Frame-by-frame sprite animation of the image on the same object: every `m_fps` seconds the
// next sprite. A non-looping run shows frames 1 .. n-1 and ends on frame 0 again.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace uikit {
class Image;
class Sprite;
}  // namespace uikit

namespace Quinterra {

class SpriteAnimatorManager : public engine::Behaviour {
public:
    // Template data.
    std::vector<std::shared_ptr<uikit::Sprite>> m_sprites;
    bool m_loop = false;
    float m_fps = 0.05f;  // seconds per frame
    bool m_startOnAwake = false;

    // Raised when any animation ends (by running out of frames, not by a stop). One event for
    // every instance: a listener cannot tell which one ended.
    static inline engine::StaticEvent<> OnAnimationEnded;

    // Restarts the frames from the one shown; nothing starts on an inactive object or without
    // sprites.
    void StartAnimation();
    // Stops at once, on the frame shown; OnAnimationEnded is not raised.
    void StopAnimation();
    // Back to the first sprite.
    void ResetAnimation();

    int index() const { return m_index; }

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Frames(float frameTime);
    void Show();

    engine::Ref<uikit::Image> sr;
    int m_index = 0;
    engine::Coroutine m_frames;
    bool exit = false;
};

}  // namespace Quinterra
