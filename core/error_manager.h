#pragma once
// Turns the raw text of a failed call into a FullLocalizedError (translator: text -> code,
// database: code -> key, localization: key -> message) and broadcasts errors no caller handled.
#include <string>
#include <string_view>

#include "core/full_localized_error.h"
#include "platform/engine/event.h"

namespace Quinterra {

class ErrorDatabase;
class ErrorTranslator;
class LocalizationManager;

class ErrorManager {
public:
    using OnServerCallError = engine::Delegate<void(const FullLocalizedError&)>;

    // Errors that no caller handled; no listener at start.
    static engine::StaticEvent<const FullLocalizedError&> OnServerError;

    // Takes the platform manager's LocalizationManager; without one, messages are empty (logged).
    ErrorManager(const ErrorDatabase* db, const ErrorTranslator* translator);

    FullLocalizedError GetError(std::string_view error) const;
    FullLocalizedError GetErrorByCode(std::string_view code, std::string_view _extraInfo) const;

    // Raises OnServerError when it has listeners, then hides the loading indicator, but only when
    // the failing call showed it: a hide without its show would end another call's.
    static void ReleaseError(const FullLocalizedError& error, bool showedLoading = true);

    const ErrorDatabase* database;
    const ErrorTranslator* errorTranslator;
    LocalizationManager* localization;
};

}  // namespace Quinterra
