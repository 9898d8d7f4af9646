#pragma once
// The sign-in, profile and account calls. For now only the two sign-in routines the session
// renewal runs; both end at once until the sign-in calls are built (tests put a recording
// group in their place).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/server_call_group.h"
#include "data/device_ids.h"
#include "data/packed_user_data.h"
#include "data/player_records.h"
#include "data/user_game.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ServerPlayerCalls : public ServerCallGroup {
public:
    // The install attribution the analytics front holds; sent as JSON in "X-Zun-Attribution".
    struct AttributionData {
        std::string idfa;
        std::string idfv;
        std::string gpsadid;
        std::string adid;
        std::string network;
        std::string adgroup;
        std::string campaign;
        std::string creative;
        std::string clickLabel;
        std::string trackerName;
        std::string trackerToken;
    };

    using InitialDataLoaded = std::function<void(bool)>;

    using ServerCallGroup::ServerCallGroup;

    // The sign-in routine; with an empty user name and password, the refresh-token sign-in.
    virtual engine::Routine UserLogin(std::string username, std::string pass, InitialDataLoaded initialDataLoaded);
    // The quick account's credentials routine, for the stored player id.
    virtual engine::Routine RefreshForBasicLogin(InitialDataLoaded initialDataLoaded);

    // ======== the account calls: player record, registration and passwords, onboarding,
    // nickname, events and attribution. Each operation starts its routine on the platform
    // manager and returns; a callback, when given, is answered once.

    // The server's defaults ("default").
    struct DefaultData {
        float winAmount = 0.0f;
    };
    // The registration's body; avatarIdx is always 0.
    struct UserRegisterData {
        std::string nickname;
        std::string password;
        std::string email;
        std::string city;
        std::string country;
        std::string countryFull;
        std::int32_t avatarIdx = 0;
        std::string birthDate;
        std::string language;
    };
    struct ChangePassData {
        std::string accessToken;
        std::string previousPassword;
        std::string proposedPassword;
    };
    // The reset request's and the confirmation resend's body.
    struct LostPass {
        std::string username;
    };
    struct OnBoardingTypenData {
        std::string onBoardingType;
    };
    struct EventData {
        DeviceIds deviceId;
        std::string eventName;
    };
    struct AnalyticsPlayerId {
        std::string id;
    };

    using SuccessCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;
    using FlagTextCallback = std::function<void(bool, const std::string&)>;
    using PackedUserCallback = std::function<void(const std::optional<PackedUserData>&)>;
    // (accepted, the new ZB balance, the ZB balance held before).
    using PrizeCallback = std::function<void(bool, float, float)>;

    static constexpr const char* PRIZE_EVENT = "2_Reward_ZB_Hourly";
    static constexpr const char* TUTORIAL_SCENE = "Tutorial";

    // ---- player record
    void UpdateBalance(bool notify, bool keepLocked, bool silent);
    void UpdatePlayerData(bool notify, SuccessCallback success);
    // result("OK") or result("ERROR").
    void UpdatePlayerProfileData(TextCallback result);
    void UpdateSocialMediaInfo(std::vector<PackedUserData::SocialMedia> socialMedia, PackedUserCallback result);
    // EventsManager::Trigger_PackedUserLoaded with the profile.
    void GetAnyUserData(std::string userId);
    void UpdatePrize(std::string prizeCode, PrizeCallback callback);
    // (true, body) or (false, "ERROR"); answered false at once while the manager is inactive.
    void GetPlayData(FlagTextCallback callback);
    engine::Routine PushPlayerData(TextCallback result);
    engine::Routine GetDefault();

    // ---- registration and passwords (unsigned, time-limited; failures are released)
    void Register(std::string nickname, std::string email, std::string pass, std::string city, std::string country,
                  std::string countryFull, std::string birthdate, bool depositDone);
    void ChangePassword(std::string oldPass, std::string newPass);
    void PasswordForgotten(std::string username);
    void ResendEmail(std::string username);

    // ---- onboarding, nickname, events, attribution
    // (true, type) or (false, "").
    void GetOnBoardingType(FlagTextCallback callback);
    // (true, the reply as it came) or (false, "ERROR").
    void GetAvailableNick(FlagTextCallback callback, bool autoAlias, std::string nickName);
    // Free (404): EventsManager::NicknameIsAvailable; taken (a success): "nicknameAlreadyTaken"
    // released; any other failure: its error released and neither.
    void CheckNickname(std::string nickname);
    // Held until `ids` reports DevicesIdsRefreshed; `ids` must outlive the wait (the hub's).
    void SendPublicServerEvent(const DeviceIds& ids, std::string eventName, SuccessCallback callback);
    void SendServerEvent(const DeviceIds& ids, std::string eventName, SuccessCallback callback);
    void SetInitalPlayerData(AttributionData attribution, SuccessCallback callback);

private:
    engine::Routine GetBalance(bool notify, bool keepLocked, bool silent);
    engine::Routine UpdatePlayerOnServer(bool notify, SuccessCallback success);
    engine::Routine UpdatePlayeProfileOnServer(TextCallback result);
    engine::Routine UpdateSocialMedia(PackedUserData::SocialMediaPacked packed, PackedUserCallback result);
    engine::Routine GetUserData(std::string userId);
    engine::Routine UpdatePrizeOnServer(std::string prizeCode, PrizeCallback callback);
    engine::Routine GetMatchesAndTournaments(FlagTextCallback callback);
    // GET "player" as the full record, its body never logged.
    engine::Routine ReadUserGame(Result<UserGame>& out);

    engine::Routine CognitoSignUp(UserRegisterData data, PlayerData local);
    engine::Routine ChangePass(ChangePassData data);
    engine::Routine ForgotPass(LostPass data);
    engine::Routine ResendConfirmation(LostPass data);
    struct LostPassCall;
    engine::Routine SendLostPass(LostPass data, LostPassCall call);

    engine::Routine GetRandomOnboarding(FlagTextCallback callback);
    engine::Routine GetRandomNick(FlagTextCallback callback, bool autoAlias, std::string nickName);
    engine::Routine CheckNicknameOnServer(std::string nickname);
    engine::Routine SendPublicServerEventCoroutine(const DeviceIds& ids, std::string eventName,
                                                   SuccessCallback callback);
    engine::Routine SendServerEventCoroutine(const DeviceIds& ids, std::string eventName, SuccessCallback callback);
    // Public: unsigned "player/events/public"; signed in: "player/events".
    engine::Routine SendEvent(const DeviceIds& ids, std::string eventName, SuccessCallback callback, bool signedIn);
    engine::Routine SendSetInitalPlayerData(AttributionData attribution, SuccessCallback callback);
    // ======== end of the account calls
};

ORVEL_RECORD(ServerPlayerCalls::AttributionData, idfa, idfv, gpsadid, adid, network, adgroup, campaign, creative,
             clickLabel, trackerName, trackerToken)
ORVEL_RECORD(ServerPlayerCalls::DefaultData, winAmount)
ORVEL_RECORD(ServerPlayerCalls::UserRegisterData, nickname, password, email, city, country, countryFull, avatarIdx,
             birthDate, language)
ORVEL_RECORD(ServerPlayerCalls::ChangePassData, accessToken, previousPassword, proposedPassword)
ORVEL_RECORD(ServerPlayerCalls::LostPass, username)
ORVEL_RECORD(ServerPlayerCalls::OnBoardingTypenData, onBoardingType)
ORVEL_RECORD(ServerPlayerCalls::EventData, deviceId, eventName)
ORVEL_RECORD(ServerPlayerCalls::AnalyticsPlayerId, id)

}  // namespace Quinterra
