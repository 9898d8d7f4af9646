/*
 * Sends the game's HTTP requests to its API, its object store and plain addresses, and turns every
 * outcome into callbacks, broadcasts and log lines. The public routines only pack their arguments
 * into a Call; Run then checks connectivity, waits for a session renewal where the kind is signed,
 * builds and signs the headers, sends through the transport and ends in one of the Answer
 * functions. What sets the kinds apart lies in the Traits table and in the switches of the Answer
 * functions, so a new kind needs an entry in each. Signed calls share one Renewal record through
 * m_renewal: the first call that finds the session due starts it and the others wait on it. The
 * credentials must be read after that wait, since the renewal may change them.
 */
#include "backend/server_data_manager.h"

#include <string_view>

#include "backend/server_bank_calls.h"
#include "backend/server_game_history_calls.h"
#include "backend/server_match_calls.h"
#include "backend/server_misc_calls.h"
#include "backend/server_notifications_calls.h"
#include "backend/server_player_calls.h"
#include "backend/server_ranking_calls.h"
#include "backend/server_social_calls.h"
#include "backend/server_tournament_calls.h"
#include "backend/transport.h"
#include "backend/uri.h"
#include "core/app_settings.h"
#include "core/error_manager.h"
#include "core/log.h"
#include "core/log_masking.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/network_controller.h"
#include "platform/base/date_time.h"
#include "platform/crypto/hash.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/engine/time.h"
#include "platform/net/header_list.h"
#include "platform/net/sigv4.h"
#include "platform/net/tls.h"

namespace Quinterra {

using Kind = ServerDataManager::RequestKind;

// One request on its road. The callbacks used depend on the kind.
struct ServerDataManager::Call {
    Call(Kind kind, std::string url, std::string query, std::string body, bool skipCheckConnection, bool redactBody,
         bool showedLoading, std::optional<HeaderMap> givenHeaders = std::nullopt)
        : kind(kind),
          url(std::move(url)),
          query(std::move(query)),
          body(std::move(body)),
          skipCheckConnection(skipCheckConnection),
          redactBody(redactBody),
          showedLoading(showedLoading),
          givenHeaders(std::move(givenHeaders)) {}

    Kind kind;
    std::string url;
    // Given without a leading "?". Run uses it for the two API GET kinds and PayPalGet; the other
    // kinds ignore it.
    std::string query;
    std::string body;  // bytes as sent (or, without session, only hashed and counted)
    // Run reads it for Kind::Get alone, so setting it on another kind changes nothing.
    bool skipCheckConnection = false;
    bool redactBody = false;
    // The caller has a loading view up. The failure, refusal and offline answers take it down or
    // pass the flag on to ReleaseError; a success leaves it to the caller.
    bool showedLoading = false;
    // replaceHeaders, or _addHeaders of AWSPut.
    std::optional<HeaderMap> givenHeaders;
    // Gets the reply body, or ERROR_REPLY on any failure. Delete and PayPalGet answer through
    // their own callbacks below instead.
    TextCallback result;
    // Called only when a sent request failed, and only by Get, Put, Post and PostWithoutSession.
    // The offline and refused answers do not call it, so a caller must also look at the result
    // text.
    ErrorCallback errorCallback;
    DeleteCallback deleteResult;
    HeadersCallback headersResult;
    // The typed layer's copy of the failure's error.
    std::optional<FullLocalizedError>* errorSink = nullptr;
    // A short reason for logs and callers: "offline", the refusal's reason, "HTTP 404", or the
    // transport's own error text.
    std::string* causeSink = nullptr;
    // Only ever written as false, by the offline and refused answers; for a request that went out
    // it keeps the value it started with.
    bool* sentSink = nullptr;
    // Set by Release just before the broadcast. ServerCallGroup reads it so that the same failure
    // is not released twice.
    bool* releasedSink = nullptr;

    // Filled on the road.
    std::string destination;  // the URL's absolute form
    // The destination with its query joined on. This goes to the transport, while the signer takes
    // the two parts separately.
    std::string finalUrl;
    HeaderMap headers;  // as sent
};

// The transport's answer sorted for the Answer functions. At most one of the three flags is true;
// with none set the reply still counts as a failure.
struct ServerDataManager::Reply {
    bool ok = false;
    bool transportError = false;
    bool httpError = false;
    long status = 0;
    std::string error;
    std::string body;
};

// One attempt to renew the session, held by shared pointer by every call waiting on it and by
// RunRenewal. It therefore stays valid for them after m_renewal has been cleared or points to a
// newer attempt.
struct ServerDataManager::Renewal {
    // The deadline counts from here and not from when a call joins: one that joins 5 seconds into
    // the renewal has 5 seconds less to wait.
    double startedAt = 0;
    bool done = false;      // the route ended
    bool timedOut = false;  // it ran out of time first
};

namespace {

// Unscoped, so a value converts to the int that RunRenewal takes. kNoRoute means there is nothing
// to renew with, and no renewal is started.
enum Route { kNoRoute, kSocialRoute, kRefreshTokenRoute, kStoredIdRoute };

constexpr const char* kNoNetworkError = "no_network_connection";
// A country code with this value is treated like an empty one: BuildHeaders leaves the header out.
constexpr const char* kNoIosPlatform = "NO_IOS_PLATFORM";

// The headers a set may hold.
enum class H { S, L, T, V, GV, GI, I, O, K, P, A, C, At, B, ACL };

// What sets the routines apart. Texts are the log lines' own, spacing included.
struct Traits {
    const char* name;    // in the refusal lines
    const char* method;  // as sent and signed
    // Turns on the token check, the need for a session, the origin check and the signature in Run.
    bool isSigned;
    bool upload;  // object store: bucket origin, "s3", 30 s
    // When false the transport gets no body at all, though the body's hash is still computed for
    // the headers and the signature.
    bool sendsBody;
    // Adds a noCache parameter holding the current tick count, so that two equal GETs have
    // different addresses and no cache answers the second.
    bool cacheBreaker;
    const char* startLine;      // "GET CALL " and the like; nullptr: none
    bool endLine;               // "GET CALL " + url + " [Call END Time =" ...
    // AnswerFailure joins this to a string, so a kind whose case there calls errorLine must not
    // leave it nullptr.
    const char* errorPrefix;    // error line A; nullptr: none
    const char* receivedLine;   // nullptr: none
    // The same rule holds for AnswerOffline: only kinds with a text here may call its
    // noNetworkLine.
    const char* noNetworkLine;  // nullptr: none
    std::vector<H> headers;     // the set, in its order
};

// The tables are function statics, built once on first use and alive to the end of the program, so
// Run may keep the reference across its waits. The last return is reached only by a value outside
// the enum.
const Traits& TraitsOf(Kind kind) {
    using enum H;
    static const Traits kGet{"AWSGet", "GET", true, false, false, true, "GET CALL ", true, "ERROR DE GET, CALL: ",
                             nullptr, nullptr,
                             {S, L, T, V, GV, GI, I, O, K, P, A, C, At, B}};
    static const Traits kGetWithoutSession{"AWSGetWithoutSession", "GET", false, false, false, true, nullptr, false,
                                           "ERROR DE GET, CALL: ", nullptr,
                                           "No Network Connection: ERROR DE GET, CALL: ",
                                           {S, L, T, V, GV, GI, I, O, A, K, B}};
    // The offline line ends in "AWSPost :" because AnswerOffline appends the address for this kind
    // alone.
    static const Traits kPost{"AWSPost", "POST", true, false, true, false, "POST CALL ", false,
                              "ERROR DE POST, CALL: ", "RECIBIDO DE POST FULL = ",
                              "No Network Connection: ERROR DE POST, CALL: AWSPost :",
                              {S, L, T, V, GV, GI, I, O, A, K, At, C, B}};
    static const Traits kPostWithoutSession{"AWSPostWithoutSession", "POST", false, false, true, false,
                                            "PUBLIC POST CALL ", false, "ERROR PUBLIC POST, CALL: ",
                                            "RECIBIDO PUBLIC POST FULL = ",
                                            "No Network Connection: ERROR PUBLIC POST, CALL: ",
                                            {S, T, V, GV, GI, I, O, A, K, B}};
    static const Traits kPut{"AWSPut", "PUT", true, false, true, false, "PUT CALL ", false, "ERROR DE PUT, CALL: ",
                             nullptr, "No Network Connection: ERROR DE PUT -- ESPECIAL INFO (Networ Error) ",
                             {S, T, V, GV, GI, I, O, A, K, At, C, B}};
    static const Traits kDelete{"AWSDelete", "DELETE", true, false, false, false, "DELETE CALL ", false, nullptr,
                                nullptr, "No Network Connection: ERROR DE DELETE -- ESPECIAL INFO (Networ Error) ",
                                {S, L, T, V, GV, GI, I, O, A, K, At, B}};
    // The only kind with the ACL header and the "video/mp4" content type; its JSON sibling below
    // has neither.
    static const Traits kPutBytes{"AWSPutBytes", "PUT", true, true, true, false, "PUT BYTES CALL ", false, nullptr,
                                  nullptr,
                                  "No Network Connection: ERROR DE AWSPutBytes -- ESPECIAL INFO (Networ Error) ",
                                  {S, T, V, GV, GI, I, O, A, ACL, K, At, B}};
    static const Traits kPutBytesAsJson{
        "AWSPutBytesAsJsonToS3", "PUT", true, true, true, false, "PUT BYTES AS JSON TO S3 CALL ", false, nullptr,
        nullptr, "No Network Connection: ERROR DE AWSPutBytesAsJsonToS3 -- ESPECIAL INFO (Networ Error) ",
        {S, T, V, GV, GI, I, O, A, K, At, B}};
    // Head and Fetch have no fixed headers, no signature and no start or end line; a given header
    // map is still sent.
    static const Traits kHead{"Head", "HEAD", false, false, false, false, nullptr, false, nullptr, nullptr, nullptr, {}};
    static const Traits kFetch{"Fetch", "GET", false, false, false, false, nullptr, false, nullptr, nullptr, nullptr, {}};
    // Signed like the API calls, so it passes the same origin check against BASE_API_URL. Its
    // failure line is written out in AnswerFailure, hence no error prefix here.
    static const Traits kPayPalGet{"PayPalGet", "GET", true, false, false, false, nullptr, true, nullptr, nullptr,
                                   "No Network Connection: ERROR DE PaypalGet, CALL: ",
                                   {GI, I, O, K, B}};
    switch (kind) {
        case Kind::Get: return kGet;
        case Kind::GetWithoutSession: return kGetWithoutSession;
        case Kind::Post: return kPost;
        case Kind::PostWithoutSession: return kPostWithoutSession;
        case Kind::Put: return kPut;
        case Kind::Delete: return kDelete;
        case Kind::PutBytes: return kPutBytes;
        case Kind::PutBytesAsJsonToS3: return kPutBytesAsJson;
        case Kind::PayPalGet: return kPayPalGet;
        case Kind::Head: return kHead;
        case Kind::Fetch: return kFetch;
    }
    return kGet;
}

std::string Now() { return base::DateTime::Now().ToString("o"); }

const char* Flag(bool value) { return value ? "True" : "False"; }

// For log lines only: redacting replaces the whole body, otherwise just the secrets MaskSecrets
// finds. Callers get the body untouched.
std::string BodyText(const std::string& body, bool redact) { return redact ? std::string("***") : MaskSecrets(body); }

double Elapsed(double since) { return engine::Time::realtimeSinceStartupAsDouble() - since; }

// Builds a key from the environment and the role: with the folder "beta" and the role "api" it
// reads "hosts.beta.api". Without a manager there is no environment and the answer is empty, which
// leaves the base URLs empty and makes Run refuse signed calls.
std::string HostSetting(std::string_view role) {
    const std::string group = ServerDataManager::EnvironmentFolder();
    if (group.empty()) return {};
    return AppSettings::Shared().GetString("hosts." + group + "." + std::string(role));
}

// PayPalGet's callback has no place for an error, so the error travels in the header map:
// ExtraInfo as the key, ErrorDescription as the value. Callers tell it from real headers by the
// ERROR_REPLY text beside it.
ServerDataManager::HeaderMap OneEntryMap(const FullLocalizedError& error) {
    ServerDataManager::HeaderMap map;
    map.insert_or_assign(error.ExtraInfo, error.ErrorDescription);
    return map;
}

}  // namespace

// ---- construction

ServerDataManager::ServerDataManager(HubLink* dataManager, ORVELManager* orvelManager,
                                     std::shared_ptr<Transport> transport)
    : dataManager(dataManager),
      orvelManager(orvelManager),
      errorManager(orvelManager ? orvelManager->errorManager.get() : nullptr) {
    // A null transport is allowed here; SetTransport puts the default one in its place.
    SetTransport(std::move(transport));
    if (auto ca = AppSettings::Shared().GetPath("tls.ca-file"); !ca.empty()) net::SetCaFile(ca.string());
    // The groups are made last because they take a reference to this object, whose managers and
    // transport are set by now. That reference also means this object must outlive them, which
    // owning them ensures.
    serverPlayerCalls = std::make_unique<ServerPlayerCalls>(*this);
    serverMatchCalls = std::make_unique<ServerMatchCalls>(*this);
    serverNotificationsCalls = std::make_unique<ServerNotificationsCalls>(*this);
    serverGameHistoryCalls = std::make_unique<ServerGameHistoryCalls>(*this);
    serverBankCalls = std::make_unique<ServerBankCalls>(*this);
    severRankingCalls = std::make_unique<ServerRankingCalls>(*this);
    serverMiscCalls = std::make_unique<ServerMiscCalls>(*this);
    serverSocialCalls = std::make_unique<ServerSocialCalls>(*this);
    serverTournamentCalls = std::make_unique<ServerTournamentCalls>(*this);
}

// Defined here, where the call group types are complete, as the unique_ptr members need for
// deleting them.
ServerDataManager::~ServerDataManager() = default;

// Null stands for the default web transport, so m_transport is set once the constructor has run
// and Run uses it without a check.
void ServerDataManager::SetTransport(std::shared_ptr<Transport> transport) {
    m_transport = transport ? std::move(transport) : std::make_shared<WebRequestTransport>();
}

std::string ServerDataManager::BASE_API_URL() {
    const std::string host = HostSetting("api");
    if (host.empty()) return {};
    // Instance() needs no null check at this point: a host was found, so EnvironmentFolder has
    // already seen a manager.
    const bool beta = ORVELManager::Instance()->Settings().GetValue().Environment == ENVIRONMENT::BETA;
    return "https://" + host + (beta ? "/beta/" : "/v1/");
}

std::string ServerDataManager::EnvironmentFolder() {
    const ORVELManager* manager = ORVELManager::Instance();
    return manager ? LowerCaseName(manager->Settings().GetValue().Environment) : std::string();
}

// The bucket's origin. Run compares the address of every signed upload with it, so an upload to
// another host is refused.
std::string ServerDataManager::BASE_S3_URL() {
    const std::string host = HostSetting("bucket");
    return host.empty() ? std::string() : "https://" + host + "/";
}

// These two only log. NetworkConnectionStatus, which decides whether Run sends, is not touched by
// them.
void ServerDataManager::OnNetworkConnectionTurnedOn() { engine::Debug::Log("Turn On the network"); }
void ServerDataManager::OnNetworkConnectionTurnedOff() { engine::Debug::Log("Turn Off the network"); }

// ---- the routines: each only describes its request

engine::Routine ServerDataManager::AWSGet(std::string url, TextCallback result, std::string query,
                                          ErrorCallback _callbackFunction, bool skipCheckConnection, bool redactBody,
                                          bool showedLoading) {
    Call call(Kind::Get, std::move(url), std::move(query), {}, skipCheckConnection, redactBody, showedLoading);
    call.result = std::move(result);
    call.errorCallback = std::move(_callbackFunction);
    return Run(std::move(call));
}

engine::Routine ServerDataManager::AWSGetWithoutSession(std::string url, std::string _bodyJson, TextCallback result,
                                                        std::string query, std::optional<HeaderMap> replaceHeaders,
                                                        bool redactBody, bool showedLoading) {
    Call call(Kind::GetWithoutSession, std::move(url), std::move(query), std::move(_bodyJson), false, redactBody,
              showedLoading, std::move(replaceHeaders));
    call.result = std::move(result);
    return Run(std::move(call));
}

engine::Routine ServerDataManager::AWSPost(std::string url, std::string postData, TextCallback result,
                                           ErrorCallback _fullLocalizedError, bool redactBody, bool showedLoading) {
    // A failed POST reaches both the error callback and the broadcast, unlike a failed GET or PUT,
    // which takes one or the other.
    Call call(Kind::Post, std::move(url), {}, std::move(postData), false, redactBody, showedLoading);
    call.result = std::move(result);
    call.errorCallback = std::move(_fullLocalizedError);
    return Run(std::move(call));
}

engine::Routine ServerDataManager::AWSPostWithoutSession(std::string url, std::string _bodyJson, TextCallback result,
                                                         ErrorCallback _fullLocalizedError, bool redactBody,
                                                         bool showedLoading) {
    // Failures of this kind are never broadcast; the callbacks are the only way the caller hears
    // of them.
    Call call(Kind::PostWithoutSession, std::move(url), {}, std::move(_bodyJson), false, redactBody, showedLoading);
    call.result = std::move(result);
    call.errorCallback = std::move(_fullLocalizedError);
    return Run(std::move(call));
}

engine::Routine ServerDataManager::AWSPut(std::string url, std::string postData, TextCallback result,
                                          ErrorCallback _fullLocalizedError, std::optional<HeaderMap> _addHeaders,
                                          bool redactBody, bool showedLoading) {
    // For a PUT the given headers are laid over the fixed set; for the other kinds that take a map
    // it replaces the set.
    Call call(Kind::Put, std::move(url), {}, std::move(postData), false, redactBody, showedLoading,
              std::move(_addHeaders));
    call.result = std::move(result);
    call.errorCallback = std::move(_fullLocalizedError);
    return Run(std::move(call));
}

engine::Routine ServerDataManager::AWSDelete(std::string url, DeleteCallback result, bool redactBody,
                                             bool showedLoading) {
    Call call(Kind::Delete, std::move(url), {}, {}, false, redactBody, showedLoading);
    // The callback's second argument is empty on success and holds the error otherwise, so it is
    // the sure test for failure.
    call.deleteResult = std::move(result);
    return Run(std::move(call));
}

engine::Routine ServerDataManager::AWSPutBytes(std::string url, std::vector<std::uint8_t> postData,
                                               TextCallback result, std::optional<HeaderMap> replaceHeaders,
                                               bool redactBody, bool showedLoading) {
    // Built from iterators, so zero bytes inside the data are kept and the length is right; a
    // std::string serves here as a plain byte buffer.
    Call call(Kind::PutBytes, std::move(url), {}, std::string(postData.begin(), postData.end()), false, redactBody,
              showedLoading, std::move(replaceHeaders));
    call.result = std::move(result);
    return Run(std::move(call));
}

engine::Routine ServerDataManager::AWSPutBytesAsJsonToS3(std::string url, std::vector<std::uint8_t> postData,
                                                         TextCallback result, std::optional<HeaderMap> replaceHeaders,
                                                         bool redactBody, bool showedLoading) {
    Call call(Kind::PutBytesAsJsonToS3, std::move(url), {}, std::string(postData.begin(), postData.end()), false,
              redactBody, showedLoading, std::move(replaceHeaders));
    call.result = std::move(result);
    return Run(std::move(call));
}

engine::Routine ServerDataManager::PayPalGet(std::string url, HeadersCallback result, std::string query,
                                             std::optional<HeaderMap> replaceHeaders, bool redactBody,
                                             bool showedLoading) {
    Call call(Kind::PayPalGet, std::move(url), std::move(query), {}, false, redactBody, showedLoading,
              std::move(replaceHeaders));
    // On success the callback gets the final address and the headers as sent, signature included,
    // and not the reply body.
    call.headersResult = std::move(result);
    return Run(std::move(call));
}

// The typed layer's entry. The lambdas and sinks below point into `answer`, so the caller must
// keep it alive until the routine has ended; ServerCallGroup::Call does so by holding it in its
// own coroutine frame.
engine::Routine ServerDataManager::Send(RawRequest request, RawAnswer& answer) {
    Call call(request.kind, std::move(request.url), std::move(request.query), std::move(request.body),
              request.skipCheckConnection, request.redactBody, request.showedLoading, std::move(request.headers));
    // All the callbacks are set because the kind decides which one fires. On failure the text is
    // ERROR_REPLY, so answer.error, and not the text, tells failure from success.
    call.result = [&answer](const std::string& text) { answer.text = text; };
    // Setting this changes behaviour: a failed GET or PUT then goes to the callback and is not
    // broadcast.
    call.errorCallback = std::move(request.errorCallback);
    call.deleteResult = [&answer](const std::string& text, const std::optional<FullLocalizedError>&) {
        answer.text = text;
    };
    call.headersResult = [&answer](const std::string& text, const HeaderMap&) { answer.text = text; };
    call.errorSink = &answer.error;
    call.causeSink = &answer.cause;
    call.sentSink = &answer.sent;
    call.releasedSink = &answer.released;
    return Run(std::move(call));
}

// ---- the road every request takes

engine::Routine ServerDataManager::Run(Call call) {
    // The Call is a by-value parameter, so it lives in the coroutine frame through every wait
    // below; a reference could dangle once the caller had returned.
    const Traits& traits = TraitsOf(call.kind);

    // Connectivity. Only the signed GET may reuse the last status without a new check. The
    // configuration download has never checked: a transfer that fails answers it.
    if (call.kind == Kind::Fetch) {
    } else if (Quinterra::NetworkController* checker =
                   orvelManager ? orvelManager->NetworkController.Get() : nullptr) {
        engine::Routine check =
            checker->CheckNetworkConnection(this, nullptr, call.kind == Kind::Get && call.skipCheckConnection);
        co_await check;
    } else {
        Log::Show("No connectivity checker: " + std::string(traits.name) + " sends nothing", Log::LogType::ERROR);
        // Written so that the test below takes the offline road; an ACTIVE left over from an
        // earlier check would otherwise let the request through.
        NetworkConnectionStatus = static_cast<std::int32_t>(NetworkConnection::NetworkStatus::NONE);
    }
    // The checker writes only ACTIVE or NONE; anything else is answered as NONE.
    if (call.kind != Kind::Fetch &&
        NetworkConnectionStatus != static_cast<std::int32_t>(NetworkConnection::NetworkStatus::ACTIVE)) {
        AnswerOffline(call);
        co_return;
    }

    bool renewalTimedOut = false;
    // Comes before the credentials are read, since the wait may end with new ones. Unsigned kinds
    // skip it, so they can run without a session or during a renewal.
    if (traits.isSigned) co_await CheckValidToken(&renewalTimedOut);

    if (traits.startLine) Log::Show(traits.startLine + call.url + " [Call START Time =" + Now() + "]");

    // Stays empty for unsigned kinds. Having a value is what turns on the signing step further
    // down.
    std::optional<Credentials> credentials;
    if (traits.isSigned) {
        // Tested before the session itself: after a renewal that ran out of time the call is
        // refused even if old credentials are still there.
        if (renewalTimedOut) {
            AnswerRefused(call, "Session Renewal Timed Out");
            co_return;
        }
        // Session data can exist without credentials, so both levels are tested before the copy
        // below.
        if (!serverSessionData || !serverSessionData->Credentials) {
            AnswerRefused(call, "No Session");
            co_return;
        }
        credentials = *serverSessionData->Credentials;
    }

    // A bare path such as "player/videos" is refused here, before any header is built.
    const std::optional<AbsoluteUri> destination = AbsoluteUri::Parse(call.url);
    if (!destination) {
        AnswerRefused(call, "Not An Absolute URL");
        co_return;
    }
    if (traits.isSigned) {
        // Credentials go only to our own hosts.
        const std::optional<AbsoluteUri> ours = AbsoluteUri::Parse(traits.upload ? BASE_S3_URL() : BASE_API_URL());
        // Without a configured host there is no origin to compare with, and the call is refused
        // rather than signed.
        if (!ours || !ours->SameOrigin(*destination)) {
            AnswerRefused(call, "Host Not Allowed");
            co_return;
        }
    }
    // From here on the parsed form is used for signing and sending alike; the address as the
    // caller wrote it serves only the log lines.
    call.destination = destination->Text();

    std::string query;
    if (traits.cacheBreaker) {
        const std::string ticks = std::to_string(base::DateTime::Now().Ticks());
        // A given "page=2" becomes "page=2&noCache=" and the tick count. It has to be settled
        // before the signing step, because the signature covers the query.
        query = call.query.empty() ? "noCache=" + ticks : call.query + "&noCache=" + ticks;
    } else if (call.kind == Kind::PayPalGet) {
        query = call.query;
    }
    call.finalUrl = query.empty() ? call.destination : call.destination + "?" + query;

    // The hash of the exact bytes, computed for an empty body too. The same value goes into the
    // content hash header and the signature, and the server compares the two with what it
    // receives.
    const std::string bodyHash = crypto::Sha256Hex(call.body);
    // For unsigned kinds the token passed is empty, and BuildHeaders puts the configured
    // placeholder in its place where the set has a token.
    call.headers = BuildHeaders(call, bodyHash, credentials ? credentials->SessionToken : std::string());

    if (credentials) {
        // The signer works on this list, and the headers sent are rebuilt from it afterwards.
        // Changing a signed header later would make the server reject the signature.
        net::HeaderList list(call.headers.begin(), call.headers.end());
        // The service name is part of what is signed: "s3" for the bucket, "execute-api" for the
        // API. The query goes in on its own, so the address here is the one without it.
        const net::SigV4Request request{call.destination, traits.method, traits.upload ? "s3" : "execute-api",
                                        AWS_API_REGION,   query,         bodyHash};
        const net::SigV4Signature signature =
            net::SignSigV4(request, list, net::SigV4Credentials{credentials->AccessKeyId, credentials->SecretKey});
        // The HTTP client sends the signed "Host" itself.
        HeaderMap signedSet;
        for (auto& [name, value] : list)
            if (!net::HeaderNameEquals(name, "Host")) signedSet.insert_or_assign(name, std::move(value));
        // Added after signing because the header carries the signature and cannot be covered by
        // it.
        signedSet.insert_or_assign("Authorization", signature.authorization);
        call.headers = std::move(signedSet);
    }

    TransportRequest request{traits.method, call.finalUrl, {}, std::nullopt, traits.upload ? UPLOAD_TIME_OUT : TIME_OUT};
    // An empty POST body is still set as a body of length zero, whereas kinds that send none leave
    // the field unset.
    if (traits.sendsBody) request.body = call.body;
    request.headers.assign(call.headers.begin(), call.headers.end());
    TransportReply sent;
    // Named first: no temporary lives in the co_await expression.
    engine::Routine send = m_transport->Send(std::move(request), sent);
    co_await send;

    if (traits.endLine) Log::Show("GET CALL " + call.url + " [Call END Time =" + Now() + "]");

    Reply reply;
    // The flags come from the transport's result and not from the status code. Any result besides
    // these three leaves them all false and is answered as a failure.
    reply.ok = sent.result == TransportReply::Result::Success;
    reply.transportError = sent.result == TransportReply::Result::ConnectionError;
    reply.httpError = sent.result == TransportReply::Result::ProtocolError;
    // A transfer that failed has no reply, whatever part of one arrived.
    reply.status = reply.transportError ? 0 : sent.status;
    reply.error = std::move(sent.error);
    reply.body = std::move(sent.body);
    if (reply.ok)
        AnswerSuccess(call, reply);
    else
        AnswerFailure(call, reply);
}

ServerDataManager::HeaderMap ServerDataManager::BuildHeaders(const Call& call, const std::string& bodyHash,
                                                             const std::string& sessionToken) {
    // Presence counts, not content: a given map that is empty still replaces the fixed set and
    // leaves the request almost bare.
    const bool replaces = call.givenHeaders && call.kind != Kind::Put;
    HeaderMap headers;
    auto add = [&](const std::string& name, std::string value) {
        // A line break inside a value would end the header early and start another, so it is taken
        // out of each value. A later header of the same name overwrites the earlier one.
        headers.insert_or_assign(name, net::WithoutLineBreaks(std::move(value)));
    };
    if (replaces) {
        for (const auto& [name, value] : *call.givenHeaders) add(name, value);
    }
    // Without a manager the default settings stand in, so the headers can still be built.
    const QuinterraSettings settings = orvelManager ? orvelManager->Settings().GetValue() : QuinterraSettings{};
    for (H header : TraitsOf(call.kind).headers) {
        // A given map stands for the whole fixed set; only the GET without session adds its
        // build type to it.
        if (replaces && !(call.kind == Kind::GetWithoutSession && header == H::B)) continue;
        switch (header) {
            case H::S: add("X-Amz-Content-SHA256", bodyHash); break;
            case H::L: add("content-length", std::to_string(call.body.size())); break;
            case H::T: add("content-type", call.kind == Kind::PutBytes ? "video/mp4" : "application/json"); break;
            case H::V: add("X-Zun-Version", ORVELManager::ORVEL_VERSION_4_SERVER); break;
            case H::GV: add("X-Zun-Game-Version", engine::Application::version()); break;
            case H::GI: add("X-Zun-Game-Id", settings.GameID); break;
            case H::I: add("X-Zun-Instance-Id", dataManager ? dataManager->DeviceId() : std::string()); break;
            case H::O: add("X-Zun-Os", std::string(engine::ToString(engine::Application::platform()))); break;
            case H::K:
                // Unsigned kinds send the placeholder from the settings here, never the session's
                // token.
                add("X-Amz-Security-Token", TraitsOf(call.kind).isSigned
                                                ? sessionToken
                                                : AppSettings::Shared().GetString("session.placeholder-token"));
                break;
            case H::P: add("player-Id", dataManager ? dataManager->LocalPlayerId() : std::string()); break;
            case H::A: add("X-Zun-Analytics-Player-Id", dataManager ? dataManager->AnalyticsId() : std::string()); break;
            case H::C: {
                const std::string geo = dataManager ? dataManager->GeoCountryCode() : std::string();
                if (!geo.empty() && geo != kNoIosPlatform) add("x-zun-geo-country-code", geo);
                break;
            }
            case H::At:
                // The condition tests whether there is a value, not whether the text is empty.
                // Without a hub or an attribution the header is left out.
                if (std::optional<std::string> attribution = dataManager ? dataManager->AttributionJson() : std::nullopt)
                    add("X-Zun-Attribution", std::move(*attribution));
                break;
            case H::B:
                // A full build sends no such header, so its absence is what tells the server of
                // one.
                if (settings.BuildType != BUILD_TYPE::Full)
                    add("X-Zun-Build-Type", std::string(ToString(settings.BuildType)));
                break;
            case H::ACL: add("x-amz-acl", "public-read"); break;
        }
    }
    // Done after the fixed set, so a header given to a PUT wins over a fixed one of the same name.
    if (call.kind == Kind::Put && call.givenHeaders) {
        for (const auto& [name, value] : *call.givenHeaders) add(name, value);
    }
    return headers;
}

// ---- answers: each routine's own order of callbacks, broadcasts and lines

FullLocalizedError ServerDataManager::MakeError(std::string_view text) const {
    // Without an error manager the text itself is carried in the error, so callers get something
    // to show even then.
    if (errorManager) return errorManager->GetError(text);
    return FullLocalizedError{{}, std::string(text)};
}

// Only a call that put up the loading view takes it down; otherwise a background request could
// close the view of another one.
void ServerDataManager::HideLoading(const Call& call) const {
    if (call.showedLoading) UIEvents::Trigger_HideLoading(false);
}

// ReleaseError is told whether a loading view is up, so a branch that calls this does not call
// HideLoading as well.
void ServerDataManager::Release(const Call& call, const FullLocalizedError& error) const {
    if (call.releasedSink) *call.releasedSink = true;
    ErrorManager::ReleaseError(error, call.showedLoading);
}

// Fills the sinks before any callback runs, so that code reached from a callback already finds
// them set. Delete is the one kind that broadcasts being offline; for the rest the caller has to
// act, for example through ReleaseUnheard.
void ServerDataManager::AnswerOffline(Call& call) {
    const Traits& traits = TraitsOf(call.kind);
    if (call.errorSink) *call.errorSink = MakeError(kNoNetworkError);
    if (call.causeSink) *call.causeSink = "offline";
    if (call.sentSink) *call.sentSink = false;
    // Builds a string from the trait's text, so the cases for Get, Head and Fetch, which have
    // none, must not call it.
    auto noNetworkLine = [&] {
        std::string line = traits.noNetworkLine;
        if (call.kind == Kind::Post) line += call.url;
        Log::Show(line, Log::LogType::ERROR);
    };
    switch (call.kind) {
        case Kind::Get:
        case Kind::Head:
        case Kind::Fetch:
            HideLoading(call);
            if (call.result) call.result(ERROR_REPLY);
            break;
        case Kind::GetWithoutSession:
        case Kind::Post:
        case Kind::PostWithoutSession:
        case Kind::Put:
            noNetworkLine();
            HideLoading(call);
            if (call.result) call.result(ERROR_REPLY);
            break;
        case Kind::Delete: {
            // Made once, so the broadcast and the callback carry the same error. The view hears of
            // it first, the caller second.
            const FullLocalizedError error = MakeError(kNoNetworkError);
            Release(call, error);
            if (call.deleteResult) call.deleteResult(ERROR_REPLY, error);
            noNetworkLine();
            break;
        }
        case Kind::PutBytes:
        case Kind::PutBytesAsJsonToS3:
            HideLoading(call);
            if (call.result) call.result(ERROR_REPLY);
            noNetworkLine();
            break;
        case Kind::PayPalGet: {
            const FullLocalizedError error = MakeError(kNoNetworkError);
            noNetworkLine();
            HideLoading(call);
            if (call.headersResult) call.headersResult(ERROR_REPLY, OneEntryMap(error));
            break;
        }
    }
}

// Whatever the reason, the error given out is the one made from "no session"; the real reason goes
// to the cause and the log. An address on a foreign host thus gives the cause "Host Not Allowed"
// with the "no session" error.
void ServerDataManager::AnswerRefused(Call& call, const std::string& reason) {
    // Nothing was sent and nothing is broadcast: only the caller hears of it.
    if (call.errorSink) *call.errorSink = MakeError("no session");
    if (call.causeSink) *call.causeSink = reason;
    if (call.sentSink) *call.sentSink = false;
    Log::Show(reason + ": ERROR DE " + TraitsOf(call.kind).name + ", CALL: " + call.url, Log::LogType::ERROR);
    HideLoading(call);
    switch (call.kind) {
        case Kind::Delete:
            if (call.deleteResult) call.deleteResult(ERROR_REPLY, MakeError("no session"));
            break;
        case Kind::PayPalGet:
            if (call.headersResult) call.headersResult(ERROR_REPLY, OneEntryMap(MakeError("no session")));
            break;
        default:
            if (call.result) call.result(ERROR_REPLY);
            break;
    }
}

void ServerDataManager::AnswerFailure(Call& call, const Reply& reply) {
    const Traits& traits = TraitsOf(call.kind);
    // For a 404 with the error "Not Found" and the body "{}" this reads "False - (http Error) True
    // Code 404 Error Not Found Content {}".
    const std::string tail = std::string(Flag(reply.transportError)) + " - (http Error) " + Flag(reply.httpError) +
                             " Code " + std::to_string(reply.status) + " Error " + reply.error + " Content " +
                             BodyText(reply.body, call.redactBody);
    // Used only by the five cases whose traits hold an error prefix. It names the parsed
    // destination, without the query.
    auto errorLine = [&] {
        Log::Show(traits.errorPrefix + call.destination + " -- ESPECIAL INFO (Networ Error) " + tail,
                  Log::LogType::ERROR);
    };

    // The error is made from the reply first, by every routine that reports one.
    std::optional<FullLocalizedError> error;
    // For the two kinds left out, `error` stays empty and their cases below must not dereference
    // it. The typed layer's sink still gets an error for them on the next line.
    if (call.kind != Kind::GetWithoutSession && call.kind != Kind::PutBytesAsJsonToS3) error = MakeError(reply.body);
    if (call.errorSink) *call.errorSink = error ? *error : MakeError(reply.body);
    // A reply with status 503 gives "HTTP 503"; a transfer that failed gives the transport's text,
    // or "no reply" if it has none.
    if (call.causeSink) {
        if (reply.httpError)
            *call.causeSink = "HTTP " + std::to_string(reply.status);
        else
            *call.causeSink = reply.error.empty() ? std::string("no reply") : reply.error;
    }

    switch (call.kind) {
        case Kind::Get:
        case Kind::Put:
            // Either the caller's callback or the broadcast, not both: a caller that passes a
            // callback takes over showing the error. Release deals with the loading view itself,
            // hence HideLoading in the first branch alone.
            if (call.errorCallback) {
                call.errorCallback(*error);
                HideLoading(call);
            } else {
                Release(call, *error);
            }
            if (call.result) call.result(ERROR_REPLY);
            errorLine();
            break;
        case Kind::GetWithoutSession:
            HideLoading(call);
            if (call.result) call.result(ERROR_REPLY);
            errorLine();
            break;
        case Kind::Post:
            // Here the callback does not stand in for the broadcast, so a caller that shows the
            // error itself will have it shown by the open view too.
            if (call.errorCallback) call.errorCallback(*error);
            Release(call, *error);
            if (call.result) call.result(ERROR_REPLY);
            errorLine();
            break;
        case Kind::PostWithoutSession:
            if (call.errorCallback) call.errorCallback(*error);
            HideLoading(call);
            if (call.result) call.result(ERROR_REPLY);
            errorLine();
            break;
        case Kind::Delete:
            // The broadcast comes before the callback, so views have heard of the error by the
            // time the caller acts on it.
            Release(call, *error);
            if (call.deleteResult) call.deleteResult(ERROR_REPLY, *error);
            Log::Show("ERROR DE DELETE -- ESPECIAL INFO (Networ Error) " + tail, Log::LogType::ERROR);
            break;
        case Kind::PutBytes:
            Release(call, *error);
            if (call.result) call.result(ERROR_REPLY);
            break;
        case Kind::PutBytesAsJsonToS3:
        case Kind::Head:
        case Kind::Fetch:
            HideLoading(call);
            if (call.result) call.result(ERROR_REPLY);
            break;
        case Kind::PayPalGet:
            HideLoading(call);
            if (call.headersResult) call.headersResult(ERROR_REPLY, OneEntryMap(*error));
            Log::Show("ERROR DE GET, CALL: " + call.destination + "--ESPECIAL INFO(Networ Error) " + tail,
                      Log::LogType::ERROR);
            break;
    }
    // Comes after the callbacks, so the received line follows whatever the caller's code logged.
    WriteReceivedLine(call, reply);
}

// Leaves the error sinks alone and does not hide the loading view: after a success the caller
// closes it when its own work is done.
void ServerDataManager::AnswerSuccess(Call& call, const Reply& reply) {
    switch (call.kind) {
        case Kind::Delete:
            if (call.deleteResult) call.deleteResult(reply.body, std::nullopt);
            break;
        case Kind::PayPalGet:
            // The body is dropped on purpose of the kind: the caller wants the signed address and
            // headers to use for itself.
            if (call.headersResult) call.headersResult(call.finalUrl, call.headers);
            break;
        default:
            if (call.result) call.result(reply.body);
            break;
    }
    WriteReceivedLine(call, reply);
}

// Only the two POST kinds have a received line, and it is written for success and failure alike.
void ServerDataManager::WriteReceivedLine(const Call& call, const Reply& reply) const {
    if (const char* received = TraitsOf(call.kind).receivedLine)
        Log::Show(received + BodyText(reply.body, call.redactBody) + " ERROR = " + reply.error, Log::LogType::MESSAGE);
}

// ---- session

engine::Routine ServerDataManager::CheckValidToken() { return CheckValidToken(nullptr); }

// Returns at once when the session is good or nothing can renew it; otherwise waits for the
// running renewal or starts one. The pointer may be null; when given it must stay valid until the
// routine ends, and it is written only on a time-out.
engine::Routine ServerDataManager::CheckValidToken(bool* renewalTimedOut) {
    // A copy, not a reference: m_renewal may be cleared during the wait, and this call must go on
    // watching the attempt it joined.
    std::shared_ptr<Renewal> renewal = m_renewal;
    if (!renewal) {
        if (!dataManager) co_return;
        const std::string provider = dataManager->IdentityProvider();
        // With no provider a session is renewed from 10 seconds before it expires, with one from
        // 15 minutes and 10 seconds before. For an expiry at 12:00:00 that means after 11:59:50 or
        // after 11:44:50.
        base::TimeSpan margin = base::TimeSpan::FromSeconds(10);
        if (!provider.empty()) margin += base::TimeSpan::FromMinutes(15);
        // Instants, so a change of the local clock's offset neither renews early nor late.
        const std::optional<base::DateTime> expiry = dataManager->ExpiryUtc();
        // An unknown expiry counts as due, so a session that was never dated is renewed rather
        // than trusted.
        const bool due = !expiry || base::DateTime::UtcNow() + margin > *expiry;
        if (!due) co_return;

        Route route = kNoRoute;
        // A refresh token goes before a stored player id, and the provider then decides which kind
        // of login uses it.
        if (dataManager->HasRefreshToken())
            route = provider.empty() ? kRefreshTokenRoute : kSocialRoute;
        else if (dataManager->HasPlayerId())
            route = kStoredIdRoute;
        // No way to renew: the call goes on with whatever credentials there are, and Run refuses
        // it if there are none.
        if (route == kNoRoute || !orvelManager) co_return;

        renewal = std::make_shared<Renewal>();
        renewal->startedAt = engine::Time::realtimeSinceStartupAsDouble();
        // Stored before the coroutine starts. If the renewal ended at once, RunRenewal would clear
        // the field first, and storing afterwards would leave a finished record there for later
        // calls.
        m_renewal = renewal;
        // Run by the manager and not awaited here, so the renewal does not hang on the routine of
        // the call that happened to start it.
        orvelManager->StartCoroutine(RunRenewal(route, provider, renewal));
    }

    // Each waiter watches the clock for itself, so it gets free even if the renewal routine never
    // comes back.
    auto over = [&] {
        return renewal->done || renewal->timedOut || Elapsed(renewal->startedAt) >= RENEWAL_TIME_OUT;
    };
    co_await engine::WaitUntil(over);
    // Looks at `done` and not at the clock, so a renewal that ended right at the deadline still
    // counts.
    if (!renewal->done || renewal->timedOut) {
        // Tells the other waiters, and keeps RunRenewal from reporting success if its route ends
        // later.
        renewal->timedOut = true;
        // Cleared, so the next signed call may renew again; the ones waiting go on without.
        if (m_renewal == renewal) m_renewal.reset();
        Log::Show("The session renewal did not end in time", Log::LogType::ERROR);
        if (renewalTimedOut) *renewalTimedOut = true;
        co_return;
    }
    co_await engine::NextFrame();
}

// The parameters are taken by value because the routine outlives the function that starts it; its
// own pointer keeps the record alive.
engine::Routine ServerDataManager::RunRenewal(int route, std::string provider, std::shared_ptr<Renewal> renewal) {
    switch (route) {
        case kSocialRoute: {
            // Cleared before the call, so an answer given at once is not lost.
            m_refreshed = false;
            dataManager->SocialRefreshLogin([this](bool success) { OnSocialRefresh(success); }, provider);
            // The wait would otherwise end on the callback alone, so a login that never answers is
            // cut off at the renewal's deadline.
            auto answered = [&] { return m_refreshed || Elapsed(renewal->startedAt) >= RENEWAL_TIME_OUT; };
            co_await engine::WaitUntil(answered);
            // Tests the answer and not the time, so one that arrives in the same frame as the
            // deadline is accepted.
            if (!m_refreshed) renewal->timedOut = true;
            break;
        }
        case kRefreshTokenRoute: {
            engine::Routine login = serverPlayerCalls->UserLogin("", "", nullptr);
            co_await login;
            break;
        }
        case kStoredIdRoute: {
            engine::Routine credentials = serverPlayerCalls->RefreshForBasicLogin(nullptr);
            co_await credentials;
            break;
        }
        default: break;
    }
    // `done` says that the route ended, not that the login worked; Run finds that out from the
    // credentials. If the waiters have already given up, it stays false.
    if (!renewal->timedOut) renewal->done = true;
    // After a time-out a newer renewal may be stored here. Clearing that one would let the next
    // signed call start another login beside it, so only its own record is removed.
    if (m_renewal == renewal) m_renewal.reset();
}

// A login that was turned down ends the wait as well; `success` plays no part in it.
void ServerDataManager::OnSocialRefresh(bool success) { m_refreshed = true; }

// Signed calls are refused from here on, until a login or a renewal brings new credentials.
void ServerDataManager::ClearSession() {
    serverSessionData.reset();
    authenticationResult = {};
}

std::optional<base::DateTime> ServerDataManager::ParseExpiration(std::string_view text) {
    return base::DateTime::ParseIso8601Utc(text);
}

}  // namespace Quinterra
