/*
 * Gives the groups of server calls their shared plumbing: starting a routine, building a request,
 * and turning a bad reply into an error. A group fills a RawRequest through Request, runs its
 * routine through StartOnManager, and uses Malformed or ErrorFromBody when the reply is no use.
 * The managers are borrowed from the ServerDataManager passed in, which must outlive the group.
 */
#include "backend/server_call_group.h"

#include "core/error_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"

namespace Quinterra {
namespace {

// The error translator's key for a reply the app cannot read.
constexpr const char* kMalformedReply = "malformed_reply";

const char* MethodOf(ServerDataManager::RequestKind kind) {
    using enum ServerDataManager::RequestKind;
    switch (kind) {
        case Post:
        case PostWithoutSession: return "POST";
        case Put:
        case PutBytes:
        case PutBytesAsJsonToS3: return "PUT";
        case Delete: return "DELETE";
        case Head: return "HEAD";
        // A kind not listed above is described as GET, so a new kind with another verb needs its
        // own case.
        default: return "GET";
    }
}

}  // namespace

ServerCallGroup::ServerCallGroup(ServerDataManager& serverDataManager)
    : serverDataManager(&serverDataManager),
      dataManager(serverDataManager.dataManager),
      orvelManager(serverDataManager.orvelManager) {}

void ServerCallGroup::StartOnManager(engine::Routine routine, std::string_view call) {
    if (!orvelManager) {
        Log::Show("No platform manager to run " + std::string(call), Log::LogType::ERROR);
        // The routine is dropped without running, so its callback is not called from here; the log
        // line is the only trace.
        return;
    }
    orvelManager->StartCoroutine(std::move(routine));
}

void ServerCallGroup::ReleaseError(const FullLocalizedError& error) { ErrorManager::ReleaseError(error, false); }

FullLocalizedError ServerCallGroup::ErrorFromBody(const std::string& body) const {
    const ErrorManager* errors = serverDataManager->errorManager;
    return errors ? errors->GetError(body) : FullLocalizedError{{}, body};
}

std::string ServerCallGroup::Api(std::string_view path) { return ServerDataManager::BASE_API_URL() + std::string(path); }

ServerDataManager::RawRequest ServerCallGroup::Request(RequestKind kind, std::string url, std::string query,
                                                       std::string body, const CallFlags& flags) {
    ServerDataManager::RawRequest request;
    request.kind = kind;
    request.url = std::move(url);
    request.query = std::move(query);
    request.body = std::move(body);
    request.skipCheckConnection = flags.skipCheckConnection;
    request.redactBody = flags.redactBody;
    request.showedLoading = flags.showedLoading;
    // Installs a callback that ignores the error, so the request carries a handler of its own
    // instead of an empty one.
    if (flags.keepError) request.errorCallback = [](const FullLocalizedError&) {};
    return request;
}

std::string ServerCallGroup::Describe(const ServerDataManager::RawRequest& request) {
    // The query and body stay out of the text.
    return std::string(MethodOf(request.kind)) + " " + request.url;
}

FullLocalizedError ServerCallGroup::Malformed(const std::string& what, const std::string& parserText) const {
    Log::Show("Malformed reply to " + what + ": " + parserText, Log::LogType::ERROR);
    const ErrorManager* errors = serverDataManager->errorManager;
    FullLocalizedError error = errors ? errors->GetError(kMalformedReply) : FullLocalizedError{};
    // Set after both branches, so the parser's text is kept even without an error manager.
    error.ExtraInfo = std::string(kMalformedReply) + ": " + parserText;
    return error;
}

}  // namespace Quinterra
