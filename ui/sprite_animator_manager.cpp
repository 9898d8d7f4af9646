#include "ui/sprite_animator_manager.h"

#include "core/log.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"

namespace Quinterra {

void SpriteAnimatorManager::Awake() {
    sr = GetComponent<uikit::Image>();
    if (!sr) Log::Show("SpriteAnimatorManager: no image on " + gameObject()->name(), Log::LogType::ERROR);
    Show();
}

void SpriteAnimatorManager::OnEnable() {
    if (m_startOnAwake) StartAnimation();
    ResetAnimation();
}

void SpriteAnimatorManager::StartAnimation() {
    exit = true;
    if (m_frames.isRunning()) StopCoroutine(m_frames);
    m_frames = {};
    if (m_sprites.empty()) {
        Log::Show("SpriteAnimatorManager: no sprites to animate on " + gameObject()->name(), Log::LogType::WARNING);
        return;
    }
    if (!isActiveAndEnabled()) return;
    exit = false;
    m_frames = StartCoroutine(Frames(m_fps));
}

void SpriteAnimatorManager::StopAnimation() {
    exit = true;
    if (m_frames.isRunning()) StopCoroutine(m_frames);
    m_frames = {};
}

void SpriteAnimatorManager::ResetAnimation() {
    m_index = 0;
    Show();
}

engine::Routine SpriteAnimatorManager::Frames(float frameTime) {
    while (true) {
        if (exit) {
            OnAnimationEnded();
            co_return;
        }
        co_await engine::WaitForSeconds(frameTime);
        bool ending = false;
        if (++m_index >= static_cast<int>(m_sprites.size())) {
            m_index = 0;
            ending = !m_loop;
        }
        Show();
        if (ending) {
            OnAnimationEnded();
            co_return;
        }
    }
}

void SpriteAnimatorManager::Show() {
    if (sr && m_index >= 0 && m_index < static_cast<int>(m_sprites.size())) sr->SetSprite(m_sprites[static_cast<std::size_t>(m_index)]);
}

}  // namespace Quinterra
