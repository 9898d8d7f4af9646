/*
 * Checks the date rules directly, then drives the popup by pressing its controls against a sandbox
 * server. In the fixture, Ask runs the play validator, which refuses for want of a birth date and
 * opens the popup. The action left in the popup runs the validator again and records its answer,
 * so the answers list shows whether and how often the action ran. The later tests cover an
 * accepted date, refused dates, closing or dropping the popup, and a save that fails.
 */
#include "account/confirm_birth_data_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/analytics_connector.h"
#include "app/testing/hub_fixture.h"
#include "core/events_manager.h"
#include "data/data_manager.h"
#include "lobby/validator.h"
#include "platform/base/culture.h"
#include "platform/base/date_time.h"
#include "platform/engine/application.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "ui/testing/screen_picture.h"
#include "ui/testing/ui_root_fixture.h"

namespace orvel::testing {
namespace {

using PType = PopupOpener::Type;
using Response = Validator::ValidationResponse;
// Path of the popup's panel in the object tree; the tests append a control's name to press it.
constexpr const char* kPanel = "UIRoot/DeployArea/Popups/ConfirmBirthDataPopup/Panel/";

// The cases sit on the edges of the rules: 15 June 2006 is exactly 18 on the fixed day and 16 June
// is one day short. 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 has
// one.
TEST(BirthDateChecks, ImpossibleDatesAndAges) {
    struct Case {
        int day, month, year;
        std::string error;
    };
    // Today is 15 June 2024.
    const std::vector<Case> cases = {
        {31, 4, 1990, "#PERSONALINFORMATION_ERROR3"}, {30, 2, 1990, "#PERSONALINFORMATION_ERROR3"},
        {31, 2, 1990, "#PERSONALINFORMATION_ERROR3"}, {31, 6, 1990, "#PERSONALINFORMATION_ERROR3"},
        {31, 9, 1990, "#PERSONALINFORMATION_ERROR3"}, {31, 11, 1990, "#PERSONALINFORMATION_ERROR3"},
        {29, 2, 1900, "#PERSONALINFORMATION_ERROR3"}, {29, 2, 2000, ""},
        {31, 3, 1990, ""},                            {30, 4, 1990, ""},
        {15, 6, 2006, ""},                            {16, 6, 2006, "#UNDER_AGE"},
        {1, 1, 2024, "#UNDER_AGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year));
        EXPECT_EQ(ConfirmBirthDataPopup::CheckDate(c.day, c.month, c.year, 2024, 6, 15), c.error);
    }
    // Born 29 February: 18 on 28 February of a common year.
    EXPECT_EQ(ConfirmBirthDataPopup::GetAge(2022, 2, 28, 2004, 2, 29), 18);
    // One day earlier, 27 is below the adjusted birthday of 28, so 2022 - 2004 = 18 drops to 17.
    EXPECT_EQ(ConfirmBirthDataPopup::GetAge(2022, 2, 27, 2004, 2, 29), 17);
    EXPECT_TRUE(ConfirmBirthDataPopup::IsBisiesto(2000));
    EXPECT_FALSE(ConfirmBirthDataPopup::IsBisiesto(1900));
}

class BirthDateTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        // The tests compare English texts, so the language is set before the base fixture starts
        // the UI.
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<SandboxHubTest>::SetUp();
        StartHub();
        // The sandbox's own record of the player, which PUT "player" writes.
        sandbox.Accounts().AddEmailAccount({.email = "birth@example.com", .password = "secret-1", .playerId = seeded.playerId});
        SignIn();
        checker->InjectDependencies(manager.get());
        manager->validator = std::make_unique<Validator>(manager.get());
        frontObject = engine::GameObject::Create("Analytics");
        manager->analytics = frontObject->AddComponent<AnalyticsConnector>();
        // With 50 in the real balance, Gate's request for 10 can reach ALL_OK once the date is
        // stored.
        hub->GetBalance()->real = 50;
        hub->SetRefreshToken("refresh-1");
    }
    void TearDown() override {
        // The current culture outlives a single test, and one test sets it to Spanish; without
        // this reset, later tests would inherit it.
        base::Culture::SetCurrent(base::Culture::Invariant());
        WithUiRoot<SandboxHubTest>::TearDown();
    }

    // The gate asks for the date; the action runs the gate again.
    ConfirmBirthDataPopup* Ask() {
        EXPECT_EQ(Gate(), Response::FAIL_UNDERAGE);
        return dynamic_cast<ConfirmBirthDataPopup*>(pops->current());
    }
    // The first answer goes back to the caller. Only reruns started by the popup's action are
    // added to answers, so an empty list means the action did not run.
    Response Gate() {
        return manager->validator->ValidatePlay(Validator::CurrencyType::REAL, 10, {}, [this] { answers.push_back(Gate()); });
    }
    // Opens the list, then presses the item whose object name holds both position and text, so a
    // list in the wrong order fails here. A failed ASSERT leaves only this helper, not the calling
    // test.
    void Pick(const char* dropdown, int index, const std::string& text) {
        ASSERT_TRUE(driver.Press(std::string(kPanel) + dropdown));
        ASSERT_TRUE(driver.Press(std::string(kPanel) + dropdown + "/Dropdown List/Item " + std::to_string(index) + ": " + text));
    }
    void PickDate(int day, int month, int year) {
        Pick("Day", day - 1, std::to_string(day));
        Pick("Month", month - 1, std::to_string(month));
        // Years run downwards from the current one, so the position is the distance back: in 2024,
        // the year 2000 is item 24.
        Pick("Year", base::DateTime::Today().Year() - year, std::to_string(year));
    }
    // Counts PUT requests to the player record itself; paths that go on below "/player/" are left
    // out.
    std::size_t PlayerPuts() {
        std::size_t puts = 0;
        for (const auto& entry : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            puts += entry.method == "PUT" && entry.path.find("/player") != std::string::npos &&
                    entry.path.find("/player/") == std::string::npos;
        return puts;
    }

    engine::GameObject* frontObject = nullptr;
    std::vector<Response> answers;
};

TEST_F(BirthDateTest, AnAdultDateIsSavedAndTheEntryRunsAgain) {
    // Spanish dates put the day first, so this shows that the stored text keeps its month-first
    // form whatever the current culture.
    base::Culture::SetCurrent("es_ES");
    int loaded = 0;
    engine::Subscriptions waits;
    waits.Add(EventsManager::OnPlayerDataLoaded, [&] { ++loaded; });
    ConfirmBirthDataPopup* popup = Ask();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_title->text(), "BIRTH DATE");
    EXPECT_EQ(popup->m_okLabel->text(), "NEXT");
    PickDate(31, 5, 2000);
    ASSERT_TRUE(driver.Press(std::string(kPanel) + "OkButton"));
    EXPECT_EQ(hub->GetPlayerData().birthDate, "05/31/2000 00:00:00");
    EXPECT_EQ(pops->current(), nullptr);
    // The entry ran again and went past the birth date.
    EXPECT_EQ(answers, std::vector<Response>{Response::ALL_OK});
    EXPECT_FALSE(popup->ConfirmSuccessful);
    // Waits for both the request and the loaded event, then checks that the server's answer left
    // the date unchanged.
    ASSERT_TRUE(runtime.RunUntil([&] { return PlayerPuts() >= 1 && loaded > 0; }, 30));
    EXPECT_EQ(hub->GetPlayerData().birthDate, "05/31/2000 00:00:00");
    EXPECT_EQ(manager->analytics->pushedProfileProperties().back(),
              (std::pair<std::string, std::string>{"Birthdate", "05/31/2000"}));
    // The chosen year must not turn up in the log, while the fixed masked line must.
    EXPECT_EQ(LogCount("2000"), 0u);
    EXPECT_GE(LogCount("*** -- ***"), 1u);
    // The sign-in's parse reads it back.
    EXPECT_TRUE(base::DateTime::ParseExact(hub->GetPlayerData().birthDate, ConfirmBirthDataPopup::BIRTH_DATE_FORMAT));
}

TEST_F(BirthDateTest, AnImpossibleOrUnderageDateShowsItsErrorAndStays) {
    ConfirmBirthDataPopup* popup = Ask();
    ASSERT_NE(popup, nullptr);
    PickDate(31, 4, 1990);
    ASSERT_TRUE(driver.Press(std::string(kPanel) + "OkButton"));
    EXPECT_EQ(pops->current(), popup);
    EXPECT_TRUE(popup->m_birthDateErrorText->gameObject()->activeSelf());
    EXPECT_EQ(popup->m_birthDateErrorText->text(), "That date does not exist.");
    // A change hides it.
    Pick("Day", 29, "30");
    EXPECT_FALSE(popup->m_birthDateErrorText->gameObject()->activeSelf());

    const int thisYear = base::DateTime::Today().Year();
    Pick("Year", 0, std::to_string(thisYear));
    ASSERT_TRUE(driver.Press(std::string(kPanel) + "OkButton"));
    EXPECT_EQ(popup->m_birthDateErrorText->text(), "You must be 18 or older to play.");
    EXPECT_EQ(pops->current(), popup);
    // A refused date keeps the action and leaves the record untouched, so the player can correct
    // the date and go on.
    EXPECT_TRUE(popup->ConfirmSuccessful);
    EXPECT_EQ(hub->GetPlayerData().birthDate, "");
    EXPECT_TRUE(answers.empty());
}

TEST_F(BirthDateTest, BackOrADropForgetsTheAction) {
    ConfirmBirthDataPopup* popup = Ask();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(driver.Press(std::string(kPanel) + "CloseButton"));
    EXPECT_EQ(pops->current(), nullptr);
    EXPECT_FALSE(popup->ConfirmSuccessful);

    // The old pointer is read again after this second opening, so the test relies on the popup
    // object being reused and not destroyed on close.
    Ask();
    EXPECT_TRUE(popup->ConfirmSuccessful);
    pops->ForceClose();
    EXPECT_FALSE(popup->ConfirmSuccessful);
    // Opened again without a new action, an accepted date runs nothing.
    ASSERT_TRUE(pops->OpenPopup(PType::DATE_PICKER, true));
    PickDate(1, 1, 1990);
    ASSERT_TRUE(driver.Press(std::string(kPanel) + "OkButton"));
    EXPECT_TRUE(answers.empty());
}

// Each fault makes the save fail in another way, including a 200 reply with an empty object. The
// new date must show at first and be gone after the answer.
TEST_F(BirthDateTest, ARefusedSavePutsTheOldDateBack) {
    const std::vector<std::pair<const char*, sandbox::Fault>> faults = {
        {"server error", sandbox::Fault::Status(500, R"({"message":"down"})")},
        {"empty object", sandbox::Fault::Status(200, "{}")},
        {"malformed", sandbox::Fault::Malformed()},
        {"dropped", sandbox::Fault::Drop()},
    };
    int loaded = 0;
    engine::Subscriptions waits;
    waits.Add(EventsManager::OnPlayerDataLoaded, [&] { ++loaded; });
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        sandbox.SetFault(sandbox::HostKind::Api, "PUT", "player", fault);
        loaded = 0;
        answers.clear();
        // An empty date makes the gate ask again in each round.
        hub->GetPlayerData().birthDate = "";
        pops->ForceClose();
        ASSERT_NE(Ask(), nullptr);
        PickDate(2, 3, 1991);
        ASSERT_TRUE(driver.Press(std::string(kPanel) + "OkButton"));
        // 2 March gives "03/02", so swapped day and month would show.
        EXPECT_EQ(hub->GetPlayerData().birthDate, "03/02/1991 00:00:00");
        ASSERT_TRUE(runtime.RunUntil([&] { return loaded > 0; }, 30));
        // The extra frames give a second loaded event time to arrive before the count is checked.
        runtime.RunFrames(5);
        EXPECT_EQ(hub->GetPlayerData().birthDate, "");
        EXPECT_EQ(loaded, 1);
        // The action already ran; nothing else is undone.
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(BirthDateTest, Picture) {
    ASSERT_NE(Ask(), nullptr);
    // One frame runs between opening the popup and taking the picture.
    runtime.RunFrames(1);
    EXPECT_TRUE(SaveScreenPicture(m_folder, "birth_date.png"));
}

}  // namespace
}  // namespace orvel::testing
