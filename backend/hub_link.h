#pragma once
// What the transport and the call groups read of the layers above them: the data hub's session
// store, stored sign-in material, player records, play data, device id, onboarding step and
// configuration slot, and the analytics front's ids. The data hub gives it (DataManager's link); the analytics answers come from the
// manager's parts, which app/ gives. The backend names nothing above it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/bank_records.h"
#include "data/bracket_records.h"
#include "data/config_records.h"
#include "data/notification_manager.h"
#include "data/play_records.h"
#include "data/player_records.h"
#include "data/ranking_records.h"
#include "data/session_records.h"
#include "data/tournament_records.h"
#include "platform/base/date_time.h"
#include "platform/engine/event.h"

namespace Quinterra {

class HubLink {
public:
    using RefreshDone = std::function<void(bool)>;

    virtual ~HubLink() = default;

    // ---- headers
    virtual std::string DeviceId() = 0;
    virtual std::string LocalPlayerId() const = 0;
    virtual std::string GeoCountryCode() = 0;
    virtual std::string AnalyticsId() const = 0;
    // The install attribution as JSON; none while the analytics front holds none.
    virtual std::optional<std::string> AttributionJson() const = 0;

    // ---- session renewal
    // The stored identity provider; "" for none.
    virtual std::string IdentityProvider() const = 0;
    virtual std::optional<base::DateTime> ExpiryUtc() const = 0;
    virtual bool HasRefreshToken() const = 0;
    virtual bool HasPlayerId() const = 0;
    // The provider's fresh sign-in; `done` answers once.
    virtual void SocialRefreshLogin(RefreshDone done, std::string provider) = 0;

    // ---- what the call groups read and write
    virtual std::string TutorialStep() const = 0;
    virtual void SendAnalyticsEvent(const std::string& name) = 0;
    virtual void SetConfig(ConfigData config) = 0;

    // ---- what the sign-in calls store
    // The same object as the transport's record.
    virtual void SetServerSessionData(std::shared_ptr<ServerSessionData> session) = 0;
    virtual std::string RefreshToken() const = 0;
    // An empty token deletes the stored one.
    virtual void SetRefreshToken(std::string_view token) = 0;
    // Now plus the seconds.
    virtual void UpdateLoggedExpires(double seconds) = 0;
    virtual void SetLoggedExpires(const base::DateTime& instant) = 0;
    virtual bool HasPendingConfirm() const = 0;
    virtual void DeletePendingConfirm() = 0;
    // Saved at once; an empty id deletes the stored one.
    virtual void SetLocalPlayerId(std::string_view id) = 0;
    // The provider's token and name, each saved at once; empty values are not stored.
    virtual void SetProviderSignIn(const std::string& accessToken, const std::string& provider) = 0;
    virtual void SetFirstTimeInGame(bool firstTime) = 0;
    // The provider's own log-out; the stored access token, provider and refresh token go.
    virtual void LogOutProvider(const std::string& provider) = 0;
    // The hub's cached records, as before a sign-in.
    virtual void ClearAllData() = 0;
    virtual void SetUserLogged(bool logged) = 0;

    virtual void SetWithdrawData(WithdrawData data) = 0;

    // ---- the bank calls
    // The redeemed friend code the deposits carry; none while no code is held.
    virtual std::optional<RedeemCodeDataResult> FriendCode() const = 0;
    virtual void SetBonusData(BonusData data) = 0;
    // With notify, TransactionsLoaded.
    virtual void SetTransactions(TransactionFeed feed, bool notify) = 0;

    // ---- the play data the login gate waits for
    // A full refresh; its end raises PlayDataUpdated (true: a complete set).
    virtual void GetPlayData() = 0;
    // None without a play data facade.
    virtual engine::Event<bool>* PlayDataUpdated() = 0;
    virtual void AddMatches(std::vector<BetDefinition> bets, bool notify) = 0;
    virtual void AddTournaments(std::vector<TournamentModeData> tournaments, bool notify) = 0;
    virtual void AddBrackets(std::vector<TournamentModeData> configs, bool notify) = 0;

    // ---- the turn state the tournament and bracket calls write
    // The tournament or bracket being played ("" for a versus match) and its turn or match.
    virtual void SetTournamentId(std::string id) = 0;
    virtual void SetTurnId(std::string id) = 0;
    virtual void SetErrorEndingTournament(bool error) = 0;
    // The seed material of the competition being played; nothing without a tournament held as
    // the current play data.
    virtual void SetPlayDataSeed(std::string token, std::string tokenDate) = 0;
    // The games page's stores; nothing without the games-history model.
    virtual void SetTournamentsActiveTourns(TournamentEndDataList list) = 0;
    virtual void SetTournamentHistoryData(TournamentEndDataList list) = 0;
    virtual void SetActiveBrackets(PendingBracketDataList list) = 0;
    virtual void SetFinishedBrackets(BracketEndDataList list) = 0;

    // ---- the player's records, as the reads store them (the hub's operations of these names)
    // Never missing: an empty record is made on first use.
    virtual PlayerData& GetPlayerData() = 0;
    virtual void SetPlayerData(PlayerData data, bool notify) = 0;
    virtual void SetWalletData(WalletData data, bool notify) = 0;
    virtual void SetStats(Stats stats) = 0;
    // The held balance; nullptr with neither a balance nor a player record.
    virtual PlayerBalance* GetBalance() = 0;
    virtual void SetPlayerBalance(PlayerBalance balance, const PlayerData& data, bool notify) = 0;
    // The server's defaults (GET "default"): the held wallet's winAmount.
    virtual void SetDefault(float winAmount) = 0;
    // The stored "TransparentSignUp".
    virtual bool HasTransparentSignUp() const = 0;
    // The analytics front's player id ("X-Zun-Analytics-Player-Id" from then on).
    virtual void SetAnalyticsId(std::string id) = 0;

    // ---- the league, history and notification stores
    virtual void SetRanking(RankingData ranking, bool real) = 0;
    virtual void SetMatchHistory(MatchEndDataList history) = 0;
    // None before the hub's Init.
    virtual NotificationManager* Notifications() = 0;

    // ---- the match calls
    // The stored match; nullptr when none.
    virtual MatchBeginData* GetMatchData() = 0;
    // None clears it. With notify, OrvelEvents::MatchAdquired (whether a match was given).
    virtual void SetMatchData(std::optional<MatchBeginData> match, bool notify) = 0;
    // The analytics summary of the held statistics.
    virtual void SendMatchStats() = 0;
    // The pending challenge turns, for the games history; nothing without its model.
    virtual void SetChallengeData(MatchEndDataList list) = 0;
};

}  // namespace Quinterra
