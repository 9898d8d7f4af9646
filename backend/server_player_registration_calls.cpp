// Registration and the three password calls. Like the sign-in family they build their own
// unsigned requests against the API base URL, outside the signed transport's road, with the
// API time-out; a failure (the server's, no reply, the time-out, or no network) is released once
// for the open view.
#include <cstdint>
#include <utility>

#include "backend/hub_link.h"
#include "backend/server_player_calls.h"
#include "backend/transport.h"
#include "core/error_manager.h"
#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/network_connection.h"
#include "data/network_controller.h"
#include "platform/base/date_time.h"
#include "platform/engine/application.h"
#include "platform/net/header_list.h"

namespace Quinterra {
namespace {

constexpr const char* kNoNetworkError = "no_network_connection";

std::string Now() { return base::DateTime::Now().ToString("o"); }

// What the connectivity check writes for one routine.
class StatusListener final : public INotifyNetworkConnectionStatus {
public:
    std::int32_t GetNetworkConnectionStatus() const override { return m_status; }
    void SetNetworkConnectionStatus(std::int32_t status) override { m_status = status; }
    void OnNetworkConnectionTurnedOn() override {}
    void OnNetworkConnectionTurnedOff() override {}

    bool Active() const { return m_status == static_cast<std::int32_t>(NetworkConnection::NetworkStatus::ACTIVE); }

private:
    std::int32_t m_status = static_cast<std::int32_t>(NetworkConnection::NetworkStatus::NONE);
};

// One unsigned account request and what came back.
struct AccountRequest {
    const char* path;
    std::string body;
    net::HeaderList headers;
};

struct AccountReply {
    bool ok = false;
    std::string body;
};

// Every value loses CR and LF: stored ids and settings never split a header.
void AddHeader(net::HeaderList& headers, std::string name, std::string value) {
    headers.emplace_back(std::move(name), net::WithoutLineBreaks(std::move(value)));
}

net::HeaderList JsonOnly() {
    net::HeaderList headers;
    AddHeader(headers, "Content-Type", "application/json");
    return headers;
}

// The connectivity check first; false (its line logged, "no_network_connection" released for
// the open view, nothing shown) without a network.
engine::Routine PassAccountGate(ServerPlayerCalls& calls, std::string noNetworkLine, bool& active) {
    StatusListener listener;
    if (Quinterra::NetworkController* checker =
            calls.orvelManager ? calls.orvelManager->NetworkController.Get() : nullptr) {
        engine::Routine check = checker->CheckNetworkConnection(&listener, nullptr, false);
        co_await check;
    }
    active = listener.Active();
    if (active) co_return;
    Log::Show(noNetworkLine, Log::LogType::ERROR);
    if (ErrorManager* errors = calls.serverDataManager->errorManager)
        ErrorManager::ReleaseError(errors->GetError(kNoNetworkError), false);
}

// POSTs the body to BASE_API_URL + path and waits for the answer, at most the API time-out.
engine::Routine SendAccountRequest(ServerPlayerCalls& calls, AccountRequest request, AccountReply& reply) {
    TransportRequest sent{"POST", ServerDataManager::BASE_API_URL() + request.path, std::move(request.headers),
                          std::move(request.body), ServerDataManager::TIME_OUT};
    TransportReply answer;
    engine::Routine send = calls.serverDataManager->transport().Send(std::move(sent), answer);
    co_await send;
    // These calls read no reply: anything but a failure or the failure text is accepted.
    reply.ok = answer.result == TransportReply::Result::Success && answer.body != ServerDataManager::ERROR_REPLY;
    reply.body = std::move(answer.body);
}

// The reply text as the views' error; shown, and the indicator this call showed hidden.
void ReleaseAccountFailure(const ServerPlayerCalls& calls, const std::string& replyText) {
    ErrorManager* errors = calls.serverDataManager->errorManager;
    const FullLocalizedError error = errors ? errors->GetError(replyText) : FullLocalizedError{{}, replyText};
    ErrorManager::ReleaseError(error, true);
}

}  // namespace

// ---- registration

void ServerPlayerCalls::Register(std::string nickname, std::string email, std::string pass, std::string city,
                                 std::string country, std::string countryFull, std::string birthdate,
                                 bool depositDone) {
    LocalizationManager* localization = orvelManager ? orvelManager->localizationManager() : nullptr;
    const std::string language = localization ? localization->GetSystemLanguageISO() : std::string();

    // The password goes in the request only: the local record's is never kept.
    PlayerData local;
    local.nickname = nickname;
    local.email = email;
    local.city = city;
    local.country = country;
    local.countryFull = countryFull;
    local.birthDate = birthdate;
    local.language = language;
    local.depositDone = depositDone;

    UserRegisterData data{std::move(nickname), std::move(pass),  std::move(email),     std::move(city),
                          std::move(country),  std::move(countryFull), 0, std::move(birthdate), language};
    StartOnManager(CognitoSignUp(std::move(data), std::move(local)), "Register");
}

engine::Routine ServerPlayerCalls::CognitoSignUp(UserRegisterData data, PlayerData local) {
    bool active = false;
    engine::Routine gate = PassAccountGate(*this, "No Network Connection: ERROR REGISTERING: ", active);
    co_await gate;
    if (!active) co_return;

    UIEvents::Trigger_ShowLoading();
    Log::Show("++++++++ HACIENDO REGISTRO [Call Time " + Now() + "]");
    AccountReply reply;
    const ServerDataManager::HeaderMap headers = BuildHeaders(HeaderSet::Registration);
    engine::Routine send = SendAccountRequest(
        *this, {"auth/quinterra/sign-up", engine::DumpRecord(data), net::HeaderList(headers.begin(), headers.end())},
        reply);
    co_await send;
    Log::Show("HACIENDO REGISTRO [Call Response " + Now() + "]");
    if (!reply.ok) {
        ReleaseAccountFailure(*this, reply.body);
        Log::Show("ERROR REGISTERING");
        co_return;
    }
    if (dataManager) dataManager->SetPlayerData(std::move(local), false);
    EventsManager::UserRegistered();
    UIEvents::Trigger_HideLoading(false);
}

// ---- passwords

void ServerPlayerCalls::ChangePassword(std::string oldPass, std::string newPass) {
    StartOnManager(ChangePass({{}, std::move(oldPass), std::move(newPass)}), "ChangePassword");
}

engine::Routine ServerPlayerCalls::ChangePass(ChangePassData data) {
    bool active = false;
    engine::Routine gate = PassAccountGate(*this, "No Network Connection: ERROR CHANGING PASS, CALL: ", active);
    co_await gate;
    if (!active) co_return;

    Log::Show("++++++++ CHANGING PASS [Call Time " + Now() + "]");
    UIEvents::Trigger_ShowLoading();
    // The last e-mail sign-in's token; empty after any other kind.
    data.accessToken = serverDataManager->authenticationResult.AccessToken;
    AccountReply reply;
    engine::Routine send =
        SendAccountRequest(*this, {"auth/quinterra/change-password", engine::DumpRecord(data), JsonOnly()}, reply);
    co_await send;
    if (!reply.ok) {
        Log::Show("ERROR CHANGING PASS");
        ReleaseAccountFailure(*this, reply.body);
        co_return;
    }
    Log::Show("CHANGING PASS [Call Response " + Now() + "]");
    EventsManager::PassHasChanged();
    UIEvents::Trigger_HideLoading(false);
}

void ServerPlayerCalls::PasswordForgotten(std::string username) {
    StartOnManager(ForgotPass({std::move(username)}), "PasswordForgotten");
}

void ServerPlayerCalls::ResendEmail(std::string username) {
    StartOnManager(ResendConfirmation({std::move(username)}), "ResendEmail");
}

// The reset request and the confirmation resend differ only in their path, texts and event.
struct ServerPlayerCalls::LostPassCall {
    const char* path;
    const char* title;  // in the start, body and answer lines
    const char* errorLine;
    const char* noNetworkLine;
    void (*sent)();
};

engine::Routine ServerPlayerCalls::ForgotPass(LostPass data) {
    return SendLostPass(std::move(data), {"auth/quinterra/forgot-password", "FORGOT PASS", "ERROR FORGOT PASS",
                                          "No Network Connection: ERROR FORGOT PASS, CALL: ",
                                          &EventsManager::ForgotPassSent});
}

engine::Routine ServerPlayerCalls::ResendConfirmation(LostPass data) {
    return SendLostPass(std::move(data),
                        {"auth/quinterra/resend-confirmation-code", "RESEND CONFIRMATION EMAIL",
                         "ERROR RESENDING CONFIRMATION EMAIL",
                         "No Network Connection: ERROR DE RESENDING CONFIRMATION EMAIL, CALL: ",
                         &EventsManager::Trigger_ConfirmationSent});
}

engine::Routine ServerPlayerCalls::SendLostPass(LostPass data, LostPassCall call) {
    bool active = false;
    engine::Routine gate = PassAccountGate(*this, call.noNetworkLine, active);
    co_await gate;
    if (!active) co_return;

    const std::string title = call.title;
    Log::Show("++++++++ " + title + " [Call Time " + Now() + "]");
    UIEvents::Trigger_ShowLoading();
    // The address is the player's: the body stays out of the log.
    Log::Show("Mandando " + title);
    AccountReply reply;
    engine::Routine send = SendAccountRequest(*this, {call.path, engine::DumpRecord(data), JsonOnly()}, reply);
    co_await send;
    Log::Show(title + " [Call Response " + Now() + "]");
    if (!reply.ok) {
        ReleaseAccountFailure(*this, reply.body);
        Log::Show(call.errorLine);
        co_return;
    }
    call.sent();
    UIEvents::Trigger_HideLoading(false);
}

}  // namespace Quinterra
