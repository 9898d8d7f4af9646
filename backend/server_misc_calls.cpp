/*
 * Each public call builds a coroutine and hands it to StartOnManager, so it returns before the
 * request is answered. The coroutine sends one request through a ServerCallGroup helper, awaits
 * it, and reads the outcome from a Result in its own frame. Outcomes leave through EventsManager,
 * through the caller's callback, or both. Routine arguments are taken by value because they must
 * outlive the public call that started them.
 */
#include "backend/server_misc_calls.h"

#include "core/app_settings.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/onboarding_step.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/promo_videos_playlist.h"
#include "platform/base/encoding.h"

namespace Quinterra {
namespace {

constexpr const char* kWatchedEvent = "2_Reward_ZB_Ad_Completion";

// Replaces the first occurrence only, and returns the text unchanged when the token is absent.
// "games/{0}/conf" with "{0}" and "zb21" gives "games/zb21/conf".
std::string Replace(std::string text, std::string_view token, std::string_view value) {
    if (auto at = text.find(token); at != std::string::npos) text.replace(at, token.size(), value);
    return text;
}

}  // namespace

// The {0} and {1} marks are still in the result; GetS3File fills them.
std::string ServerMiscCalls::S3URL() {
    const std::string host = AppSettings::Shared().GetString("hosts.content");
    return host.empty() ? std::string() : "https://" + host + "/" + S3URL_PATH;
}

// ---- support message

void ServerMiscCalls::SendSupport(std::string msg, SentCallback result) {
    // With no manager the routine would never run, so the caller is answered here, before the
    // loading indicator is shown.
    if (!orvelManager) {
        Log::Show("No platform manager to run SendSupport", Log::LogType::ERROR);
        if (result) result(false);
        return;
    }
    StartOnManager(SendSupportRoutine(SupportMsg{std::move(msg)}, std::move(result)), "SendSupport");
}

engine::Routine ServerMiscCalls::SendSupportRoutine(SupportMsg msg, SentCallback result) {
    UIEvents::Trigger_ShowLoading();
    // Escaping comes before the record is dumped, so the JSON carries the escaped text: "a b" is
    // sent as {"message":"a+b"}.
    msg.message = base::FormUrlEncode(msg.message);
    Result<std::string> sent;
    // The transport hides the indicator on every failure it answers.
    engine::Routine post = Post(sent, "player/support", engine::DumpRecord(msg), {.showedLoading = true});
    co_await post;
    if (!sent) {
        Log::Show("ERROR SENDING SUPPORT", Log::LogType::MESSAGE);
        if (result) result(false);
        co_return;
    }
    EventsManager::SupportMessageSent();
    UIEvents::Trigger_HideLoading(false);
    if (result) result(true);
}

// ---- web-address check

void ServerMiscCalls::CheckURL(std::string url) { StartOnManager(CheckURLRoutine(std::move(url)), "CheckURL"); }

// An empty address is answered without a request. The event carries the address as it was given,
// so a listener can tell which check it belongs to.
engine::Routine ServerMiscCalls::CheckURLRoutine(std::string url) {
    if (url.empty()) {
        EventsManager::ResultCheckUrl(url, false);
        co_return;
    }
    Result<std::string> head;
    engine::Routine check = Head(head, url);
    co_await check;
    EventsManager::ResultCheckUrl(url, head.ok());
}

// ---- promo videos

void ServerMiscCalls::GetPromoVideoPlaylist() {
    StartOnManager(GetPromoVideoPlaylistRoutine(), "GetPromoVideoPlaylist");
}

// A failed or unparsable reply is only logged; no event tells listeners about it.
engine::Routine ServerMiscCalls::GetPromoVideoPlaylistRoutine() {
    Result<PromoVideosPlaylist> playlist;
    engine::Routine get = Get(playlist, "player/videos");
    co_await get;
    if (!playlist) {
        Log::Show("ERROR GETTING PROMO VIDEOS PLAYLIST", Log::LogType::MESSAGE);
        co_return;
    }
    EventsManager::Trigger_VideoPlaylist(*playlist);
}

void ServerMiscCalls::SetVideoAsWatched(std::string id) {
    // The id is one path segment, whatever it holds.
    StartOnManager(SetWatchedRoutine("player/videos/" + base::PercentEncode(id) + "/watched"), "SetVideoAsWatched");
}

void ServerMiscCalls::SetVideoAdAsWatched() {
    StartOnManager(SetWatchedRoutine("player/videos/ads/watched"), "SetVideoAdAsWatched");
}

// Analytics goes out before the watched event, and a missing data hub skips only the analytics. A
// failed POST ends the routine without an event.
engine::Routine ServerMiscCalls::SetWatchedRoutine(std::string path) {
    Result<std::string> watched;
    engine::Routine post = Post(watched, path, "{}");
    co_await post;
    if (!watched) co_return;
    if (dataManager && dataManager->TutorialStep() == ONBOARDING_DONE) dataManager->SendAnalyticsEvent(kWatchedEvent);
    EventsManager::Trigger_VideoWatched();
}

// ---- remote configuration

void ServerMiscCalls::GetS3Config(ConfigCallback _callback) {
    StartOnManager(GetS3File(std::move(_callback)), "GetS3Config");
}

engine::Routine ServerMiscCalls::GetS3File(ConfigCallback _callback) {
    const std::string gameId = orvelManager->Settings().GetValue().GameID;
    const std::string folder = ServerDataManager::EnvironmentFolder();
    // The game id is escaped so that it stays one path segment. When the content host is not set,
    // S3URL is empty and both replacements leave it empty.
    const std::string url = Replace(Replace(S3URL(), "{0}", base::PercentEncode(gameId)), "{1}", folder);

    Result<ConfigData> config;
    engine::Routine get = Fetch(config, url);
    co_await get;
    if (!config) {
        // Every failure answers the same text; the log says once which failure it was.
        Log::Show(std::string(DOWNLOAD_ERROR) + ": " + config.cause(), Log::LogType::ERROR);
        if (_callback) _callback(false, DOWNLOAD_ERROR);
        co_return;
    }
    // The configuration is stored before the callback runs, so the callback can already read it
    // from the hub. Moving the record out leaves reply(), the body text, intact.
    if (dataManager) dataManager->SetConfig(std::move(*config));
    if (_callback) _callback(true, config.reply());
}

}  // namespace Quinterra
