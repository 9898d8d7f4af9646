/*
 * Drives a started data hub through its public members and checks what it holds, what it announces
 * and what it leaves on disk. Tests about the configuration download arrange sandbox content or
 * faults before StartHub, wait until the hub reports itself initialised, and then read the log and
 * the request journal. The remaining tests act on the hub directly, with Raises counting the
 * events it sends out meanwhile. Several of them end the hub by resetting manager->dataManager,
 * and references or pointers taken from that hub must not be used afterwards.
 */
#include "data/data_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/social_facade.h"
#include "app/testing/hub_fixture.h"
#include "backend/realtime/websockets_wrapper.h"
#include "backend/server_data_manager.h"
#include "backend/server_misc_calls.h"
#include "core/app_settings.h"
#include "core/events_manager.h"
#include "core/orvel_events.h"
#include "core/orvel_manager.h"
#include "data/image_cache.h"
#include "data/notification_manager.h"
#include "data/play_facade.h"
#include "data/score_records.h"
#include "data/storage_utilities.h"
#include "history/games_facade.h"
#include "platform/engine/application.h"
#include "platform/engine/record.h"

namespace Quinterra {
namespace {

using ::testing::ElementsAre;
using orvel::testing::HubTest;
using orvel::testing::SandboxHubTest;

// Both store links of the default configuration hold this page, so a link equal to it marks the
// fallback and not a downloaded document.
constexpr const char* kGamesPage = "https://www.orvel.example/games";

// Counts the raises of one hub event while alive.
class Raises {
public:
    // The event must outlive the counter, because the removal stored here keeps a reference to it.
    template <class Event>
    explicit Raises(Event& event) {
        // The generic lambda accepts whatever arguments an event carries, so one class serves
        // events of different signatures. It captures this, which is why the class cannot be
        // copied.
        auto token = event += [this](auto&&...) { ++count; };
        // The event's type is known only inside this constructor. Wrapping the removal in a
        // std::function lets the destructor undo the subscription without that type.
        m_remove = [&event, token] { event -= token; };
    }
    // Without the removal, a later raise would increment a count that no longer exists.
    ~Raises() { m_remove(); }
    Raises(const Raises&) = delete;
    Raises& operator=(const Raises&) = delete;

    int count = 0;

private:
    std::function<void()> m_remove;
};

// Checks the fallback configuration: both links on the games page, maintenance off, and the
// optional parts unset. Unset is not the same as empty, so a present but empty list would fail
// here.
void ExpectDefaultConfiguration(const ConfigData& config) {
    EXPECT_EQ(config.marketsURL.android, kGamesPage);
    EXPECT_EQ(config.marketsURL.ios, kGamesPage);
    EXPECT_FALSE(config.setup.maintenance);
    EXPECT_FALSE(config.setup.maintenanceMessage);
    EXPECT_FALSE(config.setup.starterPacks);
    EXPECT_FALSE(config.setup.levels);
    EXPECT_FALSE(config.setup.rankingConf);
    EXPECT_FALSE(config.promo);
    EXPECT_FALSE(config.initialPromo);
}

// ---- remote configuration

TEST_F(SandboxHubTest, StartUpReadsTheEnvironmentsConfiguration) {
    sandbox.Content().Put(kConfigPath, ShippedConfiguration(), "application/json");
    int initialised = 0;
    DataManager& data = StartHub();
    data.AddOnDataManagerInitialized([&] { ++initialised; });
    // The outcome of the download is not in yet when StartHub returns, so the listener added just
    // before still hears it.
    EXPECT_FALSE(data.IsInitialized());
    ASSERT_TRUE(UntilInitialized());
    // The extra frames give a second report time to arrive, so the count of 1 below also rules out
    // a repeat.
    runtime.RunFrames(3);

    EXPECT_EQ(initialised, 1);
    const ConfigData& config = data.GetConfig();
    EXPECT_EQ(config.marketsURL.ios, "https://apps.apple.com/app/orvel-21/id1500000021");
    ASSERT_TRUE(config.setup.levels);
    EXPECT_EQ(config.setup.levels->size(), 10u);
    ASSERT_TRUE(config.setup.starterPacks);
    EXPECT_EQ(config.setup.starterPacks->front().milestoneName, "FIRST_STEPS");
    EXPECT_EQ(LogCount("Remote configuration downloaded for sand_box"), 1u);
    // A successful download must not mention the fallback at all, not even in passing.
    EXPECT_EQ(LogCount("built-in"), 0u);
    auto requests = ConfigRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, std::string("/") + kConfigPath);
}

// Starts a new hub for each way a download can fail and expects the same result from each: the
// default configuration, one report, one error line and one request. One request also means that a
// failure is not retried within the frames run here.
TEST_F(SandboxHubTest, AFailedDownloadInstallsTheDefaultOnce) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
    };
    // The first row arranges nothing, because an empty content host already has no configuration
    // to give.
    const std::vector<Row> rows{
        {"404", [] {}},
        {"500", [&] { sandbox.SetFault(sandbox::HostKind::ContentHost, sandbox::Fault::Status(500, "{}")); }},
        {"malformed body",
         [&] {
             // A good document is put in place first, so that the fault alone spoils the answer
             // and the row does not turn into another missing file.
             sandbox.Content().Put(kConfigPath, ShippedConfiguration(), "application/json");
             sandbox.SetFault(sandbox::HostKind::ContentHost, sandbox::Fault::Malformed());
         }},
        {"wrong type",
         [&] { sandbox.Content().Put(kConfigPath, R"({"setup":{"maintenance":"no"}})", "application/json"); }},
        {"stall",
         [&] {
             // As above, the content is present, so the missing answer comes from the stall and
             // not from the content.
             sandbox.Content().Put(kConfigPath, ShippedConfiguration(), "application/json");
             sandbox.SetFault(sandbox::HostKind::ContentHost, sandbox::Fault::Stall());
         }},
        {"dropped connection", [&] { sandbox.SetFault(sandbox::HostKind::ContentHost, sandbox::Fault::Drop()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        log.Clear();
        int initialised = 0;
        DataManager& data = StartHub();
        data.AddOnDataManagerInitialized([&] { ++initialised; });
        // The bound is given explicitly because in the stall row the hub has to give up on the
        // answer before it can install the default.
        ASSERT_TRUE(UntilInitialized(25));
        runtime.RunFrames(3);

        EXPECT_EQ(initialised, 1);
        ExpectDefaultConfiguration(data.GetConfig());
        EXPECT_EQ(LogCount("Remote configuration not downloaded (ERROR DOWNLOADING S3)"), 1u);
        EXPECT_EQ(ConfigRequests().size(), 1u);

        // The hub ends before the sandbox is reset. The next row then begins with no faults, no
        // content and an empty journal, which its request count of 1 depends on.
        manager->dataManager.reset();
        sandbox.ClearFaults();
        sandbox.Content().Clear();
        sandbox.Journal().Clear();
    }
}

TEST_F(SandboxHubTest, MaintenanceDownloadsAgainAndKeepsItsListeners) {
    sandbox.Content().Put(kConfigPath,
                          R"({"marketsURL":{"android":"a","ios":"i"},"setup":{"maintenance":true,)"
                          R"("maintenanceMessage":[{"lang":"en","name":"Back soon"}]}})",
                          "application/json");
    // Goes to 1 with the start and to 2 with the second download, though the listener is added
    // only once.
    int reports = 0;
    DataManager& data = StartHub();
    data.AddOnDataManagerInitialized([&] { ++reports; });
    ASSERT_TRUE(UntilInitialized());
    ASSERT_TRUE(data.GetConfig().setup.maintenance);
    ASSERT_TRUE(data.GetConfig().setup.maintenanceMessage);
    EXPECT_EQ(data.GetConfig().setup.maintenanceMessage->front().name, "Back soon");

    // The maintenance notice asks again: a second GET, and the listeners hear it too.
    sandbox.Content().Put(kConfigPath, R"({"setup":{"maintenance":false}})", "application/json");
    data.DownloadConfig();
    // Waits on the count, because IsInitialized is already true from the first download and could
    // not mark the end of the second.
    ASSERT_TRUE(runtime.RunUntil([&] { return reports == 2; }, 10));
    EXPECT_FALSE(data.GetConfig().setup.maintenance);
    EXPECT_EQ(ConfigRequests().size(), 2u);
}

TEST_F(SandboxHubTest, SignInSeedsTheHubAndTheSandboxAcceptsItsSignedCalls) {
    DataManager& data = StartHub();
    ASSERT_TRUE(UntilInitialized());
    SignIn();
    EXPECT_EQ(data.GetPlayerData().playerId, "player-0001");
    ASSERT_NE(data.GetBalance(), nullptr);
    EXPECT_EQ(data.GetBalance()->real, 25.0f);
    EXPECT_EQ(data.GetBalance()->fake, 1000.0f);
    EXPECT_NE(data.GetWalletData(), nullptr);

    // Drops the sign-in's own traffic, so that the wait below cannot be satisfied by a call
    // answered earlier.
    sandbox.Journal().Clear();
    data.ServerManager()->miscellaneusCalls()->GetPromoVideoPlaylist();
    auto answered = [&] {
        const auto api = sandbox.Journal().Snapshot(sandbox::HostKind::Api);
        // A status of 0 is read as a request still without an answer, so an entry alone does not
        // end the wait.
        return !api.empty() && api.back().status != 0;
    };
    ASSERT_TRUE(runtime.RunUntil(answered, 10));
    const auto api = sandbox.Journal().Snapshot(sandbox::HostKind::Api);
    EXPECT_TRUE(api.back().path.ends_with("player/videos")) << api.back().path;
    EXPECT_EQ(api.back().status, 200);
}

TEST_F(HubTest, InitialisedListeners) {
    DataManager& data = StartHub();
    std::vector<std::string> heard;
    // Removal needs the same Action that was added, so these two are named objects and not lambdas
    // written in the call.
    DataManager::Action early([&] { heard.push_back("early"); });
    DataManager::Action removed([&] { heard.push_back("removed"); });
    data.AddOnDataManagerInitialized(early);
    data.AddOnDataManagerInitialized(removed);
    data.RemoveOnDataManagerInitialized(removed);
    ASSERT_TRUE(UntilInitialized());
    EXPECT_THAT(heard, ElementsAre("early"));

    // Once initialised, an added action runs before the call returns and is not kept.
    data.AddOnDataManagerInitialized([&] { heard.push_back("late"); });
    EXPECT_THAT(heard, ElementsAre("early", "late"));
    // The one left is early: removed was taken out before the start and late never went in.
    EXPECT_EQ(data.OnInitialized.size(), 1u);
}

TEST_F(HubTest, WithoutAManagerToRunOnTheDefaultComesAtOnce) {
    manager.Destroy();
    DataManager data(nullptr);
    // No frame runs after this call, so the checks below hold only if Init itself finished the
    // start with the default configuration.
    data.Init(&preferences, &blocks);
    EXPECT_TRUE(data.IsInitialized());
    ExpectDefaultConfiguration(data.GetConfig());
}

// ---- Init

TEST_F(HubTest, InitBuildsWhatTheHubOwnsBeforeTheDownload) {
    // Filled by the listener at the moment of the first report. Each label stands for one group of
    // parts, so a group that is not ready shows up by its missing label.
    std::vector<std::string> before;
    DataManager& data = StartHub();
    // Everything of Init is in place by the time the first report arrives.
    data.AddOnDataManagerInitialized([&] {
        ServerDataManager* transport = data.ServerManager();
        if (transport && data.localDataManager && data.GetImageCache() && data.GetBonusData()) before.push_back("owned");
        // It is not enough for the facades to have a transport: each must use the very one the hub
        // owns.
        if (data.SocialFacade()->serverDataManager() == transport && data.PlayFacade()->serverDataManager() == transport &&
            data.GamesFacade()->serverDataManager() == transport &&
            data.NotificationManager()->serverDataManager() == transport)
            before.push_back("facades");
        if (data.DeviceIds().idfv == "device-0001") before.push_back("idfv");
        if (data.localDataManager->hasDeviceId()) before.push_back("instance id");
    });
    ASSERT_TRUE(UntilInitialized());
    EXPECT_THAT(before, ElementsAre("owned", "facades", "idfv", "instance id"));
    // The installation id is already in its file.
    EXPECT_TRUE(std::filesystem::exists(m_folder / StorageFormat::FileName("instanceId")));
    EXPECT_EQ(data.GetDeviceId(), "device-0001");
    EXPECT_EQ(data.GetIdfv(), "device-0001");
}

TEST_F(HubTest, InitSubscribesItsHandlersOnce) {
    // These events are static and may already have subscribers, so the checks compare with the
    // counts taken here. The wrapper's events belong to the fixture's manager and are checked
    // against plain numbers.
    const std::size_t matching = EventsManager::OnStartMatching.size();
    const std::size_t challenge = EventsManager::OnStartChallenge.size();
    const std::size_t video = EventsManager::OnVideoSent.size();
    const std::size_t logged = EventsManager::OnUserLogged.size();
    DataManager& data = StartHub();
    EXPECT_EQ(EventsManager::OnStartMatching.size(), matching + 1);
    EXPECT_EQ(EventsManager::OnStartChallenge.size(), challenge + 1);
    EXPECT_EQ(EventsManager::OnVideoSent.size(), video + 1);
    // The hub's own and its notification list's.
    EXPECT_EQ(EventsManager::OnUserLogged.size(), logged + 2);
    // The hub's, its play data's and its notification list's.
    EXPECT_EQ(manager->WebsocketsWrapper()->SocketReconnected.size(), 3u);
    EXPECT_EQ(manager->WebsocketsWrapper()->SocketConnected.size(), 3u);

    // Set by hand so that the raise has something to change. The two flags move together, as
    // ClearSendingVideo sets them.
    data.isSendingVideo = true;
    EventsManager::VideoSentToServer();
    EXPECT_TRUE(data.wasVideoSent());
    EXPECT_FALSE(data.isSendingVideo);

    // The hub's end takes its handlers away; a raise of the manager's wrapper reaches nothing.
    manager->dataManager.reset();
    EXPECT_EQ(EventsManager::OnStartMatching.size(), matching);
    EXPECT_EQ(EventsManager::OnVideoSent.size(), video);
    EXPECT_EQ(EventsManager::OnUserLogged.size(), logged);
    // The play data took its own away.
    EXPECT_EQ(manager->WebsocketsWrapper()->SocketReconnected.size(), 1u);
    EXPECT_EQ(manager->WebsocketsWrapper()->SocketConnected.size(), 1u);
    // No check follows these raises. They only have to run through with the hub gone.
    manager->WebsocketsWrapper()->SocketReconnected();
    EventsManager::VideoSentToServer();
}

// The static functions of Player take no hub. Their answer comes from the current hub's player
// record, so it follows a change of playerId and turns empty once the hub has ended.
TEST_F(HubTest, StaticReadersFollowTheHeldPlayer) {
    DataManager& data = StartHub();
    EXPECT_EQ(Player::LocalPlayerId(), "");
    data.GetPlayerData().playerId = "player-7";
    // The match is put second, so that simply returning the first element would fail.
    std::vector<Player> players(2);
    players[0].id = "player-3";
    players[1].id = "player-7";
    ASSERT_NE(Player::GetPlayer(players), nullptr);
    EXPECT_EQ(Player::GetPlayer(players)->id, "player-7");
    manager->dataManager.reset();
    EXPECT_EQ(Player::LocalPlayerId(), "");
}

// ---- records

TEST_F(HubTest, AFreshHubHoldsAnEmptyPlayerAndNoBalance) {
    DataManager& data = StartHub();
    // The balance has to be asked for before the player. GetPlayerData makes the player record,
    // and once that exists GetBalance makes a balance instead of returning null.
    EXPECT_EQ(data.GetBalance(), nullptr);
    PlayerData& player = data.GetPlayerData();
    // Compares addresses: callers edit the record in place through this reference, so a second
    // read must give the same object and not a copy.
    EXPECT_EQ(&player, &data.GetPlayerData());
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.changes, 1);
    const auto json = engine::ToJson(player);
    // Counts the fields of the JSON form. A field added to or removed from the record's serialised
    // form changes this number.
    EXPECT_EQ(json.size(), 34u);
    EXPECT_EQ(json.at("level"), 1);
    EXPECT_EQ(json.at("pass"), "");

    // With a player record, the balance is made once, zero in euros, and announced never.
    Raises balance(EventsManager::OnBalanceLoaded);
    PlayerBalance* held = data.GetBalance();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held, data.GetBalance());
    EXPECT_EQ(held->real, 0.0f);
    EXPECT_EQ(held->currency, "EUR");
    EXPECT_EQ(balance.count, 0);
}

// Only some fields of the given player are taken over: cards, rank and multi arrive, while the
// nickname stays the hub's own.
TEST_F(HubTest, SetPlayerBalanceTakesTheFieldsThatTravelWithIt) {
    DataManager& data = StartHub();
    data.GetPlayerData().nickname = "kept";
    PlayerData sent;
    sent.nickname = "not taken";
    sent.cards = {"card-1"};
    sent.rank.realCrowns = 4;
    sent.multi = 2;
    PlayerBalance balance;
    balance.real = 12.5f;
    Raises raised(EventsManager::OnBalanceLoaded);

    data.SetPlayerBalance(balance, sent, false);
    EXPECT_EQ(raised.count, 0);
    // Here the source is the hub's own player record, so copying the fields has to work with
    // source and target being one object. The cards checked below must survive it.
    data.SetPlayerBalance(balance, data.GetPlayerData(), true);
    EXPECT_EQ(raised.count, 1);

    EXPECT_EQ(data.GetBalance()->real, 12.5f);
    const PlayerData& held = data.GetPlayerData();
    EXPECT_EQ(held.nickname, "kept");
    EXPECT_THAT(held.cards, ElementsAre("card-1"));
    EXPECT_EQ(held.rank.realCrowns, 4);
    EXPECT_EQ(held.multi, 2);
}

// Calls the setters both silently and with an announcement. A count of 1 after the two calls shows
// that just the asked one raised its event.
TEST_F(HubTest, SettersAnnounceOnlyWhenAsked) {
    DataManager& data = StartHub();
    Raises player(EventsManager::OnPlayerDataLoaded);
    Raises wallet(EventsManager::OnWalletDataLoaded);
    Raises transactions(EventsManager::OnTrasactionsLoaded);
    std::vector<bool> matches;
    // The values are kept, not just counted, because this event says whether a match was found.
    auto token = ::OrvelEvents::OnMatchReady += [&](bool found) { matches.push_back(found); };

    data.SetPlayerData({}, false);
    data.SetPlayerData({}, true);
    data.SetWalletData({}, false);
    data.SetWalletData({}, true);
    TransactionFeed feed;
    feed.transactions.resize(3);
    // Only the middle one of three is marked, the others keep their default type. The FAKE filter
    // therefore gives 1 item and ALL gives 3.
    feed.transactions[1].type = TransactionData::Type::FAKE;
    data.SetTransactions(feed, false);
    data.SetTransactions(feed, true);
    data.SetMatchData(MatchBeginData{}, true);
    // Without a match the event is still raised, carrying false. The silent call after it stores a
    // match again, which is why GetMatchData is not null below.
    data.SetMatchData(std::nullopt, true);
    data.SetMatchData(MatchBeginData{}, false);
    ::OrvelEvents::OnMatchReady -= token;

    EXPECT_EQ(player.count, 1);
    EXPECT_EQ(wallet.count, 1);
    EXPECT_EQ(transactions.count, 1);
    EXPECT_THAT(matches, ElementsAre(true, false));
    EXPECT_NE(data.GetMatchData(), nullptr);
    EXPECT_EQ(data.GetTransactionsFiltered(TransactionData::Type::FAKE).items.size(), 1u);
    EXPECT_EQ(data.GetTransactionsFiltered(TransactionData::Type::ALL).items.size(), 3u);
}

// The flag picks one of two separate rankings. Each is dirty until it is stored, and storing one
// leaves the other's mark alone.
TEST_F(HubTest, RankingsAreMadeOnFirstUse) {
    DataManager& data = StartHub();
    EXPECT_TRUE(data.GetRankingData(false).isDirty);
    RankingData real;
    real.amount = 7;
    data.SetRanking(real, true);
    EXPECT_FALSE(data.GetRankingData(true).isDirty);
    EXPECT_EQ(data.GetRankingData(true).amount, 7);
    EXPECT_TRUE(data.GetRankingData(false).isDirty);
    // The other ranking was dirty already, so only the stored one can show the effect.
    data.SetRankingDirty();
    EXPECT_TRUE(data.GetRankingData(true).isDirty);
}

// Gives the records recognisable values first, since a field still at its default could not show
// that it was reset.
TEST_F(HubTest, ClearAllDataDropsThePlayersRecordsAndKeepsTheRest) {
    DataManager& data = StartHub();
    ASSERT_TRUE(UntilInitialized());
    data.GetPlayerData().playerId = "player-7";
    PlayerBalance balance;
    balance.real = 30;
    balance.currency = "USD";
    data.SetPlayerBalance(balance, data.GetPlayerData(), false);
    WalletData wallet;
    wallet.winAmount = 5;
    data.SetWalletData(wallet, false);
    Stats stats;
    stats.ftdMatchesZB = 9;
    data.SetStats(stats);
    auto session = std::make_shared<ServerSessionData>();
    session->Auth = "realtime-token";
    data.SetServerSessionData(session);
    data.SetTransactions(TransactionFeed{{TransactionData{}}, 1}, false);
    // A default ranking is enough here: storing it removes the dirty mark, and the return of that
    // mark is what the clear is judged by.
    data.SetRanking(RankingData{}, true);
    data.playData.Set(std::make_unique<TournamentModeData>());
    data.bracketData.Set(BracketData{});
    BonusData bonus;
    bonus.bonus.code = "B1";
    data.SetBonusData(bonus);
    MatchBeginData match;
    match.id = "match-3";
    data.SetMatchData(match, false);
    data.SetWithdrawData(WithdrawData{});
    data.SetAdid("adid-1");
    data.SetLocalPlayerId("player-7", true);
    data.userIsLogged = true;
    data.FirstTimeInGame = true;
    const std::string configured = data.GetConfig().marketsURL.ios;

    Raises player(EventsManager::OnPlayerDataLoaded);
    Raises balances(EventsManager::OnBalanceLoaded);
    data.ClearAllData();

    // After the clear, readers find records with default values and not null. The balance goes
    // from 30 USD to 0 EUR.
    ASSERT_NE(data.GetBalance(), nullptr);
    EXPECT_EQ(data.GetBalance()->real, 0.0f);
    EXPECT_EQ(data.GetBalance()->currency, "EUR");
    EXPECT_EQ(data.GetPlayerData().playerId, "");
    ASSERT_NE(data.GetWalletData(), nullptr);
    EXPECT_EQ(data.GetWalletData()->winAmount, 0.0f);
    ASSERT_NE(data.PlayerStats(), nullptr);
    EXPECT_EQ(data.PlayerStats()->ftdMatchesZB, 0);
    ASSERT_NE(data.GetServerSessionData(), nullptr);
    // The test still holds the old session. The hub has a different object now while the old one
    // keeps its token, so the clear replaces the session and does not empty it under other
    // holders.
    EXPECT_NE(data.GetServerSessionData(), session);
    EXPECT_EQ(data.GetServerSessionData()->Auth, "");
    EXPECT_EQ(session->Auth, "realtime-token");
    ASSERT_NE(data.GetTransactions(), nullptr);
    EXPECT_TRUE(data.GetTransactions()->transactions.empty());
    ASSERT_NE(data.GetBonusData(), nullptr);
    EXPECT_EQ(data.GetBonusData()->bonus.code, "");
    // Play and bracket data have no default to return to and are dropped altogether.
    EXPECT_EQ(data.playData.Get(), nullptr);
    EXPECT_FALSE(data.bracketData);
    EXPECT_TRUE(data.GetRankingData(true).isDirty);
    EXPECT_FALSE(data.userIsLogged);
    EXPECT_FALSE(data.FirstTimeInGame);

    // From here on come the things that outlive the clear: match and withdrawal data, the
    // configuration, the advertising id and the transport.
    ASSERT_NE(data.GetMatchData(), nullptr);
    EXPECT_EQ(data.GetMatchData()->id, "match-3");
    EXPECT_NE(data.WithdrawData(), nullptr);
    EXPECT_EQ(data.GetConfig().marketsURL.ios, configured);
    EXPECT_EQ(data.GetCachedGpsAdid(), "");
    EXPECT_EQ(data.GetAdid(), "adid-1");
    // The local player id is held apart from the player record, whose playerId is empty by now.
    EXPECT_EQ(data.GetLocalPlayerId(), "player-7");
    EXPECT_NE(data.ServerManager(), nullptr);
    // The clear is silent, so code that shows these records is not told of it by their events.
    EXPECT_EQ(player.count, 0);
    EXPECT_EQ(balances.count, 0);
}

// ---- device ids

TEST_F(HubTest, AdvertisingIdsAskTheAttributionHookOnlyWhenMissing) {
    DataManager& data = StartHub();
    EXPECT_EQ(data.GetAdid(), "");
    EXPECT_EQ(data.GetIdFA(), "");

    // The two hooks show both outcomes. The first stores an id by calling back into the hub, so
    // the same GetAdid call can return it; the second stores nothing, and the reader returns an
    // empty string.
    int asked = 0;
    manager->getAdjustAdid = [&] {
        ++asked;
        data.SetAdid("adid-9");
    };
    manager->getAdjustIdFA = [&] { ++asked; };  // has nothing yet
    EXPECT_EQ(data.GetAdid(), "adid-9");
    EXPECT_EQ(data.GetAdid(), "adid-9");
    EXPECT_EQ(data.GetIdFA(), "");
    // One for each id: the second GetAdid found adid-9 already held and did not ask again.
    EXPECT_EQ(asked, 2);
    data.SetGps_Adid("gps-1");
    data.SetIdFA("idfa-1");
    EXPECT_EQ(data.GetCachedGpsAdid(), "gps-1");
    EXPECT_EQ(data.GetIdFA(), "idfa-1");
    EXPECT_EQ(asked, 2);
    // Comparing the whole text also fixes the names and the order of the fields.
    EXPECT_EQ(engine::DumpRecord(data.DeviceIds()),
              R"({"idfa":"idfa-1","idfv":"device-0001","gpsadid":"gps-1","adid":"adid-9"})");
}

// ---- platform hooks

TEST_F(HubTest, PauseSavesTheScoreBlock) {
    struct Row {
        engine::RuntimePlatform platform;
        bool sendingAfterPause;
    };
    // The score is saved on both platforms. Only the sending flag differs: a pause leaves it set
    // on Android and clears it on the iPhone.
    for (const Row& row : {Row{engine::RuntimePlatform::Android, true}, Row{engine::RuntimePlatform::IPhonePlayer, false}}) {
        SCOPED_TRACE(static_cast<int>(row.platform));
        engine::Application::SetPlatform(row.platform);
        DataManager& data = StartHub();
        // Points into the hub's own storage, so it is valid only until the hub is reset at the end
        // of the round.
        auto* score = data.localDataManager->storage().GetStorageItemByID<PlayerMatchScore>(DataManager::PLAYER_SCORE);
        ASSERT_NE(score, nullptr);
        score->PlayerId = "player-7";
        score->AddScore(1250.5f);
        data.isSendingVideo = true;

        data.OnAppPause(true);
        EXPECT_EQ(data.isSendingVideo, row.sendingAfterPause);
        // Resume writes nothing.
        score->AddScore(99.0f);
        data.OnAppPause(false);

        // A second manager with fresh tables of its own knows only what reached the disk, not what
        // the running hub has in memory.
        PreferencesData table = orvel::testing::ShippedPreferences();
        StorageData list = orvel::testing::ShippedBlocks();
        LocalDataManager rerun(&table, &list);
        auto* stored = rerun.storage().GetStorageItemByID<PlayerMatchScore>(DataManager::PLAYER_SCORE);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->PlayerId, "player-7");
        ASSERT_EQ(stored->Scores.size(), 1u);
        EXPECT_EQ(stored->Scores.front().S, 1250.5f);
        manager->dataManager.reset();
    }
}

TEST_F(HubTest, ANetworkLossEndsTheSessionFlags) {
    DataManager& data = StartHub();
    data.userIsLogged = true;
    data.isSendingVideo = true;
    data.OnNetworkConnectionTurnedOn();
    EXPECT_TRUE(data.userIsLogged);
    // Both flags steer RestoreVideoUpload: with userIsLogged down no restore starts, and with
    // isSendingVideo down an interrupted upload no longer blocks a later one.
    data.OnNetworkConnectionTurnedOff();
    EXPECT_FALSE(data.userIsLogged);
    EXPECT_FALSE(data.isSendingVideo);
}

TEST_F(HubTest, ForwardedPreferencesAndTheSeasonEnd) {
    DataManager& data = StartHub();
    EXPECT_FALSE(data.IsQTShown());
    data.SetQTShown(true);
    EXPECT_TRUE(data.IsQTShown());
    // The setter writes at once; no pause or other save comes in between.
    EXPECT_TRUE(std::filesystem::exists(m_folder / StorageFormat::FileName("QuickTutorialShown")));

    int answers = 0;
    // No frame is run, so the answer has to come within the call. With no season end to report,
    // the callback still runs once, with an empty value.
    data.LoadEndRanking([&](const std::optional<RankingEndData>& end) {
        ++answers;
        EXPECT_FALSE(end);
    });
    EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace Quinterra
