#pragma once
// The launcher a game puts into its first scene: it creates the platform manager from its
// template, hands it the settings asset, starts the outside-service modules once the manager is
// initialised, and, when the settings ask for it, opens the platform then and again after every
// exit from it.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "platform/engine/subscriptions.h"

namespace uikit {
class Image;
}

namespace Quinterra {

class ORVELManager;
namespace SO {
class SO_QuinterraSettings;
class SO_ThirdPartyTrackers;
}  // namespace SO

class OrvelAPILauncher : public engine::Behaviour {
public:
    // Scene data.
    std::string m_orvelManagerTemplate;
    SO::SO_QuinterraSettings* m_quinterraSettings = nullptr;
    SO::SO_ThirdPartyTrackers* m_modulesSettings = nullptr;
    // The manager this launcher made; empty when one existed already.
    engine::Ref<ORVELManager> m_orvelManagerInstance;
    // An image of the first scene that shows the settings' background; may be absent.
    engine::Ref<uikit::Image> m_launcherBackground;

    // Subscribes (and removes) ReLaunchOrvel on OrvelEvents::OnOrvelExit.
    void OnEnable() override;
    void OnDisable() override;
    // Shows the background; makes the manager when there is none.
    void Start() override;

private:
    void OnOrvelManagerInitialized();
    void LaunchOrvel();
    void ReLaunchOrvel();
    void WaitForShowOrvel(engine::Scene scene);

    engine::Subscriptions m_subscriptions;
};

}  // namespace Quinterra
