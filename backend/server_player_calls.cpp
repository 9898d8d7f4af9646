#include "backend/server_player_calls.h"

#include <algorithm>
#include <utility>

#include "backend/server_bank_calls.h"
#include "backend/transport.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "core/ui_events.h"
#include "data/network_controller.h"
#include "platform/base/date_time.h"
#include "platform/base/number_format.h"
#include "platform/engine/application.h"
#include "platform/engine/debug.h"
#include "platform/net/header_list.h"
#include "platform/uikit/text.h"

namespace Quinterra {
namespace {

using Status = NetworkConnection::NetworkStatus;

constexpr const char* kSignInPath = "auth/quinterra/sign-in";
constexpr const char* kRefreshPath = "auth/quinterra/refresh";
// Both begin with a slash after a base that ends with one: the doubled form is the one sent.
constexpr const char* kSignInFedPath = "/auth/quinterra/sign-in-fed";
constexpr const char* kRefreshFedPath = "/auth/quinterra/refresh-fed";
constexpr const char* kQuickAccountPath = "auth/quinterra/id";
constexpr const char* kCredentialsPath = "auth/quinterra/credentials";
constexpr const char* kProviderClashCode = "411";
constexpr const char* kProviderClashInfo = "Trying loging in multiple platforms";
// The invariant culture's general date and time, as the player record keeps a birth date.
constexpr const char* kBirthDateFormat = "MM/dd/yyyy HH:mm:ss";

std::string Now() { return base::DateTime::Now().ToString("o"); }

}  // namespace

struct ServerPlayerCalls::Run {
    std::uint64_t number = 0;
    base::OrderedMap<std::string, bool> flags = CreateCallbacksControl();
    InitialDataLoaded callback;
    // Its routine showed the loading indicator; the run's end hides it.
    bool showed = false;
    // An error was broadcast while it ran: the view waiting has heard.
    bool released = false;
    engine::DelegateToken dataUpdated = 0;
    engine::DelegateToken serverError = 0;
};

struct ServerPlayerCalls::SignInReply {
    TransportReply::Result result = TransportReply::Result::InProgress;
    long status = 0;
    std::string error;
    std::string body;

    bool ok() const { return result == TransportReply::Result::Success; }
    // The server answered with an error status (not a drop, not a time-out).
    bool refused() const { return result == TransportReply::Result::ProtocolError && status >= 400 && status < 500; }
};

ServerPlayerCalls::ServerPlayerCalls(ServerDataManager& serverDataManager) : ServerCallGroup(serverDataManager) {}

ServerPlayerCalls::~ServerPlayerCalls() {
    *m_alive = false;
    // The play data's event belongs to the data hub, which may already be gone.
    for (auto& run : m_runs)
        if (run->serverError) ErrorManager::OnServerError -= run->serverError;
}

// ---- runs

std::uint64_t ServerPlayerCalls::OpenRun(InitialDataLoaded initialDataLoaded) {
    if (initialDataLoaded) {
        std::vector<std::uint64_t> replaced;
        for (const auto& run : m_runs)
            if (run->callback) replaced.push_back(run->number);
        for (std::uint64_t number : replaced) {
            Run* run = FindRun(number);
            if (!run) continue;
            // Replaced, not failed: nothing is cleared and no error is shown.
            InitialDataLoaded callback = std::move(run->callback);
            run->callback = nullptr;
            EndRun(number, false, LoginFailure::REPLACED, false);
            m_lastLoginFailure = LoginFailure::REPLACED;
            if (callback) callback(false);
        }
    }
    auto run = std::make_unique<Run>();
    run->number = m_nextRun++;
    run->callback = std::move(initialDataLoaded);
    if (run->callback) {
        const std::uint64_t number = run->number;
        run->serverError = ErrorManager::OnServerError += ErrorManager::OnServerCallError(
            [this, number, alive = std::weak_ptr<bool>(m_alive)](const FullLocalizedError&) {
                if (auto flag = alive.lock(); !flag || !*flag) return;
                if (Run* open = FindRun(number)) open->released = true;
            });
    }
    const std::uint64_t number = run->number;
    m_runs.push_back(std::move(run));
    return number;
}

ServerPlayerCalls::Run* ServerPlayerCalls::FindRun(std::uint64_t run) {
    for (auto& open : m_runs)
        if (open->number == run) return open.get();
    return nullptr;
}

void ServerPlayerCalls::ShowLoading(std::uint64_t run) {
    Run* open = FindRun(run);
    if (!open || open->showed) return;
    open->showed = true;
    UIEvents::Trigger_ShowLoading();
}

void ServerPlayerCalls::AbandonRuns() {
    std::vector<std::unique_ptr<Run>> runs = std::move(m_runs);
    m_runs.clear();
    engine::Event<bool>* updated = dataManager ? dataManager->PlayDataUpdated() : nullptr;
    for (const auto& run : runs) {
        if (run->dataUpdated && updated) *updated -= run->dataUpdated;
        if (run->serverError) ErrorManager::OnServerError -= run->serverError;
        if (run->showed) UIEvents::Trigger_HideLoading(false);
    }
}

void ServerPlayerCalls::EndRun(std::uint64_t number, bool success, LoginFailure failure, bool sent) {
    auto it = std::find_if(m_runs.begin(), m_runs.end(), [&](const auto& run) { return run->number == number; });
    if (it == m_runs.end()) return;
    // Taken out first: whatever the callback starts finds this run ended.
    std::unique_ptr<Run> run = std::move(*it);
    m_runs.erase(it);
    if (run->dataUpdated) {
        if (engine::Event<bool>* updated = dataManager ? dataManager->PlayDataUpdated() : nullptr)
            *updated -= run->dataUpdated;
    }
    if (run->serverError) ErrorManager::OnServerError -= run->serverError;
    ResetCallbacks(*run);

    if (success) {
        if (dataManager) dataManager->SetUserLogged(true);
        if (run->callback) {
            m_lastLoginFailure = LoginFailure::NONE;
            run->callback(true);
        }
        if (run->showed) UIEvents::Trigger_HideLoading(false);
        EventsManager::UserLogged();
        CheckBirthday();
        return;
    }

    if (run->callback) {
        if (dataManager) dataManager->ClearAllData();
        // The view waiting on the error chain hears of every failed sign-in that reached the
        // server, once.
        if (sent && !run->released) ErrorManager::ReleaseError(MakeError(ServerDataManager::ERROR_REPLY), false);
        m_lastLoginFailure = failure;
        run->callback(false);
    }
    if (run->showed) UIEvents::Trigger_HideLoading(false);
}

base::OrderedMap<std::string, bool> ServerPlayerCalls::CreateCallbacksControl() {
    base::OrderedMap<std::string, bool> flags;
    flags.insert_or_assign(PLAY_DATA, false);
    flags.insert_or_assign(AUTH_ID, false);
    flags.insert_or_assign(WITHDRAW_INFO_ID, false);
    return flags;
}

void ServerPlayerCalls::ResetCallbacks(Run& run) {
    for (auto& [key, received] : run.flags) received = false;
}

bool ServerPlayerCalls::IsAllDataReceived(const Run& run) {
    return std::all_of(run.flags.begin(), run.flags.end(), [](const auto& entry) { return entry.second; });
}

void ServerPlayerCalls::OnGetInitialData(std::uint64_t number, bool success, const std::string& callbackId) {
    Run* run = FindRun(number);
    if (!run) return;
    if (!success) {
        // The credentials were accepted: a part that fails afterwards is no refusal.
        EndRun(number, false, LoginFailure::NO_REPLY);
        return;
    }
    run->flags.insert_or_assign(callbackId, true);
    if (IsAllDataReceived(*run)) EndRun(number, true, LoginFailure::NONE);
}

void ServerPlayerCalls::GetInitialData(std::uint64_t number) {
    Run* run = FindRun(number);
    if (!run) return;
    auto part = [this, number, alive = std::weak_ptr<bool>(m_alive)](bool success, const std::string& id) {
        if (auto flag = alive.lock(); flag && *flag) OnGetInitialData(number, success, id);
    };
    engine::Event<bool>* updated = dataManager ? dataManager->PlayDataUpdated() : nullptr;
    ServerBankCalls* bank = serverDataManager->bankCalls();
    if (!updated || !bank) {
        Log::Show("No play data or bank calls for the initial data", Log::LogType::ERROR);
        OnGetInitialData(number, false, PLAY_DATA);
        return;
    }
    bank->GetWithdrawInfo(part, WITHDRAW_INFO_ID);
    // An answer given at once may have ended the run.
    run = FindRun(number);
    if (!run) return;
    run->dataUpdated = *updated += engine::Delegate<void(bool)>(
        [this, number, alive = std::weak_ptr<bool>(m_alive)](bool success) {
            if (auto flag = alive.lock(); flag && *flag) OnPlayDataUpdated(number, success);
        });
    dataManager->GetPlayData();
}

void ServerPlayerCalls::OnPlayDataUpdated(std::uint64_t number, bool success) {
    Run* run = FindRun(number);
    if (!run) return;
    if (run->dataUpdated) {
        if (engine::Event<bool>* updated = dataManager ? dataManager->PlayDataUpdated() : nullptr)
            *updated -= run->dataUpdated;
        run->dataUpdated = 0;
    }
    OnGetInitialData(number, success, PLAY_DATA);
}

void ServerPlayerCalls::CheckBirthday() {
    if (!dataManager) return;
    const std::string birthDate = dataManager->GetPlayerData().birthDate;
    if (birthDate.empty()) return;
    const std::optional<base::DateTime> date = base::DateTime::ParseExact(birthDate, kBirthDateFormat);
    if (!date) {
        Log::Show("The birth date does not read as a date", Log::LogType::WARNING);
        return;
    }
    const base::DateTime today = base::DateTime::Today();
    if (date->Day() == today.Day() && date->Month() == today.Month()) dataManager->SendAnalyticsEvent("BirthDay");
}

// ---- what the routines share

engine::Routine ServerPlayerCalls::CheckConnection(bool skipCheckConnection, bool& connected) {
    if (Quinterra::NetworkController* checker = orvelManager ? orvelManager->NetworkController.Get() : nullptr) {
        engine::Routine check = checker->CheckNetworkConnection(this, nullptr, skipCheckConnection);
        co_await check;
    } else {
        Log::Show("No connectivity checker: the sign-in sends nothing", Log::LogType::ERROR);
        NetworkConnectionStatus = static_cast<std::int32_t>(Status::NONE);
    }
    // A status that is neither connected nor offline is answered as offline: the caller hears.
    connected = NetworkConnectionStatus == static_cast<std::int32_t>(Status::ACTIVE);
}

ServerDataManager::HeaderMap ServerPlayerCalls::BuildHeaders(HeaderSet set) const {
    ServerDataManager::HeaderMap headers;
    auto add = [&](const char* name, std::string value) {
        headers.insert_or_assign(name, net::WithoutLineBreaks(std::move(value)));
    };
    const QuinterraSettings settings = orvelManager ? orvelManager->Settings().GetValue() : QuinterraSettings{};
    HubLink* hub = dataManager;
    auto identity = [&] { add("X-Zun-Identity-Id", hub ? hub->LocalPlayerId() : std::string()); };
    auto attribution = [&] {
        if (std::optional<std::string> json = hub ? hub->AttributionJson() : std::nullopt)
            add("X-Zun-Attribution", std::move(*json));
    };
    auto buildType = [&] {
        if (settings.BuildType != BUILD_TYPE::Full) add("X-Zun-Build-Type", std::string(ToString(settings.BuildType)));
    };
    auto gameId = [&] { add("X-Zun-Game-Id", settings.GameID); };
    auto version = [&] { add("X-Zun-Version", ORVELManager::ORVEL_VERSION_4_SERVER); };
    auto gameVersion = [&] { add("X-Zun-Game-Version", engine::Application::version()); };
    auto instance = [&] { add("X-Zun-Instance-Id", hub ? hub->DeviceId() : std::string()); };
    auto os = [&] { add("X-Zun-Os", std::string(engine::ToString(engine::Application::platform()))); };
    auto analytics = [&] { add("X-Zun-Analytics-Player-Id", hub ? hub->AnalyticsId() : std::string()); };

    switch (set) {
        case HeaderSet::SignIn:
            add("Content-Type", "application/json");
            gameId(), version(), gameVersion(), instance(), os(), analytics(), attribution();
            if (hub && hub->HasPlayerId()) identity();
            buildType();
            break;
        case HeaderSet::Federated:
            add("content-type", "application/json");
            gameId(), version(), gameVersion(), instance(), os(), analytics(), attribution(), buildType();
            break;
        case HeaderSet::Credentials:
            identity(), gameId(), version(), gameVersion(), analytics(), instance(), os(), attribution(), buildType();
            break;
        case HeaderSet::Registration:
            // The stored id goes even when empty.
            add("Content-Type", "application/json");
            identity(), gameId(), version(), gameVersion(), instance(), os(), analytics(), attribution(), buildType();
            break;
    }
    return headers;
}

engine::Routine ServerPlayerCalls::Send(std::string method, std::string url, HeaderSet set,
                                        std::optional<std::string> body, SignInReply& reply) {
    TransportRequest request{std::move(method), std::move(url), {}, std::move(body), ServerDataManager::TIME_OUT};
    const ServerDataManager::HeaderMap headers = BuildHeaders(set);
    request.headers.assign(headers.begin(), headers.end());
    TransportReply sent;
    engine::Routine send = serverDataManager->transport().Send(std::move(request), sent);
    co_await send;
    reply.result = sent.result;
    reply.status = sent.result == TransportReply::Result::ConnectionError ? 0 : sent.status;
    reply.error = std::move(sent.error);
    reply.body = std::move(sent.body);
}

FullLocalizedError ServerPlayerCalls::MakeError(std::string_view text) const {
    if (serverDataManager->errorManager) return serverDataManager->errorManager->GetError(text);
    return FullLocalizedError{{}, std::string(text)};
}

LoginFailure ServerPlayerCalls::ReleaseFailure(const SignInReply& reply) {
    // A reply's text names the error (its ExtraInfo keeps it); without one the general error.
    const std::string text = reply.result == TransportReply::Result::ProtocolError ? reply.body : reply.error;
    ErrorManager::ReleaseError(MakeError(text.empty() ? std::string(ServerDataManager::ERROR_REPLY) : text), false);
    return reply.refused() ? LoginFailure::REFUSED : LoginFailure::NO_REPLY;
}

void ServerPlayerCalls::StoreSession(std::shared_ptr<ServerSessionData> session) {
    serverDataManager->serverSessionData = session;
    if (dataManager) dataManager->SetServerSessionData(std::move(session));
}

void ServerPlayerCalls::StorePlayerId(const std::string& playerId) {
    if (!dataManager) return;
    PlayerData player = dataManager->GetPlayerData();
    player.playerId = playerId;
    dataManager->SetPlayerData(std::move(player), false);
}

engine::Routine ServerPlayerCalls::PassGate(std::uint64_t run, bool skipCheckConnection, const char* noNetworkLine,
                                            bool& connected) {
    const std::shared_ptr<bool> alive = m_alive;
    engine::Routine check = CheckConnection(skipCheckConnection, connected);
    co_await check;
    if (!*alive || connected) co_return;
    Log::Show(noNetworkLine, Log::LogType::ERROR);
    // Nothing was sent: no error is shown, and a provider's tokens stay.
    EndRun(run, false, LoginFailure::OFFLINE, false);
}

void ServerPlayerCalls::FailRun(std::uint64_t run, const SignInReply& reply) {
    const LoginFailure failure = ReleaseFailure(reply);
    EndRun(run, false, failure);
}

void ServerPlayerCalls::Accepted(std::uint64_t run) {
    OnGetInitialData(run, true, AUTH_ID);
    GetInitialData(run);
}

void ServerPlayerCalls::StoreFederated(const UserLoginResult& result, const std::string& provider,
                                       const std::string& accessToken, const base::DateTime& expiry,
                                       std::optional<bool> firstTimeInGame) {
    auto session = std::make_shared<ServerSessionData>();
    session->playerId = result.PlayerId;
    session->identityProvider = provider;
    session->Credentials = result.Credentials;
    session->Auth = result.Auth;
    session->RefreshToken = result.RefreshToken;
    StoreSession(session);
    // The provider's own token stands in when the server gives none.
    serverDataManager->authenticationResult = {};
    std::string& refreshToken = serverDataManager->authenticationResult.RefreshToken;
    refreshToken = !result.RefreshToken.empty() ? result.RefreshToken : accessToken;
    if (dataManager) {
        if (!refreshToken.empty()) dataManager->SetRefreshToken(refreshToken);
        dataManager->SetLoggedExpires(expiry);
    }
    if (firstTimeInGame) {
        engine::Debug::Log(std::string("[SOCIAL LOGIN RESPONSE] FirstTimeInGame ") +
                           (*firstTimeInGame ? "True" : "False"));
        if (dataManager) dataManager->SetFirstTimeInGame(*firstTimeInGame);
    }
    StorePlayerId(session->playerId);
    if (dataManager) {
        dataManager->SetProviderSignIn(accessToken, provider);
        if (dataManager->HasPlayerId()) dataManager->SetLocalPlayerId("");
    }
}

namespace {

// A session reply's credentials and their expiry; none when either is missing or unreadable.
std::optional<base::DateTime> CredentialsExpiry(const std::optional<Credentials>& credentials) {
    if (!credentials) return std::nullopt;
    return ServerDataManager::ParseExpiration(credentials->Expiration);
}

template <class T>
std::optional<T> ReadReply(const std::string& body, const char* what) {
    std::string parserText;
    std::optional<T> record = engine::ParseRecord<T>(body, parserText);
    if (!record) Log::Show(std::string("Malformed reply to ") + what + ": " + parserText, Log::LogType::ERROR);
    return record;
}

}  // namespace

bool ServerPlayerCalls::StoreQuickSession(std::uint64_t run, const std::string& body) {
    std::optional<ServerSessionData> session = ReadReply<ServerSessionData>(body, "the quick account");
    std::optional<base::DateTime> expiry = session ? CredentialsExpiry(session->Credentials) : std::nullopt;
    if (!expiry) {
        if (session) Log::Show("The quick account's reply holds no usable credentials", Log::LogType::ERROR);
        EndRun(run, false, LoginFailure::NO_REPLY);
        return false;
    }
    StoreSession(std::make_shared<ServerSessionData>(std::move(*session)));
    // The last e-mail account's tokens are not this player's.
    serverDataManager->authenticationResult = {};
    if (dataManager) dataManager->SetLoggedExpires(*expiry);
    return true;
}

// ---- operations

void ServerPlayerCalls::Login(std::string email, std::string pass, InitialDataLoaded initialDataLoaded) {
    if (email.empty() || pass.empty()) {
        if (initialDataLoaded) {
            m_lastLoginFailure = LoginFailure::REFUSED;
            initialDataLoaded(false);
        }
        return;
    }
    StartOnManager(UserLogin(std::move(email), std::move(pass), std::move(initialDataLoaded)), "UserLogin");
}

void ServerPlayerCalls::LoginAuto(InitialDataLoaded initialDataLoaded) {
    StartOnManager(UserLogin("", "", std::move(initialDataLoaded)), "UserLogin");
}

void ServerPlayerCalls::SocialLogin(SocialLoginResult result, InitialDataLoaded initialDataLoaded) {
    StartOnManager(SocialUserLogin(std::move(result), std::move(initialDataLoaded)), "SocialUserLogin");
}

void ServerPlayerCalls::SocialRefresh(SocialLoginResult result, InitialDataLoaded initialDataLoaded) {
    StartOnManager(SocialUserRefresh(std::move(result), std::move(initialDataLoaded)), "SocialUserRefresh");
}

void ServerPlayerCalls::SimpleLoginAndRegister(std::string username, std::int32_t avatarIdx,
                                               std::optional<AvatarImages> avatarImage, std::string language,
                                               InitialDataLoaded initialDataLoaded, bool skipCheckConnection) {
    StartOnManager(BasicRegisterAndLogin(std::move(username), avatarIdx, std::move(avatarImage), std::move(language),
                                         skipCheckConnection, std::move(initialDataLoaded)),
                   "BasicRegisterAndLogin");
}

void ServerPlayerCalls::BasicAutoLogin(InitialDataLoaded initialDataLoaded) {
    StartOnManager(RefreshForBasicLogin(std::move(initialDataLoaded)), "RefreshForBasicLogin");
}

// ---- routines: each opens its run on its first step

engine::Routine ServerPlayerCalls::UserLogin(std::string username, std::string pass,
                                             InitialDataLoaded initialDataLoaded) {
    const std::uint64_t run = OpenRun(std::move(initialDataLoaded));
    engine::Routine login = UserLoginRun(run, std::move(username), std::move(pass));
    co_await login;
}

engine::Routine ServerPlayerCalls::SocialUserLogin(SocialLoginResult result, InitialDataLoaded initialDataLoaded) {
    const std::uint64_t run = OpenRun(std::move(initialDataLoaded));
    engine::Routine login = SocialUserLoginRun(run, std::move(result));
    co_await login;
}

engine::Routine ServerPlayerCalls::SocialUserRefresh(SocialLoginResult result, InitialDataLoaded initialDataLoaded) {
    const std::uint64_t run = OpenRun(std::move(initialDataLoaded));
    engine::Routine refresh = SocialUserRefreshRun(run, std::move(result));
    co_await refresh;
}

engine::Routine ServerPlayerCalls::BasicRegisterAndLogin(std::string username, std::int32_t avatarIdx,
                                                         std::optional<AvatarImages> avatarImage, std::string language,
                                                         bool skipCheckConnection,
                                                         InitialDataLoaded initialDataLoaded) {
    const std::uint64_t run = OpenRun(std::move(initialDataLoaded));
    const SimpleLogin body{std::move(username), avatarIdx, std::move(avatarImage), std::move(language)};
    engine::Routine quick = QuickSessionRun(run, skipCheckConnection, engine::DumpRecord(body));
    co_await quick;
}

engine::Routine ServerPlayerCalls::RefreshForBasicLogin(InitialDataLoaded initialDataLoaded) {
    const std::uint64_t run = OpenRun(std::move(initialDataLoaded));
    engine::Routine credentials = QuickSessionRun(run, false, std::nullopt);
    co_await credentials;
}

engine::Routine ServerPlayerCalls::UserLoginRun(std::uint64_t run, std::string username, std::string pass) {
    const std::shared_ptr<bool> alive = m_alive;
    bool connected = false;
    engine::Routine gate = PassGate(run, false, "No Network Connection: ERROR DE UserLogin, CALL: ", connected);
    co_await gate;
    if (!*alive || !connected) co_return;
    ShowLoading(run);
    Log::Show("++++++++ HACIENDO LOGIN NUEVO [Call Time " + Now() + "]");

    const bool byEmail = !username.empty();
    const char* path = byEmail ? kSignInPath : kRefreshPath;
    std::string body;
    if (byEmail) {
        body = engine::DumpRecord(UserLoginData{std::move(username), std::move(pass)});
    } else {
        engine::Json refresh = engine::Json::object();
        refresh["refreshToken"] = dataManager ? dataManager->RefreshToken() : std::string();
        body = refresh.dump();
    }
    SignInReply reply;
    engine::Routine post = Send("POST", ServerDataManager::BASE_API_URL() + path, HeaderSet::SignIn, std::move(body),
                                reply);
    co_await post;
    if (!*alive) co_return;
    Log::Show("DOING NEW LOGIN [Call Response " + Now() + "] endPoint = " + path);
    // A run that ended meanwhile (replaced) stores nothing.
    if (!FindRun(run)) co_return;

    if (!reply.ok()) {
        FailRun(run, reply);
        co_return;
    }
    if (dataManager && dataManager->HasPendingConfirm()) dataManager->DeletePendingConfirm();
    std::optional<UserLoginResult> result = ReadReply<UserLoginResult>(reply.body, path);
    if (!result || !result->Credentials || !result->AuthenticationResult) {
        if (result) Log::Show("The sign-in reply holds no session", Log::LogType::ERROR);
        EndRun(run, false, LoginFailure::NO_REPLY);
        co_return;
    }
    auto session = std::make_shared<ServerSessionData>();
    session->playerId = result->PlayerId;
    session->Credentials = result->Credentials;
    session->Auth = result->Auth;
    StoreSession(session);
    const ReplyTokens& tokens = *result->AuthenticationResult;
    serverDataManager->authenticationResult = ServerDataManager::AuthenticationResult{
        tokens.AccessToken, tokens.ExpiresIn, tokens.IdToken, tokens.RefreshToken.value_or(""), tokens.TokenType};
    if (dataManager) {
        if (tokens.RefreshToken) dataManager->SetRefreshToken(*tokens.RefreshToken);
        dataManager->UpdateLoggedExpires(tokens.ExpiresIn);
    }
    StorePlayerId(session->playerId);
    if (dataManager && dataManager->HasPlayerId()) dataManager->SetLocalPlayerId("");
    Accepted(run);
}

engine::Routine ServerPlayerCalls::SocialUserLoginRun(std::uint64_t run, SocialLoginResult social) {
    const std::shared_ptr<bool> alive = m_alive;
    bool connected = false;
    engine::Routine gate = PassGate(run, false, "No Network Connection: ERROR DE SOCIAL LOGIN ERROR, CALL: ", connected);
    co_await gate;
    if (!*alive || !connected) co_return;
    Log::Show("SOCIAL LOGIN CALL ");
    const SocialLoginData body{social._accessToken, social._email, social._provider, social.authorizationCode,
                               social.appleUserId};
    SignInReply reply;
    engine::Routine post = Send("POST", ServerDataManager::BASE_API_URL() + kSignInFedPath, HeaderSet::Federated,
                                engine::DumpRecord(body), reply);
    co_await post;
    if (!*alive) co_return;
    Log::Show(" FINISHED SOCIAL LOGIN RESPONSE ");
    if (!FindRun(run)) co_return;

    if (!reply.ok()) {
        const LoginFailure failure = ReleaseFailure(reply);
        // Only an answer from the server signs out of the provider; a lost reply keeps its tokens.
        if (reply.result == TransportReply::Result::ProtocolError && dataManager)
            dataManager->LogOutProvider(social._provider);
        EndRun(run, false, failure);
        Log::Show("SOCIAL LOGIN ERROR");
        co_return;
    }
    std::optional<UserLoginResult> result = ReadReply<UserLoginResult>(reply.body, kSignInFedPath);
    std::optional<base::DateTime> expiry = result ? CredentialsExpiry(result->Credentials) : std::nullopt;
    if (result && !result->IdentityProvider.empty() && result->IdentityProvider != social._provider) {
        FullLocalizedError error = serverDataManager->errorManager
                                       ? serverDataManager->errorManager->GetErrorByCode(kProviderClashCode,
                                                                                          kProviderClashInfo)
                                       : FullLocalizedError{{}, kProviderClashInfo};
        // The bound provider's name is server text: it shows as written.
        error.ErrorDescription =
            base::Format(base::Culture::Invariant(), error.ErrorDescription, uikit::EscapeRichText(result->IdentityProvider));
        ErrorManager::ReleaseError(error, false);
        if (dataManager) dataManager->LogOutProvider(social._provider);
        EndRun(run, false, LoginFailure::REFUSED);
        co_return;
    }
    if (!expiry) {
        if (result) Log::Show("The federated sign-in's reply holds no usable credentials", Log::LogType::ERROR);
        EndRun(run, false, LoginFailure::NO_REPLY);
        co_return;
    }
    Log::Show("SOCIAL LOGIN SUCCESFULL");
    StoreFederated(*result, social._provider, social._accessToken, *expiry, result->FirstTimeInGame);
    Accepted(run);
}

engine::Routine ServerPlayerCalls::SocialUserRefreshRun(std::uint64_t run, SocialLoginResult social) {
    const std::shared_ptr<bool> alive = m_alive;
    bool connected = false;
    engine::Routine gate = PassGate(run, false, "No Network Connection: ERROR REFRESH RESPONSE , CALL: ", connected);
    co_await gate;
    if (!*alive || !connected) co_return;
    const std::string playerId = dataManager ? dataManager->LocalPlayerId() : std::string();
    const std::string provider = dataManager ? dataManager->IdentityProvider() : std::string();
    Log::Show("DOING SOCIAL REFRESH CALL ");
    const SocialRefreshData body{social._accessToken, playerId, provider};
    SignInReply reply;
    engine::Routine post = Send("POST", ServerDataManager::BASE_API_URL() + kRefreshFedPath, HeaderSet::Federated,
                                engine::DumpRecord(body), reply);
    co_await post;
    if (!*alive) co_return;
    if (!FindRun(run)) co_return;

    if (!reply.ok()) {
        if (reply.result == TransportReply::Result::ProtocolError && dataManager)
            dataManager->LogOutProvider(social._provider);
        const LoginFailure failure = ReleaseFailure(reply);
        EndRun(run, false, failure);
        Log::Show(" ERROR REFRESH RESPONSE ");
        co_return;
    }
    std::optional<UserLoginResult> result = ReadReply<UserLoginResult>(reply.body, kRefreshFedPath);
    std::optional<base::DateTime> expiry = result ? CredentialsExpiry(result->Credentials) : std::nullopt;
    if (!expiry) {
        if (result) Log::Show("The federated refresh's reply holds no usable credentials", Log::LogType::ERROR);
        EndRun(run, false, LoginFailure::NO_REPLY);
        co_return;
    }
    Log::Show(" FINISHED SUCCESSFULLY REFRESH RESPONSE ");
    StoreFederated(*result, provider, body.accessToken, *expiry, std::nullopt);
    Accepted(run);
}

engine::Routine ServerPlayerCalls::QuickSessionRun(std::uint64_t run, bool skipCheckConnection,
                                                   std::optional<std::string> quickAccountBody) {
    // With a body the quick account's sign-up, without the stored id's credentials.
    const bool signUp = quickAccountBody.has_value();
    const std::shared_ptr<bool> alive = m_alive;
    bool connected = false;
    engine::Routine gate =
        PassGate(run, skipCheckConnection,
                 signUp ? "No Network Connection: ERROR HACIENDO REGISTRO - LOGIN SIMPLE, CALL: "
                        : "No Network Connection: ERROR DE RefreshForBasicLogin, CALL: ",
                 connected);
    co_await gate;
    if (!*alive || !connected) co_return;
    ShowLoading(run);
    Log::Show((signUp ? "++++++++ HACIENDO REGISTRO - LOGIN SIMPLE [Call Time "
                      : "++++++++ HACIENDO AUTO LOGIN SIMPLE / REFRESH [Call Time ") +
              Now() + "]");
    SignInReply reply;
    engine::Routine send =
        signUp ? Send("POST", ServerDataManager::BASE_API_URL() + kQuickAccountPath, HeaderSet::Federated,
                      std::move(quickAccountBody), reply)
               : Send("GET", ServerDataManager::BASE_API_URL() + kCredentialsPath, HeaderSet::Credentials,
                      std::nullopt, reply);
    co_await send;
    if (!*alive) co_return;
    Log::Show((signUp ? " [HACIENDO REGISTRO - LOGIN SIMPLE Call Response "
                      : "HACIENDO AUTO LOGIN SIMPLE / REFRESH [Call Response ") +
              Now() + "]");
    if (!FindRun(run)) co_return;
    if (!reply.ok()) {
        FailRun(run, reply);
        co_return;
    }
    if (!StoreQuickSession(run, reply.body)) co_return;
    Accepted(run);
}

// ---- the player read

void ServerPlayerCalls::GetUserGame(std::function<void(bool, const std::string&)> callback, std::string callbackID) {
    auto handler = [this, callback = std::move(callback), callbackID = std::move(callbackID)](const std::string& text) {
        std::optional<UserGame> record;
        if (text != ServerDataManager::ERROR_REPLY) {
            std::string parserText;
            record = engine::ParseRecord<UserGame>(text, parserText);
        }
        if (!record) {
            Log::Show("ERROR GETTING PLAYER DATA", Log::LogType::MESSAGE);
            if (callback) callback(false, callbackID);
            return;
        }
        if (dataManager) {
            const PlayerData player = record->playerData();
            dataManager->SetLocalPlayerId(player.playerId);
            dataManager->SetPlayerBalance(record->playerBalance(), player, true);
        }
        if (callback) callback(true, callbackID);
    };
    StartOnManager(GetPlayerData(std::move(handler), true, true, false), "GetPlayerData");
}

engine::Routine ServerPlayerCalls::GetPlayerData(std::function<void(const std::string&)> result, bool update,
                                                 bool notify, bool hideLoading) {
    const std::shared_ptr<bool> alive = m_alive;
    if (!hideLoading) UIEvents::Trigger_ShowLoading();
    Result<std::string> body;
    engine::Routine get = Get(body, "player", {}, {.redactBody = true});
    co_await get;
    if (!*alive) co_return;
    std::string answer = ServerDataManager::ERROR_REPLY;
    // An empty record is no player: both callers need one.
    if (body && *body != "{}") {
        Log::Show("Player Data = ***", Log::LogType::MESSAGE);
        if (!update) {
            answer = *body;
        } else if (std::optional<UserGame> record = ReadReply<UserGame>(*body, "GET player")) {
            if (dataManager) {
                dataManager->SetWalletData(record->walletData(), true);
                dataManager->SetPlayerData(record->playerData(), notify);
                dataManager->SetStats(record->stats);
            }
            CreateMatches(*record);
            answer = *body;
        }
    }
    if (result) result(answer);
    if (!hideLoading) UIEvents::Trigger_HideLoading(false);
}

void ServerPlayerCalls::CreateMatches(const UserGame& userGame) {
    std::vector<BetDefinition> bets = userGame.realBets;
    bets.insert(bets.end(), userGame.fakeBets.begin(), userGame.fakeBets.end());
    if (dataManager) dataManager->AddMatches(std::move(bets), false);
}

}  // namespace Quinterra
