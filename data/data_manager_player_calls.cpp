// The data hub's player-record commands: each hands its arguments to the player calls, which
// store the reply here and raise the events.
#include <utility>

#include "backend/server_data_manager.h"
#include "backend/server_misc_calls.h"
#include "backend/server_player_calls.h"
#include "core/log.h"
#include "data/data_manager.h"

namespace Quinterra {

// Has no callback to report through, so without a server manager the request is dropped silently.
void DataManager::UpdateBalance(bool notify, bool keepLocked, bool silent) {
    if (m_serverManager) m_serverManager->playerCalls()->UpdateBalance(notify, keepLocked, silent);
}

// Without a server manager the callback is answered with false before this returns, so a caller
// waiting on it is not left hanging. The callback may be empty; it is tested first because calling
// an empty std::function throws.
void DataManager::UpdatePlayerData(bool notify, ServerPlayerCalls::SuccessCallback success) {
    if (!m_serverManager) {
        if (success) success(false);
        return;
    }
    m_serverManager->playerCalls()->UpdatePlayerData(notify, std::move(success));
}

void DataManager::SendSupportMessage(std::string message, std::function<void(bool sent)> sent) {
    if (!m_serverManager) {
        if (sent) sent(false);
        return;
    }
    m_serverManager->miscellaneusCalls()->SendSupport(std::move(message), std::move(sent));
}

// Only remembers the opponent for later. respondingChallenge is left as it was; ResetChallenge
// clears the id, the name and that flag together.
void DataManager::StartNewChallengeProcess(std::string otherPlayerId, std::string otherPlayerName) {
    friendIdToChallenge = std::move(otherPlayerId);
    friendNameToChallenge = std::move(otherPlayerName);
}

void DataManager::ResetChallenge() {
    friendIdToChallenge.clear();
    friendNameToChallenge.clear();
    respondingChallenge = false;
}

// Failure travels in the text itself: the callback gets ERROR_REPLY, so a caller has to compare
// the reply with it before using the text as a profile.
void DataManager::UpdatePlayerProfileData(ServerPlayerCalls::TextCallback result) {
    if (!m_serverManager) {
        if (result) result(ServerDataManager::ERROR_REPLY);
        return;
    }
    m_serverManager->playerCalls()->UpdatePlayerProfileData(std::move(result));
}

// An empty optional is the failure answer here, given at once when there is no server manager.
void DataManager::UpdateUserSocialMedia(std::vector<PackedUserData::SocialMedia> socialMedia,
                                        ServerPlayerCalls::PackedUserCallback result) {
    if (!m_serverManager) {
        if (result) result(std::nullopt);
        return;
    }
    m_serverManager->playerCalls()->UpdateSocialMediaInfo(std::move(socialMedia), std::move(result));
}

void DataManager::GetAnyUserData(std::string userId) {
    if (m_serverManager) m_serverManager->playerCalls()->GetAnyUserData(std::move(userId));
}

// Without a server manager the prize fails and both amounts are the cached fake balance, so a
// display that moves from one to the other stays still: with 42 held the callback gets (false, 42,
// 42). With no balance cached both are 0.
void DataManager::UpdatePrize(std::string prizeCode, ServerPlayerCalls::PrizeCallback callback) {
    if (!m_serverManager) {
        const PlayerBalance* balance = GetBalance();
        const float held = balance ? balance->fake : 0.0f;
        if (callback) callback(false, held, held);
        return;
    }
    m_serverManager->playerCalls()->UpdatePrize(std::move(prizeCode), std::move(callback));
}

// Takes over winAmount alone, and only into a wallet already held. None is created here, so
// defaults that come before the wallet are dropped with a warning.
void DataManager::SetDefault(const ServerPlayerCalls::DefaultData& defaults) {
    if (Quinterra::WalletData* wallet = GetWalletData()) {
        wallet->winAmount = defaults.winAmount;
        return;
    }
    Log::Show("No wallet held for the default values", Log::LogType::WARNING);
}

}  // namespace Quinterra
