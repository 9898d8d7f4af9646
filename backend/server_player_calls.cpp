#include "backend/server_player_calls.h"

namespace Quinterra {

engine::Routine ServerPlayerCalls::UserLogin(std::string username, std::string pass,
                                             InitialDataLoaded initialDataLoaded) {
    if (userLoginStandIn) {
        engine::Routine standIn = userLoginStandIn();
        co_await standIn;
    }
}

engine::Routine ServerPlayerCalls::RefreshForBasicLogin(InitialDataLoaded initialDataLoaded) {
    if (refreshForBasicLoginStandIn) {
        engine::Routine standIn = refreshForBasicLoginStandIn();
        co_await standIn;
    }
}

}  // namespace Quinterra
