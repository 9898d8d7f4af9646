#pragma once
// The home screen in front of the game: its play button fades it out over 1 s and removes it.
// FPSTarget keeps the engine's frame rate at its target with vertical sync off.
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace uikit {
class CanvasGroup;
}

class HomeController : public engine::Behaviour {
public:
    static constexpr float sc_fadeOutAnimationDuration = 1.0f;

    void Start() override;
    void OnPlayButtonTapped();

private:
    engine::Routine FadeOut();

    uikit::CanvasGroup* m_canvasGroup = nullptr;
    bool m_fading = false;
};

class FPSTarget : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;

    int target = 30;
};
