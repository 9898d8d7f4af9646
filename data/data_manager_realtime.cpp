// The data hub on the realtime channel: its four message listeners live from a connection (or
// reconnection) to the disconnection.
#include "backend/realtime/messages.h"
#include "backend/realtime/websockets_wrapper.h"
#include "core/log.h"
#include "core/manager_parts.h"
#include "core/orvel_manager.h"
#include "data/data_manager.h"

namespace Quinterra {
namespace {

using WebSockets::MessageType;

// Null stands for no manager as well as for no wrapper, so callers need a single test.
WebSockets::WebsocketsWrapper* WrapperOf(ORVELManager* manager) {
    return manager ? manager->WebsocketsWrapper() : nullptr;
}

// Sent only when the analytics front exists (the parts test it).
void SendRealtimeAnalytics(ORVELManager* manager, const std::string& name) {
    if (manager && manager->parts()) manager->parts()->SendAnalyticsEvent(*manager, name);
}

}  // namespace

// Can run again on each connection. The callbacks are built once and kept in members, because
// removing them later needs the same ones that were added.
void DataManager::OnWebSocketsConnected() {
    WebSockets::WebsocketsWrapper* wrapper = WrapperOf(m_manager);
    if (!wrapper) return;
    // Stands for all four callbacks, which are set together in this block.
    if (!m_onSocketsDisconnected) {
        // The wrapper is the manager's: a raise after the hub is gone does nothing.
        std::weak_ptr<bool> alive = m_alive;
        // The lambda holds a raw pointer to the hub, so the flag has to be checked before any
        // member is touched. Holding it weakly keeps the callback from extending the flag's life.
        m_onSocketsDisconnected = [this, alive] {
            if (auto flag = alive.lock(); flag && *flag) OnWebSocketsDisconnected();
        };
        m_onBalanceMessage = [this, alive](WebSockets::IMessage& message) {
            if (auto flag = alive.lock(); flag && *flag) OnBalanceSocketsUpdated(message);
        };
        m_onMatchEndMessage = [this, alive](WebSockets::IMessage& message) {
            if (auto flag = alive.lock(); flag && *flag) OnMatchEndMessage(message);
        };
        m_onChallengeMessage = [this, alive](WebSockets::IMessage& message) {
            if (auto flag = alive.lock(); flag && *flag) OnChallengeReceived(message);
        };
    }
    // Removing before adding leaves one registration however often the channel connects; otherwise
    // one disconnection would be handled several times.
    wrapper->SocketDisconnected -= m_onSocketsDisconnected;
    wrapper->SocketDisconnected += m_onSocketsDisconnected;
    AddMessageListeners();
}

// Takes the hub off the wrapper entirely; the next OnWebSocketsConnected puts the same callbacks
// back.
void DataManager::OnWebSocketsDisconnected() {
    WebSockets::WebsocketsWrapper* wrapper = WrapperOf(m_manager);
    if (!wrapper) return;
    wrapper->SocketDisconnected -= m_onSocketsDisconnected;
    RemoveMessageListeners();
}

// Does nothing until OnWebSocketsConnected has built the callbacks. Both balance types share one
// callback, and the handler tells them apart by the message's class.
void DataManager::AddMessageListeners() {
    WebSockets::WebsocketsWrapper* wrapper = WrapperOf(m_manager);
    if (!wrapper || !m_onBalanceMessage) return;
    wrapper->AddListener(MessageType::playerRealBalanceChange, m_onBalanceMessage);
    wrapper->AddListener(MessageType::playerFakeBalanceChange, m_onBalanceMessage);
    wrapper->AddListener(MessageType::matchEnd, m_onMatchEndMessage);
    wrapper->AddListener(MessageType::challenge, m_onChallengeMessage);
}

// Has to mirror AddMessageListeners: a type added there but not removed here would still be heard
// after the disconnection.
void DataManager::RemoveMessageListeners() {
    WebSockets::WebsocketsWrapper* wrapper = WrapperOf(m_manager);
    if (!wrapper || !m_onBalanceMessage) return;
    wrapper->RemoveListener(MessageType::playerRealBalanceChange, m_onBalanceMessage);
    wrapper->RemoveListener(MessageType::playerFakeBalanceChange, m_onBalanceMessage);
    wrapper->RemoveListener(MessageType::matchEnd, m_onMatchEndMessage);
    wrapper->RemoveListener(MessageType::challenge, m_onChallengeMessage);
}

void DataManager::OnBalanceSocketsUpdated(WebSockets::IMessage& message) {
    const std::optional<PlayerBalance>* pushed = nullptr;
    bool real = false;
    if (auto* change = dynamic_cast<WebSockets::RealBalanceChange*>(&message)) {
        pushed = &change->balance;
        real = true;
    } else if (auto* change = dynamic_cast<WebSockets::FakeBalanceChange*>(&message)) {
        pushed = &change->balance;
    } else {
        return;
    }
    // A push without a balance would zero the cached one.
    if (!*pushed) {
        Log::Show("DataManager: a balance message without a balance; ignored", Log::LogType::WARNING);
        return;
    }
    // Starts from the cached balance so that the fields this push does not cover keep their
    // values; with none cached they start from the defaults.
    PlayerBalance balance = GetBalance() ? *GetBalance() : PlayerBalance{};
    if (real) {
        balance.real = (*pushed)->real;
        balance.bonus = (*pushed)->bonus;
    } else {
        balance.fake = (*pushed)->fake;
    }
    SetPlayerBalance(std::move(balance), GetPlayerData(), true);
}

// The message's class is all that counts here; its content is not read.
void DataManager::OnMatchEndMessage(WebSockets::IMessage& message) {
    if (!dynamic_cast<WebSockets::EndMatchMessage*>(&message)) return;
    SendRealtimeAnalytics(m_manager, "E_Host_Match_Completed");
}

void DataManager::OnChallengeReceived(WebSockets::IMessage& message) {
    if (!dynamic_cast<WebSockets::IncomingChallengeMessage*>(&message)) return;
    SendRealtimeAnalytics(m_manager, "E_Challenge_Received");
}

// The transaction carries the resulting balance, not a difference: with 25 real held, a REAL
// transaction of 12 leaves 12, not 37. Unlike a real push, it leaves the bonus alone.
void DataManager::UpdateBalance(const TransactionData& transaction) {
    // The other types return before SetPlayerBalance, so they raise no balance event either.
    if (transaction.type != TransactionData::Type::REAL && transaction.type != TransactionData::Type::FAKE) return;
    PlayerBalance balance = GetBalance() ? *GetBalance() : PlayerBalance{};
    if (transaction.type == TransactionData::Type::REAL) balance.real = transaction.balance;
    else balance.fake = transaction.balance;
    SetPlayerBalance(std::move(balance), GetPlayerData(), true);
}

}  // namespace Quinterra
