#include <gtest/gtest.h>

#include "data/bank_records.h"
#include "data/bracket_records.h"
#include "data/config_records.h"
#include "data/play_records.h"
#include "data/player_records.h"
#include "data/ranking_records.h"
#include "data/score_records.h"
#include "data/tournament_records.h"
#include "data/user_game.h"
#include "platform/base/encoding.h"
#include "platform/engine/debug.h"
#include "platform/engine/record.h"
#include "platform/engine/testing/record_sample.h"
#include "platform/uikit/texture.h"

namespace Quinterra {
namespace {

std::vector<std::string> KeysOf(const std::string& json) {
    std::vector<std::string> keys;
    const engine::Json document = engine::Json::parse(json);
    for (const auto& [key, value] : document.items()) keys.push_back(key);
    return keys;
}

TEST(PlayerRecords, FreshPlayerDataWritesItsKeysInOrder) {
    const std::string json = engine::DumpRecord(PlayerData{});
    const std::vector<std::string> expected = {
        "playerId", "nickname",  "email",       "pass",    "birthDate",       "avatarImage",
        "avatarUrl", "repoAvatar", "repoEvents", "firstName", "lastName",     "address",
        "city",     "province",  "country",     "countryFull", "zip",         "phone",
        "language", "level",     "victories",   "victoriesInARow", "changes", "prizes",
        "multi",    "created",   "cards",       "rank",    "gender",          "cardId",
        "depositDone", "geoCountryCode", "ad",  "friendShareCode"};
    EXPECT_EQ(KeysOf(json), expected);
    const auto document = engine::Json::parse(json);
    EXPECT_EQ(document["level"], 1);
    EXPECT_EQ(document["changes"], 1);
    EXPECT_TRUE(document["ad"].is_null());
    EXPECT_EQ(PlayerData::Ad{}.minMatches, 15);
    for (const char* text : {"playerId", "nickname", "email", "pass", "birthDate", "avatarUrl",
                             "repoEvents", "country", "language", "geoCountryCode",
                             "friendShareCode"}) {
        EXPECT_EQ(document[text], "") << text;
    }
}

TEST(PlayerRecords, AvatarPicturesAreTheTextureAsA1024SquareJpeg) {
    // A 4 x 2 picture: red on the left half, blue on the right.
    uikit::Texture2D texture(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) texture.SetPixel(x, y, x < 2 ? uikit::Color(1, 0, 0, 1) : uikit::Color(0, 0, 1, 1));
    PlayerData player;
    EXPECT_FALSE(player.avatarImage.IsInitialized());
    player.SetAvatar(texture);
    EXPECT_TRUE(player.avatarImage.IsInitialized());
    EXPECT_EQ(player.avatarImage.small, "");

    const auto jpeg = base::Base64Decode(player.avatarImage.big);
    ASSERT_TRUE(jpeg);
    ASSERT_GE(jpeg->size(), 2u);
    EXPECT_EQ((*jpeg)[0], 0xFF);  // a JPEG stream
    EXPECT_EQ((*jpeg)[1], 0xD8);
    uikit::Texture2D decoded;
    ASSERT_TRUE(decoded.LoadImage(*jpeg));
    EXPECT_EQ(decoded.width(), AvatarImages::BIG_WIDTH);
    EXPECT_EQ(decoded.height(), AvatarImages::BIG_HEIGHT);
    const uikit::Color left = decoded.GetPixel(100, 500);
    const uikit::Color right = decoded.GetPixel(900, 500);
    EXPECT_GT(left.r, 0.8f);
    EXPECT_LT(left.b, 0.2f);
    EXPECT_GT(right.b, 0.8f);
    EXPECT_LT(right.r, 0.2f);

    const auto document = engine::Json::parse(engine::DumpRecord(player));
    EXPECT_EQ(document["avatarImage"]["big"], player.avatarImage.big);
}

TEST(PlayerRecords, PasswordIsNeverKept) {
    engine::LogCapture log;
    const auto data = engine::ParseRecord<PlayerData>(
        R"({"playerId":"p1","pass":"hunter2","nickname":null})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->playerId, "p1");
    EXPECT_EQ(data->nickname, "");  // a received null reads as the empty text
    const std::string dumped = engine::DumpRecord(*data);
    EXPECT_NE(dumped.find(R"("pass":"")"), std::string::npos);
    EXPECT_EQ(dumped.find("hunter2"), std::string::npos);
    EXPECT_FALSE(log.Contains("hunter2"));
    // A password of another type is as malformed as any other wrong-typed field.
    EXPECT_FALSE(engine::ParseRecord<PlayerData>(R"({"pass":5})"));
}

TEST(PlayerRecords, WrongTypedFieldFailsTheParse) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::ParseRecord<PlayerData>(R"({"level":"high"})"));
    EXPECT_FALSE(engine::ParseRecord<PlayerData>(R"({"rank":{"realCrowns":"3"}})"));
    EXPECT_FALSE(engine::ParseRecord<PlayerData>(R"({"cards":"4242"})"));
    EXPECT_FALSE(engine::ParseRecord<PlayerData>(R"({"depositDone":1})"));
    EXPECT_FALSE(engine::ParseRecord<PlayerMatchScore>(R"({"Scores":{}})"));
}

TEST(PlayerRecords, PlayersAreFoundByTheSignedInId) {
    Player::SetLocalPlayerIdSource([] { return std::string("me"); });
    std::vector<Player> players(2);
    players[0].id = "me";
    players[1].id = "rival";
    EXPECT_EQ(Player::GetPlayer(players), &players[0]);
    EXPECT_EQ(Player::GetOpponent(players), &players[1]);
    EXPECT_EQ(Player::GetOpponent(std::vector<Player>(players.begin(), players.begin() + 1)), nullptr);
    EXPECT_EQ(Player::GetPlayer({}), nullptr);

    EXPECT_FALSE(Player::IsBracketPlayerTie(players));
    players[0].state = "T";
    EXPECT_TRUE(Player::IsBracketPlayerTie(players));
    players[0].status = Player::STATUS_FINISHED;
    EXPECT_FALSE(Player::IsBracketPlayerTie(players));
    Player::SetLocalPlayerIdSource(nullptr);
}

TEST(PlayerRecords, StatsSums) {
    Stats stats;
    stats.noFtdMatchesEUR = 5;
    stats.noFtdLostMatchesEUR = 2;
    EXPECT_EQ(stats.GetTotalRealMatchesWin(), 3);  // draws before the first deposit count as wins
    stats.ftdMatchesEUR = 4;
    stats.ftdWonMatchesEUR = 1;
    stats.ftdLostMatchesEUR = 3;
    stats.ftdMatchesZB = 6;
    stats.noFtdMatchesZB = 1;
    stats.ftdWonMatchesZB = 2;
    stats.noFtdWonMatchesZB = 1;
    stats.ftdLostMatchesZB = 4;
    stats.noFtdLostMatchesZB = 0;
    EXPECT_EQ(stats.GetTotalRealMatches(), 9);
    EXPECT_EQ(stats.GetTotalRealMatchesWin(), 4);
    EXPECT_EQ(stats.GetTotalRealMatchesLost(), 5);
    EXPECT_EQ(stats.GetTotalZBMatches(), 7);
    EXPECT_EQ(stats.GetTotalZBMatchesWin(), 3);
    EXPECT_EQ(stats.GetTotalZBMatchesLost(), 4);
    EXPECT_EQ(stats.GetTotalPlayed(), 16);
    EXPECT_EQ(stats.GetTotalWin(), 7);
    EXPECT_EQ(stats.GetTotalLost(), 9);
    Stats more = stats;
    EXPECT_FALSE(stats.AreIncrementedZBMatches(more));
    more.noFtdMatchesZB += 1;
    EXPECT_TRUE(stats.AreIncrementedZBMatches(more));
    EXPECT_FALSE(more.AreIncrementedZBMatches(stats));
}

TEST(ScoreRecords, AddScoreKeepsOneEntry) {
    PlayerMatchScore block;
    block.PlayerId = "p1";
    block.AddScore(10.5f);
    block.AddScore(20.25f);
    ASSERT_EQ(block.Scores.size(), 1u);
    EXPECT_EQ(block.Scores[0].S, 20.25f);
    EXPECT_EQ(block.Scores[0].P, "p1");
    EXPECT_FALSE(block.Scores[0].T.empty());
    EXPECT_EQ(block.Scores[0].T.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(KeysOf(engine::DumpRecord(block.Scores[0])), (std::vector<std::string>{"T", "S", "P"}));
    const std::vector<Score> scores = block.GetScores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(KeysOf(engine::DumpRecord(scores[0])), (std::vector<std::string>{"T", "S"}));

    block.MatchId = "m";
    block.CurrentSeed = 9;
    block.Reset();
    EXPECT_TRUE(block.Scores.empty());
    EXPECT_EQ(block.PlayerId, "");
    EXPECT_EQ(block.MatchId, "");
    EXPECT_EQ(block.CurrentSeed, 0);
}

TEST(NeighbourRecords, KeysAndDefaults) {
    EXPECT_EQ(KeysOf(engine::DumpRecord(WithdrawData{})),
              (std::vector<std::string>{"currency", "email", "balance", "bonus", "available",
                                        "minimum", "surcharge", "surchargeAmount", "rate",
                                        "rateAmount", "minReals", "numReals", "pending"}));
    EXPECT_EQ(KeysOf(engine::DumpRecord(RedeemCodeDataResult{})),
              (std::vector<std::string>{"code", "amount", "currency", "currencyType", "type"}));
    EXPECT_EQ(KeysOf(engine::DumpRecord(TransactionFeed{})),
              (std::vector<std::string>{"transactions", "count"}));

    EXPECT_EQ(TransactionData{}.type, TransactionData::Type::REAL);
    EXPECT_TRUE(RankingData{}.isDirty);
    EXPECT_EQ(RankingData::RankingItem{}.currency, "EUR");

    const auto withdraw = engine::ParseRecord<WithdrawData>(R"({"balance":3})");
    ASSERT_TRUE(withdraw);
    EXPECT_EQ(withdraw->pending.id, "");  // no pending payout when the key is absent

    const auto ranking = engine::ParseRecord<RankingData>(R"({"players":[]})");
    ASSERT_TRUE(ranking);
    EXPECT_TRUE(ranking->IsValidData());
    EXPECT_FALSE(engine::ParseRecord<RankingData>("{}")->IsValidData());

    std::vector<TransactionData> rows(3);
    rows[1].type = TransactionData::Type::FAKE;
    EXPECT_EQ(TransactionDataFiltered(rows, TransactionData::Type::ALL).items.size(), 3u);
    EXPECT_EQ(TransactionDataFiltered(rows, TransactionData::Type::FAKE).items.size(), 1u);
    EXPECT_EQ(TransactionDataFiltered(rows, TransactionData::Type::DEPOSIT).items.size(), 0u);
}

TEST(PlayerRecords, FreshUserGameWritesItsKeysInOrder) {
    const std::string json = engine::DumpRecord(UserGame{});
    const std::vector<std::string> expected = {
        "playerId", "nickname",  "email",      "birthDate",   "avatarIdx",   "avatar",
        "avatarUrl", "repoAvatar", "repoEvents", "city",       "country",     "countryFull",
        "language", "level",     "real",       "fake",        "bonus",       "totalGems",
        "gems",     "created",   "victories",  "victoriesInARow", "changes", "address",
        "phone",    "firstName", "lastName",   "province",    "zip",         "gender",
        "cardId",   "depositDone", "bonusViewed", "friendShareCode", "gameId", "realBets",
        "fakeBets", "modes",     "payments",   "offers",      "prizes",      "multi",
        "cards",    "rank",      "stats",      "ad"};
    ASSERT_EQ(expected.size(), 46u);
    EXPECT_EQ(KeysOf(json), expected);
    const auto document = engine::Json::parse(json);
    for (const char* text : {"nickname", "email", "birthDate", "avatar", "avatarUrl", "repoEvents", "city",
                             "country", "countryFull", "language", "created", "address", "phone", "firstName",
                             "lastName", "province", "zip", "cardId", "bonusViewed", "friendShareCode", "gameId"}) {
        EXPECT_EQ(document[text], "") << text;
    }
}

TEST(PlayerRecords, UserGameGivesThreeDerivedRecords) {
    const auto game = orvel::testing::ParseSample<UserGame>("data/testdata/user_game.json");
    ASSERT_TRUE(game);

    const PlayerData player = game->playerData();
    EXPECT_EQ(player.playerId, "p-7");
    EXPECT_EQ(player.nickname, "neo");
    EXPECT_EQ(player.repoAvatar.xsmall, "x");
    EXPECT_EQ(player.level, 4);
    EXPECT_EQ(player.changes, 0);
    EXPECT_EQ(player.prizes.at(0).code, "pz");
    EXPECT_EQ(player.cards, std::vector<std::string>{"4242"});
    EXPECT_EQ(player.rank.fakeCrowns, 6);
    EXPECT_TRUE(player.depositDone);
    ASSERT_TRUE(player.ad);
    EXPECT_EQ(player.ad->minMatches, 9);
    EXPECT_EQ(player.friendShareCode, "FR1");
    EXPECT_EQ(player.multi, 2);
    EXPECT_EQ(player.geoCountryCode, "");  // not copied: stays at its default
    EXPECT_EQ(player.avatarImage.big, "");

    const WalletData wallet = game->walletData();
    ASSERT_EQ(wallet.payments.size(), 1u);
    EXPECT_EQ(wallet.payments[0].id, "pay1");
    EXPECT_EQ(wallet.payments[0].amount, 10.0f);
    EXPECT_EQ(wallet.offers.at(0).type, WalletData::INITIAL_OFFER);
    EXPECT_EQ(wallet.winAmount, 0.0f);

    const PlayerBalance balance = game->playerBalance();
    EXPECT_EQ(balance.real, 12.5f);
    EXPECT_EQ(balance.fake, 300.0f);
    EXPECT_EQ(balance.bonus, 2.5f);
    EXPECT_EQ(balance.GetOnlyRealMoney(), 10.0f);
    EXPECT_EQ(balance.currency, "EUR");
    EXPECT_EQ(balance.gems, 0);
    EXPECT_EQ(game->totalGems, 9000000000LL);
    EXPECT_EQ(game->realBets.at(0).total, 2.7f);
    EXPECT_EQ(game->stats.GetTotalZBMatches(), 3);
    // The floats go back out in their shortest form.
    EXPECT_NE(engine::DumpRecord(game->realBets[0]).find(R"("total":2.7)"), std::string::npos);
}

TEST(ConfigRecords, AbsentPartsStayAbsent) {
    const auto config = orvel::testing::ParseSample<ConfigData>("data/testdata/config_maintenance.json");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->marketsURL.ios, "https://i");
    EXPECT_TRUE(config->setup.maintenance);
    ASSERT_TRUE(config->setup.maintenanceMessage);
    EXPECT_EQ(config->setup.maintenanceMessage->at(0).name, "Soon");
    ASSERT_TRUE(config->setup.levels);
    EXPECT_EQ(config->setup.levels->at(1).MatchesWin, 5);
    EXPECT_FALSE(config->setup.starterPacks);
    ASSERT_TRUE(config->setup.rankingConf);
    EXPECT_EQ(config->setup.rankingConf->totalMatches, 5);
    EXPECT_FALSE(config->promo);
    EXPECT_FALSE(config->initialPromo);
    EXPECT_EQ(KeysOf(engine::DumpRecord(ConfigData{})),
              (std::vector<std::string>{"marketsURL", "promo", "setup", "initialPromo"}));
}

TEST(PlayRecords, KeysInOrderAndNestedRecords) {
    EXPECT_EQ(KeysOf(engine::DumpRecord(MatchBeginData{})),
              (std::vector<std::string>{"id", "token", "tokenDate", "players", "chl"}));
    EXPECT_EQ(KeysOf(engine::DumpRecord(UserGame{})).size(), 46u);
    // A tournament writes its base's keys first.
    const auto tournament = KeysOf(engine::DumpRecord(TournamentModeData{}));
    EXPECT_EQ(tournament.front(), "id");
    EXPECT_EQ(tournament.at(9), "group");
    EXPECT_EQ(tournament.back(), "players");
    EXPECT_EQ(tournament.size(), 31u);
    // A bet without a banner keeps its title list absent.
    const auto bet = engine::ParseRecord<BetDefinition>(R"({"id":"b","bannerInfo":{"color":"#fff"}})");
    ASSERT_TRUE(bet);
    EXPECT_FALSE(bet->bannerInfo.title);
    EXPECT_FALSE(engine::ParseRecord<UserGame>(R"({"stats":{"ftdMatchesZB":"3"}})"));
    EXPECT_FALSE(engine::ParseRecord<ConfigData>(R"({"setup":{"maintenance":1}})"));

    const auto bracket = orvel::testing::ParseSample<BracketData>("data/testdata/bracket.json");
    ASSERT_TRUE(bracket);
    ASSERT_TRUE(bracket->config);
    EXPECT_EQ(bracket->config->numFees, 4);
    EXPECT_EQ(bracket->matches->at(0).players.at(0).score, 7.5f);
    EXPECT_FALSE(engine::ParseRecord<BracketData>("{}")->matches);

}


// ---- match records

MatchEndData Match(std::string status, std::string result, std::vector<float> scores) {
    MatchEndData match;
    match.status = std::move(status);
    match.result = std::move(result);
    std::vector<Player> players;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        Player player;
        player.id = "p" + std::to_string(i + 1);
        player.score = scores[i];
        players.push_back(player);
    }
    match.players = std::move(players);
    return match;
}

TEST(MatchRecords, FinishedAndResolved) {
    struct Case {
        const char* name;
        MatchEndData match;
        bool finished;
        bool resolved;
        std::string result, winner, first, second;
    };
    MatchEndData noPlayers = Match("E", "", {});
    noPlayers.players.reset();
    const std::vector<Case> cases = {
        {"ended, open", Match("E", "", {12, 7}), true, true, "W", "p1", "W", "L"},
        {"lower-case status", Match("e", "", {3, 9}), true, true, "W", "p2", "L", "W"},
        {"cancelled", Match("e", "C", {12, 7}), false, false, "C", "", "", ""},
        {"lower-case cancel is no cancel", Match("E", "c", {1, 1}), true, true, "D", "", "D", "D"},
        {"zero draw", Match("E", "", {0, 0}), true, true, "D", "", "D", "D"},
        {"close scores", Match("E", "", {10.5f, 10.4f}), true, true, "W", "p1", "W", "L"},
        {"three players", Match("E", "", {1, 2, 3}), true, false, "", "", "", ""},
        {"one player", Match("E", "", {4}), true, false, "", "", "", ""},
        {"no players", noPlayers, true, false, "", "", "", ""},
        {"still matched", Match("M", "", {5, 2}), false, false, "", "", "", ""},
        {"waiting", Match("W", "", {5, 2}), false, false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchEndData match = c.match;
        EXPECT_EQ(match.IsFinished(), c.finished);
        const GameEndData& asHead = match;
        EXPECT_EQ(asHead.IsFinished(), c.finished);
        EXPECT_EQ(match.ResolveMatch(), c.resolved);
        EXPECT_EQ(match.result, c.resolved ? c.result : c.match.result);
        EXPECT_EQ(match.winner, c.winner);
        if (match.players && match.players->size() == 2) {
            EXPECT_EQ((*match.players)[0].result, c.first);
            EXPECT_EQ((*match.players)[1].result, c.second);
        }
    }
}

TEST(MatchRecords, FreshRecordAndItsValidity) {
    MatchEndData fresh;
    EXPECT_EQ(fresh.multi, 1);
    EXPECT_EQ(fresh.status, "");
    EXPECT_EQ(fresh.result, "");
    EXPECT_EQ(fresh.gameId, "");
    EXPECT_FALSE(fresh.chl);
    EXPECT_FALSE(fresh.IsFinished());
    EXPECT_FALSE(fresh.ValidateData());
    fresh.players = std::vector<Player>{};
    EXPECT_FALSE(fresh.ValidateData());  // no bet
    fresh.bet = BetDefinition{};
    EXPECT_TRUE(fresh.ValidateData());
    fresh.players.reset();
    EXPECT_FALSE(fresh.ValidateData());
    EXPECT_TRUE(MatchEndDataList{}.items.empty());
}

TEST(CompetitionRecords, ATurnIsFinishedByItsTournamentsStateAndAPendingBracketNever) {
    struct Case {
        const char* state;
        bool finished;
    };
    for (const Case& c : std::vector<Case>{{"E", true}, {"e", true}, {"P", false}, {"PF", false}, {"", false}}) {
        SCOPED_TRACE(c.state);
        TournamentEndData turn;
        turn.state = "E";  // the turn's own state does not count
        turn.tourn.state = c.state;
        const GameEndData& head = turn;
        EXPECT_EQ(head.IsFinished(), c.finished);
    }

    std::string error;
    auto pending = engine::ParseRecord<PendingBracketData>(
        R"({"id":"p-1","bracket":{"id":"b-1","state":"E","players":[]},"bracketMatch":{"round":2,"id":"m-4"}})", error);
    ASSERT_TRUE(pending) << error;
    const GameEndData& head = *pending;
    EXPECT_FALSE(head.IsFinished());
    pending->CalculatePlayerMatchResult();
    EXPECT_FALSE(pending->bracketMatch.has_value());
    ASSERT_TRUE(pending->bracket.has_value());
    EXPECT_EQ(pending->bracket->id, "b-1");
    PendingBracketData empty;
    empty.CalculatePlayerMatchResult();
    EXPECT_FALSE(empty.bracketMatch.has_value());
}

}  // namespace
}  // namespace Quinterra
