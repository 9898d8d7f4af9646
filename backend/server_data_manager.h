#pragma once
// The platform's one gateway to its REST API and object store. Each request routine checks
// connectivity, renews the session when it is due, builds the fixed header set, signs with
// AWS Signature Version 4 from the session's temporary credentials, sends with a time-out,
// logs, and answers once: the reply body, or ERROR_REPLY. What goes on the wire is sent
// through a Transport (engine::WebRequest unless another is given).
//
// The routines are returned unstarted: a caller yields them from a routine of its own or starts
// them on the platform manager. They never retry. Signed routines send only to the configured
// API origin (uploads: the bucket origin); a request never follows a redirect.
//
// Flags every routine takes last:
//   redactBody     the received line and the error line write the reply body as "***" (the
//                  profile, payment and payout calls set it);
//   showedLoading  the caller showed the loading indicator: every "ERROR" answer hides it once
//                  (through ErrorManager::ReleaseError when an error is released, else
//                  directly); the caller hides it on success.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/hub_link.h"
#include "core/full_localized_error.h"
#include "data/network_connection.h"
#include "data/session_records.h"
#include "platform/base/date_time.h"
#include "platform/base/ordered_map.h"
#include "platform/engine/record.h"
#include "platform/engine/routine.h"

namespace Quinterra {

class Transport;

class ErrorManager;
class ORVELManager;
class ServerBankCalls;
class ServerGameHistoryCalls;
class ServerMatchCalls;
class ServerMiscCalls;
class ServerNotificationsCalls;
class ServerPlayerCalls;
class ServerRankingCalls;
class ServerSocialCalls;
class ServerTournamentCalls;

class ServerDataManager : public INotifyNetworkConnectionStatus {
public:
    // The identity-service tokens of the last sign-in.
    struct AuthenticationResult {
        std::string AccessToken;
        std::int32_t ExpiresIn = 0;
        std::string IdToken;
        std::string RefreshToken;
        std::string TokenType;
    };

    // Header name -> value, in send order.
    using HeaderMap = base::OrderedMap<std::string, std::string>;
    using TextCallback = std::function<void(const std::string&)>;
    using ErrorCallback = std::function<void(const FullLocalizedError&)>;
    // (body, none) or ("ERROR", error).
    using DeleteCallback = std::function<void(const std::string&, const std::optional<FullLocalizedError>&)>;
    // (final URL, signed headers) or ("ERROR", {ExtraInfo: ErrorDescription}).
    using HeadersCallback = std::function<void(const std::string&, const HeaderMap&)>;

    // The request routines, and the two plain requests of the typed layer: a HEAD of any
    // address and an unsigned GET (the content host), neither with the fixed header set.
    enum class RequestKind {
        Get,
        GetWithoutSession,
        Post,
        PostWithoutSession,
        Put,
        Delete,
        PutBytes,
        PutBytesAsJsonToS3,
        PayPalGet,
        Head,
        Fetch,
    };

    // What the typed layer hands the road: a request routine's arguments.
    struct RawRequest {
        RequestKind kind = RequestKind::Get;
        std::string url;
        std::string query;
        std::string body;
        std::optional<HeaderMap> headers;  // replaceHeaders / _addHeaders
        ErrorCallback errorCallback;
        bool skipCheckConnection = false;
        bool redactBody = false;
        bool showedLoading = false;
    };
    // What came back: the text the routine answers (the body or ERROR_REPLY) and, on failure,
    // the error it made (offline, refused, or from the reply).
    struct RawAnswer {
        std::string text;
        std::optional<FullLocalizedError> error;
        std::string cause;  // on failure: see Result::cause
        // False when it was answered unsent (offline, no session); `released` once the
        // transport itself broadcast the error.
        bool sent = true;
        bool released = false;
        bool failed() const { return error.has_value(); }
    };

    // The one text every text-answering routine answers on failure.
    static constexpr const char* ERROR_REPLY = "ERROR";
    static constexpr const char* AWS_API_REGION = "eu-west-1";
    static constexpr int TIME_OUT = 20;
    static constexpr int UPLOAD_TIME_OUT = 30;
    // The longest a request waits for a session renewal run by another request.
    static constexpr double RENEWAL_TIME_OUT = 20;

    // Takes the platform manager's error chain and makes the nine call groups.
    // Without a transport the requests go over engine::WebRequest.
    ServerDataManager(HubLink* dataManager, ORVELManager* orvelManager,
                      std::shared_ptr<Transport> transport = nullptr);
    ~ServerDataManager() override;
    ServerDataManager(const ServerDataManager&) = delete;
    ServerDataManager& operator=(const ServerDataManager&) = delete;

    // ---- fields
    // The current session: none until the first sign-in; replaced by the sign-in calls.
    std::shared_ptr<ServerSessionData> serverSessionData;
    AuthenticationResult authenticationResult;
    // The data hub and the analytics front, as the backend sees them; null without a hub.
    HubLink* dataManager;
    ORVELManager* orvelManager;
    ErrorManager* errorManager;
    std::unique_ptr<ServerPlayerCalls> serverPlayerCalls;
    std::unique_ptr<ServerMatchCalls> serverMatchCalls;
    std::unique_ptr<ServerNotificationsCalls> serverNotificationsCalls;
    std::unique_ptr<ServerGameHistoryCalls> serverGameHistoryCalls;
    std::unique_ptr<ServerBankCalls> serverBankCalls;
    std::unique_ptr<ServerRankingCalls> severRankingCalls;
    std::unique_ptr<ServerMiscCalls> serverMiscCalls;
    std::unique_ptr<ServerTournamentCalls> serverTournamentCalls;
    std::unique_ptr<ServerSocialCalls> serverSocialCalls;
    // The last status the connectivity checker wrote into this object (0 at first).
    std::int32_t NetworkConnectionStatus = 0;

    // ---- call groups
    ServerPlayerCalls* playerCalls() const { return serverPlayerCalls.get(); }
    ServerMatchCalls* matchCalls() const { return serverMatchCalls.get(); }
    ServerNotificationsCalls* notificationsCalls() const { return serverNotificationsCalls.get(); }
    ServerGameHistoryCalls* gameHistoryCalls() const { return serverGameHistoryCalls.get(); }
    ServerBankCalls* bankCalls() const { return serverBankCalls.get(); }
    ServerRankingCalls* rankingCalls() const { return severRankingCalls.get(); }
    ServerMiscCalls* miscellaneusCalls() const { return serverMiscCalls.get(); }
    ServerTournamentCalls* tournamentCalls() const { return serverTournamentCalls.get(); }
    ServerSocialCalls* socialCalls() const { return serverSocialCalls.get(); }

    // "https://" + the environment's API host + "/v1/" ("/beta/" for BETA), and "https://" +
    // its bucket host + "/", read from the settings on every use; "" for an unknown environment
    // or a host that is not set.
    static std::string BASE_API_URL();
    static std::string BASE_S3_URL();
    // The environment's folder name ("sand_box"): its host settings group and configuration
    // folder; "" without a platform manager or outside the enumeration.
    static std::string EnvironmentFolder();

    // ---- request routines
    engine::Routine AWSGet(std::string url, TextCallback result, std::string query, ErrorCallback _callbackFunction,
                           bool skipCheckConnection, bool redactBody = false, bool showedLoading = false);
    // The body is hashed and counted, not sent; every caller passes "".
    engine::Routine AWSGetWithoutSession(std::string url, std::string _bodyJson, TextCallback result, std::string query,
                                         std::optional<HeaderMap> replaceHeaders, bool redactBody = false,
                                         bool showedLoading = false);
    engine::Routine AWSPost(std::string url, std::string postData, TextCallback result,
                            ErrorCallback _fullLocalizedError, bool redactBody = false, bool showedLoading = false);
    engine::Routine AWSPostWithoutSession(std::string url, std::string _bodyJson, TextCallback result,
                                          ErrorCallback _fullLocalizedError, bool redactBody = false,
                                          bool showedLoading = false);
    engine::Routine AWSPut(std::string url, std::string postData, TextCallback result, ErrorCallback _fullLocalizedError,
                           std::optional<HeaderMap> _addHeaders, bool redactBody = false, bool showedLoading = false);
    engine::Routine AWSDelete(std::string url, DeleteCallback result, bool redactBody = false,
                              bool showedLoading = false);
    // Object-store uploads: a game video (publicly readable) and a score file.
    engine::Routine AWSPutBytes(std::string url, std::vector<std::uint8_t> postData, TextCallback result,
                                std::optional<HeaderMap> replaceHeaders, bool redactBody = false,
                                bool showedLoading = false);
    engine::Routine AWSPutBytesAsJsonToS3(std::string url, std::vector<std::uint8_t> postData, TextCallback result,
                                          std::optional<HeaderMap> replaceHeaders, bool redactBody = false,
                                          bool showedLoading = false);
    // A signed GET whose final URL and headers a web view repeats; the reply body is not
    // handed over.
    engine::Routine PayPalGet(std::string url, HeadersCallback result, std::string query,
                              std::optional<HeaderMap> replaceHeaders, bool redactBody = false,
                              bool showedLoading = false);

    // The road of the routines above, for the typed layer (backend/server_call_group.h): the
    // routine of that kind with the same lines, broadcasts and flags, whose answer and error
    // land in `answer` (which must outlive it).
    engine::Routine Send(RawRequest request, RawAnswer& answer);

    // Where requests go; replacing it affects the requests sent from then on.
    Transport& transport() const { return *m_transport; }
    void SetTransport(std::shared_ptr<Transport> transport);

    // ---- session
    // Renews the session when it expires within 10 s (15 min 10 s with a stored identity
    // provider): the social refresh, the refresh-token sign-in or the stored player id's
    // credentials. One renewal runs at a time; a check that finds one running waits for it,
    // at most RENEWAL_TIME_OUT seconds. Never fails the request that runs it.
    engine::Routine CheckValidToken();
    // The social route's callback: ends its wait whatever the outcome.
    void OnSocialRefresh(bool success);
    // Ends the session here: the record and the identity tokens are dropped (the data hub's
    // copy stays). Signed routines then answer as without a session.
    void ClearSession();

    // A credentials expiry as an instant; none for text no date parser reads.
    static std::optional<base::DateTime> ParseExpiration(std::string_view text);

    // ---- connectivity listener
    std::int32_t GetNetworkConnectionStatus() const override { return NetworkConnectionStatus; }
    void SetNetworkConnectionStatus(std::int32_t status) override { NetworkConnectionStatus = status; }
    void OnNetworkConnectionTurnedOn() override;
    void OnNetworkConnectionTurnedOff() override;

private:
    struct Call;
    struct Reply;
    struct Renewal;

    engine::Routine Run(Call call);
    engine::Routine CheckValidToken(bool* renewalTimedOut);
    engine::Routine RunRenewal(int route, std::string provider, std::shared_ptr<Renewal> renewal);

    HeaderMap BuildHeaders(const Call& call, const std::string& bodyHash, const std::string& sessionToken);
    void AnswerOffline(Call& call);
    void AnswerRefused(Call& call, const std::string& reason);
    void AnswerFailure(Call& call, const Reply& reply);
    void AnswerSuccess(Call& call, const Reply& reply);
    void WriteReceivedLine(const Call& call, const Reply& reply) const;
    void HideLoading(const Call& call) const;
    void Release(const Call& call, const FullLocalizedError& error) const;
    FullLocalizedError MakeError(std::string_view text) const;

    std::shared_ptr<Transport> m_transport;
    bool m_refreshed = false;
    std::shared_ptr<Renewal> m_renewal;
};

ORVEL_RECORD(ServerDataManager::AuthenticationResult, AccessToken, ExpiresIn, IdToken, RefreshToken, TokenType)

}  // namespace Quinterra
