// The hub's thin commands: what each sends and what it caches or raises.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/events_manager.h"
#include "data/data_manager.h"
#include "data/storage_format.h"
#include "data/testing/signed_in_hub.h"

namespace orvel::testing {
using namespace ::Quinterra;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using ForwardingTest = SignedInHubTest;

// One command: its route's reply, what it sends, and what shows that its answer was taken.
struct Row {
    const char* name;
    const char* method;
    const char* route;  // the sandbox pattern answered; "" for the sandbox's own
    const char* reply;
    const char* path;   // what the request's path ends with
    const char* query;  // what its query starts with
    const char* body;   // what its body holds
    std::function<void(DataManager&, std::function<void()> done)> run;
    std::function<void(DataManager&)> check;
    // The answer is seen in the cache rather than heard.
    std::function<bool(DataManager&)> cached = nullptr;
    sandbox::Signing signing = sandbox::Signing::Signed;
};

template <class Event>
std::function<void()> Once(Event& event, std::function<void()> done, engine::DelegateToken& token) {
    token = event += [done](auto&&...) { done(); };
    return [&event, &token] { event -= token; };
}

TEST_F(ForwardingTest, EachCommandSendsItsRequestAndTakesItsAnswer) {
    engine::DelegateToken token = 0;
    std::function<void()> unsubscribe;
    const std::vector<Row> rows = {
        {"GetWithdrawInfo", "GET", "player/payouts/", R"({"currency":"EUR","balance":5.5})", "/player/payouts/", "",
         "", [](DataManager& hub, auto done) { hub.GetWithdrawInfo([done](bool ok, const std::string& id) {
             EXPECT_TRUE(ok);
             EXPECT_EQ(id, "w1");
             done();
         }, "w1"); },
         [](DataManager& hub) { ASSERT_TRUE(hub.WithdrawData()); EXPECT_FLOAT_EQ(hub.WithdrawData()->balance, 5.5f); }},
        {"UpdateBonusData", "GET", "player/bonus", R"({"bonus":{"code":"B1","bonus":10},"cash":[],"codes":[]})",
         "/player/bonus", "", "",
         [](DataManager& hub, auto) { hub.UpdateBonusData(); }, [](DataManager&) {},
         [](DataManager& hub) { return hub.GetBonusData() && hub.GetBonusData()->bonus.code == "B1"; }},
        {"DeleteBankCard", "DELETE", "player/cards/{alias}", "{}", "/player/cards/card-7", "", "",
         [&](DataManager& hub, auto done) {
             unsubscribe = Once(EventsManager::OnDeletedCard, done, token);
             hub.DeleteBankCard("card-7");
         },
         [](DataManager&) {}},
        {"RedeemBonusCashCode", "POST", "player/redeem/bonus", R"({"code":"CODE1","amount":5,"currency":"EUR"})",
         "/player/redeem/bonus", "", "CODE1",
         [](DataManager& hub, auto done) {
             hub.RedeemBonusCashCode(" CODE1 ", [done](bool ok, const std::optional<RedeemCodeDataResult>& r) {
                 EXPECT_TRUE(ok);
                 EXPECT_TRUE(r && r->amount == 5);
                 done();
             });
         },
         [](DataManager&) {}},
        {"LoadRanking", "GET", "", "", "/player/ranking", "currency=eur", "",
         [](DataManager& hub, auto done) {
             hub.LoadRanking([done](const std::optional<FullLocalizedError>& error) {
                 EXPECT_FALSE(error);
                 done();
             }, true);
         },
         [](DataManager& hub) { EXPECT_FALSE(hub.GetRankingData(true).isDirty); }},
        {"LoadEndRanking", "GET", "", "", "/player/rank/end/award", "", "",
         [](DataManager& hub, auto done) { hub.LoadEndRanking([done](const auto&) { done(); }); },
         [](DataManager&) {}},
        {"GetPromoVideoPlaylist", "GET", "player/videos", R"({"items":[{"id":"v1","url":"u"}]})", "/player/videos", "",
         "",
         [&](DataManager& hub, auto done) {
             unsubscribe = Once(EventsManager::OnVideoPlaylist, done, token);
             hub.GetPromoVideoPlaylist();
         },
         [](DataManager&) {}},
        {"SetVideoAsWached", "POST", "player/videos/{id}/watched", "{}", "/player/videos/v1/watched", "", "{}",
         [&](DataManager& hub, auto done) {
             unsubscribe = Once(EventsManager::OnVideoWatched, done, token);
             hub.SetVideoAsWached("v1");
         },
         [](DataManager&) {}},
        {"SetVideoAdAsWached", "POST", "player/videos/ads/watched", "{}", "/player/videos/ads/watched", "", "{}",
         [&](DataManager& hub, auto done) {
             unsubscribe = Once(EventsManager::OnVideoWatched, done, token);
             hub.SetVideoAdAsWached();
         },
         [](DataManager&) {}},
        {"GetOnBoarding", "GET", "players/onBoarding", R"({"onBoardingType":"X007"})", "/players/onBoarding", "", "",
         [](DataManager& hub, auto done) { hub.GetOnBoarding(DataManager::Action([done] { done(); })); },
         [](DataManager& hub) {
             EXPECT_EQ(hub.CurrentOnboardingId, "X007");
             EXPECT_EQ(hub.localDataManager->GetOnboardingType(), "X007");
         },
         nullptr, sandbox::Signing::Unsigned},
        {"SendWithDraw", "POST", "player/payouts/", R"({"id":"p1"})", "/player/payouts/", "", "\"amount\":12.5",
         [&](DataManager& hub, auto done) {
             unsubscribe = Once(EventsManager::OnWithdrawDone, done, token);
             hub.SendWithDraw(12.5f, "EUR");
         },
         [](DataManager&) {}},
        {"DeletePayout", "DELETE", "player/payouts/{id}/{route}", R"({"currency":"EUR","balance":9})",
         "/player/payouts/p1/withdrawMenu", "", "",
         [](DataManager& hub, auto done) {
             hub.DeletePayout("p1", "withdrawMenu", [done](bool ok, const std::optional<FullLocalizedError>& error) {
                 EXPECT_TRUE(ok);
                 EXPECT_FALSE(error);
                 done();
             });
         },
         [](DataManager& hub) { ASSERT_TRUE(hub.WithdrawData()); EXPECT_FLOAT_EQ(hub.WithdrawData()->balance, 9); }},
        {"BeginBonusOffersDate", "POST", "player/payment/{id}", R"({"id":"pay-1","bonus":3})", "/player/payment/pay-1",
         "", "2024",
         [](DataManager& hub, auto done) {
             hub.BeginBonusOffersDate(" 2024-03-01 ", "pay-1",
                                      [done](bool ok, const std::optional<WalletData::Payments>& offer) {
                                          EXPECT_TRUE(ok);
                                          EXPECT_TRUE(offer && offer->id == "pay-1");
                                          done();
                                      });
         },
         [](DataManager&) {}},
        {"GetBraintreeToken", "GET", "payments/braintree/client-token", R"("tok-1")",
         "/payments/braintree/client-token", "", "",
         [](DataManager& hub, auto done) {
             hub.GetBraintreeToken([done](const std::string& token, const std::optional<FullLocalizedError>& error) {
                 EXPECT_FALSE(token.empty());
                 EXPECT_FALSE(error);
                 done();
             });
         },
         [](DataManager&) {}},
        {"GetTransactionsHistory", "GET", "", "", "/player/transactions/", "", "",
         [&](DataManager& hub, auto done) {
             unsubscribe = Once(EventsManager::OnTrasactionsLoaded, done, token);
             hub.GetTransactionsHistory();
         },
         [](DataManager& hub) { EXPECT_TRUE(hub.GetTransactions()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (*row.route) sandbox.Reply(row.method, row.route, row.reply, 200, row.signing);
        sandbox.Journal().Clear();
        bool done = false;
        row.run(*hub, [&done] { done = true; });
        ASSERT_TRUE(Until([&] { return done || (row.cached && row.cached(*hub)); }));
        if (unsubscribe) unsubscribe();
        unsubscribe = nullptr;
        const auto requests = sandbox.Journal().Snapshot(sandbox::HostKind::Api);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, row.method);
        EXPECT_TRUE(requests[0].path.ends_with(row.path)) << requests[0].path;
        EXPECT_TRUE(requests[0].query.starts_with(row.query)) << requests[0].query;
        EXPECT_THAT(requests[0].body, HasSubstr(row.body));
        row.check(*hub);
    }
}

TEST_F(ForwardingTest, AnAddressCheckIsABareHeadAndAnEmptyOneIsAbsent) {
    std::vector<std::pair<std::string, bool>> checks;
    auto token = EventsManager::OnURLCheck += [&](const std::string& url, bool exists) { checks.emplace_back(url, exists); };
    sandbox.Reply("GET", "player/videos", "{}", 200, sandbox::Signing::Unsigned);
    const std::string url = "https://" + sandbox.Authority(sandbox::HostKind::Api) + "/v1/player/videos";
    hub->CheckURL(url);
    hub->CheckURL("");
    ASSERT_TRUE(Until([&] { return checks.size() == 2; }));
    EventsManager::OnURLCheck -= token;
    EXPECT_THAT(checks, ::testing::UnorderedElementsAre(std::pair<std::string, bool>(url, true),
                                                        std::pair<std::string, bool>("", false)));
    const auto requests = sandbox.Journal().Snapshot(sandbox::HostKind::Api);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "HEAD");
}

TEST_F(ForwardingTest, AStoredOnboardingTypeAsksNothingAndAFailedAskIsTheDefault) {
    sandbox.Reply("GET", "players/onBoarding", R"({"code":"x"})", 500, sandbox::Signing::Unsigned);
    int loaded = 0;
    hub->GetOnBoarding(DataManager::Action([&] { ++loaded; }));
    ASSERT_TRUE(Until([&] { return loaded == 1; }));
    EXPECT_EQ(hub->CurrentOnboardingId, "X005");
    EXPECT_EQ(hub->localDataManager->GetOnboardingType(), "X005");
    sandbox.Journal().Clear();
    hub->GetOnBoarding(DataManager::Action([&] { ++loaded; }));
    EXPECT_EQ(loaded, 2);
    EXPECT_THAT(sandbox.Journal().Snapshot(sandbox::HostKind::Api), IsEmpty());
}

TEST_F(ForwardingTest, TheLocalCommandsCacheOrStoreOnly) {
    // A special offer needs an offer and a wallet; the offer takes slot 0.
    int walletNotices = 0;
    auto token = EventsManager::OnWalletDataLoaded += [&] { ++walletNotices; };
    WalletData::Payments offer;
    offer.id = "offer-1";
    hub->SetSpecialOffer(std::nullopt);
    hub->SetSpecialOffer(offer);
    ASSERT_EQ(hub->GetWalletData()->offers.size(), 1u);
    EXPECT_EQ(hub->GetWalletData()->offers[0].id, "offer-1");
    offer.id = "offer-2";
    hub->SetSpecialOffer(offer);
    EXPECT_EQ(hub->GetWalletData()->offers.size(), 1u);
    EXPECT_EQ(hub->GetWalletData()->offers[0].id, "offer-2");
    EXPECT_EQ(walletNotices, 2);
    hub->ClearAllData();
    hub->SetWalletData(WalletData{}, false);
    EventsManager::OnWalletDataLoaded -= token;

    hub->SetDepositDone();
    EXPECT_TRUE(hub->GetPlayerData().depositDone);

    EXPECT_FALSE(hub->GetLocalMinFeeHasBeenSeen());
    hub->SetLocalMinFeeHasBeenSeen(true);
    EXPECT_TRUE(hub->GetLocalMinFeeHasBeenSeen());
    hub->SetLocalLastCardUsed("card-3");
    EXPECT_EQ(hub->GetLocalLastCardUsed(), "card-3");
    for (const char* key : {"minFeeHasBeenSeen", "lastCardUsed"})
        EXPECT_TRUE(std::filesystem::exists(m_folder / StorageFormat::FileName(key))) << key;
    EXPECT_EQ(hub->GetTutorialSavedData(), "");

    // A fresh league table stays dirty until a record is set.
    EXPECT_TRUE(hub->GetRankingData(false).isDirty);
    EXPECT_TRUE(hub->GetRankingData(false).isDirty);
    RankingData ranking;
    hub->SetRanking(ranking, false);
    EXPECT_FALSE(hub->GetRankingData(false).isDirty);
    EXPECT_THAT(sandbox.Journal().Snapshot(sandbox::HostKind::Api), IsEmpty());
}

TEST_F(ForwardingTest, AFriendCodeDropsAtTheNextSignInOrSignOutOnce) {
    const std::size_t signIns = EventsManager::OnUserLogged.size();
    const std::size_t signOuts = EventsManager::OnUserLoggedOut.size();
    RedeemCodeDataResult code;
    code.code = "FRIEND1";
    hub->UpdateFriendCode(code);
    hub->UpdateFriendCode(code);
    EXPECT_EQ(EventsManager::OnUserLogged.size(), signIns + 1);
    EventsManager::UserLogged();
    EXPECT_FALSE(hub->friendCodeBonushCash());
    EXPECT_EQ(EventsManager::OnUserLogged.size(), signIns);
    EXPECT_EQ(EventsManager::OnUserLoggedOut.size(), signOuts);

    hub->UpdateFriendCode(code);
    EventsManager::UserLoggedOut();
    EXPECT_FALSE(hub->friendCodeBonushCash());
    hub->UpdateFriendCode(code);
    hub->UpdateFriendCode(std::nullopt);
    EXPECT_EQ(EventsManager::OnUserLogged.size(), signIns);
}

}  // namespace
}  // namespace orvel::testing
