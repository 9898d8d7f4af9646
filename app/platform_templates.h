#pragma once
// The platform's templates and its settings asset, as the game's first scene uses them: the
// platform manager with the assets of its template, and the maintenance notice.
#include <string>

#include "account/maintenance_popup.h"
#include "platform/engine/template_registry.h"

namespace Quinterra {

class AppSettings;
class ORVELManager;
namespace SO {
class SO_QuinterraSettings;
}

inline constexpr const char* kManagerTemplate = "ORVELManager";
inline constexpr const char* kMaintenancePopupTemplate = MaintenancePopupTemplate.name.data();
// The platform version line's asset.
inline constexpr const char* kVersionAsset = "so/orvel_version";

// The manager's template takes the shipped version line (the app's version), error tables,
// localization, preference table and storage blocks, an audio source on its own object, the key
// material named by the settings, and names the maintenance notice; it has no analytics front
// and no level table of its own.
void BuildManagerTemplate(engine::GameObject& root);
inline constexpr engine::TemplateHandle<ORVELManager> ManagerTemplate{kManagerTemplate, &BuildManagerTemplate};

// Registers the app's templates (app_templates.h); Unregister takes them away again.
void RegisterPlatformTemplates();
void UnregisterPlatformTemplates();

// The app's one settings asset.
SO::SO_QuinterraSettings& SettingsAsset();
// Fills it from the settings; false, with the reason, when a value does not read.
bool LoadSettingsAsset(const AppSettings& settings, std::string& error);

}  // namespace Quinterra
