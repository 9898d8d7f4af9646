/*
 * Checks how records go to JSON and back: key order, defaults, refusals with their wording, the
 * depth limit, and the agreement of the two readers. A few small records are run through
 * DumpRecord, ParseRecord, FillRecord and ReadRecord, often from tables whose rows are named by
 * SCOPED_TRACE. A failed parse either logs a line, which LogCapture picks up, or fills the error
 * string the caller passed. The depth limit is shared state: the test that changes it puts the
 * default back, and later tests count on that. The reader comparison parses each text with
 * ParseRecord and ParseRecordThroughTree and compares outcome, error and dump.
 */
#include "platform/engine/record.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/engine/debug.h"
#include "platform/engine/files.h"
#include "platform/engine/testing/record_sample.h"

namespace recordtest {

// Goes out as its number, and a string such as "Spades" is refused on reading. The gap between 0
// and 3 lets a test tell the enumerator's value from its position.
enum class Suit { Hearts = 0, Spades = 3 };

struct Card {
    int rank = 0;
    Suit suit = Suit::Hearts;
};
// The order of the names is the order of the keys in the dump: Card{5, Suit::Spades} becomes
// {"rank":5,"suit":3}.
ORVEL_RECORD(Card, rank, suit)

struct Player {
    // The defaults of name, score and rating are neither empty nor zero, so a test can tell a
    // field left alone from one that was reset.
    std::string name = "nobody";
    int score = 7;
    float rating = 1.5f;
    double balance = 0;
    bool active = false;
    // Empty is written as null, and both null and a missing key leave it empty.
    std::optional<int> level;
    std::vector<Card> hand;
    // std::map sorts its keys, so the dump lists them alphabetically, whatever order they were
    // inserted in.
    std::map<std::string, int> stats;
    std::vector<std::string> tags;
};
ORVEL_RECORD(Player, name, score, rating, balance, active, level, hand, stats, tags)

struct Champion : Player {
    // Unsigned, so that a negative number in the text has a field that must refuse it.
    std::uint32_t titles = 0;
    // Takes any JSON value as it stands, and is written as null while nothing has been assigned.
    engine::Json extra;
};
ORVEL_RECORD_DERIVED(Champion, Player, titles, extra)

}  // namespace recordtest

// The card game's records live in the global namespace.
struct TableSeat {
    int seat = -1;
    std::vector<float> bets;
};
ORVEL_RECORD(TableSeat, seat, bets)

namespace {

using engine::DumpRecord;
using engine::ParseRecord;
using recordtest::Card;
using recordtest::Champion;
using recordtest::Player;
using recordtest::Suit;

TEST(Record, WritesDeclarationOrderWithBaseFieldsFirst) {
    Champion c;
    c.name = "Ann";
    // Widened to double, 25.1f is about 25.1000003815. The expected 25.1 therefore shows that the
    // digits are chosen for the float itself.
    c.rating = 25.1f;
    c.balance = 0.1;
    c.active = true;
    c.hand = {{12, Suit::Spades}};
    // Inserted with wins first, yet expected with losses first, because the map sorts.
    c.stats = {{"wins", 2}, {"losses", 1}};
    c.tags = {"a"};
    c.titles = 2;
    EXPECT_EQ(DumpRecord(c),
              R"({"name":"Ann","score":7,"rating":25.1,"balance":0.1,"active":true,"level":null,)"
              R"("hand":[{"rank":12,"suit":3}],"stats":{"losses":1,"wins":2},"tags":["a"],)"
              R"("titles":2,"extra":null})");
}

// Each value goes through a one-element bets array, is compared as text, and is then read back.
// 100.0 keeps its ".0", so it still reads as a floating-point number and not as an integer.
TEST(Record, FloatsGoOutInTheirShortestForm) {
    const std::pair<float, const char*> cases[] = {
        {25.1f, "25.1"}, {0.1f, "0.1"},     {100.0f, "100.0"},
        {-0.5f, "-0.5"}, {1e-7f, "1e-07"}, {3.4028235e38f, "3.4028235e+38"},
        {-9.024095e19f, "-9.024095e+19"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        TableSeat seat;
        seat.bets = {value};
        const std::string dumped = DumpRecord(seat);
        EXPECT_EQ(dumped, std::string(R"({"seat":-1,"bets":[)") + text + "]}");
        const auto back = ParseRecord<TableSeat>(dumped);
        ASSERT_TRUE(back);
        // Compared exactly, not within a tolerance: the short text must lead back to the very same
        // float.
        EXPECT_EQ(back->bets.at(0), value);
    }
    Player p;
    // A double needs more digits than a float: one third takes sixteen of them to read back
    // unchanged.
    p.balance = 1.0 / 3.0;
    EXPECT_NE(DumpRecord(p).find(R"("balance":0.3333333333333333,)"), std::string::npos);
}

// One row of the table below. A row with error set expects a refusal and may leave check null; a
// row without it must supply check, because the loop calls it.
struct Reply {
    const char* name;
    std::string text;
    // Checks the parsed record, or the error message when the parse must fail.
    std::function<void(const Player&)> check;
    // Looked for as a part of the message, so a row may give just "parse error" and leave the
    // position out.
    const char* error = nullptr;
};

// Type faults are named by their path, as in hand[1].rank. The range rows use valid JSON numbers
// that the field cannot hold: 3000000000 is above an int's 2147483647, and 1e300 fits a double but
// not a float.
TEST(Record, ParsesATableOfReplies) {
    const Reply replies[] = {
        {"missing fields keep defaults", R"({"name":"Bo"})",
         [](const Player& p) {
             EXPECT_EQ(p.name, "Bo");
             EXPECT_EQ(p.score, 7);
             EXPECT_EQ(p.rating, 1.5f);
             EXPECT_FALSE(p.level);
         }},
        {"extra fields are ignored", R"({"name":"Bo","unknown":{"deep":[1,{"x":null}]},"score":3})",
         [](const Player& p) { EXPECT_EQ(p.score, 3); }},
        {"null keeps defaults", R"({"name":null,"score":null,"hand":null,"level":null,"rating":null})",
         [](const Player& p) {
             // null counts as absent: the name stays "nobody" instead of becoming empty.
             EXPECT_EQ(p.name, "nobody");
             EXPECT_EQ(p.score, 7);
             EXPECT_EQ(p.rating, 1.5f);
             EXPECT_FALSE(p.level);
         }},
        {"keys in another order", R"({"tags":["t"],"active":true,"name":"Z","score":1})",
         [](const Player& p) {
             EXPECT_EQ(p.name, "Z");
             EXPECT_EQ(p.score, 1);
             EXPECT_TRUE(p.active);
             EXPECT_EQ(p.tags, std::vector<std::string>{"t"});
         }},
        {"nested records, arrays and maps",
         R"({"hand":[{"rank":1,"suit":3},{"rank":13},{}],"tags":["x","y"],"stats":{"b":2,"a":1},"level":4})",
         [](const Player& p) {
             ASSERT_EQ(p.hand.size(), 3u);
             EXPECT_EQ(p.hand[0].suit, Suit::Spades);
             // Inside an array the defaults work element by element: {"rank":13} keeps Hearts, and
             // {} still makes a card, with rank 0.
             EXPECT_EQ(p.hand[1].rank, 13);
             EXPECT_EQ(p.hand[1].suit, Suit::Hearts);
             EXPECT_EQ(p.hand[2].rank, 0);
             EXPECT_EQ(p.tags.size(), 2u);
             EXPECT_EQ(p.stats.at("a"), 1);
             EXPECT_EQ(p.level, 4);
         }},
        {"floats", R"({"rating":25.1,"balance":0.1})",
         [](const Player& p) {
             EXPECT_EQ(p.rating, 25.1f);
             EXPECT_EQ(p.balance, 0.1);
         }},
        {"integral float into an int", R"({"score":3.0,"rating":2})",
         [](const Player& p) {
             // 3.0 has no fraction, so an int field takes it; 2.5 is refused further down as "not
             // an integer".
             EXPECT_EQ(p.score, 3);
             EXPECT_EQ(p.rating, 2.0f);
         }},
        {"string for a number", R"({"score":"12"})", nullptr, "score: expected number, got string"},
        {"number for a bool", R"({"active":1})", nullptr, "active: expected boolean, got number"},
        {"number for a string", R"({"name":5})", nullptr, "name: expected string, got number"},
        {"object for an array", R"({"tags":{}})", nullptr, "tags: expected array, got object"},
        {"wrong type deep inside", R"({"hand":[{"rank":1},{"rank":true}]})", nullptr,
         "hand[1].rank: expected number, got boolean"},
        {"wrong type in a map", R"({"stats":{"a":"x"}})", nullptr, "stats.a: expected number"},
        {"fraction into an int", R"({"score":2.5})", nullptr, "score: not an integer"},
        {"int out of range", R"({"score":3000000000})", nullptr, "score: integer too large"},
        {"float out of range", R"({"rating":1e300})", nullptr, "rating: number too large"},
        {"enum from a string", R"({"hand":[{"suit":"Spades"}]})", nullptr, "hand[0].suit: expected number"},
        {"array at the top", R"([1,2])", nullptr, "expected object, got array"},
        {"null at the top", "null", nullptr, "expected a value, got null"},
        {"truncated", R"({"name":)", nullptr, "parse error"},
        {"empty", "", nullptr, "parse error"},
        {"invalid UTF-8 in a string", "{\"name\":\"a\xff\"}", nullptr, "parse error"},
    };
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.name);
        std::string error;
        const std::optional<Player> player = ParseRecord<Player>(r.text, error);
        if (r.error) {
            EXPECT_FALSE(player);
            EXPECT_NE(error.find(r.error), std::string::npos) << error;
        } else {
            // Has to be an ASSERT: check dereferences the player, so an empty one must end the
            // test here.
            ASSERT_TRUE(player) << error;
            EXPECT_TRUE(error.empty());
            r.check(*player);
        }
    }
}

// The overload without an error string reports a failure as one Error line that names the record
// type. The overload with a string fills it and logs nothing.
TEST(Record, ParseFailureLogsUnlessTheErrorIsAskedFor) {
    engine::LogCapture capture;
    EXPECT_FALSE(ParseRecord<Player>(R"({"score":"x"})"));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].type, engine::LogType::Error);
    EXPECT_TRUE(capture.Contains("Cannot read recordtest::Player: score: expected number"));

    // Drops the first parse's line, so that the last check sees only what the second parse logged.
    capture.Clear();
    std::string error;
    EXPECT_FALSE(ParseRecord<Player>("{", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace

namespace recordtest {

// Shaped as the sign-in reply: every value a secret.
struct SignInCredentials {
    std::string AccessKeyId;
    std::string SecretKey;
    std::string SessionToken;
};
ORVEL_RECORD(SignInCredentials, AccessKeyId, SecretKey, SessionToken)
struct SignInReply {
    std::optional<SignInCredentials> Credentials;
    std::string playerId;
    std::string Auth;
    std::string RefreshToken;
};
ORVEL_RECORD(SignInReply, Credentials, playerId, Auth, RefreshToken)

}  // namespace recordtest

namespace {

using recordtest::SignInReply;

// Parses every proper prefix of a valid reply. The closing brace is the last byte, so each prefix
// is incomplete and must fail, with one log line giving the place and kind of the fault.
TEST(Record, ACutReplyLogsItsPlaceAndKindButNoByteOfIt) {
    const std::string secrets[] = {"ASIAQ7ZK4XJW", "wJx9vK2q/Zp8+Lm", "FwoGZXIvYXdzEJr//////wEaDH", "p-4f1c9e2a",
                                   "eyJraWQiOiJ6", "Qm9vX3Rva2Vu"};
    const std::string reply = R"({"Credentials":{"AccessKeyId":")" + secrets[0] + R"(","SecretKey":")" + secrets[1] +
                              R"(","SessionToken":")" + secrets[2] + R"("},"playerId":")" + secrets[3] +
                              R"(","Auth":")" + secrets[4] + R"(","RefreshToken":")" + secrets[5] + R"("})";
    // The whole reply has to parse first, or the failures below would prove nothing about the
    // cuts.
    ASSERT_TRUE(ParseRecord<SignInReply>(reply));
    for (std::size_t cut = 0; cut < reply.size(); ++cut) {
        SCOPED_TRACE(cut);
        engine::LogCapture capture;
        EXPECT_FALSE(ParseRecord<SignInReply>(std::string_view(reply).substr(0, cut)));
        ASSERT_EQ(capture.Lines().size(), 1u);
        const std::string line = capture.Lines()[0].text;
        // rfind with position 0 matches only at the start of the line. The fault is placed one
        // past the last byte present: a reply cut to 10 bytes reports byte 11.
        EXPECT_EQ(line.rfind("Cannot read recordtest::SignInReply: parse error at byte " + std::to_string(cut + 1) + " (",
                            0),
                  0u)
            << line;
        // "last read" is how nlohmann's own parse errors introduce the input they quote, so its
        // absence shows that their text is not passed on.
        EXPECT_EQ(line.find("last read"), std::string::npos) << line;
        for (const std::string& secret : secrets) {
            // Slides a three-byte window over the secret, so even a fragment of one is found. A
            // secret of 12 bytes is checked at offsets 0 to 9.
            for (std::size_t at = 0; at + 3 <= secret.size(); ++at) {
                ASSERT_EQ(line.find(secret.substr(at, 3)), std::string::npos) << line;
            }
        }
    }
}

// Writes open depth times, then inner, then close depth times: Nested(2, "[", "1", "]") is [[1]].
// An empty close gives a text that is cut off at its deepest point.
std::string Nested(std::size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// The positions follow from the limit of 128. With plain arrays the 129th bracket is the first one
// too deep. {"k":[ opens two levels in 6 bytes, so 64 repeats fill 384 bytes and byte 385 opens
// level 129. In the last row the stray 2 is byte 19, seven bytes after the second newline.
TEST(Record, OutsideJsonIsBoundedAndEveryFaultIsAnError) {
    const std::size_t limit = engine::JsonDepthLimit();
    // The rows below have 128, 129 and 385 written into them, so another limit must stop the test
    // here.
    ASSERT_EQ(limit, engine::kDefaultJsonDepthLimit);
    const struct {
        const char* name;
        std::string text;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {"number overflow", R"({"a":1e400})", "parse error at byte 10 (line 1, column 10): number out of range"},
        {"negative overflow", "[-1e400]", "number out of range"},
        {"underflow reads as zero", "[1e-400]", nullptr},
        {"arrays at the limit", Nested(limit, "[", "", "]"), nullptr},
        {"objects at the limit", Nested(limit, R"({"a":)", "1", "}"), nullptr},
        {"arrays past the limit", Nested(limit + 1, "[", "", "]"),
         "parse error at byte 129 (line 1, column 129): nested deeper than 128"},
        {"objects past the limit", Nested(limit + 1, R"({"a":)", "1", "}"), "nested deeper than 128"},
        {"brackets in strings do not count", Nested(limit, "[", R"("[[[{{{\"[")", "]"), nullptr},
        {"100,000 deep", Nested(100000, R"({"k":[)", "", "]}"), "at byte 385 (line 1, column 385): nested deeper"},
        {"100,000 deep and cut", Nested(100000, "[", "", ""), "nested deeper than 128"},
        {"line and column", "{\n  \"a\": 1,\n  \"b\" 2}", "parse error at byte 19 (line 3, column 7): syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<engine::Json> json = engine::ParseJson(c.text, &error);
        // Reading the text as a plain Json record must accept and refuse the same texts as
        // ParseJson.
        const std::optional<engine::Json> asRecord = ParseRecord<engine::Json>(c.text, error);
        if (c.error) {
            EXPECT_FALSE(json);
            EXPECT_FALSE(asRecord);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            EXPECT_TRUE(json) << error;
            EXPECT_TRUE(asRecord) << error;
        }
    }

    // The limit is a setting.
    engine::SetJsonDepthLimit(3);
    std::string error;
    EXPECT_TRUE(engine::ParseJson("[[[1]]]"));
    EXPECT_FALSE(engine::ParseJson("[[[[1]]]]", &error));
    EXPECT_NE(error.find("nested deeper than 3"), std::string::npos) << error;
    // The root, hand, the card and the object in rank make four levels. The depth is reported,
    // although an object in rank would also be a type fault.
    EXPECT_FALSE(ParseRecord<Player>(R"({"hand":[{"rank":{"x":[]}}]})", error));
    EXPECT_NE(error.find("nested deeper than 3"), std::string::npos) << error;
    // Zero means the default. Without this call the limit of 3 would stay in force for the tests
    // that follow.
    engine::SetJsonDepthLimit(0);
    EXPECT_EQ(engine::JsonDepthLimit(), engine::kDefaultJsonDepthLimit);
}

// The depth limit is for reading; a tree built in code may go deeper and must still be written.
// 100,000 levels would be likely to exhaust the stack if the dump used a call for each.
TEST(Record, DumpsATreeNestedDeeperThanAnyStack) {
    constexpr std::size_t kDepth = 100000;
    engine::Json root = engine::Json::object();
    engine::Json* inner = &root;
    // Each pass adds an array and an object, so i moves twice, here and at the end of the body.
    // That makes 50,000 passes, matching kDepth / 2 in the expected text.
    for (std::size_t i = 1; i < kDepth; ++i) {
        inner = &((*inner)["k"] = engine::Json::array());
        // The pointer stays good because each container gets a single child: nothing is added
        // beside it later that could move it.
        inner = &inner->emplace_back(engine::Json::object());
        ++i;
    }
    (*inner)["k"] = 1;
    EXPECT_EQ(engine::DumpJson(root), Nested(kDepth / 2, R"({"k":[)", R"({"k":1})", "]}"));
}

// Base and own fields may be mixed in any order in the text, although they are written base first.
TEST(Record, DerivedRecordReadsBaseAndOwnFields) {
    std::string error;
    const auto c = ParseRecord<Champion>(
        R"({"titles":4,"name":"Cy","extra":{"k":[1,"two"]},"hand":[{"rank":2}]})", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->titles, 4u);
    EXPECT_EQ(c->name, "Cy");
    EXPECT_EQ(c->hand.at(0).rank, 2);
    EXPECT_EQ(c->extra.dump(), R"({"k":[1,"two"]})");
    // titles is unsigned, so -1 is refused for its range and not for its type.
    EXPECT_FALSE(ParseRecord<Champion>(R"({"titles":-1})", error));
    EXPECT_NE(error.find("titles: integer out of range"), std::string::npos);
}

// FillRecord changes a record that already has values. Absent keys leave their fields alone, while
// a present array replaces the old one: tags ends as {"new"}, without "old".
TEST(Record, FillKeepsAbsentFieldsAndIsUntouchedOnFailure) {
    Player p;
    p.name = "Keep";
    p.tags = {"old"};
    EXPECT_TRUE(engine::FillRecord(R"({"score":9,"tags":["new"]})", p));
    EXPECT_EQ(p.name, "Keep");
    EXPECT_EQ(p.score, 9);
    EXPECT_EQ(p.tags, std::vector<std::string>{"new"});

    engine::LogCapture capture;
    // The score of 10 is valid and comes before the faulty name, yet p.score stays 9: a failed
    // fill applies none of the fields.
    EXPECT_FALSE(engine::FillRecord(R"({"score":10,"name":5})", p));
    EXPECT_EQ(p.score, 9);
    EXPECT_EQ(p.name, "Keep");
    EXPECT_TRUE(capture.Contains("name: expected string"));
}

TEST(Record, DumpReplacesInvalidUtf8) {
    Player p;
    // The literal is split because a hex escape takes every hex digit that follows: "\xffb" would
    // be read as one escape.
    p.name = "a\xff" "b";
    // \xc3 starts a two-byte sequence that never ends, and it stands in a key: keys are repaired
    // as values are.
    p.stats["k\xc3"] = 1;
    const std::string dumped = DumpRecord(p);
    EXPECT_NE(dumped.find("\"name\":\"a\xEF\xBF\xBD" "b\""), std::string::npos) << dumped;
    EXPECT_NE(dumped.find("\"k\xEF\xBF\xBD\":1"), std::string::npos) << dumped;

    // One replacement per maximal ill-formed part; well-formed neighbours survive.
    const std::pair<std::string, std::string> cases[] = {
        {"\xe2\x82", "\xEF\xBF\xBD"},                          // truncated three-byte sequence
        {"\xe2\x82" "A", "\xEF\xBF\xBD" "A"},
        {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},             // overlong: two bad bytes
        {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xf4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // beyond U+10FFFF
        {"\xf0\x9d\x84\x9e\xff", "\xf0\x9d\x84\x9e\xEF\xBF\xBD"},
    };
    // \xe2\x82 is a valid beginning of a longer character and is replaced as one part. In
    // \xed\xa0\x80 the second byte may not follow the first, so each of the three bytes gets its
    // own replacement.
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(engine::DumpJson(engine::Json(raw)), "\"" + expected + "\"");
    }
}

// Apart from the shortest doubles, the project's dump writes what the library writes.
TEST(Record, DumpMatchesTheLibraryOnOrdinaryValues) {
    const engine::Json document = engine::Json::parse(
        R"({"z":1,"a":[true,false,null,-12,18446744073709551615,0.5,25.1,100.0,-0.0],)"
        R"("s":"quote \" backslash \\ slash / \b\f\n\r\t \u0001\u001f \u007f é € 𝄞",)"
        R"("nested":{"empty":{},"list":[],"text":""}})");
    EXPECT_EQ(engine::DumpJson(document), document.dump());
}

TEST(Record, RoundTripsAndWorksThroughTheJsonLibrary) {
    Champion c;
    c.name = "Dee";
    // A level of 0 is a value, not an empty optional. If reading lost it, the second dump would
    // say null.
    c.level = 0;
    c.hand = {{1, Suit::Spades}, {2, Suit::Hearts}};
    c.stats = {{"x", -3}};
    c.extra = engine::Json::parse(R"({"z":1,"a":2})");
    const std::string text = DumpRecord(c);
    const auto back = ParseRecord<Champion>(text);
    ASSERT_TRUE(back);
    // Comparing dumps covers all the written fields at once, including the order of the keys in
    // extra, where z stands before a.
    EXPECT_EQ(DumpRecord(*back), text);

    // to_json / from_json are there for both JSON types.
    const engine::Json ordered = c;
    EXPECT_EQ(ordered.get<Champion>().hand.at(0).suit, Suit::Spades);
    const nlohmann::json sorted = Card{5, Suit::Spades};
    EXPECT_EQ(sorted.dump(), R"({"rank":5,"suit":3})");
    EXPECT_EQ(sorted.get<Card>().rank, 5);
}

// ReadRecord starts from a value that is already parsed, so one member of a message can be read as
// a record by itself.
TEST(Record, ReadsParsedValuesAndWholeArrays) {
    const auto message = engine::ParseJson(R"({"action":"deal","card":{"rank":9}})");
    ASSERT_TRUE(message);
    const auto card = engine::ReadRecord<Card>((*message)["card"]);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->rank, 9);
    std::string error;
    EXPECT_FALSE(engine::ReadRecord<Card>((*message)["action"], &error));
    // The fault is in the value itself, so the message has no field path in front.
    EXPECT_EQ(error, "expected object, got string");
    EXPECT_FALSE(engine::ParseJson("{]", &error));

    // The top level may also be an array of records, read straight into a vector.
    const auto cards = ParseRecord<std::vector<Card>>(R"([{"rank":1},{"rank":2,"suit":3}])");
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->size(), 2u);
    EXPECT_EQ((*cards)[1].suit, Suit::Spades);
}

// The fast reader gives what the tree's reader gives: the same record, or the same refusal in the
// same words.
template <class T>
void ExpectReadersAgree(std::string_view text) {
    std::string fastError;
    std::string treeError;
    const std::optional<T> fast = ParseRecord<T>(text, fastError);
    const std::optional<T> tree = engine::record_detail::ParseRecordThroughTree<T>(text, treeError);
    // An ASSERT, because the dumps below dereference both results. It ends only this helper, so
    // the caller goes on with its next text.
    ASSERT_EQ(fast.has_value(), tree.has_value()) << "fast: " << fastError << "; tree: " << treeError;
    EXPECT_EQ(fastError, treeError);
    if (fast) {
        // The dumps stand in for the records, which define no equality of their own.
        EXPECT_EQ(DumpRecord(*fast), DumpRecord(*tree));
    }
}

TEST(Record, TheFastReaderAgreesWithTheTreesReader) {
    // What is checked is agreement, not a fixed outcome, as each text is read as several types:
    // [1,2] is no Player, but it is well-formed JSON. The explicit length in std::string("{}\0",
    // 3) keeps the zero byte in the text. With "[]" inside, 128 nested objects make 129 levels,
    // one too many, and 127 make exactly 128.
    const std::string cases[] = {
        // accepted
        R"({"name":"Bo","score":3,"rating":25.1,"balance":-0.0,"active":true,"level":null,)"
        R"("hand":[{"rank":1,"suit":3},{}],"stats":{"b":2,"a":1},"tags":["x","\u00e9\ud834\udd1e"]})",
        R"({"tags":["t"],"name":"Z","unknown":{"deep":[1,{"x":null}]},"score":1})",
        R"({"score":1,"score":2,"stats":{"a":1,"b":2,"a":3},"hand":[{"rank":1,"rank":4}]})",  // last value wins
        R"({"score":"x","score":5})",                        // only the last value is read
        R"({"stats":{"a":"x","a":1}})",
        R"({"balance":18446744073709551616,"rating":-9223372036854775809})",  // past 64 bits: a float
        "\xEF\xBB\xBF{\"name\":\"bom\"}",                       // a byte order mark
        R"({"score":-0,"balance":1e-400,"rating":1E+2})",
        " \t\r\n{\"name\":\"\\u0000\"} \n",
        // refused
        "", "   ", "nul", "{", R"({"name":)", R"({"name":"a"} x)", std::string("{}\0", 3), R"([1,2,])", R"({"a":1,})", "01",
        R"({"score":1e400})", R"({"x":-1e400})", R"({"name":"\ud800"})", R"({"name":"\udc00"})",
        "{\"name\":\"a\x01\"}", "{\"name\":\"a\xff\"}", "{\"name\":\"\xc0\xaf\"}", "{\"name\":\"\xed\xa0\x80\"}",
        "{\"x\":\xe2\x82\xac}", R"({"name":"\x"})",
        R"([1,2])", "null", R"({"name":5})", R"({"active":1})", R"({"tags":{}})", R"({"stats":{"a":"x"}})",
        R"({"hand":[{"rank":1},{"rank":true}]})", R"({"score":2.5})", R"({"score":3000000000})",
        R"({"score":-3000000000})", R"({"rating":1e300})", R"({"hand":[{"suit":"Spades"}]})",
        R"({"score":"x","name":5})", R"({"name":5,"score":"x"})",  // the record's order names the fault
        R"({"score":18446744073709551615})", R"({"score":18446744073709551616})",
        Nested(engine::kDefaultJsonDepthLimit, R"({"tags":)", "[]", "}"),
        Nested(engine::kDefaultJsonDepthLimit - 1, R"({"tags":)", "[]", "}"),
        Nested(engine::kDefaultJsonDepthLimit - 1, R"({"x":)", "1", "}"),
        Nested(100000, "[", "", "]"),
    };
    for (const std::string& text : cases) {
        // Shortened, since one of the texts is 200,000 bytes long.
        SCOPED_TRACE(text.substr(0, 80));
        ExpectReadersAgree<Player>(text);
        ExpectReadersAgree<Champion>(text);
        ExpectReadersAgree<std::optional<engine::Json>>(text);
        ExpectReadersAgree<std::map<std::string, engine::Json>>(text);
    }
    ExpectReadersAgree<std::vector<TableSeat>>(R"([{"seat":1,"bets":[0.5,3]},{"seat":2},null])");
    // 1e39 is an ordinary double but lies above the largest float, about 3.4e38.
    ExpectReadersAgree<std::vector<TableSeat>>(R"([{"seat":1,"bets":[1e39]}])");
    // 255 is the last value a std::uint8_t holds; 256 is one too many.
    ExpectReadersAgree<std::vector<std::uint8_t>>("[0,255,256]");
    // std::vector<bool> packs its elements and gives out proxies, so no bool& can be bound to one
    // of them.
    ExpectReadersAgree<std::vector<bool>>("[true,false,null,1]");
    // Well-formed text never falls back to the tree.
    bool read = false;
    // ParseFast is called directly, because agreement alone could not show which reader had
    // produced the record.
    EXPECT_TRUE(engine::record_detail::ParseFast(cases[0], [&](const engine::record_detail::Value&) { read = true; }));
    EXPECT_TRUE(read);
}

TEST(Record, TheReadersAgreeOnEverySampleReply) {
    namespace fs = std::filesystem;
    std::size_t samples = 0;
    for (const char* folder : {"data/testdata", "platform/engine/testdata"}) {
        // Throws when the folder does not exist, so a missing directory fails the test instead of
        // being skipped.
        for (const auto& entry : fs::directory_iterator(fs::path(ORVEL_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            SCOPED_TRACE(entry.path().string());
            const std::optional<std::string> text = engine::Files::Read(entry.path().string());
            ASSERT_TRUE(text);
            // Read as plain Json, because the samples have no single record type in common.
            ExpectReadersAgree<engine::Json>(*text);
            ++samples;
        }
    }
    // Without this, folders holding no .json file would let the test pass with nothing compared.
    EXPECT_GT(samples, 0u);
}

// EXPECT_NONFATAL_FAILURE passes only if its statement raises exactly one nonfatal failure
// containing the given text. So an unknown key and an absent sample must each be reported as a
// test failure, not merely returned as an empty result.
TEST(RecordSample, ComparesTheDumpWithTheSample) {
    const auto seat = orvel::testing::ParseSample<TableSeat>("platform/engine/testdata/table_seat.json");
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->seat, 3);
    EXPECT_EQ(seat->bets.size(), 3u);
    // A key the record does not keep is a failure of the record, not of the sample.
    EXPECT_NONFATAL_FAILURE(
        orvel::testing::ParseSample<TableSeat>("platform/engine/testdata/table_seat_unknown_key.json"),
        "/tip: not written back");
    EXPECT_NONFATAL_FAILURE(orvel::testing::ParseSample<TableSeat>("platform/engine/testdata/absent.json"),
                            "no sample");
}

}  // namespace
