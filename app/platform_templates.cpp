/*
 * Assembles the manager's object from its parts, assets and settings, and registers the app's
 * templates with the engine. It also holds the one settings object of the program, which
 * LoadSettingsAsset fills and SettingsAsset hands out, so loading has to come before anyone reads
 * loaded values.
 */
#include "app/platform_templates.h"

#include "app/app_templates.h"
#include "app/manager_parts.h"
#include "core/app_settings.h"
#include "core/error_database.h"
#include "core/error_translator.h"
#include "core/localization_manager.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "core/so_variables.h"
#include "data/preferences_data.h"
#include "data/storage_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/media/audio.h"
#include "ui/currency_symbols.h"

namespace Quinterra {

namespace {

// The version line's asset; an empty value takes the app's own version, so the two never differ.
SO::SO_StringVariable& VersionAsset() {
    auto& version = SO::LoadAsset<SO::SO_StringVariable>(kVersionAsset);
    if (version.GetValue().empty()) version.GetValue() = engine::Application::version();
    return version;
}

}  // namespace

// The manager receives plain pointers to the loaded assets and does not own them, so they must
// outlive it.
void BuildManagerTemplate(engine::GameObject& root) {
    auto* manager = root.AddComponent<ORVELManager>();
    manager->SetParts(App::MakeManagerParts());
    manager->errorDatabase = &engine::Assets::Load<ErrorDatabase>("errors/error_database");
    manager->errorTranslator = &engine::Assets::Load<ErrorTranslator>("errors/error_translator");
    auto& localization = LocalizationManager::LoadAsset("localization/localization_manager");
    // The symbols are attached before the manager is given the localization, so it never receives
    // one without them.
    localization.currencySymbols = &CurrencySymbols::LoadAsset("localization/currency_symbols");
    manager->SetLocalizationManager(&localization);
    manager->preferenceData = &engine::Assets::Load<PreferencesData>("preference_data");
    manager->storageData = &engine::Assets::Load<StorageData>("storage_data");
    // Only the template's name is stored; the notice itself is instantiated by name when it is
    // shown.
    manager->m_maintenancePopupTemplate = std::string(MaintenancePopupTemplate.name);
    manager->OrvelVersion = &VersionAsset();
    // The app ships no level table of its own: the remote configuration's levels are used.
    manager->Levels = nullptr;
    manager->audioSource = root.AddComponent<media::AudioSource>();
    // Reads the shared settings, so they must be loaded before this template is built.
    manager->LoadKeyMaterial(AppSettings::Shared());
}

// Both calls use the same template list, so unregistering covers what was registered.
void RegisterPlatformTemplates() { engine::RegisterTemplates(AppTemplates()); }
void UnregisterPlatformTemplates() { engine::UnregisterTemplates(AppTemplates()); }

// Created on the first call and shared by later ones, so a change made through the reference is
// seen by every holder.
SO::SO_QuinterraSettings& SettingsAsset() {
    static SO::SO_QuinterraSettings asset;
    return asset;
}

// Reads straight into the shared object; on false, error is where the reader reports the reason.
bool LoadSettingsAsset(const AppSettings& settings, std::string& error) {
    return ReadQuinterraSettings(settings, SettingsAsset().GetValue(), error);
}

}  // namespace Quinterra
