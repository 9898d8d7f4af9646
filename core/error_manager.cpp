/*
 * Chains the lookups that turn a raw error into a message, with a fallback at each step: a missing
 * translator or database leads to the general key, a missing localization to an empty description.
 * The raw text survives in ExtraInfo either way.
 */
#include "core/error_manager.h"

#include "core/error_database.h"
#include "core/error_translator.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"

namespace Quinterra {
namespace {

LocalizationManager* ManagerLocalization() {
    ORVELManager* manager = ORVELManager::Instance();
    if (!manager) {
        Log::Show("ErrorManager: no platform manager; error messages will be empty", Log::LogType::ERROR);
        return nullptr;
    }
    if (!manager->localizationManager())
        Log::Show("ErrorManager: no localization; error messages will be empty", Log::LogType::ERROR);
    return manager->localizationManager();
}

}  // namespace

engine::StaticEvent<const FullLocalizedError&> ErrorManager::OnServerError;

// localization is read once, here, so a localization given to the platform manager later does not
// reach this object.
ErrorManager::ErrorManager(const ErrorDatabase* db, const ErrorTranslator* translator)
    : database(db), errorTranslator(translator), localization(ManagerLocalization()) {}

FullLocalizedError ErrorManager::GetError(std::string_view error) const {
    const std::string code = errorTranslator ? errorTranslator->GetErrorCode(error) : std::string("999");
    return GetErrorByCode(code, error);
}

FullLocalizedError ErrorManager::GetErrorByCode(std::string_view code, std::string_view _extraInfo) const {
    std::string key = database ? database->GetDescription(code) : std::string();
    // Reached for a null database, an unlisted code and a row whose key is empty: "777" without a
    // row shows the general text.
    if (key.empty()) key = "#ERROR_GENERAL";
    FullLocalizedError error;
    if (localization) error.ErrorDescription = localization->GetLocalizedText(key, false);
    error.ExtraInfo = std::string(_extraInfo);
    return error;
}

void ErrorManager::ReleaseError(const FullLocalizedError& error, bool showedLoading) {
    if (!OnServerError.empty()) OnServerError.Invoke(error);
    if (showedLoading) UIEvents::Trigger_HideLoading(false);
}

}  // namespace Quinterra
