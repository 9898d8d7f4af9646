#pragma once
// The typed front of the local preferences: one operation per key, each with its rule. Every
// setter changes the table and, with its save flag, writes that key's file at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/onboarding_step.h"
#include "data/preferences_data.h"
#include "data/storage_manager.h"

namespace Quinterra {

class LocalDataManager {
public:
    // The replay upload that waits for a connection, kept as JSON in "waitingVideo".
    struct VideoInfo {
        std::string matchId;
        std::string videoPath;
        std::string playerId;
        std::string tournamentId;
        std::string turnId;
        // The play data's type when it was stored ("bracket" or a tournament's); "" in records
        // stored before it was kept, and for versus matches.
        std::string tournamentType;
    };

    // The keys, as the preference asset lists them.
    static constexpr const char* TUTORIAL_STEP = "TutorialStep";
    static constexpr const char* ONBOARDING_TYPE = "OnboardingType";
    static constexpr const char* TUTORIAL_DATA = "tutorialData";
    static constexpr const char* QUICK_TUTORIAL_SHOWN = "QuickTutorialShown";
    // The tutorial step of a finished onboarding.
    static constexpr const char* TUTORIAL_DONE = ONBOARDING_DONE;
    static constexpr const char* PROMO_VIEW_SEEN = "PromoViewHasBeenSeen";
    static constexpr const char* WALLET_TUTORIAL_SEEN = "WalletTutorialHasBeenSeen";
    static constexpr const char* LEAGUE_ACCESS_SEEN = "LeagueAccessHasBeenSeen";
    static constexpr const char* MIN_FEE_SEEN = "minFeeHasBeenSeen";
    static constexpr const char* NOTIFICATION_PERMISSION_ASKED = "notificationPermissionAsked";
    static constexpr const char* TRANSPARENT_SIGN_UP = "TransparentSignUp";
    static constexpr const char* PENDING_CONFIRM = "pendingConfirm";
    static constexpr const char* CURRENT_LEVEL = "currentLevel";
    static constexpr const char* STARTER_PACK_MILESTONE = "starterPackMilestone";
    static constexpr const char* LAST_CARD_USED = "lastCardUsed";
    static constexpr const char* PLAYER_ID = "playerID";
    static constexpr const char* ACCESS_TOKEN = "accessToken";
    static constexpr const char* IDENTITY_PROVIDER = "identityProvider";
    static constexpr const char* REFRESH_TOKEN = "refreshToken";
    static constexpr const char* INSTANCE_ID = "instanceId";
    static constexpr const char* DEVICE_COUNTRY = "deviceCountry";
    static constexpr const char* WAITING_VIDEO = "waitingVideo";
    static constexpr const char* TOURN_CODES = "tournCodes";

    // Makes the storage manager and reads every stored preference and block before returning.
    // The table and the block list are the platform manager's assets; either may be absent.
    LocalDataManager(PreferencesData* preferences, StorageData* storageData);
    LocalDataManager(const LocalDataManager&) = delete;
    LocalDataManager& operator=(const LocalDataManager&) = delete;

    StorageManager& storage() { return *m_storage; }

    // Onboarding.
    std::string GetTutorialStep() const;
    void SetTutorialStep(std::string_view stepName, bool save);
    std::string GetOnboardingType() const;
    void SetOnboardingType(std::string_view value, bool save);
    std::string GetTutorialSavedData() const;
    bool hasTutorialInfo() const;

    // One-time flags.
    bool GetQTShown() const;
    // The table holds the key.
    bool hasQTShown() const;
    void SetQTShown(bool isShown, bool save);
    bool GetPromoViewHasBeenSeen() const;
    void SetPromoViewHasBeenSeen(bool seen, bool save);
    bool GetWalletTutorialHasBeenSeen() const;
    void SetWalletTutorialHasBeenSeen(bool state, bool save);
    bool GetLeagueAccessHasBeenSeen() const;
    void SetLeagueAccessHasBeenSeen(bool state, bool save);
    bool GetMinFeeHasBeenSeen() const;
    void SetMinFeeHasBeenSeen(bool value, bool save);
    bool GetNotificationPermissionAsked() const;
    // Writes (and saves) only a value that differs from the stored one.
    void SetNotificationPermissionAsked(bool value, bool save);
    bool hasTransparentSignUp() const;
    void SetTransparentSignUp(bool isTransparent, bool save);
    // Sets false, and only when it is true.
    void DeleteTransparentSignUp(bool save);
    bool hasPedendingConfirm() const;
    void SetPendingConfirm(bool save);
    void DeletePendingConfirm(bool save);

    // Progress as last shown.
    std::int32_t GetCurrentLevel() const;
    void SetCurrentLevel(std::int32_t level, bool save);
    // Sets -1.
    void DeleteCurrentLevel(bool save);
    std::string GetStarterPackMilestone() const;
    void SetStarterPackMilestone(std::string_view milestone, bool save);
    // Sets "NONE".
    void DeleteStarterPackMilestone(bool save);
    std::string GetLastCardUsed() const;
    void SetLastCardUsed(std::string_view idCard, bool save);

    // Sign-in material.
    std::string GetPlayerId() const;
    bool hasPlayerID() const;
    void SetPlayerId(std::string_view id, bool save);
    void DeletePlayerID(bool save);
    std::string GetAccessToken() const;
    // An empty token is ignored.
    void SetAccessToken(std::string_view token, bool save);
    void DeleteAccessToken(bool save);
    std::string GetIdentityProvider() const;
    // An empty provider is ignored.
    void SetIdentityProvider(std::string_view provider, bool save);
    void DeleteIdentityProvider(bool save);
    std::string GetRefreshToken() const;
    bool hasRefreshToken() const;
    // An empty token deletes a stored one.
    void SetRefreshToken(std::string_view token, bool save);
    void DeleteRefreshToken(bool save);

    // Device.
    // The installation id: made on first use (the device's unique id, else a new GUID), saved
    // and kept until the app's data is removed.
    std::string GetDeviceId();
    bool hasDeviceId() const;
    // The first id stored wins.
    void SetDeviceId(std::string_view id, bool save);
    std::string GetDeviceCountry() const;
    bool hasDeviceCountry() const;
    // The first value stored wins.
    void SetDeviceCountry(std::string_view country, bool save);

    // The replay upload waiting for a connection.
    std::string GetWaitingVideo() const;
    bool hasWaitingVideo() const;
    void SetWaitingVideo(std::string_view waiting, bool save);
    void DeleteWaitingVideo(bool save);

    bool hasStoredTournaments() const;

    // Sign-in data only: player id, waiting video, refresh token, pending confirmation,
    // transparent sign-up, access token, provider, level and milestone, in that order.
    void DeleteAll(bool save);

private:
    std::string GetString(const char* key) const;
    bool GetBool(const char* key) const;
    void SetString(const char* key, std::string_view value, bool save);
    void SetBool(const char* key, bool value, bool save);
    void SetInt(const char* key, std::int32_t value, bool save);
    void Save(const char* key, bool save);

    PreferencesData* m_preferences;
    PreferencesData m_emptyTable;  // stands in when no table was given
    std::unique_ptr<StorageManager> m_storage;
};

using VideoInfo = LocalDataManager::VideoInfo;

ORVEL_RECORD(LocalDataManager::VideoInfo, matchId, videoPath, playerId, tournamentId, turnId, tournamentType)

}  // namespace Quinterra
