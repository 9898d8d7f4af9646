// The operations of the play records.
#include "data/play_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bracket_records.h"
#include "platform/base/date_time.h"
#include "platform/engine/application.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;

// Reduces a list to its ids in list order, so one matcher can check both which items a query
// returned and how they are ordered.
std::vector<std::string> Ids(const std::vector<TournamentModeData>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

using PlayRecordsTest = RuntimeTest;

// The configuration starts as a "tournament", so the "bracket" expected below can come only from
// the conversion.
TEST_F(PlayRecordsTest, ABracketEnteredAgainTakesItsConfigurationAsABracket) {
    BracketData bracket;
    bracket.id = "bracket-9";
    TournamentModeData config;
    config.id = "config-1";
    config.title = {{"en", "Cup"}};
    config.fee.amount = 2;
    config.pot.amount = 50;
    config.token = "tok";
    config.date = "2024-03-01T09:15:42Z";
    // This field, like minPlayers, code and state below, gets a value that is not its empty one,
    // so the checks at the end show that the conversion drops it.
    config.tokenDate = "stale";
    config.numFees = 8;
    config.maxPlayers = 8;
    config.curPlayers = 3;
    config.minPlayers = 2;
    config.code = "c";
    config.state = "P";
    config.rewards.resize(2);
    config.type = "tournament";
    bracket.config = config;

    const TournamentModeData again(bracket);
    EXPECT_EQ(again.id, "config-1");
    EXPECT_EQ(again.type, "bracket");
    EXPECT_EQ(again.title.at(0).name, "Cup");
    EXPECT_FLOAT_EQ(again.fee.amount, 2);
    EXPECT_FLOAT_EQ(again.pot.amount, 50);
    EXPECT_EQ(again.token, "tok");
    EXPECT_EQ(again.date, config.date);
    EXPECT_EQ(again.numFees, 8);
    EXPECT_EQ(again.curPlayers, 3);
    EXPECT_EQ(again.rewards.size(), 2u);
    // What a bracket does not carry is empty.
    EXPECT_EQ(again.tokenDate, "");
    EXPECT_EQ(again.minPlayers, 0);
    EXPECT_EQ(again.code, "");
    EXPECT_EQ(again.state, "");

    // The type does not depend on the configuration: a bracket whose config was never filled gives
    // it too.
    EXPECT_EQ(TournamentModeData(BracketData{}).type, "bracket");
}

TEST_F(PlayRecordsTest, PrizesInTheDevicesLanguageOrOneEmptyEntryEach) {
    TournamentModeData tournament;
    tournament.rewards.resize(2);
    tournament.rewards[0].title = {{"en", "Gold"}, {"es", "Oro"}};
    tournament.rewards[1].title = {{"es", "Plata"}};
    // Spanish is the second title of the first reward and the sole title of the second, so a
    // choice by position instead of language would fail here.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Spanish);
    auto prizes = tournament.GetPrizesLocalized();
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_EQ(prizes[0].name, "Oro");
    EXPECT_EQ(prizes[1].name, "Plata");

    // The same object is asked again, so the language must be read at each call. Neither reward
    // has a German title: the result keeps two entries, and "Gold" is not used as a fallback.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::German);
    prizes = tournament.GetPrizesLocalized();
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_EQ(prizes[0].name, "");
    EXPECT_EQ(prizes[1].lang, "");
}

TEST_F(PlayRecordsTest, ListsByTypeAndStillOpen) {
    TournamentList list;
    list.items.resize(4);
    list.items[0].id = "a";
    list.items[0].type = "Event";
    // Ends are computed from the current time, so the test does not expire; margins of hours leave
    // room for a slow run.
    list.items[0].end = base::DateTime::UtcNow().AddDays(1).ToString("o");
    list.items[1].id = "b";
    list.items[1].type = "event";
    list.items[1].end = base::DateTime::UtcNow().AddDays(-1).ToString("o");
    list.items[2].id = "c";
    list.items[2].type = "tournament";
    list.items[2].end = "not a date";
    list.items[3].id = "d";
    list.items[3].type = "bracket";
    list.items[3].end = base::DateTime::UtcNow().AddHours(2).ToString("o");
    // The type is compared without regard to case, and "b" is listed although it ended yesterday:
    // this query ignores the end.
    EXPECT_THAT(Ids(list.GetByType("EVENT")), ElementsAre("a", "b"));
    // "b" has ended and the end of "c" is no date, so both drop out.
    EXPECT_THAT(Ids(list.GetAllValidTournamentsByCode()), ElementsAre("a", "d"));
}

TEST_F(PlayRecordsTest, AMatchEndIsValidWithABetAndPlayers) {
    MatchEndData end;
    EXPECT_FALSE(end.ValidateData());
    // A list that is present but empty counts as players; only the missing bet keeps the data
    // invalid here.
    end.players = std::vector<Player>{};
    EXPECT_FALSE(end.ValidateData());
    end.bet = BetDefinition{};
    EXPECT_TRUE(end.ValidateData());
    end.players.reset();
    EXPECT_FALSE(end.ValidateData());
}

}  // namespace
}  // namespace orvel::testing
