/*
 * A tap on play starts one coroutine that lowers the canvas group's alpha frame by frame and then
 * destroys the screen's object. Separately, the frame rate target is set on waking and set again
 * whenever it has drifted.
 */
#include "game/home_controller.h"

#include <algorithm>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/uikit/canvas.h"

void HomeController::Start() { m_canvasGroup = gameObject()->GetComponent<uikit::CanvasGroup>(); }

void HomeController::OnPlayButtonTapped() {
    if (m_fading) return;
    // Stays set, so further taps during the fade start no second coroutine.
    m_fading = true;
    StartCoroutine(FadeOut());
}

engine::Routine HomeController::FadeOut() {
    for (float t = 0.01f; t < sc_fadeOutAnimationDuration; t += engine::Time::deltaTime()) {
        if (m_canvasGroup) m_canvasGroup->SetAlpha(1.0f - std::min(t, 1.0f));
        co_await engine::NextFrame{};
    }
    engine::Object::Destroy(gameObject());
}

void FPSTarget::Awake() {
    engine::QualitySettings::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(target);
}

void FPSTarget::Update() {
    if (engine::Application::targetFrameRate() != target) engine::Application::SetTargetFrameRate(target);
}
