// The play data facade over the sandbox: full refreshes filed into the lobby's sections, their
// generations, the refresh triggers and the tournament by code.
#include "data/play_facade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/realtime/testing/channel_wait.h"
#include "backend/realtime/websockets_wrapper.h"
#include "backend/testing/sign_in_replies.h"
#include "core/events_manager.h"
#include "core/orvel_events.h"
#include "data/testing/signed_in_hub.h"
#include "lobby/matches_and_tournaments_factory.h"
#include "lobby/play_modes.h"
#include "sandbox/competitions.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using std::chrono::milliseconds;

// Signs in through the base fixture, then records each DataUpdated value so a test can check both
// how many updates came and what they said. Tests script the sandbox's replies, drive the facade
// and read the results from the lobby's sections.
class PlayFacadeTest : public SignedInHubTest {
protected:
    void SetUp() override {
        SignedInHubTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the code would go on to use a hub that may not be there.
        if (HasFatalFailure()) return;
        facade = hub->PlayFacade();
        // The delegate captures this fixture, so its token is kept for TearDown to remove it
        // before the fixture goes.
        m_updated = facade->DataUpdated += engine::Delegate<void(bool)>([this](bool ok) { updates.push_back(ok); });
    }
    void TearDown() override {
        // Tests that destroy the hub set `facade` to null themselves, which skips this removal on
        // an object that no longer exists.
        if (facade) facade->DataUpdated -= m_updated;
        SignedInHubTest::TearDown();
    }

    // A practice bet, a real one and one of a pot type no mode is made for; a tournament and an
    // event; a bracket configuration.
    void Replies() {
        // Starts from the seeded player's full record and replaces the two bet lists, so the rest
        // of the player read stays valid.
        auto player = nlohmann::json::parse(UserGameJson(seeded.playerId));
        player["realBets"] = nlohmann::json::array(
            {{{"id", "r2"}, {"type", "R"}, {"total", 2}, {"currency", "EUR"}}, {{"id", "x1"}, {"type", "x"}}});
        player["fakeBets"] = nlohmann::json::array({{{"id", "f1"}, {"type", "F"}, {"total", 1}, {"currency", "ZB"}}});
        sandbox.Reply("GET", "player", player.dump());
        sandbox.Reply("GET", "game/tourns/actives",
                      R"({"items":[{"id":"t1","type":"tournament","pot":{"type":"R","amount":100}},)"
                      R"({"id":"e1","type":"event","pot":{"type":"S"}}]})");
        sandbox.Reply("GET", "brackets/configs", R"({"configs":[{"id":"c1","pot":{"type":"R","amount":500}}]})");
    }
    // The condition is never true, so Until runs for its whole time. Used before checking that
    // something did not happen, such as a second update.
    void Settle(double realSeconds) {
        Until([] { return false; }, realSeconds);
    }
    // The listed ids in cell order. A missing section gives an empty list too, so IsEmpty does not
    // tell an absent section from an empty one.
    std::vector<std::string> Ids(PlaySectionType section) const {
        std::vector<std::string> ids;
        const auto* sections = MatchesAndTournamentsFactory::SectionsData(*facade);
        if (!sections || !sections->contains(section)) return ids;
        for (const auto& cell : sections->at(section).Cells) ids.push_back(cell->Data().id);
        return ids;
    }
    // Unlike Ids, this reads the facade's own kept records, where tournaments, events and brackets
    // share one list.
    std::vector<std::string> CompetitionIds() const {
        std::vector<std::string> ids;
        for (const auto& item : facade->Competitions()) ids.push_back(item.id);
        return ids;
    }
    // Counts the Api requests whose path ends in "/" plus `path`, whatever their method. The slash
    // keeps a longer last segment from matching.
    std::size_t Sent(const std::string& path) {
        std::size_t count = 0;
        for (const auto& entry : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            count += entry.path.ends_with("/" + path);
        return count;
    }

    // Belongs to the hub; a test that resets the data manager must set it to null.
    PlayFacade* facade = nullptr;
    std::vector<bool> updates;

private:
    engine::DelegateToken m_updated = 0;
};

TEST_F(PlayFacadeTest, RepliesInAnyOrderAreFiledAndRaiseOneCompleteUpdate) {
    Replies();
    // Brackets, then the player, then the tournaments: each held until the one before is handled.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player", sandbox::Fault::Stall());
    // With the tournaments stalled as well, the brackets' reply is the one free to arrive first.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "game/tourns/actives", sandbox::Fault::Stall());
    facade->GetPlayData();
    // The log line is the sign that the reply was handled, since a partial refresh raises no
    // update to wait for.
    ASSERT_TRUE(Until([&] { return log.Count("BRACKETS CONFIGS = ") > 0; }));
    sandbox.ClearFault(sandbox::HostKind::Api, "GET", "player");
    ASSERT_TRUE(Until([&] { return log.Count("Player Data = ") > 0; }));
    // Two of the three replies are in, and the set is not complete yet.
    EXPECT_THAT(updates, IsEmpty());
    sandbox.ClearFault(sandbox::HostKind::Api, "GET", "game/tourns/actives");
    ASSERT_TRUE(Until([&] { return !updates.empty(); }));
    // Leaves time for a surplus second update to show up before the count is checked.
    Settle(0.2);
    EXPECT_THAT(updates, ElementsAre(true));
    // Each reply sorted by itself; the first of the two shared ones started the sections.
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), ElementsAre("c1", "t1"));
    EXPECT_THAT(Ids(PlaySectionType::Events), ElementsAre("e1"));
    EXPECT_THAT(Ids(PlaySectionType::OneVsOne), ElementsAre("r2"));
    EXPECT_THAT(Ids(PlaySectionType::Training), ElementsAre("f1"));
    // The bet of type "x" leaves a log entry and appears in neither versus section, without
    // failing the refresh.
    EXPECT_EQ(log.Count("A bet of pot type \"x\" is not listed: x1"), 1u);
}

TEST_F(PlayFacadeTest, AFailureRaisesFalseAtOnceAndALaterReplyFilesSilently) {
    Replies();
    sandbox.Reply("GET", "game/tourns/actives", R"({"code":"x"})", 500);
    // The brackets are held until the failure has been heard.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "brackets/configs", sandbox::Fault::Stall());
    facade->GetPlayData();
    ASSERT_TRUE(Until([&] { return !updates.empty(); }));
    EXPECT_THAT(updates, ElementsAre(false));
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), IsEmpty());
    sandbox.ClearFault(sandbox::HostKind::Api, "GET", "brackets/configs");
    // The late filing raises no update, so the wait watches the section itself.
    ASSERT_TRUE(Until([&] { return !Ids(PlaySectionType::Tournaments).empty(); }));
    Settle(0.2);
    EXPECT_THAT(updates, ElementsAre(false));
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), ElementsAre("c1"));
}

TEST_F(PlayFacadeTest, AnOvertakenRefreshsLateRepliesListNothingTwiceAndCountForNothing) {
    Replies();
    for (const char* path : {"player", "game/tourns/actives", "brackets/configs"})
        sandbox.SetFault(sandbox::HostKind::Api, "GET", path, sandbox::Fault::Delay(milliseconds(800)));
    facade->GetPlayData();
    ASSERT_TRUE(Until([&] { return sandbox.Journal().Snapshot(sandbox::HostKind::Api).size() >= 3; }));
    // Cleared between the two refreshes, so the second one is answered without the delay and
    // overtakes the first.
    sandbox.ClearFaults();
    facade->GetPlayData();
    ASSERT_TRUE(Until([&] { return !updates.empty(); }));
    EXPECT_THAT(updates, ElementsAre(true));
    // The first refresh's replies come after the second's.
    ASSERT_TRUE(Until([&] { return Sent("brackets/configs") == 2 && Sent("game/tourns/actives") == 2; }));
    // 1.2 seconds outlasts the 800 millisecond delay, so the first refresh's replies have had time
    // to arrive before the lists are checked.
    Settle(1.2);
    EXPECT_THAT(updates, ElementsAre(true));
    // The second refresh's replies race each other, so either of the two may have started the
    // section.
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), UnorderedElementsAre("c1", "t1"));
    // Three records for two refreshes: a list filed twice would add entries and fail the match.
    EXPECT_THAT(CompetitionIds(), UnorderedElementsAre("c1", "t1", "e1"));
    EXPECT_THAT(Ids(PlaySectionType::OneVsOne), ElementsAre("r2"));
}

TEST_F(PlayFacadeTest, ATournamentByCodeIsFiledOrRefusedWithTheSectionsUnchanged) {
    Replies();
    // The tournaments after the brackets.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "game/tourns/actives", sandbox::Fault::Stall());
    facade->GetPlayData();
    ASSERT_TRUE(Until([&] { return log.Count("BRACKETS CONFIGS = ") > 0; }));
    sandbox.ClearFault(sandbox::HostKind::Api, "GET", "game/tourns/actives");
    ASSERT_TRUE(Until([&] { return !updates.empty(); }));
    // Drops the refresh's own update, so what follows counts the code answers alone.
    updates.clear();
    std::vector<std::pair<bool, std::string>> answers;
    auto answer = [&](bool ok, const std::optional<TournamentModeData>& record) {
        answers.emplace_back(ok, record ? record->id : "none");
    };

    // The answers are handed in directly and handled within the call, so the checks below need no
    // waiting.
    facade->OnTournamentCodeAnswer("bad1", false, "ERROR", answer);
    // The server accepted this code, but a pot of type "Q" yields no record, so the caller hears
    // the same answer as for a refusal.
    facade->OnTournamentCodeAnswer("odd1", true, R"({"id":"odd","pot":{"type":"Q"}})", answer);
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), ElementsAre("c1", "t1"));
    EXPECT_THAT(updates, IsEmpty());

    facade->OnTournamentCodeAnswer("good1", true, R"({"id":"k1","type":"tournament","pot":{"type":"R","amount":100}})",
                                   answer);
    EXPECT_THAT(answers, ElementsAre(std::pair<bool, std::string>(false, "none"), std::pair<bool, std::string>(false, "none"),
                                     std::pair<bool, std::string>(true, "k1")));
    EXPECT_THAT(updates, ElementsAre(true));
    // k1 goes in at its sorted place, not at the end: after c1 with its pot of 500, and ahead of
    // t1, whose pot of 100 equals its own.
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), ElementsAre("c1", "k1", "t1"));
}

TEST_F(PlayFacadeTest, AnEntryCodeTheSandboxRefusesChangesNothingAndOneItKnowsIsFiled) {
    Replies();
    facade->GetPlayData();
    ASSERT_TRUE(Until([&] { return !updates.empty(); }));
    updates.clear();
    sandbox::SandboxTournament hidden;
    hidden.id = "k7";
    hidden.type = "tournament";
    hidden.fee = 20;
    hidden.rewards = {100};
    hidden.code = "live 7";
    // Began a minute ago and ends in an hour, so the tournament is running when its code is
    // entered.
    hidden.start = sandbox.NowUnixSeconds() - 60;
    hidden.end = sandbox.NowUnixSeconds() + 3600;
    // The scripted tournaments reply does not contain k7, so it can reach the sections through its
    // code alone.
    sandbox.Competitions().AddTournament(hidden);
    std::vector<std::pair<bool, std::string>> answers;
    auto answer = [&](bool ok, const std::optional<TournamentModeData>& record) {
        answers.emplace_back(ok, record ? record->id : "none");
    };

    facade->AddTournamentCode("nope", answer);
    ASSERT_TRUE(Until([&] { return !answers.empty(); }));
    EXPECT_THAT(answers, ElementsAre(std::pair<bool, std::string>(false, "none")));
    EXPECT_THAT(updates, IsEmpty());
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), UnorderedElementsAre("c1", "t1"));
    EXPECT_EQ(Sent("player/tourns/code/add/nope"), 1u);

    facade->AddTournamentCode("live 7", answer);
    ASSERT_TRUE(Until([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], (std::pair<bool, std::string>(true, "k7")));
    EXPECT_THAT(updates, ElementsAre(true));
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), UnorderedElementsAre("c1", "k7", "t1"));
    // The code is one path segment.
    EXPECT_EQ(Sent("player/tourns/code/add/live%207"), 1u);
    // Filed by the answer itself: nothing else was asked for.
    Settle(0.3);
    // The one request is the refresh at the start of the test.
    EXPECT_EQ(Sent("game/tourns/actives"), 1u);
}

TEST_F(PlayFacadeTest, ARealtimeChangeOfThePlayersTournamentsRefreshes) {
    Replies();
    sandbox.Realtime().RequireSession(true);
    auto* wrapper = manager->WebsocketsWrapper();
    wrapper->Connect({{"Auth", seeded.realtimeToken}});
    ASSERT_TRUE(Until([&] { return ChannelOpen(*wrapper); }));
    ASSERT_EQ(sandbox.Realtime().PushTo(seeded.playerId, R"({"action":"onPlayerTournChange"})"), 1u);
    ASSERT_TRUE(Until([&] { return !updates.empty(); }));
    EXPECT_THAT(updates, ElementsAre(true));
    // The test has not called GetPlayData, so this request comes from the push.
    EXPECT_EQ(Sent("game/tourns/actives"), 1u);

    // A turn bought on the sandbox pushes the change itself.
    sandbox::SandboxTournament free;
    free.id = "t-free";
    free.start = sandbox.NowUnixSeconds() - 60;
    free.end = sandbox.NowUnixSeconds() + 3600;
    sandbox.Competitions().AddTournament(free);
    // Nothing is pushed by hand here; the second update depends on the sandbox announcing the
    // turn.
    hub->GetTurn("t-free");
    ASSERT_TRUE(Until([&] { return updates.size() == 2; }));
    EXPECT_THAT(updates, ElementsAre(true, true));
    EXPECT_EQ(Sent("game/tourns/t-free/turn"), 1u);
    EXPECT_EQ(Sent("game/tourns/actives"), 2u);

    // Another message reaching the handler refreshes nothing.
    WebSockets::EndTournMessage other;
    facade->OnPlayerTournChange(other);
    Settle(0.2);
    EXPECT_EQ(Sent("game/tourns/actives"), 2u);

    // A facade that is gone listens no more: a push refreshes nothing.
    manager->dataManager.reset();
    // The reset destroyed the hub and its facade, so both pointers are cleared before TearDown can
    // use them.
    hub = nullptr;
    facade = nullptr;
    ASSERT_EQ(sandbox.Realtime().PushTo(seeded.playerId, R"({"action":"onPlayerTournChange"})"), 1u);
    Settle(0.5);
    EXPECT_EQ(Sent("game/tourns/actives"), 2u);
}

TEST_F(PlayFacadeTest, AGamesEndRefreshesOnceAndAMatchWithoutABetDoesNot) {
    Replies();
    OrvelEvents::OnStartGame();
    // The facade listens for a game's end only after OnStartGame. A null record is answered with
    // false within the call.
    EventsManager::MatchEnd(nullptr);
    EXPECT_THAT(updates, ElementsAre(false));
    MatchEndData noBet;
    noBet.players = std::vector<Player>(2);
    OrvelEvents::OnStartGame();
    EventsManager::MatchEnd(&noBet);
    // The first end took both subscriptions away.
    EventsManager::Trigger_TournamentTurnFinished();
    EXPECT_THAT(updates, ElementsAre(false, false));
    // Neither end without a bet asked the server for anything; the false updates were raised
    // locally.
    EXPECT_EQ(Sent("game/tourns/actives"), 0u);

    MatchEndData valid = noBet;
    // Players come from the copied record, so an empty bet completes what ValidateData asks for:
    // presence, not content.
    valid.bet = BetDefinition{};
    OrvelEvents::OnStartGame();
    EventsManager::MatchEnd(&valid);
    ASSERT_TRUE(Until([&] { return updates.size() == 3; }));
    OrvelEvents::OnStartGame();
    EventsManager::Trigger_TournamentTurnFinished();
    // The turn's end came first and removed both subscriptions, so this valid match end adds no
    // fifth update.
    EventsManager::MatchEnd(&valid);
    ASSERT_TRUE(Until([&] { return updates.size() == 4; }));
    Settle(0.3);
    EXPECT_THAT(updates, ElementsAre(false, false, true, true));
    EXPECT_EQ(Sent("game/tourns/actives"), 2u);
}

TEST_F(PlayFacadeTest, AFacadeThatIsGoneHearsNothing) {
    const std::size_t starts = OrvelEvents::OnStartGame.size();
    // Starting a game first makes the facade subscribe to the end events, so the test covers those
    // subscriptions too.
    OrvelEvents::OnStartGame();
    const std::size_t ends = EventsManager::OnMatchFinished.size();
    manager->dataManager.reset();
    hub = nullptr;
    facade = nullptr;
    // One fewer on each event: the facade's own subscription went with it, and the other listeners
    // stayed.
    EXPECT_EQ(OrvelEvents::OnStartGame.size(), starts - 1);
    EXPECT_EQ(EventsManager::OnMatchFinished.size(), ends - 1);
    EventsManager::MatchEnd(nullptr);
    // The wrapper outlives the facade, so its connected event must no longer hold the facade's
    // delegate.
    manager->WebsocketsWrapper()->SocketConnected();
}

}  // namespace
}  // namespace orvel::testing
