#pragma once
// The play data of the lobby (bets, tournaments, brackets), owned by the data hub. A full
// refresh asks for the three at once; DataUpdated tells whether a complete set arrived. The
// records are filed into the play page's sections by the lobby's mode factory.
//
// Each refresh has a generation. The tournaments' and brackets' lists reach the facade just
// before their completion (in the same step) and are held until it: a current refresh's
// completion files its list, an overtaken one's drops it and counts towards nothing, so no
// entry is listed twice. The bets are filed at once (every player read brings them).
//
// The facade refreshes itself on a realtime change of the player's tournaments and after each
// game; it drops every subscription it made when it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/play_modes_factory.h"
#include "data/play_records.h"
#include "platform/base/ordered_map.h"
#include "platform/engine/event.h"
#include "platform/engine/subscriptions.h"

namespace Quinterra {

class ServerDataManager;
namespace WebSockets {
class IMessage;
class WebsocketsWrapper;
}  // namespace WebSockets

class PlayFacade {
public:
    static constexpr const char* MATCHES_CALLBACK_ID = "matches";
    static constexpr const char* TOURNAMENTS_CALLBACK_ID = "tournaments";
    static constexpr const char* BRACKETS_CALLBACK_ID = "brackets";

    // (added, the record as filed); none when not added.
    using CodeCallback = std::function<void(bool, const std::optional<TournamentModeData>&)>;

    // Without a factory the records are kept (Matches, Competitions) but filed nowhere. The
    // realtime wrapper is the platform manager's at construction.
    explicit PlayFacade(ServerDataManager* serverDataManager, std::unique_ptr<PlayModesFactory> factory = nullptr);
    virtual ~PlayFacade();
    PlayFacade(const PlayFacade&) = delete;
    PlayFacade& operator=(const PlayFacade&) = delete;

    ServerDataManager* serverDataManager() const { return m_serverDataManager; }
    PlayModesFactory* Factory() const { return m_factory.get(); }

    // Starts a full refresh: the player read, the live tournaments and the bracket
    // configurations, answered in any order.
    void GetPlayData();
    // The versus sections afresh with these bets; `notify` raises DataUpdated(true).
    void AddMatches(std::vector<BetDefinition> bets, bool notify);
    // Tournaments and brackets share the tournament and event sections: the first of the two
    // replies of a refresh starts them afresh, the second appends. Held for the reply's
    // completion; with `notify` filed at once and DataUpdated(true).
    void AddTournaments(std::vector<TournamentModeData> tournaments, bool notify);
    void AddBrackets(std::vector<TournamentModeData> configs, bool notify);
    // The sign-in's initial data is in: DataUpdated(true) on success, nothing otherwise.
    void InitialDataLoaded(bool success);
    // The tournament an entry code opens, filed at its place: callback(true, record), then
    // DataUpdated(true); a refusal or a reply without a record: callback(false, none), the
    // sections unchanged.
    void AddTournamentCode(std::string code, CodeCallback callback);
    // The server's answer to a code: (ok, the reply's text).
    void OnTournamentCodeAnswer(const std::string& code, bool ok, const std::string& text, const CodeCallback& callback);

    // True: a fresh, complete set; false: the refresh failed.
    engine::Event<bool> DataUpdated;

    // The records last filed: the bets, and the tournaments and brackets in filing order.
    const std::vector<BetDefinition>& Matches() const { return m_matches; }
    const std::vector<TournamentModeData>& Competitions() const { return m_competitions; }
    // The generation of the refresh under way (0 before the first).
    std::uint64_t Generation() const { return m_generation; }

    // ---- the refresh triggers
    void OnWebSocketsConnected();
    void OnWebSocketsDisconnected();
    // A change of the player's tournaments refreshes; other messages are ignored.
    void OnPlayerTournChange(WebSockets::IMessage& message);
    // A game starts: its end, either kind, refreshes once.
    void OnStartGame();
    // A match end refreshes when its record has a bet and players; otherwise DataUpdated(false).
    void OnMatchFinished(const MatchEndData* matchEndData);
    void OnTournamentTurnFinished();

private:
    void OnGetAllPlayData(std::uint64_t generation, bool success, const std::string& callbackId);
    void ResetReceived();
    bool Received(const char* callbackId) const;
    // Files the shared sections' records: afresh unless `other`'s reply came first.
    void FileCompetitions(std::vector<TournamentModeData> records, const char* other);
    void DropGameEnds();
    // The wrapper subscribed to, while it is still the manager's: a replaced one is gone.
    WebSockets::WebsocketsWrapper* Wrapper() const;

    ServerDataManager* m_serverDataManager;
    std::unique_ptr<PlayModesFactory> m_factory;
    WebSockets::WebsocketsWrapper* m_websockets;
    base::OrderedMap<std::string, bool> m_receivedDataCallbacks;
    std::uint64_t m_generation = 0;
    // A failure already ended the refresh under way: its later replies file silently.
    bool m_failed = false;
    // The lists waiting for their reply's completion.
    std::optional<std::vector<TournamentModeData>> m_heldTournaments;
    std::optional<std::vector<TournamentModeData>> m_heldBrackets;
    std::vector<BetDefinition> m_matches;
    std::vector<TournamentModeData> m_competitions;

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Made once, so removing them finds them.
    engine::Delegate<void()> m_onConnected;
    engine::Delegate<void()> m_onDisconnected;
    engine::Delegate<void(WebSockets::IMessage&)> m_onTournChange;
    bool m_listening = false;
    engine::Subscriptions m_subscriptions;
    // The two end events, between a game start and the first end.
    engine::Subscriptions m_gameEnds;
};

}  // namespace Quinterra
