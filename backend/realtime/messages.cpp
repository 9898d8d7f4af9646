/*
 * Turns the text of realtime messages into typed records. DecodeMessage reads the text twice:
 * first as a plain Message, whose action names the type, then through MessageFactory as the record
 * belonging to that type. Names and enum values are matched through one table, used in both
 * directions. A text that fails at either step is logged as an error and gives a null pointer, so
 * callers must check for it. Time stamps are reduced to 32 bits whichever number form the JSON
 * uses.
 */
#include "backend/realtime/messages.h"

#include <array>
#include <cmath>

#include "core/log.h"
#include "core/log_masking.h"
#include "platform/base/strings.h"

namespace Quinterra::WebSockets {
namespace {

// Indexed by the numeric value of MessageType, so the order must follow the enum. The strings are
// compared exactly as spelled here; changing one stops messages with that action from being
// recognised. A missing entry would still compile, leaving an empty name at the end.
constexpr std::array<std::string_view, kMessageTypeCount> kNames{
    "unknown",          "ping",
    "pong",             "friendRequest",
    "friendRequestAccept", "friendRequestReject",
    "playerDataChange", "connect",
    "disconnect",       "matchEnd",
    "rankEnd",          "tournEnd",
    "challenge",        "playerRealBalanceChange",
    "playerFakeBalanceChange", "notification",
    "intersitial",      "onPlayerTournChange",
};

// The localization's fallback language.
constexpr std::string_view kFallbackLanguage = "en_GB";

constexpr std::uint64_t kStampModulus = std::uint64_t{1} << 32;

// Gives null when the text does not fit T. The parser's error text is dropped here; DecodeMessage
// logs the message itself instead.
template <class T>
std::unique_ptr<IMessage> Parse(const std::string& text) {
    std::string error;
    std::optional<T> record = engine::ParseRecord<T>(text, error);
    if (!record) return nullptr;
    return std::make_unique<T>(std::move(*record));
}

}  // namespace

std::string_view ToString(MessageType type) {
    const auto index = static_cast<std::int32_t>(type);
    // An enum can hold a number outside its named values, so the range is checked before indexing.
    // SetAction then stores an empty action.
    if (index < 0 || index >= kMessageTypeCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<MessageType> ParseMessageType(std::string_view action, std::string& error) {
    if (action.empty()) {
        error = "the action is empty";
        return std::nullopt;
    }
    // The match is exact, including case. The entry at index 0 takes part too, so an action of
    // "unknown" parses successfully and sets no error.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == action) return static_cast<MessageType>(i);
    }
    error = "no message type is named \"" + std::string(action) + "\"";
    return std::nullopt;
}

MessageTimeStamp MessageTimeStamp::FromUnixMilliseconds(std::int64_t milliseconds) {
    return MessageTimeStamp(static_cast<std::uint32_t>(static_cast<std::uint64_t>(milliseconds) % kStampModulus));
}

void to_json(engine::Json& json, const MessageTimeStamp& stamp) { json = stamp.value; }

void from_json(const engine::Json& json, MessageTimeStamp& stamp) {
    if (json.is_number_unsigned()) {
        stamp.value = static_cast<std::uint32_t>(json.get<std::uint64_t>() % kStampModulus);
    } else if (json.is_number_integer()) {
        // The cast to unsigned wraps negative numbers, so -1 becomes 4294967295.
        stamp.value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(json.get<std::int64_t>()) % kStampModulus);
    } else if (json.is_number_float()) {
        const double v = json.get<double>();
        // Infinity and NaN have no remainder, and converting NaN to an integer is undefined.
        if (!std::isfinite(v)) {
            stamp.value = 0;
            return;
        }
        // Wraps before the conversion, since a double outside the 32-bit range must not be cast.
        // fmod keeps the sign, so -1.5 is cut to -1 and then raised to 4294967295, the same as the
        // integer -1.
        double wrapped = std::fmod(std::trunc(v), static_cast<double>(kStampModulus));
        if (wrapped < 0) wrapped += static_cast<double>(kStampModulus);
        stamp.value = static_cast<std::uint32_t>(wrapped);
    } else {
        // A string, null or other kind counts as 0 instead of throwing, so a bad stamp alone does
        // not reject the message.
        stamp.value = 0;
    }
}

// ---- Message

void Message::SetAction(MessageType _messageType) { action = std::string(ToString(_messageType)); }

// Copies the two common fields only; the type already worked out is not carried over.
std::unique_ptr<IMessage> Message::Clone() const {
    auto clone = std::make_unique<Message>();
    clone->action = action;
    clone->timeStamp = timeStamp;
    return clone;
}

MessageType Message::GetMessageType() {
    // A type once found is kept and action is not searched again. A name missing from the table is
    // searched and logged at each call.
    if (m_messageType != MessageType::unknown) return m_messageType;
    std::string error;
    if (std::optional<MessageType> parsed = ParseMessageType(action, error)) {
        m_messageType = *parsed;
        return *parsed;
    }
    // The error text quotes the received action, hence the masking.
    Log::Show("[WebSocket Message] Unknown message type received : " + MaskSecrets(error), Log::LogType::ERROR);
    return MessageType::unknown;
}

std::string Message::ToJsonText() const { return engine::DumpRecord(*this); }

// Tries the wanted language, then en_GB, then the first entry. With fr_FR and en_GB held, "de_DE"
// gives the en_GB text; with fr_FR alone, it gives that one. The separate passes keep an earlier
// en_GB entry from winning over a real match.
std::string NotificationMessage::GetMessage(const std::string& ISO) const {
    for (const Localization& entry : msg) {
        if (base::AsciiEqualsIgnoreCase(entry.lang, ISO)) return entry.text;
    }
    for (const Localization& entry : msg) {
        if (base::AsciiEqualsIgnoreCase(entry.lang, kFallbackLanguage)) return entry.text;
    }
    return msg.empty() ? std::string() : msg.front().text;
}

// ---- reading

std::unique_ptr<IMessage> MessageFactory::CreateFromJson(MessageType _msgType, const std::string& _jsonMessage) {
    // Without a default label the compiler can warn when a new type has no case. A value outside
    // the enum falls through to the null return.
    switch (_msgType) {
        case MessageType::ping: return Parse<Ping>(_jsonMessage);
        case MessageType::pong: return Parse<Pong>(_jsonMessage);
        case MessageType::friendRequest: return Parse<FriendRequestMessage>(_jsonMessage);
        case MessageType::friendRequestAccept: return Parse<FriendRequestAcceptedMessage>(_jsonMessage);
        case MessageType::friendRequestReject: return Parse<FriendRequestRejectedMessage>(_jsonMessage);
        case MessageType::playerDataChange: return Parse<PlayerDataChangeMessage>(_jsonMessage);
        case MessageType::connect: return Parse<OnConnectMessage>(_jsonMessage);
        case MessageType::disconnect: return Parse<OnDisconnectMessage>(_jsonMessage);
        case MessageType::matchEnd: return Parse<EndMatchMessage>(_jsonMessage);
        case MessageType::rankEnd: return Parse<EndRankingMessage>(_jsonMessage);
        case MessageType::tournEnd: return Parse<EndTournMessage>(_jsonMessage);
        case MessageType::challenge: return Parse<IncomingChallengeMessage>(_jsonMessage);
        case MessageType::playerRealBalanceChange: return Parse<RealBalanceChange>(_jsonMessage);
        case MessageType::playerFakeBalanceChange: return Parse<FakeBalanceChange>(_jsonMessage);
        // Both types share one record, so only the action tells them apart afterwards.
        case MessageType::notification:
        case MessageType::intersitial: return Parse<NotificationMessage>(_jsonMessage);
        case MessageType::onPlayerTournChange: return Parse<PlayerTournChanged>(_jsonMessage);
        case MessageType::unknown: break;
    }
    return nullptr;
}

std::unique_ptr<IMessage> DecodeMessage(const std::string& text) {
    std::string error;
    std::optional<Message> base = engine::ParseRecord<Message>(text, error);
    if (!base) {
        Log::Show("[Sockets WebSocketTransport] OnMessage: " + error, Log::LogType::ERROR);
        return nullptr;
    }
    std::unique_ptr<IMessage> record = MessageFactory::CreateFromJson(base->GetMessageType(), text);
    // Pongs are left out of the log unless they fail to parse, which the check below still
    // reports.
    if (base->GetMessageType() != MessageType::pong)
        Log::Show("[Sockets WebSocketTransport] OnMessage: " + MaskSecrets(text));
    if (!record) {
        Log::Show("[Sockets WebSocketTransport] OnMessage- It was not possible parse message: " + MaskSecrets(text),
                  Log::LogType::ERROR);
    }
    return record;
}

}  // namespace Quinterra::WebSockets
