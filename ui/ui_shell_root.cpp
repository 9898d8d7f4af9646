#include "ui/ui_shell_root.h"

#include "core/orvel_manager.h"
#include "data/data_manager.h"
#include "ui/ui_utilities.h"

namespace Quinterra {

void ShellServices::TakeServices(UIShellRoot* root) {
    orvelManager = ORVELManager::Instance();
    uiManager = root;
    localizationManager = orvelManager ? orvelManager->localizationManager() : nullptr;
    dataManager = orvelManager ? orvelManager->dataManager.get() : nullptr;
    errorManger = orvelManager ? orvelManager->errorManager.get() : nullptr;
    playerLanguage = UIUtilities::PlayerLanguage();
}

void ShellServices::DropServices() {
    orvelManager = nullptr;
    uiManager = nullptr;
    localizationManager = nullptr;
    dataManager = nullptr;
    errorManger = nullptr;
}

}  // namespace Quinterra
