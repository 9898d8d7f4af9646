#pragma once
// The sign-in, profile and account calls. For now only the two sign-in routines the session
// renewal runs; both end at once until the sign-in calls are built (tests put a recording
// group in their place).
#include <functional>
#include <string>

#include "backend/server_call_group.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ServerPlayerCalls : public ServerCallGroup {
public:
    // The install attribution the analytics front holds; sent as JSON in "X-Zun-Attribution".
    struct AttributionData {
        std::string idfa;
        std::string idfv;
        std::string gpsadid;
        std::string adid;
        std::string network;
        std::string adgroup;
        std::string campaign;
        std::string creative;
        std::string clickLabel;
        std::string trackerName;
        std::string trackerToken;
    };

    using InitialDataLoaded = std::function<void(bool)>;

    using ServerCallGroup::ServerCallGroup;

    // The sign-in routine; with an empty user name and password, the refresh-token sign-in.
    virtual engine::Routine UserLogin(std::string username, std::string pass, InitialDataLoaded initialDataLoaded);
    // The quick account's credentials routine, for the stored player id.
    virtual engine::Routine RefreshForBasicLogin(InitialDataLoaded initialDataLoaded);
};

ORVEL_RECORD(ServerPlayerCalls::AttributionData, idfa, idfv, gpsadid, adid, network, adgroup, campaign, creative,
             clickLabel, trackerName, trackerToken)

}  // namespace Quinterra
