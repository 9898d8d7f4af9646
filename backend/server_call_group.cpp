#include "backend/server_call_group.h"

#include <string>

#include "core/log.h"
#include "core/orvel_manager.h"

namespace Quinterra {

ServerCallGroup::ServerCallGroup(ServerDataManager* serverDataManager)
    : serverDataManager(serverDataManager),
      dataManager(ORVELManager::Instance() ? ORVELManager::Instance()->dataManager.get() : nullptr),
      orvelManager(ORVELManager::Instance()) {}

void ServerCallGroup::StartOnManager(engine::Routine routine, std::string_view call) {
    if (!orvelManager) {
        Log::Show("No platform manager to run " + std::string(call), Log::LogType::ERROR);
        return;
    }
    orvelManager->StartCoroutine(std::move(routine));
}

}  // namespace Quinterra
