/*
 * Feeds bets and tournament records to the factory and checks the modes that come out: their
 * class, their section and their order in it. The fixture holds one factory per test and reads it
 * through the section map, so a test adds records, compares the ids of a section and then looks at
 * single cells by position. The comparers behind the order are also tested directly, and so is the
 * parsing of section records from JSON. Records that get skipped are checked through counts of
 * logged messages.
 */
#include "lobby/matches_and_tournaments_factory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lobby/layout_play_section_data.h"
#include "lobby/play_mode_comparers.h"
#include "platform/engine/record.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fee is half the prize: a total of 0.5 gives an amount of 0.25, so a test that mixes up the
// two fails.
BetDefinition Bet(std::string id, std::string type, float total, std::string currency = "EUR") {
    BetDefinition bet;
    bet.id = std::move(id);
    bet.type = std::move(type);
    bet.total = total;
    bet.amount = total / 2;
    bet.currency = std::move(currency);
    return bet;
}

// The date is the same for each record, so it can't decide an order. Its digits alone, 20240301,
// 091542 and 5, make up the token date a tournament is expected to get.
TournamentModeData Tourn(std::string id, std::string potType, float pot, std::string type = "tournament") {
    TournamentModeData record;
    record.id = std::move(id);
    record.pot.type = std::move(potType);
    record.pot.amount = pot;
    record.type = std::move(type);
    record.date = "2024-03-01T09:15:42.5Z";
    return record;
}

class FactoryTest : public RuntimeTest {
protected:
    // Gives the ids in cell order. A section absent from the map and one without cells both give
    // an empty list, so the tests that need a section to be gone look at the map itself.
    std::vector<std::string> Ids(PlaySectionType section) const {
        std::vector<std::string> ids;
        auto it = factory.SectionsItems().find(section);
        if (it == factory.SectionsItems().end()) return ids;
        for (const auto& cell : it->second.Cells) ids.push_back(cell->Data().id);
        return ids;
    }
    // Both lookups use at, which throws on an absent section or index, so a wrong list ends the
    // test instead of being read past its end.
    const PlayBaseMode& Cell(PlaySectionType section, std::size_t index) const {
        return *factory.SectionsItems().at(section).Cells.at(index);
    }

    MatchesAndTournamentsFactory factory;
};

TEST_F(FactoryTest, BetsAreSortedByTypeThenPrizeAndFiledByCurrency) {
    // F with ZB in either case goes to Training, where 0.5 precedes 1. F in EUR joins the R bets
    // in OneVsOne and leads there although its 3 is more than the 2 of r2, since type ranks before
    // prize.
    factory.AddMatches({Bet("f1", "F", 1, "ZB"), Bet("r5", "R", 5), Bet("f05", "f", 0.5f, "zb"), Bet("r2", "R", 2),
                        Bet("x", "x", 0.1f), Bet("feur", "F", 3)});
    EXPECT_THAT(Ids(PlaySectionType::Training), ElementsAre("f05", "f1"));
    // A practice bet in another currency is a versus bet; the unknown type is not listed.
    EXPECT_THAT(Ids(PlaySectionType::OneVsOne), ElementsAre("feur", "r2", "r5"));
    EXPECT_EQ(log.Count("A bet of pot type \"x\" is not listed: x"), 1u);

    // A cast to a reference throws when the class is wrong, so there is no null to check here.
    const auto& practice = dynamic_cast<const MatchMode&>(Cell(PlaySectionType::Training, 0));
    EXPECT_EQ(practice.matchModeType, MatchModeType::f);
    EXPECT_EQ(dynamic_cast<const MatchMode&>(Cell(PlaySectionType::OneVsOne, 1)).matchModeType, MatchModeType::r);
    // The bet's fee and prize, of its type and currency.
    const MatchModeData& data = practice.MatchData();
    EXPECT_FLOAT_EQ(data.fee.amount, 0.25f);
    EXPECT_EQ(data.fee.type, "f");
    EXPECT_EQ(data.fee.currency, "zb");
    EXPECT_FLOAT_EQ(data.pot.amount, 0.5f);
    EXPECT_EQ(data.pot.type, "f");

    factory.ClearMatches();
    EXPECT_TRUE(factory.SectionsItems().empty());
}

TEST_F(FactoryTest, TournamentsAreListedSRBFAndUnknownTypesAreSkipped) {
    // Type ranks first, and within R the larger prize leads: 500, 100, then the bracket's 80. For
    // bets it is the smaller prize that leads. The type "event" moves ev to its own section
    // although its pot type is R.
    factory.AddTournaments({Tourn("f", "F", 9), Tourn("r100", "R", 100), Tourn("x", "Q", 1), Tourn("b", "b", 7),
                            Tourn("r500", "R", 500), Tourn("s1", "S", 1), Tourn("ev", "R", 50, "event"),
                            Tourn("br", "r", 80, "bracket"), Tourn("s2", "S", 900)});
    // Special prizes compare equal: kept in their original order.
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), ElementsAre("s1", "s2", "r500", "r100", "br", "b", "f"));
    EXPECT_THAT(Ids(PlaySectionType::Events), ElementsAre("ev"));
    EXPECT_EQ(log.Count("A tournament of pot type \"Q\" is not listed: x"), 1u);

    // A lower-case bracket pot type still gives the money bracket, which keeps its token date;
    // a tournament's becomes the digits of its date.
    const auto& bracket = Cell(PlaySectionType::Tournaments, 4);
    EXPECT_NE(dynamic_cast<const MoneyBracket*>(&bracket), nullptr);
    EXPECT_EQ(dynamic_cast<const TournamentBaseMode&>(bracket).Tournament().tokenDate, "");
    const auto& money = dynamic_cast<const TournamentBaseMode&>(Cell(PlaySectionType::Tournaments, 2));
    EXPECT_NE(dynamic_cast<const MoneyTournament*>(&money), nullptr);
    EXPECT_EQ(money.Tournament().tokenDate, "202403010915425");
    EXPECT_NE(dynamic_cast<const BonusCashTournament*>(&Cell(PlaySectionType::Tournaments, 5)), nullptr);
    EXPECT_NE(dynamic_cast<const FakeTournament*>(&Cell(PlaySectionType::Tournaments, 6)), nullptr);
    EXPECT_NE(dynamic_cast<const SpecialTournament*>(&Cell(PlaySectionType::Tournaments, 0)), nullptr);

    factory.ClearTournaments();
    EXPECT_TRUE(factory.SectionsItems().empty());
}

TEST_F(FactoryTest, EveryModeClassComesFromItsPotTypeAndType) {
    // Each row pairs an input with a check of the resulting class. Lambdas that capture nothing
    // convert to a plain function pointer, which lets the table be a simple array.
    struct Row {
        const char* pot;
        const char* type;
        bool (*is)(const TournamentBaseMode*);
    };
    const Row rows[] = {
        {"B", "bracket", [](const TournamentBaseMode* m) { return !!dynamic_cast<const BonusCashBracket*>(m); }},
        {"b", "event", [](const TournamentBaseMode* m) { return !!dynamic_cast<const BonusCashTournament*>(m); }},
        {"S", "bracket", [](const TournamentBaseMode* m) { return !!dynamic_cast<const SpecialBracket*>(m); }},
        {"F", "bracket", [](const TournamentBaseMode* m) { return !!dynamic_cast<const FakeBracket*>(m); }},
        // Only the exact type makes a bracket.
        {"R", "Bracket", [](const TournamentBaseMode* m) { return !!dynamic_cast<const MoneyTournament*>(m); }},
    };
    for (const Row& row : rows) {
        TournamentModeData record = Tourn("t", row.pot, 1, row.type);
        // The returned mode lives until the end of the full expression, long enough for the check.
        // A null mode would make the cast give null and fail the expectation without a crash.
        EXPECT_TRUE(row.is(MatchesAndTournamentsFactory::GetTournament(&record).get())) << row.pot << " " << row.type;
    }
    EXPECT_EQ(MatchesAndTournamentsFactory::GetTournament(nullptr), nullptr);
}

TEST_F(FactoryTest, TheComparersAreAConsistentOrder) {
    // Every pair answers opposite signs both ways, unknown types included.
    const std::vector<TournamentModeData> tournaments = {Tourn("a", "S", 1), Tourn("b", "R", 5), Tourn("c", "R", 9),
                                                         Tourn("d", "B", 1), Tourn("e", "F", 1), Tourn("f", "Z", 1),
                                                         Tourn("g", "", 3)};
    // The loops also pair each record with itself. There a result must equal its own negative,
    // which holds for 0 alone, so equal records have to compare as 0.
    for (const auto& a : tournaments)
        for (const auto& b : tournaments)
            EXPECT_EQ(TournamentModeDataComparer::Compare(a, b), -TournamentModeDataComparer::Compare(b, a))
                << a.id << " " << b.id;
    const std::vector<MatchModeData> bets = {MatchModeData(Bet("f", "F", 1)), MatchModeData(Bet("r", "R", 1)),
                                             MatchModeData(Bet("r2", "r", 2)), MatchModeData(Bet("x", "x", 1)),
                                             MatchModeData(Bet("y", "y", 5))};
    for (const auto& a : bets)
        for (const auto& b : bets)
            EXPECT_EQ(MatchModeDataComparer::Compare(a, b), -MatchModeDataComparer::Compare(b, a)) << a.id << " " << b.id;
    // For bets F ranks before R, the other way round from tournaments. In both comparers the
    // unknown types tested here come after the known ones.
    EXPECT_EQ(MatchModeDataComparer::Compare(bets[0], bets[1]), -1);
    EXPECT_EQ(MatchModeDataComparer::Compare(bets[1], bets[3]), -1);
    EXPECT_EQ(TournamentModeDataComparer::Compare(tournaments[4], tournaments[5]), -1);
}

TEST_F(FactoryTest, ATournamentByCodeGoesBeforeItsEqualsOrAtTheEnd) {
    factory.AddTournaments({Tourn("r500", "R", 500), Tourn("r100", "R", 100), Tourn("f", "F", 1)});
    // code1 ties with r100 on type and prize and is expected in front of it: a new record lands
    // before the first one that doesn't rank ahead of it.
    auto added = factory.AddTournament(R"({"id":"code1","type":"tournament","pot":{"type":"R","amount":100},)"
                                       R"("date":"2024-05-06 07:08"})");
    // Ends the test when nothing was added, since the next line dereferences the result.
    ASSERT_TRUE(added);
    EXPECT_EQ(added->tokenDate, "202405060708");
    // No type is given and the record still goes to Tournaments. Its prize of 0 ranks behind the 1
    // of f, so it closes the list.
    EXPECT_TRUE(factory.AddTournament(R"({"id":"last","pot":{"type":"F","amount":0}})"));
    EXPECT_TRUE(factory.AddTournament(R"({"id":"ev","type":"event","pot":{"type":"S"}})"));
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), ElementsAre("r500", "code1", "r100", "f", "last"));
    EXPECT_THAT(Ids(PlaySectionType::Events), ElementsAre("ev"));

    // Not a record, or a record without a mode: nothing changes.
    EXPECT_FALSE(factory.AddTournament("not json"));
    EXPECT_EQ(log.Count("Error parsing tournament "), 1u);
    EXPECT_FALSE(factory.AddTournament(R"({"id":"odd","pot":{"type":"Q"}})"));
    EXPECT_THAT(Ids(PlaySectionType::Tournaments), ElementsAre("r500", "code1", "r100", "f", "last"));
}

TEST_F(FactoryTest, AModeHeldElsewhereOutlivesItsSection) {
    factory.AddTournaments({Tourn("kept", "R", 5)});
    // Copies the shared pointer, which makes the test a second owner, so the cell survives the
    // removal of its section.
    std::shared_ptr<PlayBaseMode> held = factory.SectionsItems().at(PlaySectionType::Tournaments).Cells.front();
    factory.ClearTournaments();
    factory.AddTournaments({});
    EXPECT_THAT(factory.SectionsItems(), IsEmpty());
    EXPECT_EQ(held->Data().id, "kept");
}

// The section records read their items with the base record's keys and their own.
TEST(PlaySectionRecordsTest, ReadTheirItemsWithTheBaseAndOwnKeys) {
    const auto matches = engine::ParseRecord<PlaySectionMatchData>(
        R"({"title":"Duels","items":[{"id":"b1","pot":{"type":"R","amount":9},"name":"Cash","real":1.5}]})");
    // ASSERT and not EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(matches.has_value());
    EXPECT_EQ(matches->title, "Duels");
    EXPECT_EQ(matches->subtitle, "");
    ASSERT_EQ(matches->items.size(), 1u);
    EXPECT_EQ(matches->items[0].id, "b1");
    EXPECT_FLOAT_EQ(matches->items[0].pot.amount, 9);
    EXPECT_EQ(matches->items[0].name, "Cash");
    EXPECT_FLOAT_EQ(matches->items[0].real, 1.5f);

    const auto tournaments = engine::ParseRecord<PlaySectionTournamentData>(
        R"({"subtitle":"Cups","items":[{"id":"t1","imgUrl":"a.png","fastId":"f7","maxPlayers":0}]})");
    ASSERT_TRUE(tournaments.has_value());
    EXPECT_EQ(tournaments->title, "");
    ASSERT_EQ(tournaments->items.size(), 1u);
    EXPECT_EQ(tournaments->items[0].imgUrl, "a.png");
    EXPECT_EQ(tournaments->items[0].fastId, "f7");
    // fastId must survive a dump and a second parse, so writing has to cover the same key as
    // reading.
    const std::string dumped = engine::DumpRecord(*tournaments);
    EXPECT_EQ(engine::ParseRecord<PlaySectionTournamentData>(dumped)->items[0].fastId, "f7") << dumped;
}

}  // namespace
}  // namespace orvel::testing
