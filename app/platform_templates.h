#pragma once
// The platform's templates and its settings asset, as the game's first scene uses them: the
// platform manager with the assets of its template, and the maintenance notice.
#include <string>

namespace Quinterra {

class AppSettings;
namespace SO {
class SO_QuinterraSettings;
}

inline constexpr const char* kManagerTemplate = "ORVELManager";
inline constexpr const char* kMaintenancePopupTemplate = "MaintenancePopup";
// The platform version line's asset.
inline constexpr const char* kVersionAsset = "so/orvel_version";

// Registers "ORVELManager" and "MaintenancePopup". The manager's template takes the shipped
// version line (the app's version), error tables, localization, preference table and storage
// blocks, an audio source on its own object, the key material named by the settings, and names
// the maintenance notice; it has no analytics front and no level table of its own.
void RegisterPlatformTemplates();

// The app's one settings asset.
SO::SO_QuinterraSettings& SettingsAsset();
// Fills it from the settings; false, with the reason, when a value does not read.
bool LoadSettingsAsset(const AppSettings& settings, std::string& error);

}  // namespace Quinterra
