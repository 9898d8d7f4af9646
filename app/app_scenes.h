#pragma once
// The app's scenes and templates: the game's first scene (the launcher, naming the manager's
// template and the settings asset), the transition scene "Launcher" (camera, background, scene
// launcher), the platform UI scene "orVelUI" (empty until the UI root lands), the platform
// manager's template with its assets, and the maintenance notice.
#include <string>

namespace Quinterra {
namespace SO {
class SO_QuinterraSettings;
class SO_ThirdPartyTrackers;
}  // namespace SO
}  // namespace Quinterra

namespace Quinterra::App {

inline constexpr const char* MANAGER_TEMPLATE = "ORVELManager";
inline constexpr const char* MAINTENANCE_POPUP_TEMPLATE = "MaintenancePopup";
inline constexpr const char* LAUNCHER_OBJECT = "OrvelAPILauncher";

// The settings asset of the run: the one record the launcher, the manager and the scene
// launcher share.
SO::SO_QuinterraSettings& SettingsAsset();
// The outside-service modules the launcher starts: none in this app.
SO::SO_ThirdPartyTrackers& ModulesAsset();

// Registers the scenes (the first one under the settings' InitialScene, read now) and the
// templates; Unregister takes them away again.
void RegisterScenesAndTemplates();
void UnregisterScenesAndTemplates();

}  // namespace Quinterra::App
