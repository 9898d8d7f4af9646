/*
 * Checks the realtime records from both ends: the names and JSON they write, and what a text frame
 * becomes when it is read back. The wider tests are tables run through one loop, so a new case is
 * a new row. MessageFactory is called directly to pin down which types it accepts, while
 * DecodeMessage is driven for time stamps and for the log lines a frame leaves. Where a read may
 * give nothing, the pointer is asserted before it is used.
 */
#include "backend/realtime/messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/testing/runtime_fixture.h"

namespace Quinterra {}

namespace orvel::testing {
using namespace ::Quinterra;
using namespace ::Quinterra::WebSockets;

class MessagesTest : public RuntimeTest {};

TEST_F(MessagesTest, EveryTypeNamesItselfExactlyAndOnlyExactNamesParse) {
    // Ordered by enum value, since the loop below uses the index as the MessageType. A new type
    // needs its name here as well as a higher kMessageTypeCount, or the loop reads past the end of
    // the array.
    const char* names[] = {"unknown",
                           "ping",
                           "pong",
                           "friendRequest",
                           "friendRequestAccept",
                           "friendRequestReject",
                           "playerDataChange",
                           "connect",
                           "disconnect",
                           "matchEnd",
                           "rankEnd",
                           "tournEnd",
                           "challenge",
                           "playerRealBalanceChange",
                           "playerFakeBalanceChange",
                           "notification",
                           "intersitial",
                           "onPlayerTournChange"};
    for (int i = 0; i < kMessageTypeCount; ++i) {
        EXPECT_EQ(ToString(static_cast<MessageType>(i)), names[i]);
        std::string error;
        EXPECT_EQ(ParseMessageType(names[i], error), static_cast<MessageType>(i)) << names[i];
    }
    // Near misses: wrong case, the dictionary spelling of "intersitial", empty text, a number and
    // a trailing space. Nothing is trimmed, folded or read as a numeric type, and each refusal
    // must give a reason.
    for (const char* other : {"Ping", "PING", "interstitial", "", "18", "ping "}) {
        std::string error;
        EXPECT_FALSE(ParseMessageType(other, error)) << other;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(MessagesTest, RecordsNameThemselvesAndWriteTheBaseKeysFirst) {
    Ping ping;
    // The time stamp stays 0 because only sending stamps a record; constructing it sets just the
    // action.
    EXPECT_EQ(ping.ToJsonText(), R"({"action":"ping","timeStamp":0})");
    OnConnectMessage online;
    online.playerId = "p1";
    online.timeStamp = 7;
    EXPECT_EQ(online.ToJsonText(), R"({"action":"connect","timeStamp":7,"playerId":"p1"})");
    NotificationMessage notification;
    EXPECT_EQ(notification.GetMessageType(), MessageType::notification);
    EXPECT_EQ(Message().action, "");
}

TEST_F(MessagesTest, CloneKeepsTheActionAndTimeStampOnly) {
    EndMatchMessage end;
    end.match.id = "m1";
    end.timeStamp = 42;
    std::unique_ptr<IMessage> clone = end.Clone();
    auto* bare = dynamic_cast<Message*>(clone.get());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(dynamic_cast<EndMatchMessage*>(clone.get()), nullptr);
    // Must come before the GetMessageType call below, which parses the action and caches the
    // result in this same field.
    EXPECT_EQ(bare->m_messageType, MessageType::unknown);
    EXPECT_EQ(clone->GetMessageType(), MessageType::matchEnd);
    EXPECT_EQ(clone->ToJsonText(), R"({"action":"matchEnd","timeStamp":42})");
}

TEST_F(MessagesTest, TimeStampsWrapAndNeverFailARead) {
    // 2^32 + 5 milliseconds leaves 5 after the wrap.
    EXPECT_EQ(MessageTimeStamp::FromUnixMilliseconds(4294967296LL + 5).value, 5u);
    struct Row {
        const char* stamp;
        std::uint32_t read;
    };
    // Each stamp is raw JSON spliced into the frame. 4294967301 is 2^32 + 5 and gives 5, -1 wraps
    // to 2^32 - 1, and 1e20 leaves 1661992960 modulo 2^32. A quoted number counts as text and
    // gives 0, while 5.9 loses its fraction.
    const Row rows[] = {{"12", 12},        {"4294967301", 5}, {"-1", 4294967295u}, {"1e20", 1661992960u},
                        {"\"12\"", 0},     {"true", 0},       {"null", 0},         {"[1]", 0},
                        {"5.9", 5}};
    for (const Row& row : rows) {
        auto record = DecodeMessage(std::string(R"({"action":"tournEnd","timeStamp":)") + row.stamp + "}");
        ASSERT_NE(record, nullptr) << row.stamp;
        EXPECT_EQ(dynamic_cast<Message&>(*record).timeStamp.value, row.read) << row.stamp;
    }
}

TEST_F(MessagesTest, TheFactoryReadsTypesOneToSeventeenOnly) {
    EXPECT_EQ(MessageFactory::CreateFromJson(MessageType::unknown, R"({"action":"unknown"})"), nullptr);
    // The text names a valid type, yet the result is nothing: the type argument picks the record,
    // not the action in the JSON.
    EXPECT_EQ(MessageFactory::CreateFromJson(static_cast<MessageType>(18), R"({"action":"ping"})"), nullptr);
    auto notice = MessageFactory::CreateFromJson(MessageType::intersitial, R"({"action":"intersitial"})");
    ASSERT_NE(dynamic_cast<NotificationMessage*>(notice.get()), nullptr);
    // This type shares NotificationMessage, whose constructor names it "notification"; the action
    // read from the text has to replace that name.
    EXPECT_EQ(notice->GetMessageType(), MessageType::intersitial);
    auto balance = MessageFactory::CreateFromJson(
        MessageType::playerRealBalanceChange, R"({"action":"playerRealBalanceChange","balance":{"real":3.5,"bonus":1}})");
    auto* real = dynamic_cast<RealBalanceChange*>(balance.get());
    ASSERT_NE(real, nullptr);
    ASSERT_TRUE(real->balance);
    EXPECT_FLOAT_EQ(real->balance->real, 3.5f);
}

// Each row: the frame, the record class it gives (or none) and the log lines it leaves.
TEST_F(MessagesTest, DecodingKeepsGoodFramesAndLogsWhatItDrops) {
    // The raw prefix has a colon after OnMessage where the parse failure has a dash, so counting
    // one does not pick up the other.
    const std::string raw = "[Sockets WebSocketTransport] OnMessage: ";
    const std::string typeError = "[WebSocket Message] Unknown message type received : ";
    const std::string parseFailure = "[Sockets WebSocketTransport] OnMessage- It was not possible parse message: ";
    struct Row {
        std::string frame;
        bool delivered;
        std::size_t typeErrors;
        std::size_t rawLines;  // the raw line, or the step-6 line for text that does not read
        std::size_t parseFailures;
    };
    // A name that does not parse leaves two type lines and a parse failure, while "unknown" parses
    // but has no record, so only the failure is logged. Text that is not an object with a string
    // action leaves one line. A playerId of 7 fails the record's own read, whereas a missing
    // player or a bad time stamp does not. The pong is delivered without a raw line.
    const Row rows[] = {
        {R"({"action":"Ping"})", false, 2, 1, 1},
        {R"({"action":"PONG"})", false, 2, 1, 1},
        {R"({"timeStamp":1})", false, 2, 1, 1},
        {R"({"action":"nothing"})", false, 2, 1, 1},
        {R"({"action":"unknown"})", false, 0, 1, 1},
        {"{", false, 0, 1, 0},
        {R"({"action":5})", false, 0, 1, 0},
        {R"([1,2])", false, 0, 1, 0},
        {R"({"action":"connect","playerId":7})", false, 0, 1, 1},
        {R"({"action":"matchEnd","match":{"id":"m"},"extra":{"x":1}})", true, 0, 1, 0},
        {R"({"action":"friendRequest"})", true, 0, 1, 0},
        {R"({"action":"tournEnd","timeStamp":"soon"})", true, 0, 1, 0},
        {R"({"action":"pong","timeStamp":99999999999})", true, 0, 0, 0},
    };
    for (const Row& row : rows) {
        // Counts are per row, so the lines of the row before must go first.
        log.Clear();
        std::unique_ptr<IMessage> record = DecodeMessage(row.frame);
        EXPECT_EQ(record != nullptr, row.delivered) << row.frame;
        EXPECT_EQ(log.Count(typeError), row.typeErrors) << row.frame;
        EXPECT_EQ(log.Count(raw), row.rawLines) << row.frame;
        EXPECT_EQ(log.Count(parseFailure), row.parseFailures) << row.frame;
    }
}

TEST_F(MessagesTest, ANotificationPicksTheAskedLanguageThenTheFallbackThenTheFirst) {
    NotificationMessage notice;
    EXPECT_EQ(notice.GetMessage("es_ES"), "");
    // Neither the fallback nor the asked language stands first, so a lookup that simply took the
    // first entry would fail here. The odd casing of both entries tests the case-blind match.
    notice.msg = {{"fr_FR", "bonjour"}, {"EN_gb", "hello"}, {"es_es", "hola"}};
    EXPECT_EQ(notice.GetMessage("ES_ES"), "hola");
    EXPECT_EQ(notice.GetMessage("de_DE"), "hello");
    notice.msg = {{"fr_FR", "bonjour"}, {"it_IT", "ciao"}};
    EXPECT_EQ(notice.GetMessage("de_DE"), "bonjour");
}

}  // namespace orvel::testing
