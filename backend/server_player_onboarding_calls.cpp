// A new player's first calls, most before any session exists: the onboarding variant, nickname
// proposal and checks, the onboarding events and the install attribution.
#include <utility>

#include "backend/hub_link.h"
#include "backend/server_player_calls.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "platform/base/encoding.h"
#include "platform/engine/routine.h"

namespace Quinterra {
namespace {

constexpr const char* kNicknameTaken = "nicknameAlreadyTaken";

// What the transport says of a request that found no network.
constexpr const char* kOffline = "offline";
// ... and of a reply with that HTTP status.
constexpr const char* kNotFound = "HTTP 404";

}  // namespace

// ---- onboarding variant

void ServerPlayerCalls::GetOnBoardingType(FlagTextCallback callback) {
    StartOnManager(GetRandomOnboarding(std::move(callback)), "GetOnBoardingType");
}

engine::Routine ServerPlayerCalls::GetRandomOnboarding(FlagTextCallback callback) {
    Result<OnBoardingTypenData> type;
    engine::Routine get = GetWithoutSession(type, "players/onBoarding");
    co_await get;
    if (!type) {
        if (callback) callback(false, "");
        Log::Show("ERROR GETTING RANDOM ONBOARDING", Log::LogType::MESSAGE);
        co_return;
    }
    if (callback) callback(true, type->onBoardingType);
}

// ---- nickname

void ServerPlayerCalls::GetAvailableNick(FlagTextCallback callback, bool autoAlias, std::string nickName) {
    StartOnManager(GetRandomNick(std::move(callback), autoAlias, std::move(nickName)), "GetAvailableNick");
}

engine::Routine ServerPlayerCalls::GetRandomNick(FlagTextCallback callback, bool autoAlias, std::string nickName) {
    // The proposal's query keeps the server's own form, a space before the value, encoded.
    const std::string query = autoAlias ? "autoalias=%20True" : "nickname=" + base::PercentEncode(nickName);
    Result<std::string> reply;
    engine::Routine get = GetWithoutSession(reply, "player/nickname/check", query);
    co_await get;
    if (!reply) {
        if (callback) callback(false, ServerDataManager::ERROR_REPLY);
        Log::Show("ERROR GETTING RANDOM NICK", Log::LogType::MESSAGE);
        co_return;
    }
    if (callback) callback(true, *reply);
}

void ServerPlayerCalls::CheckNickname(std::string nickname) {
    StartOnManager(CheckNicknameOnServer(std::move(nickname)), "CheckNickname");
}

engine::Routine ServerPlayerCalls::CheckNicknameOnServer(std::string nickname) {
    Result<std::string> head;
    engine::Routine check =
        Head(head, ServerDataManager::BASE_API_URL() + "player?nickname=" + base::PercentEncode(nickname));
    co_await check;
    // Only "no such player" means free: a fault on the way says nothing of the nickname.
    if (head.ok()) {
        if (ErrorManager* errors = serverDataManager->errorManager)
            ErrorManager::ReleaseError(errors->GetError(kNicknameTaken), false);
        co_return;
    }
    if (head.cause() == kNotFound) {
        EventsManager::NicknameIsAvailable();
        co_return;
    }
    if (head.cause() == kOffline)
        Log::Show("No Network Connection: ERROR DE CheckNicknameOnServer, CALL: ", Log::LogType::ERROR);
    ErrorManager::ReleaseError(head.error(), false);
}

// ---- onboarding events

void ServerPlayerCalls::SendPublicServerEvent(const DeviceIds& ids, std::string eventName,
                                              SuccessCallback callback) {
    StartOnManager(SendPublicServerEventCoroutine(ids, std::move(eventName), std::move(callback)),
                   "SendPublicServerEvent");
}

void ServerPlayerCalls::SendServerEvent(const DeviceIds& ids, std::string eventName, SuccessCallback callback) {
    StartOnManager(SendServerEventCoroutine(ids, std::move(eventName), std::move(callback)), "SendServerEvent");
}

engine::Routine ServerPlayerCalls::SendPublicServerEventCoroutine(const DeviceIds& ids, std::string eventName,
                                                                  SuccessCallback callback) {
    return SendEvent(ids, std::move(eventName), std::move(callback), false);
}

engine::Routine ServerPlayerCalls::SendServerEventCoroutine(const DeviceIds& ids, std::string eventName,
                                                            SuccessCallback callback) {
    return SendEvent(ids, std::move(eventName), std::move(callback), true);
}

engine::Routine ServerPlayerCalls::SendEvent(const DeviceIds& ids, std::string eventName, SuccessCallback callback,
                                             bool signedIn) {
    co_await engine::WaitUntil([&ids] { return ids.DevicesIdsRefreshed; });
    const std::string body = engine::DumpRecord(EventData{ids, std::move(eventName)});
    // The advertising ids stay out of the log.
    Log::Show(signedIn ? "[SendServerEventCoroutine] EventData body: ***"
                       : "[SendPublicServerEventCoroutine] EventData body: ***",
              Log::LogType::MESSAGE);
    Result<std::string> sent;
    engine::Routine post =
        signedIn ? Post(sent, "player/events", body) : PostWithoutSession(sent, "player/events/public", body);
    co_await post;
    Log::Show((signedIn ? "SendServerEventCoroutine RESULT POST = " : "SendPublicServerEvent RESULT POST = ") +
                  sent.reply(),
              Log::LogType::MESSAGE);
    if (callback) callback(sent.ok());
}

// ---- install attribution

void ServerPlayerCalls::SetInitalPlayerData(AttributionData attribution, SuccessCallback callback) {
    StartOnManager(SendSetInitalPlayerData(std::move(attribution), std::move(callback)), "SetInitalPlayerData");
}

engine::Routine ServerPlayerCalls::SendSetInitalPlayerData(AttributionData attribution, SuccessCallback callback) {
    const std::string body = engine::DumpRecord(attribution);
    Log::Show("[SendSetInitalPlayerData] Initial player data body: ***", Log::LogType::MESSAGE);
    Result<AnalyticsPlayerId> answer;
    engine::Routine get =
        GetWithoutSession(answer, "auth/quinterra/set-initial-data", "body=" + base::PercentEncode(body));
    co_await get;
    // An answer without an id would blank the header every later request carries.
    if (!answer || answer->id.empty()) {
        if (callback) callback(false);
        Log::Show("ERROR SENDING INITIAL DATA", Log::LogType::MESSAGE);
        co_return;
    }
    if (dataManager) dataManager->SetAnalyticsId(answer->id);
    if (callback) callback(true);
}

}  // namespace Quinterra
