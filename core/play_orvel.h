#pragma once
// The buttons of the game's own scenes that open the platform: PlayOrvel for any game scene,
// and CustomPlayOrvelButton, which also reports the tap to the attribution tracker. Both open
// nothing without a platform manager (a game scene run on its own), while the platform is open,
// or while a scene switch is under way (a second tap before the platform covers the button).
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace uikit {
class Button;
}

namespace Quinterra {

class PlayOrvel : public engine::Behaviour {
public:
    engine::Ref<uikit::Button> playOrvelButton;

    // The button's listeners go; the one handler every PlayOrvel button shares comes instead.
    void Start() override;
    // That handler.
    static void OpenPlatform();
};

class CustomPlayOrvelButton : public engine::Behaviour {
public:
    engine::Ref<uikit::Button> m_playOrvelButton;

    void Start() override;
    // "LANDING_PLAY" to the attribution tracker when it runs, then the platform.
    void LaunchQuinterra();
};

}  // namespace Quinterra
