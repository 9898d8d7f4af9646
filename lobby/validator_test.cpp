/*
 * Runs the play gate against a UI root, a popup manager and a data hub set up by the fixtures.
 * Apply turns a Seed into hub data, ValidatePlay is called, and the tests look at the answer, the
 * popup shown, its texts and the handlers left on events. The two actions merely count their runs
 * in played and recursed, which tells which of them a popup was given. Much of the weight lies on
 * the confirm popup, since its confirm event is shared and a forgotten handler would act on a
 * later, unrelated confirmation.
 */
#include "lobby/validator.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics_connector.h"
#include "app/placeholders.h"
#include "app/testing/hub_fixture.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "platform/base/date_time.h"
#include "platform/engine/application.h"
#include "lobby/watch_ad_popup.h"
#include "platform/uikit/text.h"
#include "ui/common_popups.h"
#include "ui/entry_screens.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using PType = PopupOpener::Type;
using VType = ViewsManagerType;
using Response = Validator::ValidationResponse;
using Currency = Validator::CurrencyType;

// Paths by object name from the UI root. Renaming an object in that tree makes Press fail, not the
// gate.
constexpr const char* kConfirmButton = "UIRoot/DeployArea/Popups/ConfirmPopup/Panel/ConfirmButton";
constexpr const char* kConfirmClose = "UIRoot/DeployArea/Popups/ConfirmPopup/Panel/CloseButton";

// With the amount alone this is a plain deposit option; with start and end it serves as a bonus
// offer. The id drops any fraction, so 10 gives "pack-10".
WalletData::Payments Option(float amount, std::string start = {}, std::string end = {}) {
    WalletData::Payments option;
    option.id = "pack-" + std::to_string(static_cast<int>(amount));
    option.amount = amount;
    option.start = std::move(start);
    option.end = std::move(end);
    return option;
}

// Times are relative to now, so the tests do not age: IsoIn(-1) is an hour ago, IsoIn(5) five
// hours ahead. The trailing Z marks the text as UTC, which the gate compares against.
std::string IsoIn(double hours) {
    return (base::DateTime::UtcNow() + base::TimeSpan::FromHours(hours)).ToString("yyyy-MM-ddTHH:mm:ssZ");
}

// A player as the gate sees it.
struct Seed {
    // The defaults describe a registered player with a birth date and no money, cards or offers,
    // so a case sets only what it is about.
    float real = 0;
    float fake = 0;
    std::string birthDate = "05/31/2000 00:00:00";
    bool registered = true;
    std::vector<std::string> cards;
    // Left empty, the player gets no ad settings at all, which leads the gate to its own default
    // reward.
    std::optional<std::int32_t> adReward;
    // Empty means no withdrawal is pending.
    std::string pendingId;
    std::vector<WalletData::Payments> payments;
    std::vector<WalletData::Payments> offers;
    // A false flag skips the setter and nothing more: data from an earlier Apply on the same hub
    // stays.
    bool balanceLoaded = true;
    bool walletLoaded = true;
    bool payoutLoaded = true;
};

class GateTest : public WithUiRoot<HubTest> {
protected:
    // The language is set before the base set-up, so the expected texts can be written in English.
    // The gate comes last because its constructor already reads the manager's pointers.
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<HubTest>::SetUp();
        StartHub();
        manager->validator = std::make_unique<Validator>(manager.get());
        // The manager owns the gate. This raw pointer dangles as soon as a test resets
        // manager->validator.
        gate = manager->validator.get();
    }

    void Apply(const Seed& seed) {
        PlayerData player;
        player.playerId = "p-1";
        player.birthDate = seed.birthDate;
        player.cards = seed.cards;
        if (seed.adReward) {
            player.ad = PlayerData::Ad{};
            player.ad->rewardAmount = *seed.adReward;
        }
        // Goes in before the balance, since SetPlayerBalance is handed the hub's player data.
        hub->SetPlayerData(player);
        if (seed.balanceLoaded) {
            PlayerBalance balance;
            balance.real = seed.real;
            balance.fake = seed.fake;
            hub->SetPlayerBalance(balance, hub->GetPlayerData(), false);
        }
        // The braces fill the wallet by position, payments first and offers second. Swapping them
        // would compile, as both have the same type.
        if (seed.walletLoaded) hub->SetWalletData(WalletData{seed.payments, seed.offers, 0}, false);
        if (seed.payoutLoaded) {
            WithdrawData withdraw;
            withdraw.pending.id = seed.pendingId;
            hub->SetWithdrawData(withdraw);
        }
        // An empty refresh token makes the player a guest.
        hub->SetRefreshToken(seed.registered ? "refresh-1" : "");
    }

    template <class T>
    T* Popup(PType type) {
        // Gives null when the popup of that type is of another class.
        return dynamic_cast<T*>(pops->GetPopup(type));
    }
    std::vector<std::string> Texts(const PopulateArgs& args) {
        std::vector<std::string> texts;
        // Arguments that are not a std::string, such as options and actions, are left out, so the
        // result can be shorter than the list.
        for (const std::any& arg : args)
            if (const auto* text = std::any_cast<std::string>(&arg)) texts.push_back(*text);
        return texts;
    }
    // The arguments the shown stand-in was last given.
    PopulateArgs LastArgs() {
        auto* shown = dynamic_cast<PlaceholderPopup*>(pops->current());
        return shown && !shown->populated.empty() ? shown->populated.back() : PopulateArgs{};
    }

    Validator* gate = nullptr;
    int played = 0;
    int recursed = 0;
    // Both actions capture the fixture and only count. They can be handed out repeatedly, and a
    // test can tell a run of one from a run of the other.
    Validator::Action play = [this] { ++played; };
    Validator::Action again = [this] { ++recursed; };
};

// One table for the order of the rules. Several seeds satisfy more than one rule at once, so a
// case fails if two checks change places.
TEST_F(GateTest, RulesInOrder) {
    struct Case {
        const char* name;
        Seed seed;
        Currency currency;
        float amount;
        Response answer;
        // No value means that no popup may be open after the call.
        std::optional<PType> popup;
        std::vector<std::string> texts;
    };
    Seed guestNoBirth;
    // Has neither birth date nor registration, yet a practice fee of 10.5 must be refused for the
    // balance of 10 alone.
    guestNoBirth.fake = 10;
    guestNoBirth.birthDate = "";
    guestNoBirth.registered = false;
    Seed pendingAndOffer;
    // Against a fee of 5 both the withdrawal and the live offer apply; the withdrawal has to win.
    pendingAndOffer.real = 2;
    pendingAndOffer.pendingId = "po-1";
    pendingAndOffer.offers = {Option(20, IsoIn(-1), IsoIn(5))};
    Seed liveOffer;
    // The card and the option of 10 are there for the seeds copied from this one. Once their offer
    // is skipped, the shortfall of 5 - 2 = 3 is covered by the 10, and the one-click popup shows
    // that the offer was passed over.
    liveOffer.real = 2;
    liveOffer.cards = {"4242"};
    liveOffer.offers = {Option(20, IsoIn(-1), IsoIn(5))};
    liveOffer.payments = {Option(10)};
    Seed endedOffer = liveOffer;
    endedOffer.offers = {Option(20, IsoIn(-5), IsoIn(-1))};
    Seed unstartedOffer = liveOffer;
    // The end lies ahead, so the missing start is the sole reason to skip this offer.
    unstartedOffer.offers = {Option(20, "", IsoIn(5))};
    Seed badEnd = liveOffer;
    // Not a date: the parser gives nothing, and the gate goes on as if there were no offer.
    badEnd.offers = {Option(20, IsoIn(-1), "soon")};
    Seed noBirth;
    noBirth.real = 50;
    noBirth.birthDate = "";
    Seed guest;
    guest.real = 50;
    guest.registered = false;
    Seed rich;
    rich.real = 50;
    rich.fake = 30;
    Seed noAd;
    noAd.fake = 3;
    Seed adSeven = noAd;
    adSeven.adReward = 7;

    const std::vector<std::string> watchAd5 = {"Oops!", "You don't have enough ZB for this game. Watch a video to earn more.",
                                               "WATCH VIDEO", "5 @"};
    // Differs from the default texts in the reward alone, which shows that the amount comes from
    // the player's data.
    std::vector<std::string> watchAd7 = watchAd5;
    watchAd7[3] = "7 @";
    const std::vector<std::string> withdraw = {
        "PENDING WITHDRAWAL", "You don't have enough money for this game while your withdrawal is pending.",
        "Cancel the withdrawal", "Cancel it to play with that money."};
    const std::vector<std::string> registerPrompt = {"WARNING", "Register to play for real money.", "REGISTER"};
    const std::vector<std::string> walletPrompt = {
        "WARNING", "You don't have enough money for this game. Make a deposit to play.", "DEPOSIT"};

    // Both currencies have a case where the fee equals the balance, which pins the strict
    // comparison. The two wallet cases reach the same prompt by different ways: no card at all,
    // and a card with an option of 2 against a shortfall of 4.
    const std::vector<Case> cases = {
        {"practice fee equal to the balance", rich, Currency::FAKE, 30, Response::ALL_OK, std::nullopt, {}},
        {"practice fee above it, guest without birth date", guestNoBirth, Currency::FAKE, 10.5f,
         Response::FAIL_BALANCE, PType::WATCH_AD, watchAd5},
        {"no ad settings: 5", noAd, Currency::FAKE, 4, Response::FAIL_BALANCE, PType::WATCH_AD, watchAd5},
        {"ad reward 7", adSeven, Currency::FAKE, 4, Response::FAIL_BALANCE, PType::WATCH_AD, watchAd7},
        {"pending withdrawal before a live offer", pendingAndOffer, Currency::REAL, 5,
         Response::FAIL_PENDING_WITHDRAW, PType::CANCEL_WITHDRAW, withdraw},
        {"pending withdrawal with the fee covered", [&] { Seed s = pendingAndOffer; s.real = 5; return s; }(),
         Currency::REAL, 5, Response::ALL_OK, std::nullopt, {}},
        {"live offer", liveOffer, Currency::REAL, 5, Response::FAIL_BALANCE, PType::BONUS_OFFER, {}},
        {"ended offer skipped", endedOffer, Currency::REAL, 5, Response::FAIL_BALANCE, PType::ONECLICK, {}},
        {"offer without start skipped", unstartedOffer, Currency::REAL, 5, Response::FAIL_BALANCE, PType::ONECLICK,
         {}},
        {"offer end not a date", badEnd, Currency::REAL, 5, Response::FAIL_BALANCE, PType::ONECLICK, {}},
        {"fee covered, no birth date", noBirth, Currency::REAL, 50, Response::FAIL_UNDERAGE, PType::DATE_PICKER, {}},
        {"guest with a birth date", guest, Currency::REAL, 20, Response::FAIL_UNREGISTER, PType::CONFIRM,
         registerPrompt},
        {"real fee equal to the balance", rich, Currency::REAL, 50, Response::ALL_OK, std::nullopt, {}},
        {"no card: the wallet prompt", [] { Seed s; s.real = 1; s.payments = {Option(50)}; return s; }(),
         Currency::REAL, 5, Response::FAIL_BALANCE, PType::CONFIRM, walletPrompt},
        {"no option large enough", [] { Seed s; s.real = 1; s.cards = {"1"}; s.payments = {Option(2)}; return s; }(),
         Currency::REAL, 5, Response::FAIL_BALANCE, PType::CONFIRM, walletPrompt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture. A popup left by the case before would make the check for no
        // popup fail.
        pops->ForceClose();
        Apply(c.seed);
        EXPECT_EQ(gate->ValidatePlay(c.currency, c.amount, play, again), c.answer);
        if (!c.popup) {
            EXPECT_EQ(pops->current(), nullptr);
            continue;
        }
        ASSERT_NE(pops->current(), nullptr);
        EXPECT_EQ(pops->current()->type, *c.popup);
        if (c.popup == PType::CONFIRM) {
            auto* confirm = Popup<ConfirmPopup>(PType::CONFIRM);
            EXPECT_EQ((std::vector<std::string>{confirm->headerTitleText->text(), confirm->descriptionText->text(),
                                                confirm->textButton->text()}),
                      c.texts);
        } else if (c.popup == PType::WATCH_AD) {
            auto* offer = Popup<WatchAdPopUp>(PType::WATCH_AD);
            EXPECT_EQ((std::vector<std::string>{offer->headerTitleText->text(), offer->descriptionText->text(),
                                                offer->textButton->text(), offer->rewardText->text()}),
                      c.texts);
        } else if (!c.texts.empty()) {
            EXPECT_EQ(Texts(LastArgs()), c.texts);
        }
    }
    // Asking the gate must never run an action by itself; that is left to the popups.
    EXPECT_EQ(played + recursed, 0);
}

TEST_F(GateTest, OneClickOffersTheFirstLargeEnoughOptionWithTheLastCard) {
    Seed seed;
    // The shortfall is 10 - 3 = 7: the option of 5 is too small, the 10 at index 1 is the first
    // that covers it, and the 20 is not reached. With two cards listed, the last one must be used.
    seed.real = 3;
    seed.cards = {"1111", "4242"};
    seed.payments = {Option(5), Option(10), Option(20)};
    Apply(seed);
    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 10, play, again), Response::FAIL_BALANCE);
    ASSERT_EQ(pops->currentType(), PType::ONECLICK);
    const PopulateArgs args = LastArgs();
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(std::any_cast<WalletData::Payments>(args[0]).amount, 10);
    EXPECT_EQ(std::any_cast<std::string>(args[1]), "4242");
    EXPECT_EQ(gate->indexPayment, 1);
    EXPECT_EQ(gate->availablePaymentsList.size(), 3u);
    // The deposit went through: the caller's game starts.
    dynamic_cast<ActionPlaceholderPopup*>(pops->current())->RunAction();
    EXPECT_EQ(played, 1);

    // A bonus offer keeps the same action.
    seed.offers = {Option(20, IsoIn(-1), IsoIn(1))};
    Apply(seed);
    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 10, play, again), Response::FAIL_BALANCE);
    ASSERT_EQ(pops->currentType(), PType::BONUS_OFFER);
    dynamic_cast<ActionPlaceholderPopup*>(pops->current())->RunAction();
    // The count goes on from the first half, so 2 means one more run.
    EXPECT_EQ(played, 2);
}

TEST_F(GateTest, BirthDatePickerGetsTheRecursiveActionElseTheOneClickOne) {
    Seed seed;
    // Covers the fee, so the missing birth date is the only thing in the way.
    seed.real = 50;
    seed.birthDate = "";
    Apply(seed);
    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 10, play, again), Response::FAIL_UNDERAGE);
    auto* picker = dynamic_cast<BirthDateEntry*>(pops->current());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->ConfirmSuccessful);
    picker->ConfirmSuccessful();
    EXPECT_EQ(recursed, 1);
    pops->ForceClose();
    // Closing must drop the action; otherwise a later confirmation on the reused picker would
    // start an old game entry.
    EXPECT_FALSE(picker->ConfirmSuccessful);

    // The nullptr becomes an empty std::function, so the picker has to receive the one-click
    // action instead.
    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 10, play, nullptr), Response::FAIL_UNDERAGE);
    ASSERT_TRUE(picker->ConfirmSuccessful);
    picker->ConfirmSuccessful();
    EXPECT_EQ(played, 1);

    // Refused under the no-network alert: no action is kept.
    pops->ForceClose();
    root->SetNoNetworkShown(true);
    // The answer stays the same although no picker can open: it follows from the player's data,
    // not from whether the popup was shown.
    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 10, play, again), Response::FAIL_UNDERAGE);
    EXPECT_FALSE(picker->ConfirmSuccessful);
    root->SetNoNetworkShown(false);
}

TEST_F(GateTest, RegistrationPromptConfirmedOpensRegisterAsNewWithoutOwner) {
    Seed seed;
    seed.real = 50;
    seed.registered = false;
    Apply(seed);
    View* registerView = views->GetView(VType::REGISTER);
    ASSERT_NE(registerView, nullptr);
    // Owner and flag are set as an earlier visit might have left them. If they began at their
    // cleared values, the checks below would prove nothing.
    registerView->SetOwner(views->GetView(VType::WALLET));
    dynamic_cast<RegisterEntry*>(registerView)->AccesedFromSideMenu = true;
    // A friend challenge under way must be over once the player is sent to register, as checked
    // below.
    hub->StartNewChallengeProcess("friend-1", "Friend");

    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 5, play, again), Response::FAIL_UNREGISTER);
    EXPECT_TRUE(gate->promptPending());
    // Pressing raises the shared confirm event, which runs GoToRegister.
    ASSERT_TRUE(driver.Press(kConfirmButton));
    EXPECT_EQ(views->currentType(), VType::REGISTER);
    EXPECT_EQ(registerView->owner(), nullptr);
    EXPECT_FALSE(dynamic_cast<RegisterEntry*>(registerView)->AccesedFromSideMenu);
    EXPECT_FALSE(hub->IsChallengingFriend());
    EXPECT_FALSE(gate->promptPending());
    // Confirming must take off the back handler too, not just the confirm one.
    EXPECT_EQ(Popup<ConfirmPopup>(PType::CONFIRM)->backEvent.size(), 0u);
}

TEST_F(GateTest, WalletPromptConfirmedShowsTheWalletPage) {
    engine::GameObject* frontObject = engine::GameObject::Create("Analytics");
    // The deposit event needs both an analytics connector and a finished onboarding, so the two
    // are set up here.
    manager->analytics = frontObject->AddComponent<AnalyticsConnector>();
    hub->localDataManager->SetTutorialStep("DONE", false);
    std::vector<int> goTo, shown;
    engine::Subscriptions pages;
    pages.Add(UIEvents::OnGoLayout, [&](int page) { goTo.push_back(page); });
    pages.Add(UIEvents::OnLayoutItemShown, [&](int page) { shown.push_back(page); });
    Seed seed;
    // No card is seeded, so the shortfall leads to the wallet prompt and not to the one-click
    // popup.
    seed.real = 1;
    Apply(seed);
    // Starts away from the layout, so that arriving at the wallet is a real change of view.
    views->OpenView(VType::LOGIN, true, true);
    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 5, play, again), Response::FAIL_BALANCE);
    ASSERT_TRUE(driver.Press(kConfirmButton));
    // Showing the UI re-raises the highlighted page first.
    EXPECT_EQ(goTo.back(), 2);
    // The wallet page is shown exactly once; a second handler on the confirm event would show up
    // here.
    EXPECT_EQ(shown, std::vector<int>{2});
    EXPECT_EQ(views->currentType(), VType::LAYOUT_WALLET);
    EXPECT_EQ(manager->analytics->sentEvents().back(), "2_Pop_Up_Deposit_Now");
    EXPECT_FALSE(gate->promptPending());
}

TEST_F(GateTest, PromptsLeaveNoHandlerOnAnyOtherOutcome) {
    Seed seed;
    seed.real = 1;
    Apply(seed);
    // The same popup object serves each opening in this test, so its handler count can be followed
    // across them.
    auto* confirm = Popup<ConfirmPopup>(PType::CONFIRM);
    int walletShown = 0;
    engine::Subscriptions pages;
    // The comparison adds 1 for page 2 and 0 for any other page.
    pages.Add(UIEvents::OnLayoutItemShown, [&](int page) { walletShown += page == 2; });
    // Another caller's question on the same popup. Its confirmation raises the shared event, so a
    // handler the gate forgot would open the wallet and raise walletShown. The ASSERT macros
    // return from this lambda only, not from the test.
    auto laterConfirmElsewhere = [&] {
        ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
        pops->Populate({std::string("Other"), std::string("Question"), std::string("OK")});
        ASSERT_TRUE(driver.Press(kConfirmButton));
    };

    // Backed out.
    gate->ValidatePlay(Currency::REAL, 5, play, again);
    // One back handler while the prompt is open, none once it has been backed out of.
    EXPECT_EQ(confirm->backEvent.size(), 1u);
    ASSERT_TRUE(driver.Press(kConfirmClose));
    EXPECT_FALSE(gate->promptPending());
    EXPECT_EQ(confirm->backEvent.size(), 0u);
    laterConfirmElsewhere();
    EXPECT_EQ(walletShown, 0);

    // Dropped by ForceClose, then by the exit reset.
    for (int exit = 0; exit < 2; ++exit) {
        // The first round closes with ForceClose, the second with Reset. Neither raises a
        // confirmation, so the gate has to hear of it through the popup's drop event.
        gate->ValidatePlay(Currency::REAL, 5, play, again);
        EXPECT_TRUE(gate->promptPending());
        if (exit) pops->Reset();
        else pops->ForceClose();
        EXPECT_FALSE(gate->promptPending());
        EXPECT_EQ(confirm->backEvent.size(), 0u);
        laterConfirmElsewhere();
        EXPECT_EQ(walletShown, 0);
    }

    // Refused under the no-network alert.
    pops->ForceClose();
    root->SetNoNetworkShown(true);
    // The refusal is still answered, but with no popup opened there must be no handler either.
    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 5, play, again), Response::FAIL_BALANCE);
    EXPECT_FALSE(gate->promptPending());
    EXPECT_EQ(confirm->backEvent.size(), 0u);
    root->SetNoNetworkShown(false);
    laterConfirmElsewhere();
    EXPECT_EQ(walletShown, 0);

    // Three confirmed, then one closed: exactly one back handler ran.
    for (int i = 0; i < 3; ++i) {
        // If each prompt left its confirm handler behind, the three presses would show the wallet
        // 1 + 2 + 3 = 6 times instead of 3.
        gate->ValidatePlay(Currency::REAL, 5, play, again);
        ASSERT_TRUE(driver.Press(kConfirmButton));
    }
    EXPECT_EQ(walletShown, 3);
    gate->ValidatePlay(Currency::REAL, 5, play, again);
    int backs = 0;
    engine::Subscriptions counting;
    // A second handler next to the gate's own. After the close this one alone must remain, which
    // shows that the gate removes its own handler and not its neighbours'.
    counting.Add(confirm->backEvent, [&] { ++backs; });
    EXPECT_EQ(confirm->backEvent.size(), 2u);  // the gate's one and this count
    ASSERT_TRUE(driver.Press(kConfirmClose));
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(confirm->backEvent.size(), 1u);
    EXPECT_FALSE(gate->promptPending());
}

TEST_F(GateTest, TheGateGoesWithItsSubscriptions) {
    Seed seed;
    seed.real = 1;
    Apply(seed);
    gate->ValidatePlay(Currency::REAL, 5, play, again);
    auto* confirm = Popup<ConfirmPopup>(PType::CONFIRM);
    EXPECT_EQ(confirm->backEvent.size(), 1u);
    int walletShown = 0;
    engine::Subscriptions pages;
    pages.Add(UIEvents::OnLayoutItemShown, [&](int page) { walletShown += page == 2; });
    // Destroys the gate while its prompt is still open; the gate pointer must not be used from
    // here on.
    manager->validator.reset();
    EXPECT_EQ(confirm->backEvent.size(), 0u);
    // The popup outlives the gate and can still be pressed, but nothing may answer.
    ASSERT_TRUE(driver.Press(kConfirmButton));
    EXPECT_EQ(walletShown, 0);
}

TEST_F(GateTest, APromptOutlivedByTheGateOrItsPopupIsLeftSafely) {
    Seed seed;
    seed.real = 1;
    Apply(seed);
    gate->ValidatePlay(Currency::REAL, 5, play, again);
    ASSERT_TRUE(gate->promptPending());
    // The UI root goes first (the platform's clean-up), then the gate.
    engine::Object::DestroyImmediate(root->gameObject());
    // The fixture's pointers lead into the destroyed tree, so they are cleared before anything can
    // follow them.
    root = nullptr;
    views = nullptr;
    pops = nullptr;
    // The gate's destructor has to notice that the popup is gone and leave its events alone.
    manager->validator.reset();
    // The confirm event does not belong to the popup and is still there. Raising it would reach
    // the destroyed gate if its handler had stayed.
    UIEvents::Trigger_ConfirmSent();
}

TEST_F(GateTest, TheLobbyStandInsShowTheirTypeKeepTheirArgumentsAndGoBack) {
    for (VType type : {VType::RULES_AND_REWARDS}) {
        SCOPED_TRACE(ViewTypeName(type));
        views->OpenView(type, true, true);
        auto* shown = dynamic_cast<PlaceholderView*>(views->current());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->nameLabel->text(), ViewTypeName(type));
        shown->Populate({std::string("bet-1"), 7});
        // Arguments are kept in order and with their type, so the int comes back from index 1.
        EXPECT_EQ(std::any_cast<int>(shown->populated.back()[1]), 7);
        ASSERT_TRUE(driver.Press("UIRoot/DeployArea/Views/" + std::string("RulesAndRewardsView") + "/BackButton"));
        // Back leads to the play page, not to an empty screen.
        EXPECT_EQ(views->currentType(), VType::LAYOUT_PLAY);
    }
    ASSERT_TRUE(pops->OpenAndPopulate(PType::CANCEL_WITHDRAW, {std::string("A"), std::string("B"), std::string("C"),
                                                                std::string("D"), true}));
    auto* withdraw = dynamic_cast<PlaceholderPopup*>(pops->current());
    ASSERT_NE(withdraw, nullptr);
    EXPECT_EQ(withdraw->nameLabel->text(), "CANCEL_WITHDRAW");
    EXPECT_EQ(withdraw->populated.back().size(), 5u);
    ASSERT_TRUE(driver.Press("UIRoot/DeployArea/Popups/CancelWithdrawPopup/Panel/CloseButton"));
    EXPECT_EQ(pops->current(), nullptr);
}

TEST_F(GateTest, NothingLoadedCountsAsEmpty) {
    // A fresh hub: no balance, wallet or payout data yet.
    StartHub();
    EXPECT_EQ(hub->WithdrawData(), nullptr);
    // The balance reads as 0 and does not cover the 5, but with no payout data and no wallet
    // neither the withdrawal nor the offer applies. The birth date is the first check left to
    // refuse.
    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 5, play, again), Response::FAIL_UNDERAGE);
    hub->GetPlayerData().birthDate = "05/31/2000 00:00:00";
    hub->SetRefreshToken("refresh-1");
    pops->ForceClose();
    // With the birth date and the token in place the shortfall decides. There is no card, so the
    // wallet prompt opens.
    EXPECT_EQ(gate->ValidatePlay(Currency::REAL, 5, play, again), Response::FAIL_BALANCE);
    EXPECT_EQ(pops->currentType(), PType::CONFIRM);
    pops->ForceClose();
    EXPECT_EQ(gate->ValidatePlay(Currency::FAKE, 5, play, again), Response::FAIL_BALANCE);
    EXPECT_EQ(pops->currentType(), PType::WATCH_AD);
    // A fee of 0 is not greater than a balance of 0, so a free practice game is allowed even with
    // nothing loaded.
    EXPECT_EQ(gate->ValidatePlay(Currency::FAKE, 0, play, again), Response::ALL_OK);
    // The withdrawal check was reached, since 5 is above the balance of 0, and it logged the
    // missing data.
    EXPECT_GE(LogCount("no payout data loaded"), 1u);
}

}  // namespace
}  // namespace orvel::testing
