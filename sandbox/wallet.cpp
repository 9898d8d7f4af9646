/*
 * Keeps the players' wallets in memory and serves the payment, bonus, payout and history routes
 * over them. A handler checks its input, then changes state under m_mutex; money goes through
 * MoveLocked, which checks the new balance, records a history entry and appends a realtime frame
 * to a push string. After the lock is released, Publish copies the balance to the account and
 * sends the frames. Methods ending in Locked expect the caller to hold m_mutex, while Publish
 * takes it itself and so must be called without it.
 */
#include "sandbox/wallet.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "platform/base/encoding.h"
#include "platform/crypto/bytes.h"
#include "platform/crypto/random.h"
#include "sandbox/accounts.h"
#include "sandbox/json_fields.h"
#include "sandbox/sandbox.h"

namespace sandbox {
namespace {

using Json = nlohmann::ordered_json;

Response BadParameter(std::string_view message) {
    return Response::Error(400, "InvalidParameterException", message);
}

// A positive finite amount written as the client writes numbers; nullopt otherwise.
std::optional<double> ParseAmount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it can't use, so "12.5" ends at the end of the copy and
    // passes, while "12.5x" stops at the x and is refused. It also reads "inf" and "nan" and turns
    // "1e999" into infinity, which isfinite rejects. The copy is there because a string_view need
    // not end in a zero byte.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// Works one character at a time over the input, so the '&' of an entity it has just written is not
// escaped again: "a<b&c" becomes "a&lt;b&amp;c".
std::string HtmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// The value as the service reads a form-encoded text: "+" is a space, then %XX.
std::string FormDecode(std::string_view text) {
    std::string spaced(text);
    for (char& c : spaced)
        if (c == '+') c = ' ';
    // Percent decoding has to come second, or a plus sent as %2B would turn into a space.
    // "a+b%2Bc" first becomes "a b%2Bc" and then "a b+c".
    return base::PercentDecode(spaced);
}

// Rounds to whole cents so that binary fractions don't pile up over many moves: 0.1 + 0.2 gives
// 0.30000000000000004, which becomes 0.3. MoveLocked compares balances exactly and relies on this.
double Round2(double value) { return std::round(value * 100) / 100; }

}  // namespace

void Wallets::Install(Sandbox& sandbox) {
    // Only the pointer is kept, and the routes capture this object, so the sandbox and the wallets
    // must both outlive the serving of requests. Until Install has run, m_sandbox is null and the
    // wallets work alone, without accounts or pushes.
    m_sandbox = &sandbox;
    auto route = [&](const char* method, const char* pattern, Response (Wallets::*handler)(const Request&)) {
        sandbox.AddRoute(method, pattern, [this, handler](const Request& r) { return (this->*handler)(r); },
                         Signing::Signed);
    };
    route("GET", "player/payments/paypal/", &Wallets::PayPalPage);
    // Reached from the page without the app's signature, as a payment service's return address
    // is: the order's unguessable id is what it trusts.
    sandbox.AddRoute("GET", "player/payments/paypal/confirm/{order}",
                     [this](const Request& r) { return PayPalConfirm(r); });
    route("GET", "player/pays/bbva/", &Wallets::CardDeposit);
    route("GET", "payments/braintree/client-token", &Wallets::ClientToken);
    route("GET", "player/bonus", &Wallets::Bonus);
    route("GET", "player/payouts/", &Wallets::Payouts);
    route("GET", "player/payouts/bbva/", &Wallets::CardPayout);
    route("GET", "player/transactions/", &Wallets::History);
    route("POST", "player/paymethod", &Wallets::PayMethod);
    route("POST", "payments/braintree/pay", &Wallets::Braintree);
    route("POST", "player/redeem/bonus", &Wallets::Redeem);
    route("POST", "player/payment/{id}", &Wallets::StartOffer);
    route("POST", "player/payouts/", &Wallets::RequestPayout);
    route("DELETE", "player/cards/{alias}", &Wallets::DeleteCard);
    route("DELETE", "player/payouts/{id}/{route}", &Wallets::CancelPayout);
}

// ---- state

Wallets::Wallet& Wallets::WalletLocked(std::string_view playerId) {
    // A wallet is made the first time it is asked for, from the balance in the player's account,
    // or with 1000 fake when there is no account. After that the wallet is what counts: later
    // edits to the account's balance are not read back, and Publish overwrites them.
    auto it = m_wallets.find(playerId);
    if (it != m_wallets.end()) return it->second;
    Wallet wallet;
    wallet.balance.fake = 1000;
    if (m_sandbox)
        if (auto account = m_sandbox->Accounts().FindByPlayer(playerId))
            wallet.balance = {NumberOr(account->userGame, "real"), NumberOr(account->userGame, "fake"),
                              NumberOr(account->userGame, "bonus")};
    return m_wallets.emplace(std::string(playerId), std::move(wallet)).first->second;
}

WalletBalance Wallets::Balance(std::string_view playerId) {
    std::lock_guard lock(m_mutex);
    return WalletLocked(playerId).balance;
}

void Wallets::SetBalance(std::string_view playerId, WalletBalance balance) {
    {
        std::lock_guard lock(m_mutex);
        WalletLocked(playerId).balance = balance;
    }
    // The empty push means the account gets the new balance, but no realtime frame is sent and no
    // history entry is made.
    Publish(playerId, {});
}

bool Wallets::MoveLocked(std::string_view playerId, const WalletMove& move, std::string& push) {
    Wallet& wallet = WalletLocked(playerId);
    const bool real = move.currency != "ZB";
    // The move is tried on a copy, so a refused one leaves balance, history, counter and push as
    // they were.
    WalletBalance next = wallet.balance;
    if (real) {
        next.real = Round2(next.real + move.amount);
        next.bonus = Round2(next.bonus + move.bonus);
    } else {
        next.fake = Round2(next.fake + move.amount);
    }
    // The bonus is a part of the real balance and not an extra beside it, so it may not exceed it.
    // With real 10 and bonus 4, a move of -6 leaves real 4 and passes; a move of -7 would leave
    // real 3 under bonus 4 and is refused.
    if (next.real < 0 || next.fake < 0 || next.bonus < 0 || next.bonus > next.real) return false;
    wallet.balance = next;
    const std::string type = !move.type.empty() ? move.type : real ? "R" : "F";
    // m_counter is shared with nonces, client tokens and payout ids, so transaction numbers are
    // unique but can have gaps. The entry's "balance" is the one after the move, in the currency
    // that moved.
    wallet.entries.push_back(Json{{"id", "tx-" + std::to_string(++m_counter)},
                                  {"betId", move.betId},
                                  {"gameId", move.gameId},
                                  {"matchId", move.matchId},
                                  {"tournId", move.tournId},
                                  {"bracketId", move.bracketId},
                                  {"gameIcon", ""},
                                  {"name", move.name},
                                  {"created", Iso8601Utc(m_sandbox ? m_sandbox->NowUnixSeconds() : std::time(nullptr))},
                                  {"amount", move.amount},
                                  {"type", type},
                                  {"balance", real ? next.real : next.fake},
                                  {"currency", real ? "EUR" : "ZB"}});
    Json frame{{"action", real ? "playerRealBalanceChange" : "playerFakeBalanceChange"},
               {"balance", {{"real", next.real}, {"fake", next.fake}, {"bonus", next.bonus}, {"currency", "EUR"}}}};
    // Frames are collected here and not sent, because the caller still holds the lock. The newline
    // is the separator by which Publish takes them apart, so a dumped frame must not contain one.
    push += Dump(frame) + "\n";
    return true;
}

bool Wallets::Move(std::string_view playerId, const WalletMove& move) {
    std::string push;
    bool moved = false;
    {
        std::lock_guard lock(m_mutex);
        moved = MoveLocked(playerId, move, push);
    }
    if (moved) Publish(playerId, push);
    return moved;
}

void Wallets::Publish(std::string_view playerId, const std::string& push) {
    if (!m_sandbox) return;
    // Read afresh, so the account gets the latest balance even if another move came in since the
    // caller released the lock. The frames keep the balance of their own move.
    const WalletBalance balance = Balance(playerId);
    m_sandbox->Accounts().MergeUserGame(
        playerId, Dump(Json{{"real", balance.real}, {"fake", balance.fake}, {"bonus", balance.bonus}}));
    std::size_t start = 0;
    while (start < push.size()) {
        // For "A\nB\n" the loop sends "A" (start 0, end 1), then "B" (start 2, end 3), and stops
        // at start 4. The last frame needs its newline too: otherwise find gives npos, end + 1
        // wraps to 0 and the loop begins again.
        const std::size_t end = push.find('\n', start);
        m_sandbox->Realtime().PushTo(std::string(playerId), push.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<Json> Wallets::Transactions(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_wallets.find(playerId);
    if (it == m_wallets.end()) return {};
    // Entries are stored oldest first and returned newest first. A player without a wallet gets an
    // empty list, and none is created by asking.
    return {it->second.entries.rbegin(), it->second.entries.rend()};
}

void Wallets::AddTransaction(std::string_view playerId, Json entry) {
    std::lock_guard lock(m_mutex);
    // Adds to the history alone: the balance stays as it is and nothing is published.
    WalletLocked(playerId).entries.push_back(std::move(entry));
}

void Wallets::AddPack(DepositPack pack) {
    std::lock_guard lock(m_mutex);
    std::string id = pack.id;
    // A pack with an id already present replaces the earlier one.
    m_packs[id] = std::move(pack);
}

void Wallets::AddCode(RedeemableCode code) {
    std::lock_guard lock(m_mutex);
    std::string key = code.code;
    m_codes[key] = std::move(code);
}

void Wallets::SaveCard(std::string_view playerId, std::string alias) {
    std::lock_guard lock(m_mutex);
    WalletLocked(playerId).cards.push_back(std::move(alias));
}

std::vector<std::string> Wallets::Cards(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_wallets.find(playerId);
    return it == m_wallets.end() ? std::vector<std::string>{} : it->second.cards;
}

std::string Wallets::IssueNonce(std::string_view playerId) {
    std::lock_guard lock(m_mutex);
    std::string nonce = "sandbox-nonce-" + std::to_string(++m_counter);
    // Ties the nonce to the player, which Braintree checks before it accepts it.
    m_nonces[nonce] = std::string(playerId);
    return nonce;
}

void Wallets::SetNextPayoutId(std::string id) {
    std::lock_guard lock(m_mutex);
    m_nextPayoutId = std::move(id);
}

std::optional<Json> Wallets::Pending(std::string_view playerId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_wallets.find(playerId);
    if (it == m_wallets.end() || it->second.pending.is_null()) return std::nullopt;
    return it->second.pending;
}

bool Wallets::SetBonusData(std::string_view jsonObject) {
    auto json = ParseObject(jsonObject);
    // Text that doesn't parse leaves the earlier bonus data in place.
    if (!json) return false;
    std::lock_guard lock(m_mutex);
    m_bonusData = std::move(*json);
    return true;
}

std::vector<PayPalOrder> Wallets::PayPalOrders() const {
    std::lock_guard lock(m_mutex);
    return m_paypalOrders;
}

void Wallets::SetOfferSeconds(std::int64_t seconds) {
    std::lock_guard lock(m_mutex);
    m_offerSeconds = seconds;
}

bool Wallets::LoadWorld(std::string_view json, const std::string& playerId, std::string& error) {
    const Json world = Json::parse(json, nullptr, false);
    if (world.is_discarded() || !world.is_object()) {
        error = "the world file is not a JSON object";
        return false;
    }
    if (world.contains("wallet") && !world["wallet"].is_object()) {
        error = "\"wallet\" is not an object";
        return false;
    }
    // Both lists are checked to the end before anything is added, so a file refused for a bad pack
    // or code changes nothing. A missing key is fine; it must be tested with contains first, as
    // reading an absent key of a const Json with [] is undefined.
    for (const char* key : {"packs", "codes"}) {
        if (!world.contains(key)) continue;
        if (!world[key].is_array()) {
            error = std::string("\"") + key + "\" is not a list";
            return false;
        }
        for (const Json& item : world[key])
            if (!item.is_object() || TextOr(item, key == std::string_view("packs") ? "id" : "code").empty()) {
                error = std::string("\"") + key + "\" holds objects with their id or code";
                return false;
            }
    }
    if (world.contains("packs"))
        for (const Json& p : world["packs"]) AddPack(DepositPack{TextOr(p, "id"), NumberOr(p, "bonus"), NumberOr(p, "fake")});
    if (world.contains("codes"))
        for (const Json& c : world["codes"]) {
            RedeemableCode code;
            code.code = TextOr(c, "code");
            // The cast drops the fraction, so 9.99 becomes 9.
            code.amount = static_cast<std::int32_t>(NumberOr(c, "amount"));
            // Fields that are absent or empty keep the defaults of RedeemableCode.
            if (!TextOr(c, "currency").empty()) code.currency = TextOr(c, "currency");
            if (!TextOr(c, "currencyType").empty()) code.currencyType = TextOr(c, "currencyType");
            if (!TextOr(c, "type").empty()) code.type = TextOr(c, "type");
            AddCode(std::move(code));
        }
    // The wallet part needs a player to belong to; with an empty playerId it is passed over, and
    // packs and codes are still loaded.
    if (!playerId.empty() && world.contains("wallet")) {
        const Json& w = world["wallet"];
        SetBalance(playerId, WalletBalance{NumberOr(w, "real"), NumberOr(w, "fake"), NumberOr(w, "bonus")});
    }
    return true;
}

bool Wallets::DepositLocked(std::string_view playerId, double amount, std::string_view packId, std::string_view method,
                            std::string& push) {
    double bonus = 0;
    double fake = 0;
    // An unknown pack id is no error here: the deposit goes through without extras. Callers for
    // whom the pack must exist look it up first.
    if (auto pack = m_packs.find(packId); pack != m_packs.end()) {
        bonus = pack->second.bonus;
        fake = pack->second.fake;
    }
    // The pack's bonus counts in both real and bonus. A deposit of 20 with a pack of bonus 5 and
    // fake 100 raises real by 25 and bonus by 5, and a second move then adds 100 fake, giving two
    // history entries and two frames.
    WalletMove move{.currency = "EUR", .amount = amount + bonus, .bonus = bonus, .name = "deposit"};
    move.gameId = std::string(method);
    if (!MoveLocked(playerId, move, push)) return false;
    if (fake > 0) MoveLocked(playerId, WalletMove{.currency = "ZB", .amount = fake, .name = "deposit"}, push);
    return true;
}

Json Wallets::WithdrawDataLocked(std::string_view playerId) {
    Json data{{"currency", "EUR"}, {"email", ""}};
    if (m_sandbox)
        if (auto account = m_sandbox->Accounts().FindByPlayer(playerId))
            if (account->withdrawData.is_object()) data = account->withdrawData;
    const Wallet& wallet = WalletLocked(playerId);
    data["balance"] = wallet.balance.real;
    data["bonus"] = wallet.balance.bonus;
    // Bonus money can't be paid out: real 30 with bonus 10 leaves 20 available. The wallet's
    // figures overwrite those of the same name in the account's record, whose other fields are
    // kept.
    data["available"] = Round2(wallet.balance.real - wallet.balance.bonus);
    data["pending"] = wallet.pending.is_null() ? Json{{"id", ""}, {"amount", 0}, {"bonus", 0}} : wallet.pending;
    return data;
}

// Builds the form that sends the player on to the card gateway. No money moves here, and the
// signature field is a fixed text, not computed from the parameters.
Json Wallets::GatewayForm(std::string_view kind, std::string_view amount, std::string_view currency) const {
    const std::string base = m_sandbox ? m_sandbox->BaseUrl(HostKind::Api) : std::string();
    const Json parameters{{"kind", kind}, {"amount", amount}, {"currency", currency}};
    return Json{{"url", base + "gateway/bbva"},
                {"form",
                 {{"Ds_SignatureVersion", "HMAC_SHA256_V1"},
                  {"Ds_MerchantParameters", base::Base64Encode(Dump(parameters))},
                  {"Ds_Signature", "sandbox"}}},
                {"directPayment", false}};
}

// ---- routes

Response Wallets::PayPalPage(const Request& request) {
    auto amount = request.QueryParameter("amount");
    auto currency = request.QueryParameter("currency");
    auto id = request.QueryParameter("id");
    // The amount is stored as text, and PayPalConfirm later dereferences its parsed value without
    // a check, so an order must not be stored unless it parses here.
    if (!amount || !ParseAmount(*amount) || !currency || !id) return BadParameter("a PayPal page needs amount, currency and id");
    auto random = crypto::RandomBytes(16);
    if (!random) return Response::Error(500, "InternalError", "no random bytes for an order");
    PayPalOrder order{request.playerId, *amount, *currency, *id, request.QueryParameter("friendShareCode"),
                      "pp-" + crypto::ToHex(*random)};
    {
        std::lock_guard lock(m_mutex);
        m_paypalOrders.push_back(order);
    }
    const std::string confirm = (m_sandbox ? m_sandbox->BaseUrl(HostKind::Api) : std::string()) +
                                "v1/player/payments/paypal/confirm/" + order.order;
    return Response::Text(200, "<html><body><h1>PayPal sandbox checkout</h1><p>" + HtmlEscape(*amount) + " " +
                                   HtmlEscape(*currency) + "</p><a id=\"confirm\" href=\"" + confirm +
                                   "\">Pay</a></body></html>",
                          "text/html");
}

Response Wallets::PayPalConfirm(const Request& request) {
    const std::string orderId = base::PercentDecode(request.params.at("order"));
    std::string push;
    std::string playerId;
    {
        std::lock_guard lock(m_mutex);
        auto order = std::find_if(m_paypalOrders.begin(), m_paypalOrders.end(),
                                  [&](const PayPalOrder& o) { return o.order == orderId; });
        if (order == m_paypalOrders.end()) return Response::Error(404, "OrderNotFound", "no such PayPal order");
        if (order->confirmed) return Response::Error(409, "OrderPaid", "the order has been paid");
        // Tested and set under one lock, so of two confirmations arriving together one pays and
        // the other gets 409.
        order->confirmed = true;
        // The player comes from the order because this route is called without the app's
        // signature. It is copied since the order may move in the vector once the lock is gone.
        playerId = order->playerId;
        DepositLocked(playerId, *ParseAmount(order->amount), order->id, "paypal", push);
    }
    Publish(playerId, push);
    return Response::Text(200, "<html><body><h1>Payment done</h1></body></html>", "text/html");
}

Response Wallets::CardDeposit(const Request& request) {
    auto amountText = request.QueryParameter("amount");
    auto amount = amountText ? ParseAmount(*amountText) : std::nullopt;
    auto currency = request.QueryParameter("currency").value_or("");
    const std::string alias = request.QueryParameter("alias").value_or("");
    const std::string id = request.QueryParameter("id").value_or("");
    if (!amount) return BadParameter("a card deposit needs a positive amount");
    // Without a saved card the reply is the gateway form and the balance stays as it is. Only a
    // saved alias is charged directly.
    if (alias.empty() || alias == "RANDOM") return Reply(GatewayForm("deposit", *amountText, currency));
    std::string push;
    {
        std::lock_guard lock(m_mutex);
        Wallet& wallet = WalletLocked(request.playerId);
        bool saved = false;
        for (const auto& card : wallet.cards) saved = saved || card == alias;
        if (!saved) return Response::Error(404, "CardNotFound", "no saved card with that alias");
        DepositLocked(request.playerId, *amount, id, "card", push);
    }
    Publish(request.playerId, push);
    return Reply(Json{{"directPayment", true}});
}

Response Wallets::ClientToken(const Request&) {
    std::lock_guard lock(m_mutex);
    return Response::Text(200, "sandbox-client-token-" + std::to_string(++m_counter));
}

Response Wallets::Bonus(const Request&) {
    std::lock_guard lock(m_mutex);
    if (m_bonusData.is_null()) return Reply(Json{{"bonus", {{"code", ""}, {"bonus", 0}}}, {"cash", Json::array()},
                                                 {"codes", Json::array()}});
    return Reply(m_bonusData);
}

Response Wallets::Payouts(const Request& request) {
    std::lock_guard lock(m_mutex);
    // Until money moves, the account's payout record stands as seeded.
    if (!m_wallets.contains(request.playerId)) {
        auto account = m_sandbox ? m_sandbox->Accounts().FindByPlayer(request.playerId) : std::nullopt;
        return account ? Reply(account->withdrawData) : Response::Json(200, "{}");
    }
    return Reply(WithdrawDataLocked(request.playerId));
}

Response Wallets::CardPayout(const Request& request) {
    auto amountText = request.QueryParameter("amount");
    if (!amountText || !ParseAmount(*amountText)) return BadParameter("a card payout needs a positive amount");
    return Reply(GatewayForm("payout", *amountText, request.QueryParameter("currency").value_or("")));
}

Response Wallets::History(const Request& request) {
    Json items = Json::array();
    for (auto& entry : Transactions(request.playerId)) items.push_back(std::move(entry));
    // Taken before the list is moved into the reply, as its size afterwards would no longer be the
    // number of entries.
    const std::size_t count = items.size();
    return Reply(Json{{"items", std::move(items)}, {"count", count}});
}

Response Wallets::PayMethod(const Request& request) {
    auto body = ParseObject(request.body);
    if (!body) return BadParameter("a payment needs a JSON object");
    const std::string method = TextOr(*body, "method");
    const std::string paymentId = TextOr(*body, "paymentId");
    if (method.empty() || paymentId.empty()) return BadParameter("a payment needs a method and a pack");
    if (method == "apple_pay" && TextOr(body->value("applePay", Json::object()), "data").empty())
        return BadParameter("an Apple Pay payment needs its payment data");
    double amount = 0;
    std::string push;
    {
        std::lock_guard lock(m_mutex);
        auto pack = m_packs.find(paymentId);
        // DepositLocked would accept an unknown pack, so the 404 has to be decided here.
        if (pack == m_packs.end()) return Response::Error(404, "PaymentNotFound", "no pack with that id");
        amount = 0;
        DepositLocked(request.playerId, amount, paymentId, method, push);
    }
    Publish(request.playerId, push);
    return Reply(Json{{"status", "OK"}});
}

Response Wallets::Braintree(const Request& request) {
    auto body = ParseObject(request.body);
    if (!body) return BadParameter("a payment needs a JSON object");
    const std::string nonce = TextOr(*body, "nonce");
    const std::string paymentId = TextOr(*body, "paymentId");
    std::string push;
    {
        std::lock_guard lock(m_mutex);
        auto issued = m_nonces.find(nonce);
        if (issued == m_nonces.end() || issued->second != request.playerId)
            return Response::Error(402, "PaymentRefused", "the nonce was not issued to this player");
        // The nonce is spent before the pack is looked up, so a call with an unknown paymentId
        // uses it up and a repeat with the same nonce gets 402.
        m_nonces.erase(issued);
        auto pack = m_packs.find(paymentId);
        if (pack == m_packs.end()) return Response::Error(404, "PaymentNotFound", "no pack with that id");
        DepositLocked(request.playerId, 0, paymentId, "braintree", push);
    }
    Publish(request.playerId, push);
    return Reply(Json{{"status", "OK"}});
}

Response Wallets::Redeem(const Request& request) {
    auto body = ParseObject(request.body);
    if (!body) return BadParameter("a redemption needs a JSON object");
    const std::string code = FormDecode(TextOr(*body, "code"));
    RedeemableCode known;
    std::string push;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_codes.find(code);
        if (it == m_codes.end()) return Response::Error(404, "CodeNotFound", "no such code");
        known = it->second;
        Wallet& wallet = WalletLocked(request.playerId);
        // Redeemed once: the service answers an empty object.
        if (!wallet.redeemed.insert(code).second) return Reply(Json::object());
        const bool zb = known.currency == "ZB";
        // A code worth 10 in "ZB" adds 10 fake. In another currency it adds 10 to real and 10 to
        // bonus, so the amount available for payout doesn't change.
        MoveLocked(request.playerId,
                   WalletMove{.currency = zb ? "ZB" : "EUR", .amount = static_cast<double>(known.amount),
                              .bonus = zb ? 0.0 : static_cast<double>(known.amount), .name = "bonus_cash"},
                   push);
    }
    Publish(request.playerId, push);
    return Reply(Json{{"code", known.code},
                      {"amount", known.amount},
                      {"currency", known.currency},
                      {"currencyType", known.currencyType},
                      {"type", known.type}});
}

Response Wallets::StartOffer(const Request& request) {
    auto body = ParseObject(request.body);
    if (!body) return BadParameter("an offer needs a JSON object");
    const std::string id = base::PercentDecode(request.params.at("id"));
    const std::string startText = FormDecode(TextOr(*body, "start"));
    char* end = nullptr;
    const long long startMs = std::strtoll(startText.c_str(), &end, 10);
    if (startText.empty() || end != startText.c_str() + startText.size() || startMs <= 0)
        return BadParameter("an offer start is a time stamp in milliseconds");
    std::lock_guard lock(m_mutex);
    // Whole seconds are kept: 1700000000500 ms becomes 1700000000, and with m_offerSeconds at 3600
    // the offer ends at 1700003600. The lock is held for m_offerSeconds, which SetOfferSeconds may
    // change.
    const std::int64_t startSeconds = startMs / 1000;
    return Reply(Json{{"id", id}, {"start", Iso8601Utc(startSeconds)}, {"end", Iso8601Utc(startSeconds + m_offerSeconds)}});
}

Response Wallets::RequestPayout(const Request& request) {
    auto body = ParseObject(request.body);
    if (!body) return BadParameter("a payout needs a JSON object");
    const double amount = NumberOr(*body, "amount");
    // Written as !(amount > 0) so that NaN, for which each comparison is false, is refused as
    // well.
    if (!(amount > 0) || !std::isfinite(amount)) return BadParameter("a payout needs a positive amount");
    std::string push;
    Json reply;
    {
        std::lock_guard lock(m_mutex);
        Wallet& wallet = WalletLocked(request.playerId);
        if (!wallet.pending.is_null()) return Response::Error(409, "PayoutPending", "a payout is already pending");
        // The small allowance keeps floating-point error in the subtraction from refusing a payout
        // of exactly the available sum. With real 30 and bonus 10, 20 passes and 20.01 is refused.
        if (amount > wallet.balance.real - wallet.balance.bonus + 1e-9)
            return Response::Error(400, "InsufficientFunds", "the payout is more than the available balance");
        // An id set through SetNextPayoutId serves one payout, as exchange empties it. Otherwise
        // the number is drawn before the move draws its own: with the counter at 0, the payout is
        // "po-1" and its transaction "tx-2".
        std::string id = m_nextPayoutId.empty() ? "po-" + std::to_string(++m_counter) : std::exchange(m_nextPayoutId, {});
        MoveLocked(request.playerId, WalletMove{.currency = "EUR", .amount = -amount, .name = "payout"}, push);
        wallet.pending = Json{{"id", id}, {"amount", amount}, {"bonus", 0}};
        // Built after the move and the pending entry, so the reply already shows the lowered
        // balance and the new payout.
        reply = WithdrawDataLocked(request.playerId);
    }
    Publish(request.playerId, push);
    return Reply(reply);
}

Response Wallets::DeleteCard(const Request& request) {
    const std::string alias = base::PercentDecode(request.params.at("alias"));
    std::lock_guard lock(m_mutex);
    auto& cards = WalletLocked(request.playerId).cards;
    for (auto it = cards.begin(); it != cards.end(); ++it)
        if (*it == alias) {
            // Returns right after erase, which makes the iterator invalid. One match is removed
            // per call, and SaveCard doesn't filter duplicates, so an alias saved twice takes two
            // calls.
            cards.erase(it);
            return Reply(Json{{"alias", alias}});
        }
    return Response::Error(404, "CardNotFound", "no saved card with that alias");
}

Response Wallets::CancelPayout(const Request& request) {
    const std::string id = base::PercentDecode(request.params.at("id"));
    const std::string route = base::PercentDecode(request.params.at("route"));
    // The route is checked but has no effect on the cancellation itself.
    if (route != "withdrawMenu" && route != "postDeposit") return BadParameter("unknown route");
    std::string push;
    Json reply;
    {
        std::lock_guard lock(m_mutex);
        Wallet& wallet = WalletLocked(request.playerId);
        if (wallet.pending.is_null() || TextOr(wallet.pending, "id") != id)
            return Response::Error(404, "PayoutNotFound", "no pending payout with that id");
        // Read before pending is cleared, since the sum is stored nowhere else in the wallet. A
        // cancelled payout of 20 at real 10 brings real back to 30, as a new history entry beside
        // that of the payout.
        const double amount = NumberOr(wallet.pending, "amount");
        wallet.pending = nullptr;
        MoveLocked(request.playerId, WalletMove{.currency = "EUR", .amount = amount, .name = "payout_cancelled"}, push);
        reply = WithdrawDataLocked(request.playerId);
    }
    Publish(request.playerId, push);
    return Reply(reply);
}

}  // namespace sandbox
