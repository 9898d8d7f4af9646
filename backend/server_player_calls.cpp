#include "backend/server_player_calls.h"

namespace Quinterra {

struct ServerPlayerCalls::Run {
    std::uint64_t number = 0;
    base::OrderedMap<std::string, bool> flags = CreateCallbacksControl();
    InitialDataLoaded callback;
    bool showed = false;
    bool renewal = false;
};

struct ServerPlayerCalls::SignInReply {
    long status = 0;
    bool answered = false;
    std::string body;
};

ServerPlayerCalls::ServerPlayerCalls(ServerDataManager& serverDataManager) : ServerCallGroup(serverDataManager) {}

ServerPlayerCalls::~ServerPlayerCalls() { *m_alive = false; }

void ServerPlayerCalls::Login(std::string, std::string, InitialDataLoaded initialDataLoaded) {
    if (initialDataLoaded) initialDataLoaded(false);
}
void ServerPlayerCalls::LoginAuto(InitialDataLoaded initialDataLoaded) {
    if (initialDataLoaded) initialDataLoaded(false);
}
void ServerPlayerCalls::SocialLogin(SocialLoginResult, InitialDataLoaded initialDataLoaded) {
    if (initialDataLoaded) initialDataLoaded(false);
}
void ServerPlayerCalls::SocialRefresh(SocialLoginResult, InitialDataLoaded initialDataLoaded) {
    if (initialDataLoaded) initialDataLoaded(false);
}
void ServerPlayerCalls::SimpleLoginAndRegister(std::string, std::int32_t, std::optional<AvatarImages>, std::string,
                                               InitialDataLoaded initialDataLoaded, bool) {
    if (initialDataLoaded) initialDataLoaded(false);
}
void ServerPlayerCalls::BasicAutoLogin(InitialDataLoaded initialDataLoaded) {
    if (initialDataLoaded) initialDataLoaded(false);
}

engine::Routine ServerPlayerCalls::UserLogin(std::string, std::string, InitialDataLoaded) { co_return; }
engine::Routine ServerPlayerCalls::SocialUserLogin(SocialLoginResult, InitialDataLoaded) { co_return; }
engine::Routine ServerPlayerCalls::SocialUserRefresh(SocialLoginResult, InitialDataLoaded) { co_return; }
engine::Routine ServerPlayerCalls::BasicRegisterAndLogin(std::string, std::int32_t, std::optional<AvatarImages>,
                                                         std::string, bool) {
    co_return;
}
engine::Routine ServerPlayerCalls::RefreshForBasicLogin(InitialDataLoaded) { co_return; }

base::OrderedMap<std::string, bool> ServerPlayerCalls::CreateCallbacksControl() {
    base::OrderedMap<std::string, bool> flags;
    flags[PLAY_DATA] = false;
    flags[AUTH_ID] = false;
    flags[WITHDRAW_INFO_ID] = false;
    return flags;
}

void ServerPlayerCalls::OnGetInitialData(std::uint64_t, bool, const std::string&) {}
void ServerPlayerCalls::GetInitialData(std::uint64_t) {}
void ServerPlayerCalls::OnPlayDataUpdated(std::uint64_t, bool) {}
void ServerPlayerCalls::CheckBirthday() {}

engine::Routine ServerPlayerCalls::GetUserGame(std::function<void(const std::string&)> result, bool, bool, bool) {
    if (result) result(ServerDataManager::ERROR_REPLY);
    co_return;
}
engine::Routine ServerPlayerCalls::GetPlayerData(std::function<void(bool)> done, bool, bool, bool) {
    if (done) done(false);
    co_return;
}
void ServerPlayerCalls::CreateMatches(const UserGame&) {}

}  // namespace Quinterra
