#include "backend/server_player_calls.h"

namespace Quinterra {

engine::Routine ServerPlayerCalls::UserLogin(std::string username, std::string pass,
                                             InitialDataLoaded initialDataLoaded) {
    co_return;
}

engine::Routine ServerPlayerCalls::RefreshForBasicLogin(InitialDataLoaded initialDataLoaded) { co_return; }

}  // namespace Quinterra
