/*
 * Keeps the app's local values in a preferences table and, on request, has single items written to
 * storage. Each setter changes the table first and then passes its key to Save, which does nothing
 * unless `save` is set. Clearing a value writes a blank, false or marker value and leaves the key
 * in place, so the "has" checks mostly test for an empty string or a flag. Some setters ignore an
 * empty or a second value; those rules are noted where they apply.
 */
#include "data/local_data_manager.h"

#include "platform/base/guid.h"
#include "platform/engine/system_info.h"

namespace Quinterra {

// Without a table the manager works on its own empty one, so `m_preferences` is never null and the
// methods below use it unchecked. Storage is handed the same table, not the raw argument.
LocalDataManager::LocalDataManager(PreferencesData* preferences, StorageData* storageData)
    : m_preferences(preferences ? preferences : &m_emptyTable),
      m_storage(std::make_unique<StorageManager>()) {
    m_storage->Init(m_preferences, storageData);
}

std::string LocalDataManager::GetString(const char* key) const { return m_preferences->GetString(key); }
bool LocalDataManager::GetBool(const char* key) const { return m_preferences->GetBool(key); }

// Storage receives the key and no value, so the table must hold the new value before this is
// called. With `save` false the change stays in the table.
void LocalDataManager::Save(const char* key, bool save) {
    if (save) m_storage->SavePreferencesItemByID(key);
}

void LocalDataManager::SetString(const char* key, std::string_view value, bool save) {
    m_preferences->SetString(key, value);
    Save(key, save);
}

void LocalDataManager::SetBool(const char* key, bool value, bool save) {
    m_preferences->SetBool(key, value);
    Save(key, save);
}

void LocalDataManager::SetInt(const char* key, std::int32_t value, bool save) {
    m_preferences->SetInt(key, value);
    Save(key, save);
}

// ---- onboarding

std::string LocalDataManager::GetTutorialStep() const { return GetString(TUTORIAL_STEP); }
void LocalDataManager::SetTutorialStep(std::string_view stepName, bool save) {
    SetString(TUTORIAL_STEP, stepName, save);
}
std::string LocalDataManager::GetOnboardingType() const { return GetString(ONBOARDING_TYPE); }
void LocalDataManager::SetOnboardingType(std::string_view value, bool save) {
    SetString(ONBOARDING_TYPE, value, save);
}
std::string LocalDataManager::GetTutorialSavedData() const { return GetString(TUTORIAL_DATA); }
bool LocalDataManager::hasTutorialInfo() const { return !GetTutorialSavedData().empty(); }

// ---- one-time flags

bool LocalDataManager::GetQTShown() const { return GetBool(QUICK_TUTORIAL_SHOWN); }
// Asks whether the key exists, whatever its value, where GetQTShown reads the value itself.
bool LocalDataManager::hasQTShown() const { return m_preferences->HasKey(QUICK_TUTORIAL_SHOWN); }
void LocalDataManager::SetQTShown(bool isShown, bool save) { SetBool(QUICK_TUTORIAL_SHOWN, isShown, save); }
bool LocalDataManager::GetPromoViewHasBeenSeen() const { return GetBool(PROMO_VIEW_SEEN); }
void LocalDataManager::SetPromoViewHasBeenSeen(bool seen, bool save) { SetBool(PROMO_VIEW_SEEN, seen, save); }
bool LocalDataManager::GetWalletTutorialHasBeenSeen() const { return GetBool(WALLET_TUTORIAL_SEEN); }
void LocalDataManager::SetWalletTutorialHasBeenSeen(bool state, bool save) {
    SetBool(WALLET_TUTORIAL_SEEN, state, save);
}
bool LocalDataManager::GetLeagueAccessHasBeenSeen() const { return GetBool(LEAGUE_ACCESS_SEEN); }
void LocalDataManager::SetLeagueAccessHasBeenSeen(bool state, bool save) {
    SetBool(LEAGUE_ACCESS_SEEN, state, save);
}
bool LocalDataManager::GetMinFeeHasBeenSeen() const { return GetBool(MIN_FEE_SEEN); }
void LocalDataManager::SetMinFeeHasBeenSeen(bool value, bool save) { SetBool(MIN_FEE_SEEN, value, save); }

bool LocalDataManager::GetNotificationPermissionAsked() const {
    return GetBool(NOTIFICATION_PERMISSION_ASKED);
}
void LocalDataManager::SetNotificationPermissionAsked(bool value, bool save) {
    // An unchanged value returns before the table or storage is touched, even with `save` set.
    // After a call with (true, false), a call with (true, true) therefore saves nothing.
    if (GetNotificationPermissionAsked() == value) return;
    SetBool(NOTIFICATION_PERMISSION_ASKED, value, save);
}

bool LocalDataManager::hasTransparentSignUp() const { return GetBool(TRANSPARENT_SIGN_UP); }
void LocalDataManager::SetTransparentSignUp(bool isTransparent, bool save) {
    SetBool(TRANSPARENT_SIGN_UP, isTransparent, save);
}
// Writes false only when the flag is set, which spares a save when there is nothing to clear.
void LocalDataManager::DeleteTransparentSignUp(bool save) {
    if (hasTransparentSignUp()) SetBool(TRANSPARENT_SIGN_UP, false, save);
}

bool LocalDataManager::hasPedendingConfirm() const { return GetBool(PENDING_CONFIRM); }
// The one parameter is `save`, not the flag: SetPendingConfirm(false) still sets the flag to true,
// in the table alone.
void LocalDataManager::SetPendingConfirm(bool save) { SetBool(PENDING_CONFIRM, true, save); }
void LocalDataManager::DeletePendingConfirm(bool save) {
    if (hasPedendingConfirm()) SetBool(PENDING_CONFIRM, false, save);
}

// ---- progress

std::int32_t LocalDataManager::GetCurrentLevel() const { return m_preferences->GetInt(CURRENT_LEVEL); }
void LocalDataManager::SetCurrentLevel(std::int32_t level, bool save) { SetInt(CURRENT_LEVEL, level, save); }
// A cleared level reads back as -1, so callers must not take each stored number for a level.
void LocalDataManager::DeleteCurrentLevel(bool save) { SetInt(CURRENT_LEVEL, -1, save); }

std::string LocalDataManager::GetStarterPackMilestone() const { return GetString(STARTER_PACK_MILESTONE); }
void LocalDataManager::SetStarterPackMilestone(std::string_view milestone, bool save) {
    SetString(STARTER_PACK_MILESTONE, milestone, save);
}
void LocalDataManager::DeleteStarterPackMilestone(bool save) {
    // A cleared milestone holds the text "NONE", so a test for an empty string does not detect it.
    SetString(STARTER_PACK_MILESTONE, "NONE", save);
}

std::string LocalDataManager::GetLastCardUsed() const { return GetString(LAST_CARD_USED); }
void LocalDataManager::SetLastCardUsed(std::string_view idCard, bool save) {
    SetString(LAST_CARD_USED, idCard, save);
}

// ---- sign-in material

std::string LocalDataManager::GetPlayerId() const { return GetString(PLAYER_ID); }
bool LocalDataManager::hasPlayerID() const { return !GetPlayerId().empty(); }
void LocalDataManager::SetPlayerId(std::string_view id, bool save) { SetString(PLAYER_ID, id, save); }
void LocalDataManager::DeletePlayerID(bool save) {
    if (hasPlayerID()) SetString(PLAYER_ID, "", save);
}

std::string LocalDataManager::GetAccessToken() const { return GetString(ACCESS_TOKEN); }
void LocalDataManager::SetAccessToken(std::string_view token, bool save) {
    // An empty token is ignored and the old one stays; clearing takes DeleteAccessToken, which
    // writes the blank directly because this guard would drop it.
    if (!token.empty()) SetString(ACCESS_TOKEN, token, save);
}
void LocalDataManager::DeleteAccessToken(bool save) { SetString(ACCESS_TOKEN, "", save); }

std::string LocalDataManager::GetIdentityProvider() const { return GetString(IDENTITY_PROVIDER); }
void LocalDataManager::SetIdentityProvider(std::string_view provider, bool save) {
    // The same rule as for the access token: an empty provider leaves the stored one as it is.
    if (!provider.empty()) SetString(IDENTITY_PROVIDER, provider, save);
}
void LocalDataManager::DeleteIdentityProvider(bool save) { SetString(IDENTITY_PROVIDER, "", save); }

std::string LocalDataManager::GetRefreshToken() const { return GetString(REFRESH_TOKEN); }
bool LocalDataManager::hasRefreshToken() const { return !GetRefreshToken().empty(); }
void LocalDataManager::SetRefreshToken(std::string_view token, bool save) {
    // Unlike the access token, an empty refresh token clears the stored one.
    if (token.empty()) {
        DeleteRefreshToken(save);
        return;
    }
    SetString(REFRESH_TOKEN, token, save);
}
void LocalDataManager::DeleteRefreshToken(bool save) {
    if (hasRefreshToken()) SetString(REFRESH_TOKEN, "", save);
}

// ---- device

std::string LocalDataManager::GetDeviceId() {
    // The first call creates the identifier, so this getter can write and is not const. Later
    // calls return the stored one even if the platform would now report another.
    if (!hasDeviceId()) {
        std::string id = engine::SystemInfo::deviceUniqueIdentifier();
        // A platform that reports no identifier gets a random one, so the result does not depend
        // on the platform having one.
        if (id.empty()) id = base::Guid::NewGuid().ToString("D");
        // Saved at once, since a random identifier left in the table alone could not be recovered
        // in a later run.
        SetDeviceId(id, true);
    }
    return GetString(INSTANCE_ID);
}
bool LocalDataManager::hasDeviceId() const { return !GetString(INSTANCE_ID).empty(); }
void LocalDataManager::SetDeviceId(std::string_view id, bool save) {
    // Written once: while an identifier is held, a new one is dropped without notice.
    if (!hasDeviceId()) SetString(INSTANCE_ID, id, save);
}

std::string LocalDataManager::GetDeviceCountry() const { return GetString(DEVICE_COUNTRY); }
bool LocalDataManager::hasDeviceCountry() const { return !GetDeviceCountry().empty(); }
void LocalDataManager::SetDeviceCountry(std::string_view country, bool save) {
    // The first country stays as well; setting "ES" and then "FR" leaves "ES".
    if (!hasDeviceCountry()) SetString(DEVICE_COUNTRY, country, save);
}

// ---- waiting video

std::string LocalDataManager::GetWaitingVideo() const { return GetString(WAITING_VIDEO); }
bool LocalDataManager::hasWaitingVideo() const { return !GetWaitingVideo().empty(); }
// An empty text is stored as given, and hasWaitingVideo then answers false.
void LocalDataManager::SetWaitingVideo(std::string_view waiting, bool save) {
    SetString(WAITING_VIDEO, waiting, save);
}
void LocalDataManager::DeleteWaitingVideo(bool save) {
    if (hasWaitingVideo()) SetString(WAITING_VIDEO, "", save);
}

bool LocalDataManager::hasStoredTournaments() const { return !GetString(TOURN_CODES).empty(); }

// Clears the sign-in material, both sign-up flags, the waiting video, the level and the milestone.
// The device identifier and country, the onboarding values, the seen flags, the last card and the
// tournament codes stay. With `save` set each item is saved by itself: the last four in any case,
// the first five only if they held something.
void LocalDataManager::DeleteAll(bool save) {
    DeletePlayerID(save);
    DeleteWaitingVideo(save);
    DeleteRefreshToken(save);
    DeletePendingConfirm(save);
    DeleteTransparentSignUp(save);
    DeleteAccessToken(save);
    DeleteIdentityProvider(save);
    DeleteCurrentLevel(save);
    DeleteStarterPackMilestone(save);
}

}  // namespace Quinterra
