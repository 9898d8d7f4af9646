/*
 * Checks the view and popup managers from outside: the tests open, populate and close through
 * them, press buttons by their path in the object tree, then read back the history index, the
 * current instance and its texts. The fixtures build on each other: the base set-up deploys the
 * UI, the popup fixture adds counters on the global UI events, and the support fixture signs in
 * against a sandbox backend instead. Views and popups are pooled, so a pointer fetched at the
 * start of a test is the same object when it is shown later, and state left from one opening can
 * show up in the next. Several tests look for just that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/placeholders.h"
#include "app/testing/hub_fixture.h"
#include "backend/server_data_manager.h"
#include "core/error_manager.h"
#include "core/orvel_events.h"
#include "core/ui_events.h"
#include "data/friends_records.h"
#include "platform/engine/application.h"
#include "platform/uikit/input_field.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "ui/common_popups.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using VType = ViewsManagerType;
using PType = PopupOpener::Type;

// English is fixed for these tests because the popup tests derived from this fixture compare whole
// label texts.
class ViewsTest : public WithUiRoot<HubTest> {
protected:
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        // The page's Init and FastInit counted by the recording stand-in.
        app.OverrideTemplate(std::string(RecordingLayoutPlayTemplate.name), RecordingLayoutPlayTemplate.build);
        // Runs last because the deploy happens in here: it builds the pooled views from the
        // templates and opens the play page. A template replaced after this call would come too
        // late for the pool.
        WithUiRoot<HubTest>::SetUp();
    }
    // The cast gives null when the pooled view is of another class, so a test that dereferences
    // the result at once relies on that type being a placeholder.
    PlaceholderView* Placeholder(VType type) { return dynamic_cast<PlaceholderView*>(views->GetView(type)); }
};

// Follows one history through its whole life. The deploy leaves the index at 0, LOGIN and WALLET
// raise it to 2, two steps back return to 0, and the third finds nothing older and opens the
// highlighted page as a new entry, at index 0 again.
TEST_F(ViewsTest, BackStepsThroughTheHistoryThenFallsBackToTheHighlightedPage) {
    Analytics::SO_ViewEvent viewEvent;
    std::vector<std::pair<std::string, bool>> seen;
    // The event passes only the id, so whether the view opened or closed has to be read from
    // ViewData while the listener runs.
    viewEvent.AddListener([&](const std::string& id) { seen.emplace_back(id, viewEvent.ViewData.IsOpen); });
    PlaceholderView* play = Placeholder(VType::LAYOUT_PLAY);
    ASSERT_NE(play, nullptr);
    // Attached after the deploy, so the first opening of the play page is not in the list and the
    // first pair recorded is its closing.
    play->ViewEvent = &viewEvent;
    // The deploy opened the play page.
    EXPECT_EQ(views->currentType(), VType::LAYOUT_PLAY);
    EXPECT_EQ(views->historyIndex, 0);
    EXPECT_EQ(std::count(layout.calls.begin(), layout.calls.end(), "banners"), 1);

    views->OpenView(VType::LOGIN, true, true);
    views->OpenView(VType::WALLET, true, true);
    // Only the play page carries the event, so opening two other views records a single close.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"LAYOUT_PLAY", false}}));
    EXPECT_EQ(layout.calls.back(), "hide bottom");
    EXPECT_EQ(views->historyIndex, 2);
    PlaceholderView* login = Placeholder(VType::LOGIN);
    views->GoBack();
    EXPECT_EQ(views->current(), login);
    EXPECT_EQ(login->initCount, 1);
    // LOGIN got Init when it was opened as new and FastInit when back returned to it, one of each
    // on the same instance.
    EXPECT_EQ(login->fastInitCount, 1);
    EXPECT_EQ(views->historyIndex, 1);

    views->GoBack();
    views->GoBack();
    // The history emptied: the highlighted page opens as new.
    EXPECT_EQ(views->currentType(), VType::LAYOUT_PLAY);
    EXPECT_EQ(views->historyIndex, 0);
    // One Init came from the deploy and one from the fallback. The step back to the play page in
    // between was a FastInit and does not count here.
    EXPECT_EQ(play->initCount, 2);
    const int inits = play->initCount;
    // Page 1 is the play page, which is already shown, so neither another Init nor a change of
    // view may follow.
    views->Go(1);
    EXPECT_EQ(play->initCount, inits);
    layout.itemShown = LayoutLink::NONE_SHOWN;
    views->Go(layout.GetItemShown());
    EXPECT_EQ(views->currentType(), VType::LAYOUT_PLAY);
    EXPECT_EQ(seen.back(), (std::pair<std::string, bool>{"LAYOUT_PLAY", true}));
}

TEST_F(ViewsTest, HistoryIndexStaysInsideItsEntries) {
    views->ClearHistory();
    views->HideView();
    // Opened as not new over an empty history, the view still has to take entry 0. Otherwise a
    // view would be on screen while the index says that nothing is open.
    views->OpenView(VType::WALLET, false, true);
    EXPECT_EQ(views->historyIndex, 0);
    EXPECT_EQ(views->history[0], VType::WALLET);

    views->ClearHistory();
    views->OpenView(VType::LOGIN, true, true);
    // One LOGIN and 105 WALLET openings make 106 entries for 100 places, so the six oldest drop
    // out and the index stops at 99.
    for (int i = 0; i < ViewsManager::HISTORY_SIZE + 5; ++i) views->OpenView(VType::WALLET, true, true);
    EXPECT_EQ(views->historyIndex, ViewsManager::HISTORY_SIZE - 1);
    // The oldest entry (LOGIN) went first.
    EXPECT_EQ(views->history[0], VType::WALLET);
    EXPECT_TRUE(views->hasAnyOpen());

    // A type without a view leaves none shown and the history as it was.
    views->OpenView(VType::HELP, true, true);
    EXPECT_EQ(views->current(), nullptr);
    EXPECT_EQ(views->historyIndex, ViewsManager::HISTORY_SIZE - 1);
    EXPECT_GE(log.Count("no view of type HELP"), 1u);
}

TEST_F(ViewsTest, ProfilesAndChallengesReachTheirPlaceholders) {
    StartHub();
    hub->GetPlayerData().playerId = "me";
    // An id equal to the player's own leads to the player's profile, with the id as its first
    // argument.
    views->ViewUserProfile("me");
    ASSERT_EQ(views->currentType(), VType::MY_PROFILE);
    ASSERT_EQ(Placeholder(VType::MY_PROFILE)->populated.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(Placeholder(VType::MY_PROFILE)->populated[0][0]), "me");

    // Another id leads to the other profile with two arguments: the id, and a FriendsData that
    // holds the same id and an empty nickname.
    views->ViewUserProfile("friend-7");
    ASSERT_EQ(views->currentType(), VType::OTHER_PROFILE);
    const PopulateArgs& other = Placeholder(VType::OTHER_PROFILE)->populated.at(0);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(other[0]), "friend-7");
    EXPECT_EQ(std::any_cast<FriendsData>(other[1]).friendId, "friend-7");
    EXPECT_EQ(std::any_cast<FriendsData>(other[1]).nickname, "");

    PlaceholderView* wallet = Placeholder(VType::WALLET);
    // The wallet view is not opened in this test; it only serves as the owner that the challenge
    // view has to remember.
    views->OpenChallenge("rival", wallet);
    EXPECT_EQ(views->currentType(), VType::CHALLENGE);
    EXPECT_EQ(Placeholder(VType::CHALLENGE)->owner(), wallet);
    EXPECT_TRUE(hub->IsChallengingFriend());
    // Back keeps the challenge while it is under way; a clearing open ends it.
    views->GoBack();
    EXPECT_EQ(hub->friendIdToChallenge, "rival");
    // The third argument asks for the friend id to be cleared, which is what ends the challenge.
    views->OpenView(VType::LOGIN, true, true);
    EXPECT_FALSE(hub->IsChallengingFriend());
}

// ---- popups

class PopupsTest : public ViewsTest {
protected:
    // The listeners count what the popups send to the whole program, so a test can tell an answer
    // from a mere closing.
    void SetUp() override {
        ViewsTest::SetUp();
        m_alertOk = UIEvents::OnAlertOk += [this] { ++alertOks; };
        m_confirm = UIEvents::OnConfirmSent += [this] { ++confirms; };
        m_input = UIEvents::OnInputSent += [this](const std::string& text) { inputs.push_back(text); };
    }
    // The events are static and the lambdas capture this fixture, so a listener left behind would
    // write into a destroyed object at the next raise.
    void TearDown() override {
        UIEvents::OnAlertOk -= m_alertOk;
        UIEvents::OnConfirmSent -= m_confirm;
        UIEvents::OnInputSent -= m_input;
        ViewsTest::TearDown();
    }
    template <class T>
    T* Popup(PType type) {
        // Gives the pooled instance whether or not it is shown, or null when it is of another
        // class.
        return dynamic_cast<T*>(pops->GetPopup(type));
    }
    bool FadeShown() const { return pops->BackGroundFade() && pops->BackGroundFade()->activeSelf(); }

    int alertOks = 0;
    int confirms = 0;
    std::vector<std::string> inputs;

private:
    engine::DelegateToken m_alertOk = 0, m_confirm = 0, m_input = 0;
};

// A popup reached by going back is not populated again. The alert keeps its message, but its
// header and button label return to the alert's own texts instead of the ones passed in.
TEST_F(PopupsTest, BackReshowsTheAlertWithItsMessageAndItsOwnHeaderAndLabel) {
    ASSERT_TRUE(pops->OpenPopup(PType::ALERT, true));
    pops->Populate({std::string("Header"), std::string("The message")});
    ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    pops->Populate({std::string("Sure?"), std::string("Really"), std::string("Yes")});
    EXPECT_TRUE(pops->hasAnyOpen());
    pops->GoBack();
    auto* alert = Popup<AlertPopup>(PType::ALERT);
    ASSERT_EQ(pops->current(), alert);
    EXPECT_EQ(alert->message->text(), "The message");
    EXPECT_EQ(alert->header->text(), "WARNING");
    EXPECT_EQ(alert->okLabel->text(), "ACCEPT");
    EXPECT_TRUE(FadeShown());
    // The alert was the last entry, so this step empties the history and has to take the
    // background fade away too.
    pops->GoBack();
    EXPECT_EQ(pops->current(), nullptr);
    EXPECT_FALSE(FadeShown());
    EXPECT_EQ(pops->historyIndex, -1);
}

TEST_F(PopupsTest, ForceCloseOnTheSecondClosesBothAndDropsTheOneBelowOnce) {
    auto* confirm = Popup<ConfirmPopup>(PType::CONFIRM);
    int dropped = 0;
    engine::Subscriptions waits;
    // OnDropped tells whoever waits on the confirm that it went away unanswered. It must come
    // once, although the confirm is closed from the popup above it.
    waits.Add(confirm->OnDropped, [&] { ++dropped; });
    ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    pops->Populate({std::string("Q"), std::string("D"), std::string("OK")});
    ASSERT_TRUE(pops->OpenPopup(PType::ALERT, true));
    // Set after opening and on the current popup, so it belongs to this one showing of the alert.
    pops->current()->useForceClose = true;
    pops->Populate({std::string("H"), std::string("M"), std::string("Fine")});
    EXPECT_EQ(Popup<AlertPopup>(PType::ALERT)->okLabel->text(), "Fine");
    driver.Press("UIRoot/DeployArea/Popups/AlertPopup/Panel/OkButton");
    EXPECT_EQ(alertOks, 1);
    EXPECT_EQ(pops->current(), nullptr);
    EXPECT_EQ(pops->historyIndex, -1);
    EXPECT_EQ(dropped, 1);

    // The next alert without the flag closes only itself.
    ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    // This is the same pooled alert as above, so the flag must not have survived its closing; if
    // it had, the press below would close the confirm as well.
    ASSERT_TRUE(pops->OpenPopup(PType::ALERT, true));
    pops->Populate({std::string("H"), std::string("M")});
    driver.Press("UIRoot/DeployArea/Popups/AlertPopup/Panel/OkButton");
    EXPECT_EQ(pops->current(), confirm);
}

// OnConfirmSent is shared by all callers and does not say which question was answered. A caller
// whose popup was dropped must therefore stop listening, or it would take the answer to a later
// question as its own.
TEST_F(PopupsTest, AConfirmDroppedByAConnectionLossAnswersNoLaterCaller) {
    int callerAnswers = 0;
    int drops = 0;
    engine::Subscriptions caller;
    caller.Add(UIEvents::OnConfirmSent, [&] { ++callerAnswers; });
    ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    caller.Add(pops->current()->OnDropped, [&] {
        ++drops;
        // Releases both subscriptions, the answer and this drop handler itself, while the handler
        // is still running.
        caller.Clear();
    });
    pops->Populate({std::string("Q"), std::string("D"), std::string("OK")});
    // The connection warning closes every popup first.
    pops->ForceClose();
    EXPECT_EQ(drops, 1);
    ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    pops->Populate({std::string("Other"), std::string("D"), std::string("OK")});
    driver.Press("UIRoot/DeployArea/Popups/ConfirmPopup/Panel/ConfirmButton");
    // The press did send an answer, as the fixture's own counter shows; only the first caller no
    // longer hears it.
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(callerAnswers, 0);
    EXPECT_EQ(drops, 1);
}

TEST_F(PopupsTest, RefusedOpeningsAnswerFalseAndDropTheirArguments) {
    ASSERT_TRUE(pops->OpenPopup(PType::ALERT, true));
    pops->Populate({std::string("No network"), std::string("Check it")});
    root->SetNoNetworkShown(true);
    EXPECT_FALSE(pops->OpenPopup(PType::CONFIRM, true));
    // Callers may populate straight after a refused opening. The arguments have to be thrown away,
    // because the alert is still current and would otherwise show texts meant for the confirm.
    pops->Populate({std::string("Other"), std::string("Arguments")});
    auto* alert = Popup<AlertPopup>(PType::ALERT);
    EXPECT_EQ(pops->current(), alert);
    EXPECT_EQ(alert->message->text(), "Check it");
    root->SetNoNetworkShown(false);

    pops->ForceClose();
    // A refusal of another kind: the no-network notice is gone, yet this type still cannot be
    // opened. Neither the fade nor a history entry may be left behind by the attempt.
    EXPECT_FALSE(pops->OpenPopup(PType::GIFT_CODE, true));
    EXPECT_FALSE(FadeShown());
    EXPECT_EQ(pops->historyIndex, -1);
    EXPECT_GE(log.Count("GIFT_CODE not opened"), 1u);
}

TEST_F(PopupsTest, HistoryIndexStaysInsideItsEntries) {
    // As with the views, an opening that is not new still takes entry 0 when the history is empty.
    ASSERT_TRUE(pops->OpenPopup(PType::ALERT, false));
    EXPECT_EQ(pops->historyIndex, 0);
    // The alert and 103 confirms make 104 entries for 100 places, so the four oldest go, the alert
    // among them.
    for (int i = 0; i < PopsManager::HISTORY_SIZE + 3; ++i) ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    EXPECT_EQ(pops->historyIndex, PopsManager::HISTORY_SIZE - 1);
    EXPECT_EQ(pops->history[0], PType::CONFIRM);
}

TEST_F(PopupsTest, PlatformExitsWithAPopupOpenHideEverything) {
    // The second pass repeats the exit with no Init of the root in between, so opening and hiding
    // must also work after the subscriptions were released once.
    for (int exit = 0; exit < 2; ++exit) {
        ASSERT_TRUE(pops->OpenPopup(PType::ALERT, true));
        pops->Populate({std::string("H"), std::string("M")});
        EventsManager::Trigger_Unsuscribe();
        OrvelEvents::OrvelExit();
        EXPECT_EQ(pops->current(), nullptr);
        EXPECT_FALSE(FadeShown());
        EXPECT_EQ(pops->historyIndex, -1);
        runtime.RunFrames(2);
    }
    // Reopened after the unsubscribe and the root's next Init, the popups take their references
    // again.
    root->Init();
    ASSERT_TRUE(pops->OpenPopup(PType::ALERT, true));
    // The press closes the alert only if its button is connected again, which makes it the check
    // on the renewed Init.
    driver.Press("UIRoot/DeployArea/Popups/AlertPopup/Panel/OkButton");
    EXPECT_EQ(pops->current(), nullptr);
}

TEST_F(PopupsTest, ConfirmShowsItsCloseButtonAgainOnAThreeItemCall) {
    auto* confirm = Popup<ConfirmPopup>(PType::CONFIRM);
    int backs = 0;
    engine::Subscriptions waits;
    waits.Add(confirm->backEvent, [&] { ++backs; });
    ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    // The fourth item, true, hides the close button. The pooled popup would keep it hidden, so a
    // later call with three items has to show it again.
    pops->Populate({std::string("Q"), std::string("D"), std::string("OK"), true});
    EXPECT_FALSE(confirm->closeButton->gameObject()->activeSelf());
    pops->GoBack();
    ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    pops->Populate({std::string("Q"), std::string("D"), std::string("OK")});
    ASSERT_TRUE(confirm->closeButton->gameObject()->activeSelf());
    driver.Press("UIRoot/DeployArea/Popups/ConfirmPopup/Panel/CloseButton");
    // Closing by this button counts as going back and sends no confirmation.
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(confirms, 0);
    EXPECT_EQ(pops->current(), nullptr);
}

TEST_F(PopupsTest, InputSendsOnlyWhatWasTypedAndClosingSendsNothing) {
    auto* input = Popup<InputPopup>(PType::INPUT);
    ASSERT_TRUE(pops->OpenPopup(PType::INPUT, true));
    // The third item should be the text to start with. A number is logged, counted from zero as
    // item 2, and the field stays empty, which keeps the send button disabled.
    pops->Populate({std::string("Code"), std::string("Type your code"), 42});
    EXPECT_EQ(input->messageText->text(), "Type your code");
    EXPECT_EQ(input->inputField->text(), "");
    EXPECT_FALSE(input->sendButton->interactable());
    ASSERT_TRUE(driver.TypeInto("UIRoot/DeployArea/Popups/InputPopup/Panel/InputField", "abc"));
    EXPECT_TRUE(input->sendButton->interactable());
    driver.Press("UIRoot/DeployArea/Popups/InputPopup/Panel/CloseButton");
    // Text had been typed, but closing must not send it.
    EXPECT_TRUE(inputs.empty());
    EXPECT_EQ(pops->current(), nullptr);

    ASSERT_TRUE(pops->OpenPopup(PType::INPUT, true));
    // A real text in third place fills the field, so sending is possible without typing. The
    // earlier "abc" must be gone, since exactly "X1" is expected below.
    pops->Populate({std::string("Code"), std::string("Type your code"), std::string("X1")});
    EXPECT_TRUE(input->sendButton->interactable());
    driver.Press("UIRoot/DeployArea/Popups/InputPopup/Panel/SendButton");
    EXPECT_EQ(inputs, (std::vector<std::string>{"X1"}));
    EXPECT_GE(log.Count("populate item 2 is not a text"), 1u);
}

// ---- the support message, against the sandbox

class SupportPopupTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<SandboxHubTest>::SetUp();
        // Supplies the error texts that the failure test compares with what the popup shows.
        manager->errorManager = std::make_unique<ErrorManager>(manager->errorDatabase, manager->errorTranslator);
        StartHub();
        ASSERT_TRUE(UntilInitialized());
        SignIn();
        popup = dynamic_cast<InputMessagePopup*>(pops->GetPopup(PType::INPUT_MESSAGE));
        // A fatal failure during set-up keeps the test body from running, so the tests can
        // dereference the popup without checking it.
        ASSERT_NE(popup, nullptr);
    }
    void Open() {
        ASSERT_TRUE(pops->OpenPopup(PType::INPUT_MESSAGE, true));
        pops->Populate({std::string("Support"), std::string("Your message")});
    }
    // An empty text skips the typing and presses the button on the field as it was opened. A
    // failed assertion in here leaves only this helper, not the calling test.
    void Send(const std::string& text) {
        if (!text.empty()) {
            ASSERT_TRUE(driver.TypeInto(kPath + std::string("/InputField"), text));
        }
        driver.Press(kPath + std::string("/SendButton"));
    }
    std::string ErrorShown() const { return popup->errorText->text(); }
    // Adds up the listeners on both static events, a sent message and a server error. Comparing
    // the sum before and after a send shows a handler left behind on either one.
    std::size_t Handlers() const { return EventsManager::OnMessageSent.size() + ErrorManager::OnServerError.size(); }

    static constexpr const char* kPath = "UIRoot/DeployArea/Popups/InputMessagePopup/Panel";
    InputMessagePopup* popup = nullptr;
};

// The sandbox has recorded no message, so the refusal comes from the popup and not from the
// server.
TEST_F(SupportPopupTest, AnEmptyMessageIsRefusedHere) {
    Open();
    Send("");
    EXPECT_EQ(ErrorShown(), "Please write a message before sending.");
    EXPECT_TRUE(sandbox.Misc().SupportMessages().empty());
}

TEST_F(SupportPopupTest, FailuresShowTheirReasonUnderTheInputAndLeaveNoHandler) {
    const std::size_t before = Handlers();
    const std::string offlineText = manager->errorManager->GetError("no_network_connection").ErrorDescription;
    ASSERT_FALSE(offlineText.empty());
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::string shown;
    };
    // Each row names a failure, a step that causes it and the text expected; an empty text means
    // that any error will do.
    for (const Row& row : {
             Row{"server error",
                 [&] { sandbox.SetFault(sandbox::HostKind::Api, sandbox::Fault::Status(500, R"({"message":"boom"})")); },
                 ""},
             Row{"offline",
                 [&] {
                     engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
                     // Follows each change of reachability, here and in the clean-up, so the
                     // checker does not go on with the status it had before.
                     checker->ResetConnectionStatus();
                 },
                 offlineText},
             Row{"no session", [&] { hub->ServerManager()->ClearSession(); }, offlineText},
         }) {
        SCOPED_TRACE(row.name);
        // Opened before the failure is arranged, so that the failure meets the sending and not the
        // opening.
        Open();
        row.arrange();
        Send("help me");
        ASSERT_TRUE(runtime.RunUntil([&] { return !ErrorShown().empty(); }, 30));
        if (!row.shown.empty()) {
            EXPECT_EQ(ErrorShown(), row.shown);
        }
        // The typed text stays in the open popup, so the player can try again without writing it
        // anew.
        EXPECT_EQ(popup->message->text(), "help me");
        EXPECT_EQ(pops->current(), popup);
        EXPECT_EQ(Handlers(), before);
        pops->ForceClose();
        sandbox.ClearFaults();
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        checker->ResetConnectionStatus();
        // Comes last, once the fault is cleared and the network is back, so the row's failure
        // cannot hit the sign-in. It also replaces the session that the third row removed.
        SignIn();
    }
    EXPECT_TRUE(sandbox.Misc().SupportMessages().empty());

    // The next send answers once: one sent alert.
    Open();
    Send("second try");
    ASSERT_TRUE(runtime.RunUntil([&] { return pops->currentType() == PType::ALERT; }, 30));
    // A handler left from a failed attempt could answer late, so a few more frames pass before the
    // messages and handlers are counted.
    runtime.RunFrames(5);
    EXPECT_EQ(sandbox.Misc().SupportMessages().size(), 1u);
    EXPECT_EQ(Handlers(), before);
}

TEST_F(SupportPopupTest, ASentMessageOpensTheSentAlertThatClosesEveryPopup) {
    // Lies under the support popup, so the closing has more than one popup to go through.
    ASSERT_TRUE(pops->OpenPopup(PType::CONFIRM, true));
    Open();
    Send("hello");
    ASSERT_TRUE(runtime.RunUntil([&] { return pops->currentType() == PType::ALERT; }, 30));
    auto* alert = dynamic_cast<AlertPopup*>(pops->current());
    EXPECT_EQ(alert->header->text(), "CONTACT SUPPORT");
    EXPECT_EQ(alert->message->text(), "Your message has been sent. We will answer you soon.");
    // The accept button of this alert closes the whole stack: the alert, the support popup and the
    // confirm.
    driver.Press("UIRoot/DeployArea/Popups/AlertPopup/Panel/OkButton");
    EXPECT_EQ(pops->current(), nullptr);
    EXPECT_EQ(pops->historyIndex, -1);
    ASSERT_EQ(sandbox.Misc().SupportMessages().size(), 1u);
}

}  // namespace
}  // namespace orvel::testing
