#pragma once
// The realtime channel's records: one JSON object per text frame, whose "action" names its
// kind (case-sensitive). Outgoing records name themselves when constructed; the socket manager
// stamps them and the transport writes them, base keys first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/friends_records.h"
#include "data/play_records.h"
#include "data/player_records.h"
#include "data/ranking_records.h"
#include "platform/engine/event.h"
#include "platform/engine/record.h"

namespace Quinterra::WebSockets {

enum class MessageType : std::int32_t {
    unknown = 0,
    ping = 1,
    pong = 2,
    friendRequest = 3,
    friendRequestAccept = 4,
    friendRequestReject = 5,
    playerDataChange = 6,
    connect = 7,
    disconnect = 8,
    matchEnd = 9,
    rankEnd = 10,
    tournEnd = 11,
    challenge = 12,
    playerRealBalanceChange = 13,
    playerFakeBalanceChange = 14,
    notification = 15,
    intersitial = 16,
    onPlayerTournChange = 17,
};

inline constexpr int kMessageTypeCount = 18;

// The action text of a type; "" outside the enumeration.
std::string_view ToString(MessageType type);
// The exact (case-sensitive) name; otherwise nothing, with why in `error`.
std::optional<MessageType> ParseMessageType(std::string_view action, std::string& error);

// The wire's "timeStamp": milliseconds since 1970 modulo 2^32 when sent. Received, any number
// is taken modulo 2^32 and any other value reads as 0: nobody reads it, so it never fails a frame.
struct MessageTimeStamp {
    std::uint32_t value = 0;

    MessageTimeStamp() = default;
    MessageTimeStamp(std::uint32_t v) : value(v) {}  // NOLINT: reads as the number it holds
    operator std::uint32_t() const { return value; }  // NOLINT
    // The stamp of an instant given in milliseconds since 1970.
    static MessageTimeStamp FromUnixMilliseconds(std::int64_t milliseconds);
};

void to_json(engine::Json& json, const MessageTimeStamp& stamp);
void from_json(const engine::Json& json, MessageTimeStamp& stamp);

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual void SetAction(MessageType _messageType) = 0;
    virtual std::unique_ptr<IMessage> Clone() const = 0;
    virtual MessageType GetMessageType() = 0;

    // The whole record as one JSON text.
    virtual std::string ToJsonText() const = 0;
    virtual void SetTimeStamp(std::uint32_t stamp) = 0;
};

class Message : public IMessage {
public:
    std::string action;
    // The parsed type; unknown (0) until resolved. Never written.
    MessageType m_messageType = MessageType::unknown;
    MessageTimeStamp timeStamp;

    void SetAction(MessageType _messageType) override;
    // A bare record with this one's action and time stamp only.
    std::unique_ptr<IMessage> Clone() const override;
    // The cached type, else `action` parsed (and cached); 0, and an error line, when it names none.
    MessageType GetMessageType() override;
    std::string ToJsonText() const override;
    void SetTimeStamp(std::uint32_t stamp) override { timeStamp = stamp; }
};

// Not an aggregate (virtual functions), and the type cache is run state.
ORVEL_RECORD_UNCOUNTED(Message, action, timeStamp)

// A record class that names itself and writes itself whole.
template <class Self, MessageType Type>
class MessageOf : public Message {
public:
    static constexpr MessageType kType = Type;
    MessageOf() { SetAction(Type); }
    std::string ToJsonText() const override { return engine::DumpRecord(static_cast<const Self&>(*this)); }
};

class Ping : public MessageOf<Ping, MessageType::ping> {};
class Pong : public MessageOf<Pong, MessageType::pong> {};
class EndTournMessage : public MessageOf<EndTournMessage, MessageType::tournEnd> {};
class PlayerTournChanged : public MessageOf<PlayerTournChanged, MessageType::onPlayerTournChange> {};

class FriendRequestMessage : public MessageOf<FriendRequestMessage, MessageType::friendRequest> {
public:
    std::string playerId;
    FriendsData player;
};

class FriendRequestAcceptedMessage : public MessageOf<FriendRequestAcceptedMessage, MessageType::friendRequestAccept> {
public:
    std::string playerId;
};

class FriendRequestRejectedMessage : public MessageOf<FriendRequestRejectedMessage, MessageType::friendRequestReject> {
public:
    std::string playerId;
};

class PlayerDataChangeMessage : public MessageOf<PlayerDataChangeMessage, MessageType::playerDataChange> {
public:
    FriendsData player;
};

class OnConnectMessage : public MessageOf<OnConnectMessage, MessageType::connect> {
public:
    std::string playerId;
};

class OnDisconnectMessage : public MessageOf<OnDisconnectMessage, MessageType::disconnect> {
public:
    std::string playerId;
};

class EndMatchMessage : public MessageOf<EndMatchMessage, MessageType::matchEnd> {
public:
    MatchEndData match;
};

class EndRankingMessage : public MessageOf<EndRankingMessage, MessageType::rankEnd> {
public:
    // Missing when the frame carried none.
    std::optional<RankingResultsData> data;
};

class IncomingChallengeMessage : public MessageOf<IncomingChallengeMessage, MessageType::challenge> {
public:
    Player player;
};

// The balance is optional so that a push without one can be told from a zero balance.
class RealBalanceChange : public MessageOf<RealBalanceChange, MessageType::playerRealBalanceChange> {
public:
    std::optional<PlayerBalance> balance;
};

class FakeBalanceChange : public MessageOf<FakeBalanceChange, MessageType::playerFakeBalanceChange> {
public:
    std::optional<PlayerBalance> balance;
};

class NotificationMessage : public MessageOf<NotificationMessage, MessageType::notification> {
public:
    struct Localization {
        std::string lang;
        std::string text;
    };

    std::vector<Localization> msg;

    // The asked language's text, else the fallback language's ("en_GB"), both ignoring case,
    // else the first entry's; "" when there is none.
    std::string GetMessage(const std::string& ISO) const;
};

// The record classes are not aggregates (virtual functions): their fields are listed by hand.
// Those without fields of their own are read and written as their base, Message.
ORVEL_RECORD_DERIVED_UNCOUNTED(FriendRequestMessage, Message, playerId, player)
ORVEL_RECORD_DERIVED_UNCOUNTED(FriendRequestAcceptedMessage, Message, playerId)
ORVEL_RECORD_DERIVED_UNCOUNTED(FriendRequestRejectedMessage, Message, playerId)
ORVEL_RECORD_DERIVED_UNCOUNTED(PlayerDataChangeMessage, Message, player)
ORVEL_RECORD_DERIVED_UNCOUNTED(OnConnectMessage, Message, playerId)
ORVEL_RECORD_DERIVED_UNCOUNTED(OnDisconnectMessage, Message, playerId)
ORVEL_RECORD_DERIVED_UNCOUNTED(EndMatchMessage, Message, match)
ORVEL_RECORD_DERIVED_UNCOUNTED(EndRankingMessage, Message, data)
ORVEL_RECORD_DERIVED_UNCOUNTED(IncomingChallengeMessage, Message, player)
ORVEL_RECORD_DERIVED_UNCOUNTED(RealBalanceChange, Message, balance)
ORVEL_RECORD_DERIVED_UNCOUNTED(FakeBalanceChange, Message, balance)
ORVEL_RECORD(NotificationMessage::Localization, lang, text)
ORVEL_RECORD_DERIVED_UNCOUNTED(NotificationMessage, Message, msg)

class MessageFactory {
public:
    // The typed record of that type read from the whole text; nothing for unknown, a value
    // outside 1..17, or text the record cannot be read from.
    static std::unique_ptr<IMessage> CreateFromJson(MessageType _msgType, const std::string& _jsonMessage);
};

// Listeners of one message type, called in the order they were added.
using MessageEvent = engine::Event<IMessage&>;
using MessageCallback = MessageEvent::Handler;

// One incoming text frame decoded as the channel reads it, every line logged; nothing when
// it is dropped.
std::unique_ptr<IMessage> DecodeMessage(const std::string& text);

}  // namespace Quinterra::WebSockets
