#pragma once
// The calls that fit no other group: a support message, a web-address check, the promo-video
// playlist, marking a video or a rewarded ad as watched, and the remote configuration file.
// Each public operation starts its routine on the platform manager and returns at once.
#include <cstdint>
#include <functional>
#include <string>

#include "backend/config_answer.h"
#include "backend/server_call_group.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ServerMiscCalls : public ServerCallGroup {
public:
    // The support request's body.
    struct SupportMsg {
        std::string message;
    };

    using ConfigCallback = ConfigAnswer::Callback;

    // The configuration file's path on the content host: {0} the game id, {1} the environment.
    static constexpr const char* S3URL_PATH = "games/{0}/conf/{1}/config.json";
    static constexpr const char* DOWNLOAD_ERROR = ConfigAnswer::DOWNLOAD_ERROR;

    using ServerCallGroup::ServerCallGroup;

    // "https://" + the content host (a setting) + "/" + S3URL_PATH; "" when the host is not set.
    static std::string S3URL();

    using SentCallback = std::function<void(bool sent)>;

    // The message goes form-URL-escaped (UTF-8) in a signed POST; on success
    // EventsManager::SupportMessageSent. The loading indicator it shows is hidden once on
    // every path; `result`, when given, hears once whether it was sent (after the server's
    // error, if one was released).
    void SendSupport(std::string msg, SentCallback result = {});
    // A bare HEAD of the address: EventsManager::ResultCheckUrl with true for a success status,
    // false otherwise (also when empty, offline, not an http(s) address or past the time-out).
    void CheckURL(std::string url);
    // EventsManager::Trigger_VideoPlaylist with the parsed playlist.
    void GetPromoVideoPlaylist();
    // EventsManager::Trigger_VideoWatched, after the analytics event once the onboarding is done.
    void SetVideoAsWatched(std::string id);
    void SetVideoAdAsWatched();
    // Unsigned GET of the configuration file (the environment's folder); success stores it in
    // the data hub, then (true, body); any failure (false, DOWNLOAD_ERROR).
    void GetS3Config(ConfigCallback _callback);

private:
    engine::Routine SendSupportRoutine(SupportMsg msg, SentCallback result);
    engine::Routine CheckURLRoutine(std::string url);
    engine::Routine GetPromoVideoPlaylistRoutine();
    engine::Routine SetWatchedRoutine(std::string path);
    engine::Routine GetS3File(ConfigCallback _callback);
};

ORVEL_RECORD(ServerMiscCalls::SupportMsg, message)

}  // namespace Quinterra
