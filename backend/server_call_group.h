#pragma once
// What every server-call group holds: the transport that made it, and through it the data hub
// and the platform manager, on which its routines run. The typed calls below are the way a
// group talks to the server:
//
//   engine::Routine ServerMiscCalls::GetPromoVideoPlaylistRoutine() {
//       Result<PromoVideosPlaylist> playlist;
//       engine::Routine get = Get(playlist, "player/videos");  // named first (g++ 12)
//       co_await get;
//       if (!playlist) co_return;                               // "ERROR", offline or malformed
//       EventsManager::Trigger_VideoPlaylist(*playlist);
//   }
//
// Each yields an unstarted routine over the request routine of its kind (same lines, flags,
// broadcasts and loading rule) that fills the Result: the transport's failure gives its error;
// a body that does not parse into T gives a malformed-reply error and one log line; otherwise
// the record. Result<std::string> takes the body as it came.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "backend/result.h"
#include "backend/server_data_manager.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class ORVELManager;

// The request routines' trailing flags, passed through unchanged.
struct CallFlags {
    bool redactBody = false;
    bool showedLoading = false;
    // Only the signed GET reads it (the last connectivity status is reused).
    bool skipCheckConnection = false;
    // The failure's error comes back in the Result only: a GET or PUT does not release it (a
    // POST still does).
    bool keepError = false;
};

class ServerCallGroup {
public:
    using RequestKind = ServerDataManager::RequestKind;

    explicit ServerCallGroup(ServerDataManager& serverDataManager);
    virtual ~ServerCallGroup() = default;
    ServerCallGroup(const ServerCallGroup&) = delete;
    ServerCallGroup& operator=(const ServerCallGroup&) = delete;

    ServerDataManager* serverDataManager;
    // The transport's, as they were when it was made.
    HubLink* dataManager;
    ORVELManager* orvelManager;

protected:
    // Runs the routine on the platform manager; without one it is logged and never runs.
    void StartOnManager(engine::Routine routine, std::string_view call);

    // Signed API calls; `path` is relative to BASE_API_URL.
    template <class T>
    engine::Routine Get(Result<T>& out, std::string path, std::string query = {}, CallFlags flags = {}) {
        return Call(out, Request(RequestKind::Get, Api(path), std::move(query), {}, flags));
    }
    template <class T>
    engine::Routine Post(Result<T>& out, std::string path, std::string body, CallFlags flags = {}) {
        return Call(out, Request(RequestKind::Post, Api(path), {}, std::move(body), flags));
    }
    template <class T>
    engine::Routine Put(Result<T>& out, std::string path, std::string body, CallFlags flags = {},
                        std::optional<ServerDataManager::HeaderMap> addHeaders = std::nullopt) {
        auto request = Request(RequestKind::Put, Api(path), {}, std::move(body), flags);
        request.headers = std::move(addHeaders);
        return Call(out, std::move(request));
    }
    template <class T>
    engine::Routine Delete(Result<T>& out, std::string path, CallFlags flags = {}) {
        return Call(out, Request(RequestKind::Delete, Api(path), {}, {}, flags));
    }
    // The placeholder-token forms (no session needed).
    template <class T>
    engine::Routine GetWithoutSession(Result<T>& out, std::string path, std::string query = {}, CallFlags flags = {}) {
        return Call(out, Request(RequestKind::GetWithoutSession, Api(path), std::move(query), {}, flags));
    }
    template <class T>
    engine::Routine PostWithoutSession(Result<T>& out, std::string path, std::string body, CallFlags flags = {}) {
        return Call(out, Request(RequestKind::PostWithoutSession, Api(path), {}, std::move(body), flags));
    }
    // Plain requests of a whole address: an unsigned GET with no fixed headers (the content
    // host), and a bare HEAD (its body, always "", is the answer).
    template <class T>
    engine::Routine Fetch(Result<T>& out, std::string url, CallFlags flags = {}) {
        return Call(out, Request(RequestKind::Fetch, std::move(url), {}, {}, flags));
    }
    engine::Routine Head(Result<std::string>& out, std::string url, CallFlags flags = {}) {
        return Call(out, Request(RequestKind::Head, std::move(url), {}, {}, flags));
    }

    // A failure the transport answered unsent and told no one of (offline, no session) is
    // released once, so the open view hears of it.
    template <class T>
    static void ReleaseUnheard(const Result<T>& result) {
        if (!result.ok() && !result.sent() && !result.released()) ReleaseError(result.error());
    }
    // Any failure the transport told no one of (offline, no session, a success body that did
    // not read) is released once.
    template <class T>
    static void ReleaseUntold(const Result<T>& result) {
        if (!result.ok() && !result.released()) ReleaseError(result.error());
    }
    static void ReleaseError(const FullLocalizedError& error);
    // The error the chain makes of a reply body (a success body that did not read).
    FullLocalizedError ErrorFromBody(const std::string& body) const;
    // A failure's error as the caller hears it: for a body that did not read, the one made from
    // the body; otherwise the transport's.
    template <class T>
    FullLocalizedError CallerError(const Result<T>& result) const {
        if (result.sent() && result.reply() != ServerDataManager::ERROR_REPLY) return ErrorFromBody(result.reply());
        return result.error();
    }

    // Any request routine's road, for the forms above and the rare call that needs more.
    template <class T>
    engine::Routine Call(Result<T>& out, ServerDataManager::RawRequest request) {
        const std::string what = Describe(request);
        ServerDataManager::RawAnswer answer;
        engine::Routine send = serverDataManager->Send(std::move(request), answer);
        co_await send;
        out = Conclude<T>(std::move(answer), what);
    }

private:
    static std::string Api(std::string_view path);
    static ServerDataManager::RawRequest Request(RequestKind kind, std::string url, std::string query,
                                                 std::string body, const CallFlags& flags);
    static std::string Describe(const ServerDataManager::RawRequest& request);
    // Logs the malformed reply once and makes its error.
    FullLocalizedError Malformed(const std::string& what, const std::string& parserText) const;

    template <class T>
    Result<T> Conclude(ServerDataManager::RawAnswer answer, const std::string& what) const {
        if (answer.error)
            return std::move(Result<T>::Failure(std::move(*answer.error), std::move(answer.text), std::move(answer.cause))
                                 .Delivery(answer.sent, answer.released));
        if constexpr (std::is_same_v<T, std::string>) {
            std::string body = answer.text;
            return Result<T>::Success(std::move(body), std::move(answer.text));
        } else {
            std::string parserText;
            std::optional<T> record = engine::ParseRecord<T>(answer.text, parserText);
            if (!record)
                return Result<T>::Failure(Malformed(what, parserText), std::move(answer.text), "malformed reply");
            return Result<T>::Success(std::move(*record), std::move(answer.text));
        }
    }
};

}  // namespace Quinterra
