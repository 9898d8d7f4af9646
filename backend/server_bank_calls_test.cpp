/*
 * Drives the bank calls against a sandbox server that keeps real wallets, then checks the request
 * sent, the balance left behind and what the app's events raised. The fixture signs a player in,
 * adds one pack and counts events, while the base fixture supplies the loading and broadcast
 * counters. Those counters run on through a whole test, so table-driven tests compare differences
 * taken before and after a row. Calls are asynchronous: a test starts one, waits with Until for
 * its callback or event, and then asserts. Where something must happen just once, time is advanced
 * further before counting.
 */
#include "backend/server_bank_calls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/testing/transport_fixture.h"
#include "backend/transport.h"
#include "core/events_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The bank calls against the sandbox's wallets, with what the hubs raised.
class BankCallsTest : public TransportTest {
protected:
    // The order of the subscriptions matters: TearDown removes them by their index in m_tokens. A
    // new one goes at the end, with its own line there.
    void SetUp() override {
        TransportTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the sign-in would run on a half-built fixture.
        if (HasFatalFailure()) return;
        SignIn();
        bank = transport->bankCalls();
        // The 2 is what the real balance gains on top of the amount paid: a deposit of 10 with
        // this pack credits 12.
        wallets().AddPack({"pack-10", 2, 0});
        m_tokens.push_back(EventsManager::OnBuyTransactionCompletedWithCreditCard += [this](const std::string&) {
            order.push_back("event");
        });
        m_tokens.push_back(EventsManager::OnDeletedCard += [this] { ++cardsDeleted; });
        m_tokens.push_back(EventsManager::OnWithdrawDone += [this] { ++withdrawsDone; });
        m_tokens.push_back(EventsManager::OnTrasactionsLoaded += [this] {
            ++transactionsLoaded;
            // Copies the hide counter at the moment of the event, which lets a test prove that the
            // indicator was hidden before the transactions were announced, not merely by the end.
            hiddenAtLoad = loadingHidden;
        });
    }
    // The handlers capture this fixture, so they have to leave the static events before it is
    // destroyed; otherwise the next test's events would call into a dead object.
    void TearDown() override {
        EventsManager::OnBuyTransactionCompletedWithCreditCard -= m_tokens[0];
        EventsManager::OnDeletedCard -= m_tokens[1];
        EventsManager::OnWithdrawDone -= m_tokens[2];
        EventsManager::OnTrasactionsLoaded -= m_tokens[3];
        TransportTest::TearDown();
    }

    sandbox::Wallets& wallets() { return sandbox.Wallets(); }
    // The limit keeps a callback that never comes from hanging the run. Callers wrap this in
    // ASSERT_TRUE, since the lines after it read values that the callback sets.
    bool Until(const std::function<bool()>& done, double seconds = 10) { return runtime.RunUntil(done, seconds); }
    double Real() { return wallets().Balance(session.playerId).real; }
    // Nothing of `secret` in any log line.
    void ExpectNotLogged(const std::string& secret) { EXPECT_THAT(LogLines(secret), IsEmpty()) << secret; }

    ServerBankCalls* bank = nullptr;
    // Filled by the card event in SetUp and by a test's own callback, so that their relative order
    // can be compared.
    std::vector<std::string> order;
    int cardsDeleted = 0;
    int withdrawsDone = 0;
    int transactionsLoaded = 0;
    // -1 means the event never came, which differs from 0, an event that came before any hide.
    int hiddenAtLoad = -1;

private:
    std::vector<engine::DelegateToken> m_tokens;
};

TEST_F(BankCallsTest, APayPalPageReplayedCarriesTheHeldFriendCodeAndTheAmount) {
    // The ampersand in the code is deliberate: left unescaped it would end the query item, and the
    // server would read \"ab\" instead of \"ab&c\".
    data->UpdateFriendCode(RedeemCodeDataResult{"ab&c", 5, "EUR", "bonus", "friendShareCode"});
    std::optional<bool> ok;
    std::string url;
    ServerDataManager::HeaderMap headers;
    bank->BeginBuyTransaction(4.99f, "EUR", "pack-10", [&](bool k, const std::string& u, const auto& h) {
        ok = k;
        url = u;
        headers = h;
    });
    ASSERT_TRUE(Until([&] { return ok.has_value(); }));
    ASSERT_TRUE(*ok);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(url.rfind(Api("player/payments/paypal/"), 0), 0u) << url;
    EXPECT_THAT(url, HasSubstr("amount=4.99&currency=EUR&id=pack-10&friendShareCode=ab%26c"));
    ASSERT_EQ(Requests().size(), 1u);

    // What the web view does with the answer.
    TransportRequest replay{"GET", url, {}, std::nullopt, 20};
    // The headers are part of the signed answer, so the replay has to repeat them along with the
    // URL.
    for (const auto& [name, value] : headers) replay.headers.emplace_back(name, value);
    TransportReply page;
    ASSERT_TRUE(RunToEnd(transport->transport().Send(replay, page)));
    EXPECT_EQ(page.status, 200);
    EXPECT_THAT(page.body, HasSubstr("PayPal"));
    auto orders = wallets().PayPalOrders();
    // The call itself is already a GET that the sandbox records as an order; the replay adds the
    // second.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(Requests().back().target, Requests().front().target);
    EXPECT_EQ(orders.back().friendShareCode, "ab&c");
    EXPECT_EQ(orders.back().amount, "4.99");
    EXPECT_EQ(orders.back().playerId, session.playerId);

    // Paying on the page credits the pack once.
    const double before = Real();
    const std::size_t at = page.body.find("href=\"");
    ASSERT_NE(at, std::string::npos);
    // The six characters of href=\" are skipped, and the length is the position of the closing
    // quote minus that start.
    const std::string confirm = page.body.substr(at + 6, page.body.find('"', at + 6) - at - 6);
    std::vector<int> statuses;
    // The same confirmation link is opened twice: the first visit pays with 200, the second gets
    // 409 and must leave the balance alone.
    for (int i = 0; i < 2; ++i) {
        TransportReply paid;
        ASSERT_TRUE(RunToEnd(transport->transport().Send(TransportRequest{"GET", confirm, {}, std::nullopt, 20}, paid)));
        statuses.push_back(paid.status);
    }
    EXPECT_THAT(statuses, ::testing::ElementsAre(200, 409));
    // The paid 4.99 plus the pack's 2, once, although the link was opened twice.
    EXPECT_DOUBLE_EQ(Real(), before + 4.99 + 2);
}

TEST_F(BankCallsTest, WithoutAFriendCodeThePayPalQueryEndsWithThePack) {
    // The held code goes with the session.
    data->UpdateFriendCode(RedeemCodeDataResult{"ab&c", 5, "EUR", "bonus", "friendShareCode"});
    data->LogOut();
    EXPECT_FALSE(data->friendCodeBonushCash());
    SignIn();
    std::string url;
    data->BeginBuyTransaction(10.0f, "EUR", "pack-10", [&](bool, const std::string& u, const auto&) { url = u; });
    // A failed call would hand over \"ERROR\" as the URL, so the wait ends either way and the next
    // check tells the two apart.
    ASSERT_TRUE(Until([&] { return !url.empty(); }));
    // Matching the end of the URL proves that no empty friendShareCode item is appended. The
    // amount 10.0f is written as \"10\", without a decimal part.
    EXPECT_TRUE(url.ends_with("?amount=10&currency=EUR&id=pack-10")) << url;
}

// The alias decides the path: \"RANDOM\" and an empty alias get the gateway form and credit
// nothing yet, the saved card is charged at once for 10 + 2 = 12, and an unknown alias fails.
TEST_F(BankCallsTest, CardDepositsOpenTheGatewayOrChargeASavedCardAtOnce) {
    wallets().SaveCard(session.playerId, "card 1");
    struct Row {
        const char* alias;
        bool ok;
        bool direct;
        double credited;
    };
    for (const Row& row : {Row{"RANDOM", true, false, 0}, Row{"", true, false, 0}, Row{"card 1", true, true, 12},
                           Row{"unknown", false, false, 0}}) {
        SCOPED_TRACE(row.alias);
        // The vector belongs to the fixture, so entries of the previous row would otherwise spoil
        // the order check.
        order.clear();
        const double before = Real();
        const int shown = loadingShown, hidden = loadingHidden;
        std::optional<bool> ok;
        std::optional<SignatureCCData> form;
        std::optional<SignatureCCAuto> direct;
        bank->BeginBuyTranasctionWithCreditCard(
            [&](bool k, const std::string&, const auto& f, const auto& d) {
                order.push_back("callback");
                ok = k;
                form = f;
                direct = d;
            },
            10.0f, "EUR", row.alias, "pack-10");
        ASSERT_TRUE(Until([&] { return ok.has_value(); }));
        EXPECT_EQ(*ok, row.ok);
        EXPECT_EQ(loadingShown - shown, 1);
        EXPECT_EQ(loadingHidden - hidden, 1);
        EXPECT_DOUBLE_EQ(Real() - before, row.credited);
        if (!row.ok) {
            EXPECT_FALSE(form || direct);
            continue;
        }
        // The completion event is raised before the caller's callback runs, so listeners have
        // already reacted by the time the caller continues.
        EXPECT_EQ(order, (std::vector<std::string>{"event", "callback"}));
        // One reply is read into both structures, so both are present on success. A caller has to
        // look at directPayment, not at which optional is filled.
        ASSERT_TRUE(form && direct);
        EXPECT_EQ(direct->directPayment, row.direct);
        EXPECT_EQ(form->url.empty(), row.direct);
        if (!row.direct) {
            EXPECT_FALSE(form->form.Ds_MerchantParameters.empty());
        }
    }
    // The last row's request is the one examined. The closing ampersand shows that further items
    // follow the pack id.
    EXPECT_THAT(Requests().back().query, ::testing::StartsWith("amount=10&currency=EUR&alias=unknown&id=pack-10&"));
    ExpectNotLogged("Ds_MerchantParameters");
    ExpectNotLogged("directPayment");
}

TEST_F(BankCallsTest, ABraintreeNonceFromTheSandboxIsCreditedAnotherIsRefused) {
    std::optional<std::string> token;
    std::optional<FullLocalizedError> tokenError;
    bank->GetBraintreeToken([&](const std::string& t, const std::optional<FullLocalizedError>& e) {
        token = t;
        tokenError = e;
    });
    ASSERT_TRUE(Until([&] { return token.has_value(); }));
    EXPECT_FALSE(token->empty());
    EXPECT_FALSE(tokenError);

    const std::string nonce = wallets().IssueNonce(session.playerId);
    struct Row {
        std::string nonce;
        bool ok;
        double credited;
    };
    // A nonce is good for one payment: its second use is refused just like a made-up one. The
    // accepted row credits the pack's 2 alone, since this call sends no amount.
    for (const Row& row : {Row{nonce, true, 2}, Row{nonce, false, 0}, Row{"forged-nonce", false, 0}}) {
        SCOPED_TRACE(row.nonce);
        const double before = Real();
        const std::size_t heard = broadcasts.size();
        std::optional<bool> ok;
        std::optional<FullLocalizedError> error;
        bank->SendBraintreeTransaction(row.nonce, "device-data-secret", "pack-10",
                                       [&](bool k, const std::optional<FullLocalizedError>& e) {
                                           ok = k;
                                           error = e;
                                       });
        ASSERT_TRUE(Until([&] { return ok.has_value(); }));
        EXPECT_EQ(*ok, row.ok);
        EXPECT_EQ(error.has_value(), !row.ok);
        // A refusal reaches the caller's callback and is also broadcast once; a success broadcasts
        // nothing.
        EXPECT_EQ(broadcasts.size() - heard, row.ok ? 0u : 1u);
        EXPECT_DOUBLE_EQ(Real() - before, row.credited);
    }
    ExpectNotLogged(*token);
    ExpectNotLogged(nonce);
    ExpectNotLogged("forged-nonce");
    ExpectNotLogged("device-data-secret");
    // Neither the token call nor the payment touches the loading indicator, so a screen that wants
    // one has to show it itself.
    EXPECT_EQ(loadingShown, 0);
    EXPECT_EQ(loadingHidden, 0);
}

TEST_F(BankCallsTest, ACodeIsRedeemedTrimmedOnceAndAnEmptyReplyIsAFailure) {
    wallets().AddCode({"WELCOME5", 5, "EUR", "bonus", "bonusCode"});
    wallets().AddCode({"a b&c", 100, "ZB", "fake", "friendShareCode"});
    struct Row {
        const char* code;
        bool ok;
        const char* sent;
    };
    // The sent column is the exact body. Outer spaces are trimmed, and the rest is form-escaped
    // even inside JSON: in \"a b&c\" the space becomes + and the ampersand %26. The second
    // WELCOME5 fails because the code is already used.
    for (const Row& row : {Row{"  WELCOME5 ", true, R"({"code":"WELCOME5"})"},
                           Row{"WELCOME5", false, R"({"code":"WELCOME5"})"},
                           Row{"a b&c", true, R"({"code":"a+b%26c"})"}, Row{"nope", false, R"({"code":"nope"})"}}) {
        SCOPED_TRACE(row.code);
        const int shown = loadingShown, hidden = loadingHidden;
        std::optional<bool> ok;
        std::optional<RedeemCodeDataResult> result;
        bank->RedeemCode(row.code, [&](bool k, const auto& r) {
            ok = k;
            result = r;
        });
        ASSERT_TRUE(Until([&] { return ok.has_value(); }));
        EXPECT_EQ(*ok, row.ok);
        EXPECT_EQ(result.has_value(), row.ok);
        EXPECT_EQ(Requests().back().body, row.sent);
        EXPECT_EQ(loadingShown - shown, 1);
        EXPECT_EQ(loadingHidden - hidden, 1);
    }
    const auto balance = wallets().Balance(session.playerId);
    // WELCOME5 was sent twice but counts once. The 1100 is the other code's 100 on top of 1000
    // already held.
    EXPECT_DOUBLE_EQ(balance.bonus, 5);
    EXPECT_DOUBLE_EQ(balance.fake, 1100);
    ExpectNotLogged("WELCOME5");
}

TEST_F(BankCallsTest, APayoutIsPendingUntilItsCancellationRestoresTheBalance) {
    wallets().SetBalance(session.playerId, {50, 1000, 0});
    // The slash in the id checks path escaping: unescaped, it would split the id into two path
    // segments when the payout is cancelled.
    wallets().SetNextPayoutId("po/1");
    bank->SendWithDraw(20.0f, "EUR");
    ASSERT_TRUE(Until([&] { return withdrawsDone == 1; }));
    EXPECT_EQ(Requests().back().body, R"({"currency":"EUR","amount":20.0})");
    // The amount leaves the balance when the payout is requested, 50 - 20 = 30, and not when it is
    // paid out.
    EXPECT_DOUBLE_EQ(Real(), 30);
    ASSERT_TRUE(wallets().Pending(session.playerId));

    std::optional<bool> ok;
    bank->DeletePayouts("po/1", "withdrawMenu", [&](bool k, const auto&) { ok = k; });
    ASSERT_TRUE(Until([&] { return ok.has_value(); }));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(Requests().back().path, "/v1/player/payouts/po%2F1/withdrawMenu");
    EXPECT_DOUBLE_EQ(Real(), 50);
    EXPECT_FALSE(wallets().Pending(session.playerId));
    // Cancelling also refreshes the payout information in the data hub: the pending id is empty
    // again and the balance is back at 50.
    ASSERT_TRUE(data->WithdrawData());
    EXPECT_EQ(data->WithdrawData()->pending.id, "");
    EXPECT_FLOAT_EQ(data->WithdrawData()->balance, 50);
    EXPECT_EQ(loadingShown, 2);
    EXPECT_EQ(loadingHidden, 2);
    EXPECT_THAT(broadcasts, IsEmpty());
    // Two entries: the payout and its cancellation.
    EXPECT_EQ(wallets().Transactions(session.playerId).size(), 2u);
    ExpectNotLogged(R"("amount":20.0)");

    // Without the reset the next wait would end at once on the first call's answer. The payout is
    // already cancelled, so this second attempt fails and must not add the 20 again.
    ok.reset();
    bank->DeletePayouts("po/1", "postDeposit", [&](bool k, const auto&) { ok = k; });
    ASSERT_TRUE(Until([&] { return ok.has_value(); }));
    EXPECT_FALSE(*ok);
    EXPECT_DOUBLE_EQ(Real(), 50);
}

TEST_F(BankCallsTest, AnEmptyPayoutReplyReleasesTheErrorOnce) {
    sandbox.Reply("POST", "player/payouts/", "{}");
    bank->SendWithDraw(20.0f, "EUR");
    ASSERT_TRUE(Until([&] { return loadingHidden == 1; }));
    // Until stops at the first hide; the extra half second gives a second hide or broadcast time
    // to show up in the counts below.
    Advance(0.5);
    EXPECT_EQ(broadcasts.size(), 1u);
    EXPECT_EQ(withdrawsDone, 0);
    EXPECT_EQ(loadingShown, 1);
    EXPECT_EQ(loadingHidden, 1);
    EXPECT_FALSE(LogLines("ERROR SENDING WITHDRAW").empty());
}

// The stored feed runs opposite to the order of adding. Entry 1 is dropped for its type G even
// though it is named bonus_cash, entry 2 becomes BONUS by its name despite type F, entry 3 stays
// FAKE, and entry 4 shows t1 as its match id in place of m1.
TEST_F(BankCallsTest, TheHistoryIsConvertedAndStoredAfterTheHide) {
    for (const char* entry : {R"({"id":"4","type":"Q","name":"entry","matchId":"m1","tournId":"t1","amount":2})",
                              R"({"id":"3","type":"F","name":"win"})", R"({"id":"2","type":"F","name":"bonus_cash"})",
                              R"({"id":"1","type":"G","name":"bonus_cash"})"})
        wallets().AddTransaction(session.playerId, nlohmann::ordered_json::parse(entry));
    bank->GetTransactionHistory();
    ASSERT_TRUE(Until([&] { return transactionsLoaded == 1; }));
    EXPECT_EQ(hiddenAtLoad, 1);
    ASSERT_TRUE(data->GetTransactions());
    const auto& items = data->GetTransactions()->transactions;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, "2");
    EXPECT_EQ(items[0].type, TransactionData::Type::BONUS);
    EXPECT_EQ(items[1].type, TransactionData::Type::FAKE);
    EXPECT_EQ(items[2].type, TransactionData::Type::REAL);
    EXPECT_EQ(items[2].matchId, "t1");
    EXPECT_EQ(items[2].eventName, "entry");
    EXPECT_FLOAT_EQ(items[2].amount, 2);
}

TEST_F(BankCallsTest, AMalformedHistoryKeepsTheStoredFeedAndIsReleasedOnce) {
    TransactionData kept;
    kept.id = "kept";
    // Seeds a feed so that a failed load has something to lose; with an empty hub, keeping and
    // clearing would look the same.
    data->SetTransactions(TransactionFeed{{kept}, 1}, false);
    sandbox.SetFault(HostKind::Api, "GET", "player/transactions/", sandbox::Fault::Malformed());
    bank->GetTransactionHistory();
    ASSERT_TRUE(Until([&] { return loadingHidden == 1; }));
    Advance(0.5);
    // The zero covers the seeding call above as well as the failed load: neither may announce
    // transactions.
    EXPECT_EQ(transactionsLoaded, 0);
    EXPECT_EQ(broadcasts.size(), 1u);
    ASSERT_EQ(data->GetTransactions()->transactions.size(), 1u);
    EXPECT_EQ(data->GetTransactions()->transactions[0].id, "kept");
}

TEST_F(BankCallsTest, EachCallHidesWhatItShowedWhileAnotherIndicatorStaysUp) {
    struct Row {
        const char* name;
        // Each entry wraps its own callback type around a plain done function, which lets calls
        // with different signatures share one loop.
        std::function<void(std::function<void()>)> call;
        int shows;
    };
    const std::vector<Row> rows{
        {"failed card deposit",
         [&](auto done) {
             bank->BeginBuyTranasctionWithCreditCard([done](bool, const std::string&, const auto&, const auto&) { done(); },
                                                     10.0f, "EUR", "no-such-card", "pack-10");
         },
         1},
        {"payout information", [&](auto done) { bank->GetWithdrawInfo([done](bool, const std::string&) { done(); }, "id"); },
         1},
        {"offer start",
         [&](auto done) { bank->BeginOfferBonus(" 1767000000000 ", "offer/1", [done](bool, const auto&) { done(); }); },
         0},
        {"failed card removal",
         [&](auto done) {
             // This call takes no callback, so done is reported straight away and the wait below
             // relies on the request's status instead.
             bank->DeleteCard("no-such-card");
             done();
         },
         0},
    };
    UIEvents::Trigger_ShowLoading();  // another call's indicator
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int shown = loadingShown, hidden = loadingHidden;
        const std::size_t sent = Requests().size();
        bool done = false;
        row.call([&] { done = true; });
        // Waits for done, for exactly one new request and for its status to be set; done alone
        // would end the wait too early for the card removal.
        ASSERT_TRUE(Until([&] { return done && Requests().size() == sent + 1 && Requests().back().status != 0; }));
        Advance(0.5);
        EXPECT_EQ(loadingShown - shown, row.shows);
        EXPECT_EQ(loadingHidden - hidden, row.shows);
    }
    // The one left over is the indicator raised before the loop. A call that hid more than it
    // showed would have taken it away.
    EXPECT_EQ(loadingShown - loadingHidden, 1);
}

// The offer id is escaped in the path, while the friend code goes into the JSON body as it is,
// space included. The start goes out as trimmed milliseconds and comes back as a date:
// 1767000000000 is 2025-12-29 09:20 UTC, and the offer ends a day later.
TEST_F(BankCallsTest, AnOfferStartSendsTheDateFormEscapedAndReadsTheOffer) {
    data->UpdateFriendCode(RedeemCodeDataResult{"fr 1", 0, "", "", "friendShareCode"});
    std::optional<WalletData::Payments> offer;
    bank->BeginOfferBonus(" 1767000000000 ", "offer/1", [&](bool, const auto& o) { offer = o; });
    ASSERT_TRUE(Until([&] { return offer.has_value(); }));
    EXPECT_EQ(Requests().back().path, "/v1/player/payment/offer%2F1");
    EXPECT_EQ(Requests().back().body, R"({"start":"1767000000000","friendShareCode":"fr 1"})");
    EXPECT_EQ(offer->id, "offer/1");
    EXPECT_EQ(offer->start, "2025-12-29T09:20:00Z");
    EXPECT_EQ(offer->end, "2025-12-30T09:20:00Z");
}

TEST_F(BankCallsTest, OfflineOrWithoutASessionTheSilentCallsReleaseOnceAndTheTokenCallAnswers) {
    struct Way {
        const char* name;
        std::function<void()> arrange;
        const char* extraInfo;
    };
    const std::vector<Way> ways{{"offline", [&] { SetOnline(false); }, "no_network_connection"},
                                {"no session", [&] { transport->ClearSession(); }, "no session"}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.arrange();
        const std::size_t heard = broadcasts.size();
        std::optional<std::string> token;
        std::optional<FullLocalizedError> error;
        bank->GetBraintreeToken([&](const std::string& t, const auto& e) {
            token = t;
            error = e;
        });
        ASSERT_TRUE(Until([&] { return token.has_value(); }));
        EXPECT_EQ(*token, "");
        ASSERT_TRUE(error);
        EXPECT_EQ(error->ExtraInfo, way.extraInfo);
        // A call with an error callback answers through it alone; the calls below have none, so
        // their error is broadcast instead.
        EXPECT_EQ(broadcasts.size(), heard);

        for (const auto& [call, run] : std::vector<std::pair<const char*, std::function<void()>>>{
                 {"DeleteCard", [&] { bank->DeleteCard("card 1"); }},
                 {"SendWithDraw", [&] { bank->SendWithDraw(5.0f, "EUR"); }},
                 {"SendWithdrawCreditCard", [&] { bank->SendWithdrawCreditCard(5.0f, "EUR"); }},
                 {"GetTransactionHistory", [&] { bank->GetTransactionHistory(); }}}) {
            SCOPED_TRACE(call);
            const std::size_t before = broadcasts.size();
            run();
            ASSERT_TRUE(Until([&] { return broadcasts.size() > before; }));
            Advance(0.5);
            ASSERT_EQ(broadcasts.size(), before + 1);
            EXPECT_EQ(broadcasts.back().ExtraInfo, way.extraInfo);
        }
        // Undoes both arrangements whichever one ran, so that the next way fails for its own
        // reason alone.
        SetOnline(true);
        SignIn();
    }
    EXPECT_EQ(loadingShown, loadingHidden);
    // Both conditions are caught before sending: no request reaches the sandbox in either way.
    EXPECT_THAT(Requests(), IsEmpty());
}

TEST_F(BankCallsTest, ACardPayoutOpensTheGatewayAndTheBonusRulesAreStored) {
    std::optional<std::string> reply;
    auto token = EventsManager::OnWithdrawCreditCardDone += [&](const std::string& r) { reply = r; };
    bank->SendWithdrawCreditCard(12.5f, "EUR");
    ASSERT_TRUE(Until([&] { return reply.has_value(); }));
    // The handler captures a local variable by reference, so it has to go before the test returns.
    EventsManager::OnWithdrawCreditCardDone -= token;
    EXPECT_THAT(Requests().back().query, ::testing::StartsWith("amount=12.5&currency=EUR&"));
    EXPECT_THAT(*reply, HasSubstr("Ds_Signature"));

    ASSERT_TRUE(wallets().SetBonusData(R"({"bonus":{"code":"B1","bonus":10},"cash":[{"from":5,"to":50,"bonus":3}],"codes":[]})"));
    bank->UpdateBonusData();
    // UpdateBonusData has no callback, so the wait polls the data hub, first for the data to exist
    // and then for the new code.
    ASSERT_TRUE(Until([&] { return data->GetBonusData() && data->GetBonusData()->bonus.code == "B1"; }));
    ASSERT_EQ(data->GetBonusData()->cash.size(), 1u);
    EXPECT_EQ(data->GetBonusData()->cash[0].bonus, 3);
}

TEST_F(BankCallsTest, ApplePayTakesAnEmptyReplyAsSuccessTheWalletPaymentAsFailure) {
    // Both payments receive this same reply, so the differing results come from how each call
    // reads \"{}\".
    sandbox.Reply("POST", "player/paymethod", "{}");
    std::optional<bool> apple, wallet;
    bank->BeginBuyTransactionApplePay("pack-10", "apple-payment-data", "Apple", "InApp",
                                      [&](bool k, const auto&) { apple = k; });
    bank->BeginBuyTransactionWallet("pack-10", "google_pay", "order-1", [&](bool k, const auto&) { wallet = k; });
    ASSERT_TRUE(Until([&] { return apple && wallet; }));
    EXPECT_TRUE(*apple);
    EXPECT_FALSE(*wallet);
    EXPECT_EQ(loadingShown, 2);
    EXPECT_EQ(loadingHidden, 2);
    ExpectNotLogged("apple-payment-data");
    // Proves that the line is logged with its body masked; the check above would also pass if
    // nothing had been logged.
    EXPECT_FALSE(LogLines("APPLE PAY JSON = ***").empty());
}

}  // namespace
}  // namespace orvel::testing
