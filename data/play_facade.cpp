/*
 * Keeps the matches and competitions on offer and refreshes them with three server calls started
 * together. Each reply comes back through OnGetAllPlayData, and DataUpdated is raised once, with
 * true when all three have succeeded or false at the first failure. Lists delivered with `notify`
 * off are parked until their reply arrives, and a generation number discards the replies of an
 * overtaken refresh. Refreshes also start from the tournament push and from the end of a game.
 * Replies and wrapper events check a shared alive flag before they touch the object.
 */
#include "data/play_facade.h"

#include <utility>

#include "backend/realtime/messages.h"
#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_data_manager.h"
#include "backend/server_player_calls.h"
#include "backend/server_tournament_calls.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "platform/engine/record.h"

namespace Quinterra {

using WebSockets::MessageType;

PlayFacade::PlayFacade(ServerDataManager* serverDataManager, std::unique_ptr<PlayModesFactory> factory)
    : m_serverDataManager(serverDataManager), m_factory(std::move(factory)), m_websockets(nullptr) {
    ResetReceived();
    if (m_serverDataManager && m_serverDataManager->orvelManager)
        m_websockets = m_serverDataManager->orvelManager->WebsocketsWrapper();

    // The wrapper raises on the main thread only; the checks keep a late raise from a facade
    // that is going.
    std::weak_ptr<bool> alive = m_alive;
    // The handlers are kept as members because removing them from the wrapper later takes the same
    // objects that were added.
    m_onConnected = [this, alive] {
        if (auto flag = alive.lock(); flag && *flag) OnWebSocketsConnected();
    };
    m_onDisconnected = [this, alive] {
        if (auto flag = alive.lock(); flag && *flag) OnWebSocketsDisconnected();
    };
    m_onTournChange = [this, alive](WebSockets::IMessage& message) {
        if (auto flag = alive.lock(); flag && *flag) OnPlayerTournChange(message);
    };
    if (m_websockets) {
        m_websockets->SocketConnected += m_onConnected;
        m_websockets->SocketReconnected += m_onConnected;
        // A connection that is already up will not raise its connected event again, so its
        // listeners are registered here.
        if (!m_websockets->IsClosed()) OnWebSocketsConnected();
    }
    m_subscriptions.Add(OrvelEvents::OnStartGame, EventsManager::GameStarted::From<&PlayFacade::OnStartGame>(this));
}

PlayFacade::~PlayFacade() {
    *m_alive = false;
    DropGameEnds();
    m_subscriptions.Clear();
    if (WebSockets::WebsocketsWrapper* wrapper = Wrapper()) {
        // Skipped when the platform manager holds another wrapper by now: Wrapper returns null
        // then, and the old pointer is left alone.
        wrapper->SocketConnected -= m_onConnected;
        wrapper->SocketReconnected -= m_onConnected;
        OnWebSocketsDisconnected();
    }
}

WebSockets::WebsocketsWrapper* PlayFacade::Wrapper() const {
    ORVELManager* manager = m_serverDataManager ? m_serverDataManager->orvelManager : nullptr;
    // The pointer taken at construction is usable only while the manager still holds that same
    // wrapper.
    if (manager && manager->WebsocketsWrapper() != m_websockets) return nullptr;
    return m_websockets;
}

// Writes false for all three ids instead of emptying the map. OnGetAllPlayData looks for an entry
// that is still false, so with an empty map the first reply alone would look like a complete
// refresh.
void PlayFacade::ResetReceived() {
    for (const char* id : {MATCHES_CALLBACK_ID, TOURNAMENTS_CALLBACK_ID, BRACKETS_CALLBACK_ID})
        m_receivedDataCallbacks.insert_or_assign(id, false);
}

bool PlayFacade::Received(const char* callbackId) const {
    auto it = m_receivedDataCallbacks.find(callbackId);
    return it != m_receivedDataCallbacks.end() && it->second;
}

void PlayFacade::GetPlayData() {
    ResetReceived();
    m_failed = false;
    m_heldTournaments.reset();
    m_heldBrackets.reset();
    // Each refresh gets its own number, captured by its replies. If a push starts refresh 2 while
    // 1 is still waiting, replies carrying 1 no longer match m_generation and are dropped.
    const std::uint64_t generation = ++m_generation;
    auto done = [this, generation, alive = std::weak_ptr<bool>(m_alive)](bool success, const std::string& id) {
        if (auto flag = alive.lock(); flag && *flag) OnGetAllPlayData(generation, success, id);
    };
    ServerPlayerCalls* player = m_serverDataManager ? m_serverDataManager->playerCalls() : nullptr;
    ServerTournamentCalls* tournaments = m_serverDataManager ? m_serverDataManager->tournamentCalls() : nullptr;
    if (!player || !tournaments) {
        // Takes the ordinary failure path, so the caller's listeners hear DataUpdated(false)
        // before this returns.
        OnGetAllPlayData(generation, false, MATCHES_CALLBACK_ID);
        return;
    }
    player->GetUserGame(done, MATCHES_CALLBACK_ID);
    tournaments->GetTournamentList(done, TOURNAMENTS_CALLBACK_ID);
    tournaments->GetBracketPlayConfigs(done, BRACKETS_CALLBACK_ID);
}

// Replaces the matches at once, even with `notify` off; only the two competition lists are parked.
// The factory reads the bets before they are moved into the member.
void PlayFacade::AddMatches(std::vector<BetDefinition> bets, bool notify) {
    if (m_factory) {
        m_factory->ClearMatches();
        m_factory->AddMatches(bets);
    }
    m_matches = std::move(bets);
    if (notify) DataUpdated(true);
}

void PlayFacade::AddTournaments(std::vector<TournamentModeData> tournaments, bool notify) {
    if (!notify) {
        // Parked until this list's own reply is handled, which decides whether it is filed or
        // dropped.
        m_heldTournaments = std::move(tournaments);
        return;
    }
    FileCompetitions(std::move(tournaments), BRACKETS_CALLBACK_ID);
    DataUpdated(true);
}

void PlayFacade::AddBrackets(std::vector<TournamentModeData> configs, bool notify) {
    if (!notify) {
        m_heldBrackets = std::move(configs);
        return;
    }
    FileCompetitions(std::move(configs), TOURNAMENTS_CALLBACK_ID);
    DataUpdated(true);
}

// Tournaments and brackets share one list, and `other` is the callback id of the half not being
// filed. If that half has already arrived in this refresh, the records are appended; otherwise the
// old list is cleared first. With 3 tournaments arriving first and 2 brackets second, the first
// call clears and stores 3 and the second brings the list to 5.
void PlayFacade::FileCompetitions(std::vector<TournamentModeData> records, const char* other) {
    if (!Received(other)) {
        m_competitions.clear();
        if (m_factory) m_factory->ClearTournaments();
    }
    // The factory goes first because the loop below moves the records out.
    if (m_factory) m_factory->AddTournaments(records);
    for (TournamentModeData& record : records) m_competitions.push_back(std::move(record));
}

void PlayFacade::InitialDataLoaded(bool success) {
    if (success) DataUpdated(true);
}

void PlayFacade::OnGetAllPlayData(std::uint64_t generation, bool success, const std::string& callbackId) {
    std::optional<std::vector<TournamentModeData>> held;
    // The slot is emptied before the generation is checked, so a list from an overtaken refresh
    // cannot stay behind and be filed by a later reply.
    if (callbackId == TOURNAMENTS_CALLBACK_ID) held = std::exchange(m_heldTournaments, std::nullopt);
    if (callbackId == BRACKETS_CALLBACK_ID) held = std::exchange(m_heldBrackets, std::nullopt);
    // An overtaken refresh's list and count go: the current one brings its own.
    if (generation != m_generation) return;
    if (success && held)
        FileCompetitions(std::move(*held),
                         callbackId == TOURNAMENTS_CALLBACK_ID ? BRACKETS_CALLBACK_ID : TOURNAMENTS_CALLBACK_ID);
    // After one failure the remaining replies of this refresh announce nothing; the next
    // GetPlayData clears the mark.
    if (m_failed) return;
    if (!success) {
        m_failed = true;
        ResetReceived();
        DataUpdated(false);
        return;
    }
    m_receivedDataCallbacks.insert_or_assign(callbackId, true);
    for (const auto& [id, received] : m_receivedDataCallbacks)
        if (!received) return;
    // Lowered again before the announcement, so the next competition list to be filed replaces
    // this one instead of being appended to it.
    ResetReceived();
    DataUpdated(true);
}

// ---- a tournament by its entry code

void PlayFacade::AddTournamentCode(std::string code, CodeCallback callback) {
    ServerTournamentCalls* tournaments = m_serverDataManager ? m_serverDataManager->tournamentCalls() : nullptr;
    if (!tournaments) {
        // Answers at once with a failure, so the callback is heard even without a request layer.
        OnTournamentCodeAnswer(code, false, ServerDataManager::ERROR_REPLY, callback);
        return;
    }
    tournaments->GetTournamentByCode(
        code, [this, code, callback = std::move(callback), alive = std::weak_ptr<bool>(m_alive)](
                  bool ok, const std::string& text) {
            auto flag = alive.lock();
            if (!flag || !*flag) {
                // The facade is gone: the caller still hears once.
                if (callback) callback(false, std::nullopt);
                return;
            }
            OnTournamentCodeAnswer(code, ok, text, callback);
        });
}

void PlayFacade::OnTournamentCodeAnswer(const std::string& code, bool ok, const std::string& text,
                                        const CodeCallback& callback) {
    std::optional<TournamentModeData> record;
    if (ok && m_factory) {
        // The factory both parses the reply and adds the tournament to its own records; without a
        // factory the text is only parsed here.
        record = m_factory->AddTournament(text);
    } else if (ok) {
        std::string error;
        record = engine::ParseRecord<TournamentModeData>(text, error);
        if (!record) Log::Show("Error parsing tournament " + error, Log::LogType::ERROR);
    }
    if (!record) {
        if (ok) Log::Show("No tournament listed for the code " + code, Log::LogType::WARNING);
        if (callback) callback(false, std::nullopt);
        return;
    }
    // Listed in addition to the fetched competitions, until a later filing clears the list. The
    // callback hears the result before DataUpdated is raised.
    m_competitions.push_back(*record);
    if (callback) callback(true, record);
    DataUpdated(true);
}

// ---- the refresh triggers

void PlayFacade::OnWebSocketsConnected() {
    WebSockets::WebsocketsWrapper* wrapper = Wrapper();
    if (!wrapper) return;
    // Runs for first connections and reconnections alike. Removing before adding leaves one
    // handler even if no disconnect was raised in between. Nothing is fetched here.
    wrapper->SocketDisconnected -= m_onDisconnected;
    wrapper->SocketDisconnected += m_onDisconnected;
    // A new connection drops the listeners of the one before; removing first keeps one.
    wrapper->RemoveListener(MessageType::onPlayerTournChange, m_onTournChange);
    wrapper->AddListener(MessageType::onPlayerTournChange, m_onTournChange);
    m_listening = true;
}

void PlayFacade::OnWebSocketsDisconnected() {
    WebSockets::WebsocketsWrapper* wrapper = Wrapper();
    if (!wrapper) return;
    wrapper->SocketDisconnected -= m_onDisconnected;
    if (m_listening) wrapper->RemoveListener(MessageType::onPlayerTournChange, m_onTournChange);
    m_listening = false;
}

void PlayFacade::OnPlayerTournChange(WebSockets::IMessage& message) {
    // The push only triggers a full refresh; its content is not read, and a message of another
    // type is ignored.
    if (dynamic_cast<WebSockets::PlayerTournChanged*>(&message)) GetPlayData();
}

void PlayFacade::OnStartGame() {
    // Clears what an unfinished earlier game left, so two starts in a row still lead to one
    // refresh.
    DropGameEnds();
    m_gameEnds.Add(EventsManager::OnMatchFinished, EventsManager::MatchEnds::From<&PlayFacade::OnMatchFinished>(this));
    m_gameEnds.Add(EventsManager::OnTournamentTurnFinished,
                   EventsManager::TournamentTurnFinished::From<&PlayFacade::OnTournamentTurnFinished>(this));
}

void PlayFacade::DropGameEnds() { m_gameEnds.Clear(); }

void PlayFacade::OnMatchFinished(const MatchEndData* matchEndData) {
    // Whichever end comes first removes both handlers, so a game is handled once.
    DropGameEnds();
    if (matchEndData && matchEndData->ValidateData()) {
        GetPlayData();
        return;
    }
    // Without valid match data nothing is fetched, but listeners still hear that the update
    // failed.
    DataUpdated(false);
}

void PlayFacade::OnTournamentTurnFinished() {
    DropGameEnds();
    GetPlayData();
}

}  // namespace Quinterra
