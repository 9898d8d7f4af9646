// The signed-in player's record: balance, player and profile writes, social links, another
// player's profile, the hourly prize and the calls with no caller yet. Each routine that shows
// the loading indicator hides it once on every path, after its reply; the transport is told
// nothing of it, so its failures leave the indicator to the routine.
#include <utility>

#include "backend/hub_link.h"
#include "backend/server_player_calls.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/onboarding_step.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "platform/base/encoding.h"
#include "platform/engine/scene_manager.h"

namespace Quinterra {
namespace {

// A reply of "{}" carries no record: those calls fail on it.
bool IsEmptyObject(const std::string& text) {
    // Whitespace goes first, so "{ }\n" also counts as empty. Empty text compacts to "" and does
    // not match, and neither does any object with a field.
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    return compact == "{}";
}

// Shown at the start of a routine, hidden once when it goes.
class LoadingShown {
public:
    // With show false the object does nothing for its whole life: no show here, and so no hide
    // later.
    explicit LoadingShown(bool show) : m_shown(show) {
        if (m_shown) UIEvents::Trigger_ShowLoading();
    }
    // Runs at each co_return and at the normal end, after the last statement of the routine.
    // Callbacks and events raised inside the routine therefore still see the indicator up.
    ~LoadingShown() { Hide(); }
    // A copy would hold its own m_shown and hide a second time for a single show.
    LoadingShown(const LoadingShown&) = delete;
    LoadingShown& operator=(const LoadingShown&) = delete;

    // Clearing m_shown makes a repeated call harmless: an early Hide() followed by the destructor
    // still triggers one hide.
    void Hide() {
        if (m_shown) UIEvents::Trigger_HideLoading(false);
        m_shown = false;
    }
    // The caller hides it later.
    void Keep() { m_shown = false; }

private:
    // True while one hide is still owed.
    bool m_shown;
};

// The player record, profile and payout bodies stay out of the transport's log lines.
constexpr CallFlags kRedacted{.redactBody = true};

}  // namespace

// ---- the full player record

engine::Routine ServerPlayerCalls::ReadUserGame(Result<UserGame>& out) {
    // The reply is written through the reference, so the caller's Result must outlive this
    // routine. The callers here keep it in their own frame and wait for the read.
    engine::Routine get = Get(out, "player", {}, kRedacted);
    co_await get;
    // Turning "{}" into a failure here means callers test the Result alone and cannot store a
    // record made of defaults. The original reply text is kept in the new failure.
    if (out && IsEmptyObject(out.reply())) out = Result<UserGame>::Failure({}, out.reply(), "empty record");
}

// ---- balance

void ServerPlayerCalls::UpdateBalance(bool notify, bool keepLocked, bool silent) {
    StartOnManager(GetBalance(notify, keepLocked, silent), "UpdateBalance");
}

engine::Routine ServerPlayerCalls::GetBalance(bool notify, bool keepLocked, bool silent) {
    // A silent read shows nothing, so keepLocked has no effect on it: Keep() then clears a flag
    // that is already false.
    LoadingShown loading(!silent);
    Result<UserGame> game;
    engine::Routine read = ReadUserGame(game);
    co_await read;
    if (!game) {
        // Hides what it showed, kept locked or not: the caller hides only after a success.
        Log::Show("ERROR GETTING PLAYER BALANCE", Log::LogType::MESSAGE);
        co_return;
    }
    // A caller that keeps the lock hides it itself.
    if (keepLocked) loading.Keep();
    // Reached only with a real record, so a failed read leaves the held balance untouched. Unless
    // the lock was kept, the indicator goes after this store, when loading leaves scope.
    if (dataManager) dataManager->SetPlayerBalance(game->playerBalance(), game->playerData(), notify);
}

// ---- player write

void ServerPlayerCalls::UpdatePlayerData(bool notify, SuccessCallback success) {
    StartOnManager(UpdatePlayerOnServer(notify, std::move(success)), "UpdatePlayerData");
}

engine::Routine ServerPlayerCalls::UpdatePlayerOnServer(bool notify, SuccessCallback success) {
    LoadingShown loading(true);
    // The record is turned into text before the wait, so changes made to it while the request is
    // under way are not part of what is sent.
    const std::string body = dataManager ? engine::DumpRecord(dataManager->GetPlayerData()) : std::string("{}");
    // Stays empty outside the tutorial scene, and the header is then left out altogether rather
    // than sent as "False".
    std::optional<ServerDataManager::HeaderMap> extra;
    if (engine::SceneManager::GetSceneByName(TUTORIAL_SCENE).isLoaded()) {
        ServerDataManager::HeaderMap headers;
        // Without a data manager the answer is "False".
        const bool transparent = dataManager && dataManager->HasTransparentSignUp();
        headers.insert_or_assign("ignore-nickname-chances", transparent ? "True" : "False");
        extra = std::move(headers);
    }
    Result<PlayerData> written;
    engine::Routine put = Put(written, "player", body, kRedacted, std::move(extra));
    co_await put;
    // "{}" has to be caught here as well: storing it would replace the held player with default
    // values.
    if (!written || IsEmptyObject(written.reply())) {
        if (success) success(false);
        Log::Show("ERROR UPDATING PLAYER DATA", Log::LogType::MESSAGE);
        co_return;
    }
    // The server's record replaces the held one. It is moved out, so written must not be read
    // below this line.
    if (dataManager) dataManager->SetPlayerData(std::move(*written), notify);
    // Raised after the store, so a listener that reads the data manager finds the new record. The
    // notify flag does not affect this call.
    EventsManager::PlayerDataLoaded();
    if (success) success(true);
}

// ---- profile and social links

void ServerPlayerCalls::UpdatePlayerProfileData(TextCallback result) {
    StartOnManager(UpdatePlayeProfileOnServer(std::move(result)), "UpdatePlayerProfileData");
}

engine::Routine ServerPlayerCalls::UpdatePlayeProfileOnServer(TextCallback result) {
    LoadingShown loading(true);
    UpdateProfileModel model;
    if (dataManager) {
        // The reference is used only before the wait and its scope ends there. Holding it across
        // co_await would tie the code to a record that can change meanwhile.
        const PlayerData& held = dataManager->GetPlayerData();
        model.nickname = held.nickname;
        model.avatarImage = held.avatarImage;
        model.email = held.email;
    }
    Result<PlayerData> updated;
    engine::Routine post = Post(updated, "player/update", engine::DumpRecord(model), kRedacted);
    co_await post;
    if (!updated || IsEmptyObject(updated.reply())) {
        if (result) result(ServerDataManager::ERROR_REPLY);
        Log::Show("ERROR PUSHING PLAYER DATA", Log::LogType::MESSAGE);
        co_return;
    }
    // Only the new picture's path is the server's; the rest of the held record stays.
    if (dataManager) {
        // Reads the record again after the wait instead of reusing the values sent, so changes
        // made during the request survive. Only avatarUrl is then overwritten.
        PlayerData record = dataManager->GetPlayerData();
        record.avatarUrl = updated->avatarUrl;
        dataManager->SetPlayerData(std::move(record), false);
    }
    EventsManager::PlayerDataLoaded();
    if (result) result("OK");
}

void ServerPlayerCalls::UpdateSocialMediaInfo(std::vector<PackedUserData::SocialMedia> socialMedia,
                                              PackedUserCallback result) {
    // The first field travels as "type" in the body. It differs from the profile post, which goes
    // to the same path with type "nickname".
    PackedUserData::SocialMediaPacked packed{"socialMedia", std::move(socialMedia)};
    StartOnManager(UpdateSocialMedia(std::move(packed), std::move(result)), "UpdateSocialMediaInfo");
}

engine::Routine ServerPlayerCalls::UpdateSocialMedia(PackedUserData::SocialMediaPacked packed,
                                                     PackedUserCallback result) {
    LoadingShown loading(true);
    Result<PackedUserData> profile;
    // The reply goes to the callback alone; nothing in the data manager changes, and no event is
    // raised.
    engine::Routine post = Post(profile, "player/update", engine::DumpRecord(packed), kRedacted);
    co_await post;
    if (!profile || IsEmptyObject(profile.reply())) {
        Log::Show("ERROR SENDING socialmedia", Log::LogType::MESSAGE);
        if (result) result(std::nullopt);
        co_return;
    }
    if (result) result(*profile);
}

// ---- another player's profile

void ServerPlayerCalls::GetAnyUserData(std::string userId) {
    StartOnManager(GetUserData(std::move(userId)), "GetAnyUserData");
}

engine::Routine ServerPlayerCalls::GetUserData(std::string userId) {
    LoadingShown loading(true);
    // The id is one path segment, whatever it holds.
    Result<PackedUserData> profile;
    engine::Routine get = Get(profile, "player/info/" + base::PercentEncode(userId), {}, kRedacted);
    co_await get;
    // A failed request and an unknown player differ only in their log line. Neither raises the
    // event, so a listener gets no sign of either.
    if (!profile) {
        Log::Show("ERROR GETTING ANY PLAYER PACKED PROFILE", Log::LogType::MESSAGE);
        co_return;
    }
    if (IsEmptyObject(profile.reply())) {
        Log::Show("ERROR USER DOESN'T EXIST", Log::LogType::MESSAGE);
        co_return;
    }
    Log::Show("User Data = ***", Log::LogType::MESSAGE);
    EventsManager::Trigger_PackedUserLoaded(*profile);
}

// ---- hourly prize

void ServerPlayerCalls::UpdatePrize(std::string prizeCode, PrizeCallback callback) {
    StartOnManager(UpdatePrizeOnServer(std::move(prizeCode), std::move(callback)), "UpdatePrize");
}

engine::Routine ServerPlayerCalls::UpdatePrizeOnServer(std::string prizeCode, PrizeCallback callback) {
    LoadingShown loading(true);
    // Looks the balance up at the moment of each call, and gives 0 when there is no data manager
    // or no balance yet. The order of the stores below depends on this.
    auto held = [this] {
        const PlayerBalance* balance = dataManager ? dataManager->GetBalance() : nullptr;
        return balance ? balance->fake : 0.0f;
    };
    // Refused either way: the reward panel hears it with the balance it already shows.
    auto refused = [&] {
        if (callback) callback(false, held(), held());
    };

    Result<std::string> prize;
    // Encoding keeps the code a single parameter: "hourly &1" is sent as code=hourly%20%261, so
    // its "&" cannot begin another one.
    engine::Routine get = Get(prize, "player/prize", "code=" + base::PercentEncode(prizeCode));
    co_await get;
    // Only the request's success counts. The reply text is not looked at, and an empty one is
    // accepted.
    if (!prize) {
        Log::Show("ERROR GETTING PRIZES", Log::LogType::MESSAGE);
        refused();
        co_return;
    }
    // Sent once the prize request succeeds, before the record is read, so a failing read below
    // does not hold it back. Players still in the tutorial send none.
    if (dataManager && dataManager->TutorialStep() == ONBOARDING_DONE) dataManager->SendAnalyticsEvent(PRIZE_EVENT);

    Result<UserGame> game;
    engine::Routine read = ReadUserGame(game);
    co_await read;
    if (!game) {
        Log::Show("ERROR GETTING PLAYER DATA", Log::LogType::MESSAGE);
        refused();
        co_return;
    }
    Log::Show("Player Data = ***", Log::LogType::MESSAGE);
    if (dataManager) {
        dataManager->SetWalletData(game->walletData(), true);
        dataManager->SetPlayerData(game->playerData(), false);
        dataManager->SetStats(game->stats);
    }
    const PlayerBalance balance = game->playerBalance();
    // Must run before SetPlayerBalance: held() still gives the old balance here. With 100 held and
    // 340 from the server the callback gets 340 and 100; after the store both would be 340.
    if (callback) callback(true, balance.fake, held());
    if (dataManager) {
        // The prizes are a separate field of the reply, put on top of the record stored above.
        // This second store notifies, so listeners hear of the record once its prizes are in.
        PlayerData record = dataManager->GetPlayerData();
        record.prizes = game->prizes;
        dataManager->SetPlayerData(record, true);
        // Stored without notice: the callback has already been given both figures.
        dataManager->SetPlayerBalance(balance, game->playerData(), false);
    }
}

// ---- calls no part of the app makes yet

engine::Routine ServerPlayerCalls::PushPlayerData(TextCallback result) {
    // The JSON text itself is percent-encoded to form the body, so "nickname":"a b" leaves as
    // %22nickname%22%3A%22a%20b%22.
    const std::string record = dataManager ? engine::DumpRecord(dataManager->GetPlayerData()) : std::string("{}");
    Result<std::string> pushed;
    engine::Routine post = Post(pushed, "players/", base::PercentEncode(record), kRedacted);
    co_await post;
    if (!pushed || IsEmptyObject(*pushed)) {
        if (result) result(ServerDataManager::ERROR_REPLY);
        Log::Show("ERROR PUSHING PLAYER DATA", Log::LogType::MESSAGE);
        co_return;
    }
    EventsManager::PlayerDataLoaded();
    if (result) result("OK");
}

void ServerPlayerCalls::GetPlayData(FlagTextCallback callback) {
    // Answers inside this call, before it returns, and starts no routine. A caller must be ready
    // for its callback at that point.
    if (!orvelManager || !orvelManager->isActiveAndEnabled()) {
        if (callback) callback(false, ServerDataManager::ERROR_REPLY);
        return;
    }
    StartOnManager(GetMatchesAndTournaments(std::move(callback)), "GetPlayData");
}

engine::Routine ServerPlayerCalls::GetMatchesAndTournaments(FlagTextCallback callback) {
    Result<std::string> play;
    engine::Routine get = Get(play, "game/matchesandtourns");
    co_await get;
    if (!play) {
        if (callback) callback(false, ServerDataManager::ERROR_REPLY);
        Log::Show("ERROR GETTING MATCHES AND TOURNAMENTS", Log::LogType::MESSAGE);
        co_return;
    }
    // The text is passed on unparsed, so "{}" is a success here, unlike in the player record
    // calls.
    if (callback) callback(true, *play);
}

engine::Routine ServerPlayerCalls::GetDefault() {
    Result<DefaultData> defaults;
    engine::Routine get = Get(defaults, "default");
    co_await get;
    if (!defaults) {
        Log::Show("ERROR GETTING DEFAULT VALUES", Log::LogType::MESSAGE);
        co_return;
    }
    if (dataManager) dataManager->SetDefault(defaults->winAmount);
}

}  // namespace Quinterra
