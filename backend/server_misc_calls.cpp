#include "backend/server_misc_calls.h"

#include "analytics/analytics_connector.h"
#include "backend/server_data_manager.h"
#include "core/app_settings.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/network_controller.h"
#include "history/promo_videos_playlist.h"
#include "platform/base/encoding.h"
#include "platform/net/web_request.h"

namespace Quinterra {
namespace {

constexpr const char* kWatchedEvent = "2_Reward_ZB_Ad_Completion";
constexpr const char* kOnboardingDone = "DONE";

std::string Replace(std::string text, std::string_view token, std::string_view value) {
    if (auto at = text.find(token); at != std::string::npos) text.replace(at, token.size(), value);
    return text;
}

}  // namespace

std::string ServerMiscCalls::S3URL() {
    const std::string host = AppSettings::Shared().GetString("hosts.content");
    return host.empty() ? std::string() : "https://" + host + "/" + S3URL_PATH;
}

// ---- support message

void ServerMiscCalls::SendSupport(std::string msg) {
    StartOnManager(SendSupportRoutine(SupportMsg{std::move(msg)}), "SendSupport");
}

engine::Routine ServerMiscCalls::SendSupportRoutine(SupportMsg msg) {
    UIEvents::Trigger_ShowLoading();
    msg.message = base::FormUrlEncode(msg.message);
    std::string reply;
    // The transport hides the indicator on every "ERROR" it answers.
    engine::Routine post =
        serverDataManager->AWSPost(ServerDataManager::BASE_API_URL() + "player/support", engine::DumpRecord(msg),
                                   [&](const std::string& result) { reply = result; }, nullptr, false, true);
    co_await post;
    if (reply == "ERROR") {
        Log::Show("ERROR SENDING SUPPORT", Log::LogType::MESSAGE);
        co_return;
    }
    EventsManager::SupportMessageSent();
    UIEvents::Trigger_HideLoading(false);
}

// ---- web-address check

void ServerMiscCalls::CheckURL(std::string url) { StartOnManager(CheckURLRoutine(std::move(url)), "CheckURL"); }

engine::Routine ServerMiscCalls::CheckURLRoutine(std::string url) {
    if (url.empty()) {
        EventsManager::ResultCheckUrl(url, false);
        co_return;
    }
    if (Quinterra::NetworkController* checker = orvelManager->NetworkController.Get()) {
        engine::Routine check = checker->CheckNetworkConnection(this, nullptr, false);
        co_await check;
    } else {
        NetworkConnectionStatus = 0;
    }
    if (NetworkConnectionStatus == 0) {
        EventsManager::ResultCheckUrl(url, false);
        co_return;
    }
    engine::WebRequest request = engine::WebRequest::Head(url);
    request.SetTimeout(ServerDataManager::TIME_OUT);
    co_await request.SendWebRequest();
    EventsManager::ResultCheckUrl(url, request.result() == engine::WebRequest::Result::Success);
}

// ---- promo videos

void ServerMiscCalls::GetPromoVideoPlaylist() {
    StartOnManager(GetPromoVideoPlaylistRoutine(), "GetPromoVideoPlaylist");
}

engine::Routine ServerMiscCalls::GetPromoVideoPlaylistRoutine() {
    std::string reply;
    engine::Routine get = serverDataManager->AWSGet(ServerDataManager::BASE_API_URL() + "player/videos",
                                                    [&](const std::string& result) { reply = result; }, "", nullptr,
                                                    false);
    co_await get;
    std::optional<PromoVideosPlaylist> playlist;
    if (reply != "ERROR") playlist = engine::ParseRecord<PromoVideosPlaylist>(reply);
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

engine::Routine ServerMiscCalls::SetWatchedRoutine(std::string path) {
    std::string reply;
    engine::Routine post = serverDataManager->AWSPost(ServerDataManager::BASE_API_URL() + path, "{}",
                                                      [&](const std::string& result) { reply = result; }, nullptr);
    co_await post;
    if (reply == "ERROR") co_return;
    AnalyticsConnector* analytics = orvelManager->analytics.Get();
    if (analytics && dataManager && dataManager->localDataManager &&
        dataManager->localDataManager->GetTutorialStep() == kOnboardingDone)
        analytics->SendCustomStringEvent(kWatchedEvent);
    EventsManager::Trigger_VideoWatched();
}

// ---- remote configuration

void ServerMiscCalls::GetS3Config(ConfigCallback _callback) {
    StartOnManager(GetS3File(std::move(_callback)), "GetS3Config");
}

engine::Routine ServerMiscCalls::GetS3File(ConfigCallback _callback) {
    const std::string gameId = orvelManager->Settings().GetValue().GameID;
    const std::string folder = LowerCaseName(orvelManager->Settings().GetValue().Environment);
    const std::string url = Replace(Replace(S3URL(), "{0}", base::PercentEncode(gameId)), "{1}", folder);

    engine::WebRequest request = engine::WebRequest::Get(url);
    request.SetTimeout(ServerDataManager::TIME_OUT);
    co_await request.SendWebRequest();

    std::optional<ConfigData> config;
    std::string body;
    if (request.result() == engine::WebRequest::Result::Success) {
        body = request.downloadHandler() ? request.downloadHandler()->text() : std::string();
        config = engine::ParseRecord<ConfigData>(body);
        if (!config) Log::Show("The remote configuration is not a configuration", Log::LogType::ERROR);
    }
    if (!config) {
        if (_callback) _callback(false, DOWNLOAD_ERROR);
        co_return;
    }
    if (dataManager) dataManager->SetConfig(std::move(*config));
    if (_callback) _callback(true, body);
}

}  // namespace Quinterra
