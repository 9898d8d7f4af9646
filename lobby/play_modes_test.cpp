/*
 * Tests the play modes from two sides: the texts they give the play page's cells, and what a tap
 * on them does. Small builders make records with fixed values, and the text tests read these back
 * through the getters. The play tests start from a signed-in hub with onboarding done, a gate and
 * an analytics component; they tap a mode, then look at the current view or popup and at the
 * recorded events. Hub state and events carry over between the rows of a table test, so those
 * loops set their conditions again or compare event counts before and after.
 */
#include "lobby/play_modes.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics_connector.h"
#include "app/placeholders.h"
#include "app/testing/hub_fixture.h"
#include "core/onboarding_step.h"
#include "data/data_manager.h"
#include "data/local_data_manager.h"
#include "lobby/validator.h"
#include "platform/base/culture.h"
#include "platform/engine/application.h"
#include "ui/testing/ui_root_fixture.h"
#include "ui/views_manager.h"

namespace orvel::testing {
namespace {

using VType = ViewsManagerType;

// Keeps the order of the entries. Records and bets list Spanish before English, so a mode that
// simply took the first entry would show "Copa" where the tests expect "Cup".
std::vector<Localization> Texts(std::vector<std::pair<std::string, std::string>> entries) {
    std::vector<Localization> texts;
    for (auto& [lang, name] : entries) texts.push_back({lang, name});
    return texts;
}

// Pot and fee share one currency here; a test that needs them to differ changes the returned copy,
// as the "XX" pot currency does.
TournamentModeData Record(const char* potType, float pot, const char* currency, float fee, const char* type = "tournament") {
    TournamentModeData data;
    data.id = std::string("t-") + potType;
    data.type = type;
    data.title = Texts({{"es", "Copa"}, {"en", "Cup"}});
    data.pot.type = potType;
    data.pot.amount = pot;
    data.pot.currency = currency;
    // Set for every pot type, though just the special classes may show them: a money mode that
    // printed "bike.png" or "A bike" would fail its row.
    data.pot.img = "bike.png";
    data.pot.title = Texts({{"en", "A bike"}});
    data.fee.amount = fee;
    data.fee.currency = currency;
    // The two counts differ so that the players text reveals which field was read: 16 for a
    // tournament, 8 for a bracket.
    data.maxPlayers = 16;
    data.numFees = 8;
    Reward first;
    first.amount = 2.5f;
    first.type = "R";
    first.crowns = 3;
    first.title = Texts({{"en", "first"}});
    // Left at its defaults, so index 1 is inside the list yet not rewarded, a different case from
    // index 2, which is outside it.
    Reward none;
    data.rewards = {first, none};
    return data;
}

// Goes through BetDefinition, so the conversion to MatchModeData is tested as well: the amount has
// to come out as the fee and the total as the pot. The English title is "Practice" for real bets
// too.
MatchModeData Bet(const char* type, const char* currency, float fee, float total) {
    BetDefinition bet;
    bet.id = std::string("bet-") + type;
    bet.type = type;
    bet.currency = currency;
    bet.amount = fee;
    bet.total = total;
    bet.title = Texts({{"es", "Práctica"}, {"en", "Practice"}});
    return MatchModeData(bet);
}

class ModeTextsTest : public WithUiRoot<HubTest> {
protected:
    // The language is chosen before the hub starts, so that whatever reads it during the start
    // already finds English; the expected "Prizes", "Free" and the like depend on it.
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<HubTest>::SetUp();
        StartHub();
    }
};

TEST_F(ModeTextsTest, EachClassShowsItsCellTexts) {
    struct Case {
        const char* name;
        std::shared_ptr<PlayBaseMode> mode;
        std::string title, potWith, potWithout, prizes, players, entryWith, entryWithout, cups;
    };
    TournamentModeData unlimited = Record("R", 1500, "EUR", 2);
    unlimited.maxPlayers = 0;
    // A fee of 0 must read "Free" with or without currency, and numFees of 0 must give "~" even
    // though maxPlayers is still 16.
    TournamentModeData openBracket = Record("F", 300, "ZB", 0, "bracket");
    openBracket.numFees = 0;
    // With no English entry the title falls back to the French one. The unknown pot currency
    // leaves the bare "500", while the fee, still in ZB, reads "50 @" and alone decides the "ª".
    TournamentModeData frenchOnly = Record("F", 500, "ZB", 50);
    frenchOnly.title = Texts({{"fr", "Coupe"}});
    frenchOnly.pot.currency = "XX";
    // The pot is written in full but the prizes are shortened: 1500 gives "1500 @" and "1.5K @",
    // and 4.5 gives "4.5€" and "4€". The values of a row follow the field order of Case.
    const std::vector<Case> cases = {
        {"practice versus", std::make_shared<MatchMode>(Bet("f", "ZB", 100, 1500)), "Practice", "1500 @", "1500",
         "1.5K @", "2", "100 @", "100", "ª"},
        {"real versus", std::make_shared<MatchMode>(Bet("r", "EUR", 2.5f, 4.5f)), "Practice", "4.5€", "4.5", "4€",
         "2", "2.5€", "2.5", "º"},
        {"money tournament, no player limit", std::make_shared<MoneyTournament>(unlimited), "Cup", "1500€", "1500",
         "1.5K€", "~", "2€", "2", "º"},
        {"bonus-cash tournament", std::make_shared<BonusCashTournament>(Record("B", 10, "EUR", 1)), "Cup", "10€",
         "10", "10€ Bonus", "16", "1€", "1", "º"},
        {"special tournament", std::make_shared<SpecialTournament>(Record("S", 0, "EUR", 1)), "Cup", "bike.png",
         "bike.png", "A bike", "16", "1€", "1", "º"},
        {"free practice tournament, unknown pot currency", std::make_shared<FakeTournament>(frenchOnly), "Coupe",
         "500", "500", "500", "16", "50 @", "50", "ª"},
        {"money bracket", std::make_shared<MoneyBracket>(Record("R", 6, "EUR", 1, "bracket")), "Cup", "6€", "6",
         "6€", "8", "1€", "1", "º"},
        {"bonus-cash bracket", std::make_shared<BonusCashBracket>(Record("B", 2, "EUR", 1, "bracket")), "Cup", "2€",
         "2", "2€ Bonus", "8", "1€", "1", "º"},
        {"special bracket", std::make_shared<SpecialBracket>(Record("S", 0, "EUR", 1, "bracket")), "Cup", "bike.png",
         "bike.png", "A BIKE", "8", "1€", "1", "º"},
        {"free practice bracket without fee count", std::make_shared<FakeBracket>(openBracket), "Cup", "300 @", "300",
         "300 @", "~", "Free", "Free", "ª"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read through the base class, so that the virtual overrides of each mode are what gets
        // tested.
        const PlayBaseMode& mode = *c.mode;
        EXPECT_EQ(mode.GetTitle(), c.title);
        EXPECT_EQ(mode.GetPot(true), c.potWith);
        EXPECT_EQ(mode.GetPot(false), c.potWithout);
        EXPECT_EQ(mode.GetPrizes(), c.prizes);
        EXPECT_EQ(mode.GetPlayers(), c.players);
        EXPECT_EQ(mode.GetEntryFee(true), c.entryWith);
        EXPECT_EQ(mode.GetEntryFee(false), c.entryWithout);
        EXPECT_EQ(mode.GetCupsAmountCurrency(), c.cups);
        // Derived from the cups column: the rows marked "ª" are exactly those whose fee is in
        // practice currency.
        EXPECT_EQ(mode.IsFakeCurrency(), c.cups == "ª");
        EXPECT_EQ(mode.GetPrizesTitle(), "Prizes");
        EXPECT_EQ(mode.GetPlayersTitle(), "Players");
        EXPECT_EQ(mode.GetEntryTitle(), "Entry");
        EXPECT_EQ(mode.GetCurrency(nullptr), "");
    }
}

// GetRewardName is not virtual, so the static type decides: through the base reference the first
// reward is "first", through the SpecialBracket itself it is "FIRST". Both forms must give empty
// text outside the list.
TEST_F(ModeTextsTest, RewardsOutsideTheListAreEmpty) {
    SpecialBracket bracket(Record("S", 0, "EUR", 1, "bracket"));
    const TournamentBaseMode& mode = bracket;
    ASSERT_NE(mode.GetReward(0), nullptr);
    EXPECT_EQ(mode.GetRewardAmount(0), "2.5");
    EXPECT_EQ(mode.GetRewardName(0), "first");
    EXPECT_EQ(bracket.GetRewardName(0), "FIRST");
    EXPECT_EQ(mode.GetRewardType(0), "R");
    EXPECT_TRUE(mode.IsRewarded(0));
    EXPECT_FALSE(mode.IsRewarded(1));
    EXPECT_EQ(mode.GetCrowns(0), 3);
    EXPECT_EQ(mode.GetBonusText(), "Bonus");
    // Below the list, the first index past its two rewards, and one far beyond.
    for (int outside : {-1, 2, 50}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(mode.GetReward(outside), nullptr);
        EXPECT_EQ(mode.GetRewardAmount(outside), "");
        EXPECT_EQ(mode.GetRewardName(outside), "");
        EXPECT_EQ(bracket.GetRewardName(outside), "");
        EXPECT_EQ(mode.GetRewardType(outside), "");
        EXPECT_FALSE(mode.IsRewarded(outside));
        EXPECT_EQ(mode.GetCrowns(outside), 0);
    }
    // The constructor takes the record by value, so this one stays usable for the comparisons, and
    // setting fastId later affects only the second tournament.
    TournamentModeData templated = Record("R", 1, "EUR", 1);
    templated.start = "2026-01-01T00:00:00Z";
    templated.end = "2026-01-02T00:00:00Z";
    MoneyTournament plain(templated);
    EXPECT_FALSE(plain.IsFromServerTemplate());
    EXPECT_EQ(plain.GetStartDate(), templated.start);
    EXPECT_EQ(plain.GetEndDate(), templated.end);
    templated.fastId = "fast-1";
    EXPECT_TRUE(MoneyTournament(templated).IsFromServerTemplate());
}

TEST_F(ModeTextsTest, PlainFloatsUseTheCultureSeparator) {
    // The culture is a shared setting that would leak into later tests, so it is put back at the
    // end. The checks between are EXPECTs, which do not leave the test early and skip that step.
    const base::Culture before = base::Culture::Current();
    EXPECT_EQ(PlayBaseMode::PlainText(2.5f), "2.5");
    EXPECT_EQ(PlayBaseMode::PlainText(1000000.0f), "1000000");
    EXPECT_EQ(PlayBaseMode::PlainText(0.5f), "0.5");
    base::Culture::SetCurrent("es_ES");
    EXPECT_EQ(PlayBaseMode::PlainText(2.5f), "2,5");
    EXPECT_EQ(PlayBaseMode::PlainText(1000000.0f), "1000000");
    // The separator must also reach the texts built on PlainText, here an entry fee of 2.5 shown
    // as "2,5".
    EXPECT_EQ(std::make_shared<MatchMode>(Bet("f", "ZB", 2.5f, 4))->GetEntryFee(false), "2,5");
    base::Culture::SetCurrent(before);
}

// ---- play

class ModePlayTest : public WithUiRoot<SandboxHubTest> {
protected:
    // Unlike the text fixture, this one also signs the player in and ends onboarding, so a test
    // that changes nothing can tap a mode and pass the gate.
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        // The gate's tests read what MATCHING was given, not the countdown that follows.
        app.OverrideTemplate(std::string(RecordingMatchingViewTemplate.name), RecordingMatchingViewTemplate.build);
        WithUiRoot<SandboxHubTest>::SetUp();
        StartHub();
        SignIn();
        // An empty birth date makes the gate refuse a real bet, so one is filled in by default.
        hub->GetPlayerData().birthDate = "05/31/2000 00:00:00";
        frontObject = engine::GameObject::Create("Analytics");
        manager->analytics = frontObject->AddComponent<AnalyticsConnector>();
        // The manager owns the validator, which in turn points back to the manager.
        manager->validator = std::make_unique<Validator>(manager.get());
        Done();
    }
    // Done(false) puts the player back inside onboarding, where a versus tap must do nothing but a
    // tournament still opens its rules.
    void Done(bool done = true) { hub->localDataManager->SetTutorialStep(done ? ONBOARDING_DONE : "STEP_1", false); }
    // The manager's reference is cleared before the object is destroyed, so it does not point at a
    // dead component; Events() then returns an empty list.
    void NoFront() {
        manager->analytics = {};
        engine::Object::DestroyImmediate(frontObject);
        frontObject = nullptr;
    }

    // Returns a snapshot by value: call it again after a tap to see the new events.
    std::vector<AnalyticsConnector::PropertiesEvent> Events() const {
        return manager->analytics ? manager->analytics->sentPropertiesEvents()
                                  : std::vector<AnalyticsConnector::PropertiesEvent>{};
    }
    // Null when another view is current, and also when the current view is not a placeholder.
    PlaceholderView* Shown(VType type) const {
        return views->currentType() == type ? dynamic_cast<PlaceholderView*>(views->current()) : nullptr;
    }
    // A missing key, or a value that is not a string, gives "<absent>". That keeps it apart from a
    // property sent as empty text, such as the codeName of a live event without a code.
    static std::string Text(const AnalyticsProperties& p, const std::string& key) {
        auto it = p.find(key);
        const std::string* text = it == p.end() ? nullptr : std::get_if<std::string>(&it->second);
        return text ? *text : "<absent>";
    }

    engine::GameObject* frontObject = nullptr;
};

TEST_F(ModePlayTest, VersusAllOkOpensMatchingWithItsSevenArgumentsAndReportsSuccess) {
    auto mode = std::make_shared<MatchMode>(Bet("f", "ZB", 100, 180));
    // A challenge that was begun and then reset must not get in the way of an ordinary match.
    hub->StartNewChallengeProcess("friend-1", "Friend");
    hub->ResetChallenge();
    mode->Play();
    PlaceholderView* matching = Shown(VType::MATCHING);
    ASSERT_NE(matching, nullptr);
    ASSERT_EQ(matching->populated.size(), 1u);
    const PopulateArgs& args = matching->populated.back();
    // The count is asserted before indexing. Each any_cast needs the exact stored type, so the fee
    // and prize must be passed as float, not double.
    ASSERT_EQ(args.size(), 7u);
    EXPECT_EQ(std::any_cast<std::string>(args[0]), "bet-f");
    EXPECT_EQ(std::any_cast<float>(args[1]), 100);
    EXPECT_EQ(std::any_cast<float>(args[2]), 180);
    EXPECT_EQ(std::any_cast<std::string>(args[3]), "ZB");
    EXPECT_TRUE(std::any_cast<bool>(args[4]));
    EXPECT_EQ(std::any_cast<std::vector<Localization>>(args[5]).size(), 2u);
    EXPECT_EQ(std::any_cast<MatchModeData>(args[6]).id, "bet-f");

    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "MatchButton");
    const AnalyticsProperties& p = events[0].properties;
    // Names and values; the order is the front's.
    EXPECT_EQ(Text(p, "playerID"), seeded.playerId);
    EXPECT_EQ(Text(p, "nickname"), "Tester");
    // The English title in lower case, although the Spanish one comes first in the record.
    EXPECT_EQ(Text(p, "matchName"), "practice");
    EXPECT_EQ(Text(p, "currency"), "ZB");
    EXPECT_EQ(std::get<double>(p.at("entryValue")), 100);
    EXPECT_EQ(std::get<double>(p.at("winValue")), 180);
    EXPECT_EQ(Text(p, "type"), "practice");
    EXPECT_EQ(Text(p, "action"), "success");
    EXPECT_EQ(p.count("failDescription"), 0u);
    // With failDescription absent, the total of 8 ensures that no other property slips into a
    // success event.
    EXPECT_EQ(p.size(), 8u);
}

// Here the challenge is left open, and opening matching must not clear it.
TEST_F(ModePlayTest, MatchingKeepsTheChallengedFriendOnlyWhileOneIsChallenged) {
    auto mode = std::make_shared<MatchMode>(Bet("f", "ZB", 100, 180));
    hub->StartNewChallengeProcess("friend-1", "Friend");
    mode->Play();
    ASSERT_NE(Shown(VType::MATCHING), nullptr);
    EXPECT_TRUE(hub->IsChallengingFriend());
}

TEST_F(ModePlayTest, VersusRefusalsReportFailWithTheirDescription) {
    struct Case {
        const char* name;
        MatchModeData bet;
        std::string birthDate;
        bool registered;
        std::string pending;
        std::string description;
    };
    // The description tells which check refused the tap. Each row breaks one condition and states
    // the others, because the hub keeps the values of the row before.
    const std::vector<Case> cases = {
        {"practice fee above the balance", Bet("f", "ZB", 5000, 9000), "05/31/2000 00:00:00", true, "", "Balance"},
        {"no birth date", Bet("r", "EUR", 1, 2), "", true, "", "BirthDate"},
        {"guest", Bet("r", "EUR", 1, 2), "05/31/2000 00:00:00", false, "", "Register"},
        {"pending withdrawal", Bet("r", "EUR", 500, 900), "05/31/2000 00:00:00", true, "po-1", "PendingWithdraw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Popups and views of the previous row are closed first, so that what is checked below
        // comes from this tap.
        pops->ForceClose();
        views->ForceClose();
        hub->GetPlayerData().birthDate = c.birthDate;
        hub->SetRefreshToken(c.registered ? "refresh-1" : "");
        WithdrawData withdraw;
        withdraw.pending.id = c.pending;
        hub->SetWithdrawData(withdraw);
        // Events pile up over the rows; a refusal must add exactly one.
        const std::size_t before = Events().size();
        std::make_shared<MatchMode>(c.bet)->Play();
        EXPECT_EQ(Shown(VType::MATCHING), nullptr);
        const auto events = Events();
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back().name, "MatchButton");
        EXPECT_EQ(Text(events.back().properties, "action"), "fail");
        EXPECT_EQ(Text(events.back().properties, "failDescription"), c.description);
        EXPECT_EQ(Text(events.back().properties, "type"), c.bet.fee.currency == "ZB" ? "practice" : "real");
    }
}

TEST_F(ModePlayTest, VersusRunsOnlyAfterOnboardingAndWithAGate) {
    auto mode = std::make_shared<MatchMode>(Bet("f", "ZB", 100, 180));
    Done(false);
    mode->Play();
    EXPECT_EQ(Shown(VType::MATCHING), nullptr);
    EXPECT_TRUE(Events().empty());

    Done();
    // Without a gate a versus tap neither opens matching nor reports anything, even after
    // onboarding.
    manager->validator.reset();
    mode->Play();
    EXPECT_EQ(Shown(VType::MATCHING), nullptr);
    EXPECT_TRUE(Events().empty());

    // Without a front the gate and the view still run.
    manager->validator = std::make_unique<Validator>(manager.get());
    NoFront();
    mode->Play();
    EXPECT_NE(Shown(VType::MATCHING), nullptr);
}

// Analytics names use the English title only. They do not fall back to another language as the
// cell title does, so a Spanish-only title and an empty one both become "UnKnown".
TEST_F(ModePlayTest, ATitleWithoutEnglishIsSentAsUnknown) {
    MatchModeData bet = Bet("f", "ZB", 100, 180);
    bet.title = Texts({{"es", "Práctica"}});
    std::make_shared<MatchMode>(bet)->Play();
    TournamentModeData bracket = Record("F", 300, "ZB", 10, "bracket");
    bracket.title = Texts({{"es", "Copa"}});
    TournamentModeData live = Record("R", 10, "EUR", 1, "event");
    live.title = {};
    // The live flag is what makes a tournament send its button event; without it the third event
    // would be missing.
    live.live = true;
    std::make_shared<FakeBracket>(bracket)->Play();
    std::make_shared<MoneyTournament>(live)->Play();
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Text(events[0].properties, "matchName"), "UnKnown");
    EXPECT_EQ(Text(events[1].properties, "bracketName"), "UnKnown");
    EXPECT_EQ(Text(events[2].properties, "eventName"), "UnKnown");
}

TEST_F(ModePlayTest, TournamentsOpenTheirRulesAndSendTheirLobbyButton) {
    struct Case {
        const char* name;
        std::shared_ptr<TournamentBaseMode> mode;
        std::string event;  // "" for none
        bool codeEvent;
        std::string codeName;
    };
    // Both records are live and differ only in the code: a non-empty one sets codeEvent and is
    // sent as it is, "FRIENDS", whereas the title goes out in lower case as "cup".
    TournamentModeData liveCoded = Record("R", 10, "EUR", 1, "event");
    liveCoded.live = true;
    liveCoded.code = "FRIENDS";
    TournamentModeData liveOpen = liveCoded;
    liveOpen.code = "";
    const std::vector<Case> cases = {
        {"bracket", std::make_shared<FakeBracket>(Record("F", 300, "ZB", 10, "bracket")), "BracketsButton", false, ""},
        {"live event with a code", std::make_shared<MoneyTournament>(liveCoded), "LiveEventButton", true, "FRIENDS"},
        {"live event without a code", std::make_shared<MoneyTournament>(liveOpen), "LiveEventButton", false, ""},
        {"plain tournament", std::make_shared<FakeTournament>(Record("F", 500, "ZB", 50)), "", false, ""},
    };
    // Unlike a versus match, tournaments open and report the same way before and after onboarding.
    for (bool done : {true, false}) {
        Done(done);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (done ? "" : ", before onboarding ends"));
            const std::size_t before = Events().size();
            c.mode->Play();
            PlaceholderView* rules = Shown(VType::RULES_AND_REWARDS);
            ASSERT_NE(rules, nullptr);
            ASSERT_FALSE(rules->populated.empty());
            ASSERT_EQ(rules->populated.back().size(), 1u);
            // The view must receive the tapped mode itself, not a copy, held as a pointer to the
            // base class; the cast would throw for a pointer to the derived type.
            EXPECT_EQ(std::any_cast<std::shared_ptr<TournamentBaseMode>>(rules->populated.back()[0]), c.mode);
            const auto events = Events();
            if (c.event.empty()) {
                // A tournament that is neither a bracket nor live still opens its rules but sends
                // no event.
                EXPECT_EQ(events.size(), before);
                continue;
            }
            ASSERT_EQ(events.size(), before + 1);
            const AnalyticsProperties& p = events.back().properties;
            EXPECT_EQ(events.back().name, c.event);
            const bool bracket = c.event == "BracketsButton";
            EXPECT_EQ(Text(p, bracket ? "bracketName" : "eventName"), "cup");
            EXPECT_EQ(p.count(bracket ? "eventName" : "bracketName"), 0u);
            EXPECT_EQ(Text(p, "playerID"), seeded.playerId);
            EXPECT_EQ(Text(p, "action"), "success");
            EXPECT_EQ(Text(p, "type"), bracket ? "practice" : "real");
            EXPECT_EQ(Text(p, "currency"), bracket ? "ZB" : "EUR");
            EXPECT_EQ(Text(p, "layout"), "Play");
            if (bracket) {
                EXPECT_EQ(p.count("codeEvent"), 0u);
            } else {
                EXPECT_EQ(std::get<bool>(p.at("codeEvent")), c.codeEvent);
                EXPECT_EQ(Text(p, "codeName"), c.codeName);
            }
        }
    }
    NoFront();
    cases[0].mode->Play();
    EXPECT_NE(Shown(VType::RULES_AND_REWARDS), nullptr);
}

// The bet costs 60 and the player has cards and a payment option of 50. The tap is refused for
// balance and shows a popup whose action is run directly here; it must open matching with this
// bet's own arguments.
TEST_F(ModePlayTest, TheGateActionsEnterMatchingOnThisBet) {
    hub->GetPlayerData().cards = {"1111", "4242"};
    hub->SetRefreshToken("refresh-1");
    WalletData::Payments option;
    option.id = "pack-50";
    option.amount = 50;
    hub->SetWalletData(WalletData{{option}, {}, 0}, false);
    auto mode = std::make_shared<MatchMode>(Bet("r", "EUR", 60, 100));
    mode->Play();
    auto* oneClick = dynamic_cast<ActionPlaceholderPopup*>(pops->current());
    ASSERT_NE(oneClick, nullptr);
    EXPECT_EQ(Text(Events().back().properties, "failDescription"), "Balance");
    oneClick->RunAction();
    PlaceholderView* matching = Shown(VType::MATCHING);
    ASSERT_NE(matching, nullptr);
    ASSERT_EQ(matching->populated.back().size(), 7u);
    EXPECT_EQ(std::any_cast<std::string>(matching->populated.back()[0]), "bet-r");
    EXPECT_EQ(std::any_cast<float>(matching->populated.back()[1]), 60);
    EXPECT_EQ(std::any_cast<std::string>(matching->populated.back()[3]), "EUR");

    // A mode gone meanwhile leaves its action harmless.
    views->ForceClose();
    pops->ForceClose();
    mode->Play();
    // Fetched again, because the earlier pointer belongs to the popup just closed.
    oneClick = dynamic_cast<ActionPlaceholderPopup*>(pops->current());
    ASSERT_NE(oneClick, nullptr);
    // Drops the test's only owner of the mode. If the popup's action kept the mode alive, matching
    // would open and the last check would fail.
    mode.reset();
    oneClick->RunAction();
    EXPECT_EQ(Shown(VType::MATCHING), nullptr);
}

}  // namespace
}  // namespace orvel::testing
