#pragma once
// The app's scenes: the game's first scene (its background, the event system and the launcher,
// naming the manager's template and the settings asset), the transition scene "Launcher"
// (camera, background, scene launcher) and the platform UI scene "orVelUI" (empty until the UI
// root lands). The templates are in app_templates.h, the settings asset in platform_templates.h.
namespace Quinterra {
namespace SO {
class SO_ThirdPartyTrackers;
}
}  // namespace Quinterra

namespace Quinterra::App {

inline constexpr const char* LAUNCHER_OBJECT = "OrvelAPILauncher";

// The outside-service modules the launcher starts: none in this app.
SO::SO_ThirdPartyTrackers& ModulesAsset();

// Registers the scenes (the first one under the settings asset's InitialScene, read now) and
// the platform's templates; Unregister takes them away again.
void RegisterScenesAndTemplates();
void UnregisterScenesAndTemplates();

}  // namespace Quinterra::App
