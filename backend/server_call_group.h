#pragma once
// What every server-call group holds: the transport that made it, the data hub and the
// platform manager, on which its routines run.
#include <string_view>

#include "platform/engine/routine.h"

namespace Quinterra {

class DataManager;
class ORVELManager;
class ServerDataManager;

class ServerCallGroup {
public:
    // Takes the platform manager (Instance) and its data hub as they are at this moment.
    explicit ServerCallGroup(ServerDataManager* serverDataManager);
    virtual ~ServerCallGroup() = default;
    ServerCallGroup(const ServerCallGroup&) = delete;
    ServerCallGroup& operator=(const ServerCallGroup&) = delete;

    ServerDataManager* serverDataManager;
    DataManager* dataManager;
    ORVELManager* orvelManager;

protected:
    // Runs the routine on the platform manager; without one it is logged and never runs.
    void StartOnManager(engine::Routine routine, std::string_view call);
};

}  // namespace Quinterra
