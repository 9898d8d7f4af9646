// The play page over the sandbox: what it asks of the server and what it shows of the answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "app/testing/hub_fixture.h"
#include "backend/server_data_manager.h"
#include "backend/testing/scripted_transport.h"
#include "analytics/analytics_connector.h"
#include "core/error_manager.h"
#include "core/full_localized_error.h"
#include "core/onboarding_step.h"
#include "data/local_data_manager.h"
#include "platform/base/date_time.h"
#include "core/so_asset.h"
#include "core/so_variables.h"
#include "platform/base/strings.h"
#include "platform/engine/assets.h"
#include "platform/engine/time.h"
#include "lobby/play_items.h"
#include "lobby/play_modes.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/input_field.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/texture.h"
#include "platform/uikit/ui_driver.h"
#include "sandbox/accounts.h"
#include "sandbox/competitions.h"
#include "sandbox/object_store.h"
#include "backend/realtime/testing/channel_wait.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/play_facade.h"
#include "lobby/layout_play.h"
#include "lobby/layout_play_footer.h"
#include "lobby/matches_and_tournaments_factory.h"
#include "platform/engine/application.h"
#include "sandbox/journal.h"
#include "ui/common_popups.h"
#include "ui/entry_screens.h"
#include "ui/pop_up.h"
#include "ui/pops_manager.h"
#include "ui/testing/ui_root_fixture.h"
#include "ui/views_manager.h"

namespace orvel::testing {
namespace {

using namespace Quinterra;
using VType = ViewsManagerType;

// Runs the play page against a sandboxed server and compares the requests in the sandbox's journal
// with what cells, popups and the scroll view show. SetUp signs a player in and opens the page; a
// test then usually fills the server with SeedLobby, refreshes with Load, and acts through Cell,
// Press and SendCode. The facade tells of each finished update, which the fixture counts in drawn,
// so a test takes the count before an action and waits for it to rise. Faults set on the sandbox
// make chosen requests fail, stall or drop, and must be cleared for a later request to succeed.
class PlayPageSandboxTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        // Set before the base class and the hub start, because the expected texts are the English
        // ones and the seeded records carry Spanish ones too.
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<SandboxHubTest>::SetUp();
        StartHub();
        SignIn();
        // The footer asks for an email before it takes a code: with one it opens the input,
        // without one it leads to the date picker or the register prompt.
        hub->GetPlayerData().email = "player@example.com";
        views->OpenView(VType::LAYOUT_PLAY, true, true);
        page = dynamic_cast<LayoutPlay*>(views->GetView(VType::LAYOUT_PLAY));
        ASSERT_NE(page, nullptr);
        // A bool adds 0 or 1, so drawn rises on successful updates and stays put on failed ones.
        // The token is kept because the handler captures this fixture and has to be removed before
        // the fixture goes.
        m_drawn = facade().DataUpdated += engine::Delegate<void(bool)>([this](bool ok) { drawn += ok; });
        runtime.RunFrames(1);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion, hence the checks. The
        // handler comes off first, while the facade still exists.
        if (hub && hub->PlayFacade()) facade().DataUpdated -= m_drawn;
        WithUiRoot<SandboxHubTest>::TearDown();
    }
    engine::DelegateToken m_drawn = 0;

    PlayFacade& facade() { return *hub->PlayFacade(); }
    LayoutPlayFooter* footer() { return dynamic_cast<LayoutPlayFooter*>(page->GetFooter()); }
    // Gives up after realSeconds and returns false, so callers wrap it in ASSERT_TRUE to stop
    // there instead of going on with a state that never came.
    bool Until(const std::function<bool()>& done, double realSeconds = 10) {
        return RunFramesUntil(runtime, done, realSeconds);
    }
    // Requests to the API whose path ends with `path`.
    std::size_t Sent(const std::string& method, const std::string& path) {
        std::size_t count = 0;
        // The slash put before path makes the match start at a whole segment. Sent("GET",
        // "player") counts a path ending in "/player", but not one that goes on to
        // "/player/tourns/code/add/x". Paths are compared as they were sent, so a code has to be
        // given percent-encoded.
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            count += e.method == method && e.path.ends_with("/" + path);
        return count;
    }
    // The last request to `path` has been answered.
    bool Answered(const std::string& path) {
        // Later entries overwrite earlier ones, so an old answer does not hide a newer request
        // that still waits with status 0. With no matching request at all the result is false as
        // well.
        int status = 0;
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            if (e.path.ends_with("/" + path)) status = e.status;
        return status != 0;
    }
    // Looks for the path's fixed part anywhere, so it counts a request for whatever code. That
    // lets a test show that no code went out, without guessing which one might have.
    std::size_t CodeRequests() {
        std::size_t count = 0;
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            count += e.path.find("player/tourns/code/add/") != std::string::npos;
        return count;
    }

    // The lobby of one signed-in player as the sandbox holds it: two bets with banners (the second's
    // colour unreadable), tournaments dated against its clock, a bracket, and the pictures under
    // the player's events folder.
    void SeedLobby() {
        using Json = nlohmann::ordered_json;
        // One reading of the sandbox's clock is the base of all the dates below, so the records
        // keep their distances from each other however long the seeding takes.
        const std::int64_t now = sandbox.NowUnixSeconds();
        const std::string id = seeded.playerId;
        sandbox::EmailAccountSeed account;
        account.email = "player@example.com";
        account.password = "Secret-1234";
        account.nickname = "Tester";
        account.playerId = id;
        // The account takes the id of the player SetUp signed in, so the records merged below
        // belong to the session the page already runs in.
        ASSERT_EQ(sandbox.Accounts().AddEmailAccount(account), id);
        auto texts = [](const std::string& en, const std::string& es) {
            return Json::array({Json{{"lang", "en"}, {"name", en}}, Json{{"lang", "es"}, {"name", es}}});
        };
        // The id doubles as the name and as part of both titles, so a cell can be checked from its
        // id alone. The total is 1.8 times the amount: 1 gives 1.8, 5 gives 9 and 100 gives 180,
        // the pots the versus test expects.
        auto bet = [&](const std::string& bid, const std::string& type, const std::string& currency, double amount,
                       Json banner) {
            Json b{{"id", bid}, {"currency", currency}, {"type", type},  {"name", bid},
                   {"amount", amount}, {"total", amount * 1.8}, {"title", texts("Duel " + bid, "Duelo " + bid)},
                   {"subtitle", texts("1 vs 1", "1 contra 1")}};
            // A null banner leaves the key out of the record altogether, instead of sending an
            // explicit null.
            if (!banner.is_null()) b["bannerInfo"] = std::move(banner);
            return b;
        };
        Json player{{"email", "player@example.com"},
                    {"repoEvents", ServerDataManager::BASE_S3_URL() + "players/" + id + "/events"},
                    {"realBets", Json::array({bet("cash-1", "R", "EUR", 1, Json{{"title", texts("Double pot", "Bote doble")},
                                                                                {"color", "#3366CCFF"}}),
                                              bet("cash-5", "R", "EUR", 5, Json{{"title", texts("Later", "Luego")},
                                                                                {"color", "teal-ish"}})})},
                    {"fakeBets", Json::array({bet("zb-100", "F", "ZB", 100, nullptr)})}};
        ASSERT_TRUE(sandbox.Accounts().MergeUserGame(id, player.dump()));
        auto iso = [&](std::int64_t offset) { return sandbox::Iso8601Utc(now + offset); };
        // The plain record is already running: it began ten minutes ago and ends in two hours,
        // with one reward equal to the pot. The fee's type follows its currency, F for ZB and R
        // otherwise, while the pot's type is given apart, so the two can differ. The variants
        // below each change a few fields.
        auto cup = [&](const std::string& tid, const std::string& type, const std::string& potType, double pot,
                       const std::string& potCurrency, double fee, const std::string& feeCurrency) {
            Json t{{"id", tid},
                   {"type", type},
                   {"title", texts("Cup " + tid, "Copa " + tid)},
                   {"subtitle", texts("About " + tid, "Sobre " + tid)},
                   {"fee", Json{{"type", feeCurrency == "ZB" ? "F" : "R"}, {"amount", fee}, {"currency", feeCurrency}}},
                   {"pot", Json{{"type", potType}, {"amount", pot}, {"currency", potCurrency}}},
                   {"maxPlayers", 50},
                   {"curPlayers", 3},
                   {"start", iso(-600)},
                   {"end", iso(7200)},
                   {"rewards", Json::array({Json{{"type", potType}, {"amount", pot}, {"currency", potCurrency}, {"position", 1}}})}};
            return t;
        };
        // Starts two minutes ahead, so its cell is locked and counts down to the start.
        Json soon = cup("soon", "tournament", "R", 100, "EUR", 2, "EUR");
        soon["start"] = iso(120);
        soon["end"] = iso(3600);
        Json ended = cup("ended", "event", "R", 50, "EUR", 1, "EUR");
        ended["start"] = iso(-7200);
        ended["end"] = iso(-3600);
        Json dateless = cup("dateless", "tournament", "F", 500, "ZB", 10, "ZB");
        dateless.erase("start");
        dateless.erase("end");
        // Its start is in the future as well, but with a fastId the cell is expected to stay open
        // and to keep its subtitle.
        Json templated = cup("template", "tournament", "R", 40, "EUR", 1, "EUR");
        templated["start"] = iso(120);
        templated["fastId"] = "fast-1";
        Json free = cup("free", "tournament", "F", 300, "ZB", 0, "ZB");
        // A limit of 0 players is shown as "~ Players".
        Json unlimited = cup("unlimited", "tournament", "R", 60, "EUR", 1, "EUR");
        unlimited["maxPlayers"] = 0;
        Json bonus = cup("bonus", "tournament", "B", 20, "EUR", 1, "EUR");
        // The pot has no amount, so the prize is told by its title and picture. The tags in the
        // title check that server text is escaped and not taken for markup.
        Json special = cup("special", "tournament", "S", 0, "EUR", 2, "EUR");
        special["pot"]["imgUrl"] = "prizes/bike.png";
        special["pot"]["title"] = texts("A <b>bike</b>", "Una bici");
        Json live = cup("live", "event", "R", 100, "EUR", 2, "EUR");
        live["imgUrl"] = "friday.png";
        live["live"] = true;
        // The pot is in EUR and the fee in ZB, which shows which of the two each colour on the
        // cell follows.
        Json zbFee = cup("zbfee", "tournament", "R", 80, "EUR", 30, "ZB");
        // Ended like the record called "ended", but of the tournament type: its cell keeps the
        // subtitle where the event says "FINISHED".
        Json over = cup("over", "tournament", "R", 70, "EUR", 1, "EUR");
        over["start"] = iso(-7200);
        over["end"] = iso(-60);
        ASSERT_TRUE(sandbox.Accounts().SetTournaments(
            Json::array({soon, ended, dateless, templated, free, unlimited, bonus, special, live, zbFee, over}).dump()));
        Json bracket = cup("knockout", "bracket", "F", 350, "ZB", 100, "ZB");
        // The cell's player count is expected to come from here, "4 Players", and not from the 50
        // in maxPlayers.
        bracket["numFees"] = 4;
        ASSERT_TRUE(sandbox.Accounts().SetBracketConfigs(Json::array({bracket}).dump()));
        sandbox.SetObjectStoreSigned(true);
        for (const char* picture : {"prizes/bike.png", "friday.png"})
            sandbox.Store().Put("players/" + id + "/events/" + picture, Png(), "image/png");
    }
    // The picture is plain red, so tests tell pictures apart by width: 4 by default, 3 and 2 for
    // the ones made in the picture load test.
    static std::string Png(int width = 4, int height = 2) {
        uikit::Texture2D texture(width, height);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) texture.SetPixel(x, y, uikit::Color(1, 0, 0, 1));
        const std::vector<std::uint8_t> bytes = texture.EncodeToPNG();
        return std::string(bytes.begin(), bytes.end());
    }
    // A full refresh through the facade, answered by the sandbox; true once the page is drawn.
    bool Load() {
        // Read before the request goes out, so an update that comes back at once still counts as
        // new.
        const std::uint64_t before = drawn;
        facade().GetPlayData();
        // The wait also ends on the message panel, so a failed refresh returns false without using
        // up the time limit. A panel still standing from an earlier failure would end it in the
        // same way.
        return Until([&] { return drawn > before || page->messagePanelShown(); }) && !page->messagePanelShown();
    }
    // Pressed through the event system, at the object's centre.
    bool Press(engine::GameObject* object) {
        if (!object) return false;
        // The layout has to be settled first, or the centre would be read from where the object
        // was before the last change.
        uikit::Canvas::ForceUpdateCanvases();
        const engine::Vector2 at = uikit::UiDriver::ScreenCenter(*object);
        // What lies on top is looked up before the tap, because the tap may close a popup or
        // switch the view. The tap is made even when something else covers the object; the result
        // then is false, which is how a test shows that a button is blocked.
        engine::GameObject* top = uikit::UiDriver::TopAt(at);
        const bool onTarget = top && top->transform()->IsChildOf(object->transform());
        driver.Tap(at);
        return onTarget;
    }
    // Walks the sections and compares the id of each cell's mode; the inner loop stops at the
    // first index without a cell. A refresh rebuilds the page, so a pointer from here should be
    // fetched again after Load.
    PlayCellItem* Cell(const std::string& id) {
        for (PlayItemBase* item : page->playItems())
            if (auto* section = dynamic_cast<PlaySection*>(item))
                for (int i = 0; PlayCellItem* cell = section->GetPlayCellBy(i); ++i)
                    if (cell->PlayMode()->Data().id == id) return cell;
        return nullptr;
    }
    // Keeps the page's own order, so comparing the result also checks how the sections are sorted.
    // Items that are not sections, such as the footer, are left out.
    std::vector<std::string> SectionNames() {
        std::vector<std::string> names;
        for (PlayItemBase* item : page->playItems())
            if (dynamic_cast<PlaySection*>(item)) names.push_back(item->gameObject()->name());
        return names;
    }

    // The footer's input, the code typed into it, its send button pressed.
    void SendCode(const std::string& code) {
        // Needs a player with an email, since otherwise another popup than the input opens. A
        // failed assertion in here ends this helper only, and the calling test goes on.
        footer()->OpenCodeInputPopUp();
        auto* input = dynamic_cast<InputPopup*>(pops->current());
        ASSERT_NE(input, nullptr);
        input->inputField->SetText(code);
        EXPECT_TRUE(Press(input->sendButton->gameObject()));
    }
    // Null when no popup is open or one of another type is current, so it serves both to wait for
    // an alert and to show that none came.
    AlertPopup* Alert() {
        return pops->currentType() == PopupOpener::Type::ALERT ? dynamic_cast<AlertPopup*>(pops->current()) : nullptr;
    }
    // A code that opens a private competition for the player, dated around now.
    void AddCoded(const std::string& id, const std::string& type, const std::string& code) {
        sandbox::SandboxTournament t;
        t.id = id;
        t.title = "Coded " + id;
        t.type = type;
        t.fee = 1;
        t.rewards = {10};
        t.code = code;
        t.start = sandbox.NowUnixSeconds() - 60;
        t.end = sandbox.NowUnixSeconds() + 3600;
        sandbox.Competitions().AddTournament(t);
    }
    // Scrolled so that the item's centre is in the middle of the view.
    void Reveal(PlayItemBase* item) {
        // Here t is how far the top of the view should lie below the top of the content. With a
        // content height of 1000, a view of 400 and the item at -500, t is 500 - 200 = 300 and the
        // position (1000 - 400 - 300) / 600 = 0.5. Position 1 is the top and 0 the bottom; the
        // clamp holds items near either end. The content must be taller than the view, as the
        // formula divides by the difference.
        const float H = page->m_scrollRect->content()->rect().height;
        const float V = page->m_scrollRect->viewport()->rect().height;
        const float t = -item->rectTransform()->anchoredPosition().y - V / 2;
        page->m_scrollRect->SetVerticalNormalizedPosition(std::clamp((H - V - t) / (H - V), 0.0f, 1.0f));
        runtime.RunFrames(1);
    }
    float ScrollPosition() { return page->m_scrollRect->verticalNormalizedPosition(); }
    // An alert of another caller, shown at the bottom of the page and closed: it must not move
    // the page. The alert shown, or null when none opened.
    AlertPopup* CloseAnUnrelatedAlert() {
        // Starts from the bottom because a leftover jump handler would scroll up to a section,
        // which the check for 0 after the close would catch.
        page->m_scrollRect->SetVerticalNormalizedPosition(0);
        if (!pops->OpenPopup(PopupOpener::Type::ALERT, true)) return nullptr;
        // std::any keeps the exact type it is given, so the texts are made std::string first; a
        // bare literal would be stored as a const char pointer.
        pops->Populate({std::any(std::string("Other")), std::any(std::string("Not about codes"))});
        AlertPopup* shown = Alert();
        if (!shown) return nullptr;
        EXPECT_TRUE(Press(shown->okButton->gameObject()));
        runtime.RunFrames(2);
        EXPECT_NEAR(ScrollPosition(), 0, 1e-4);
        return shown;
    }
    // The position that brings the section's upper edge to the top of the view.
    float FocusOf(PlaySection* section) {
        // As in Reveal, but measured from the item's upper edge: with a centre at -500 and a
        // height of 200 the edge is at -400, so t is 400. With a content of 1000 and a view of 400
        // the position is 200 / 600, about 0.33. A section too near the end to reach the top of
        // the view gives 0.
        const float H = page->m_scrollRect->content()->rect().height;
        const float V = page->m_scrollRect->viewport()->rect().height;
        const float t = -(section->rectTransform()->anchoredPosition().y + section->rectTransform()->rect().height / 2);
        return std::clamp((H - V - t) / (H - V), 0.0f, 1.0f);
    }

    LayoutPlay* page = nullptr;
    uikit::UiDriver driver{runtime};
    // Successful facade updates since SetUp. Tests compare it with an earlier reading, as SetUp
    // and former loads may have raised it already.
    std::uint64_t drawn = 0;
};

TEST_F(PlayPageSandboxTest, ACodeGoesToTheServerLowerCasedAndAnUnsentInputLeavesNoListener) {
    BetDefinition bet;
    bet.id = "v1";
    bet.type = "r";
    bet.currency = "EUR";
    // A single match put straight into the facade is enough for the page to have a footer, so this
    // test needs no seeded lobby.
    facade().AddMatches({bet}, true);
    ASSERT_NE(footer(), nullptr);
    runtime.RunFrames(1);

    // Closed unsent: a later input of another caller does not reach the footer.
    footer()->OpenCodeInputPopUp();
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::INPUT);
    pops->current()->GoBack();
    UIEvents::Trigger_InputSent("other");
    // The frames give a request sent by mistake the time to reach the journal; checked at once, a
    // count of zero would prove little.
    runtime.RunFrames(5);
    EXPECT_EQ(CodeRequests(), 0u);

    footer()->OpenCodeInputPopUp();
    UIEvents::Trigger_InputSent("Xmas 24/B");
    ASSERT_TRUE(Until([&] { return CodeRequests() > 0; }));
    // The code is lower-cased and then encoded: the space becomes %20 and the slash %2F, so "Xmas
    // 24/B" stays one segment of the path.
    EXPECT_EQ(Sent("GET", "player/tourns/code/add/xmas%2024%2Fb"), 1u);
    // The send took the footer off the input: a second one reaches nothing.
    UIEvents::Trigger_InputSent("again");
    runtime.RunFrames(5);
    EXPECT_EQ(CodeRequests(), 1u);
}

TEST_F(PlayPageSandboxTest, AFailedListKeepsTheFooterAndRetryAsksForTheThreeAgain) {
    SeedLobby();
    ASSERT_TRUE(Load());
    const std::vector<std::string> sections = SectionNames();
    EXPECT_EQ(sections, (std::vector<std::string>{"Events", "Tournaments", "OneVsOne", "Training"}))
        << ::testing::PrintToString(sections);

    // One of the refresh's three requests fails while the other two are still answered.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "game/tourns/actives", sandbox::Fault::Status(500));
    facade().GetPlayData();
    ASSERT_TRUE(Until([&] { return page->messagePanelShown(); }));
    // The footer is the one item left; the sections are gone while the message panel shows.
    ASSERT_EQ(page->playItems().size(), 1u);
    EXPECT_NE(footer(), nullptr);
    EXPECT_EQ(page->m_messagePanelTitle->text(), "Oops!");

    sandbox.ClearFault(sandbox::HostKind::Api, "GET", "game/tourns/actives");
    // Cleared after the fault is lifted and before the press, so the counts below belong to the
    // retry alone.
    sandbox.Journal().Clear();
    const std::uint64_t before = drawn;
    EXPECT_TRUE(Press(page->m_messagePanelTryAgain->gameObject()));
    // The panel goes with the press itself, before any answer has come.
    EXPECT_FALSE(page->messagePanelShown());
    ASSERT_TRUE(Until([&] { return drawn > before; }));
    for (const char* path : {"player", "game/tourns/actives", "brackets/configs"}) EXPECT_EQ(Sent("GET", path), 1u) << path;
    EXPECT_EQ(SectionNames(), sections);

    // After another failure the page is drawn again from what the facade holds, asking nothing
    // (the failed refresh's other replies were filed: the brackets alone share the tournaments').
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "game/tourns/actives", sandbox::Fault::Status(500));
    facade().GetPlayData();
    ASSERT_TRUE(Until([&] { return page->messagePanelShown(); }));
    // Two requests since the journal was cleared: the retry's and this refresh's. The failed
    // tournaments can bring up the panel before the brackets are answered, so the test waits for
    // that reply too; otherwise it could still change what the facade holds during the comparison
    // below.
    ASSERT_TRUE(Until([&] { return Sent("GET", "brackets/configs") == 2 && Answered("brackets/configs"); }));
    runtime.RunFrames(3);
    sandbox.Journal().Clear();
    page->FastInit();
    EXPECT_FALSE(page->messagePanelShown());
    const auto& held = *MatchesAndTournamentsFactory::SectionsData(facade());
    std::vector<std::string> expected;
    // The outer loop sets the page's order and the inner one looks the type up, so the order in
    // which the facade keeps its sections does not matter. Types without cells are expected to
    // have no section.
    for (const char* type : {"Events", "Tournaments", "OneVsOne", "Training"})
        for (const auto& [kind, data] : held)
            if (std::string(PlaySectionTypeName(kind)) == type && !data.Cells.empty()) expected.push_back(type);
    EXPECT_EQ(SectionNames(), expected);
    for (const auto& [kind, data] : held) {
        if (PlaySection* section = page->GetPlaySectionOf(kind)) {
            // Compares addresses, not contents: the last cell must point at the very record the
            // facade holds, which shows that the section was drawn from it.
            EXPECT_EQ(section->GetPlayCellRecord(static_cast<int>(data.Cells.size()) - 1), &data.Cells.back()->Data());
        }
    }
    runtime.RunFrames(5);
    EXPECT_EQ(sandbox.Journal().Snapshot(sandbox::HostKind::Api).size(), 0u);
}

// The cells' colours come from the project's colour variables, set here to values of their own.
class ColourVariables {
public:
    // Has to be created before the page is loaded, so that the cells are built with these colours.
    // The channels are whole bytes over 255, so they come out in rich text as the digits 112233FF
    // and 445566FF that the expected prize lines use.
    ColourVariables()
        : m_money(SO::LoadAsset<SO::SO_ColorVariable>("so/money_color")),
          m_zb(SO::LoadAsset<SO::SO_ColorVariable>("so/zb_color")),
          m_kept{m_money.GetValue(), m_zb.GetValue()} {
        m_money.SetValue(uikit::Color(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1));
        m_zb.SetValue(uikit::Color(0x44 / 255.0f, 0x55 / 255.0f, 0x66 / 255.0f, 1));
    }
    // The assets are loaded by reference and outlive the test, so the former colours go back. As a
    // destructor this also happens when an assertion ends the test early.
    ~ColourVariables() {
        m_money.SetValue(m_kept[0]);
        m_zb.SetValue(m_kept[1]);
    }

private:
    SO::SO_ColorVariable& m_money;
    SO::SO_ColorVariable& m_zb;
    // Declared after the two references because members are initialised in order of declaration
    // and this one reads through both.
    uikit::Color m_kept[2];
};

// Splits cups into its number and the mark behind it and colours only the mark. For "1€",
// "112233FF" and "1º" the result is "Prizes <color=#112233FF>1€</color> +
// 1<color=#112233FF>º</color>". The string cups must have something after the number, or the
// second substr would throw.
std::string PrizeLine(const std::string& amount, const std::string& digits, const std::string& cups) {
    return "Prizes <color=#" + digits + ">" + amount + "</color> + " + cups.substr(0, cups.find_first_not_of("0123456789.")) +
           "<color=#" + digits + ">" + cups.substr(cups.find_first_not_of("0123456789.")) + "</color>";
}

// What one cell should show. ExpectCell compares all but the id and the section; the tests use
// those two to find the cell and to check its class or background.
struct CellCase {
    const char* id;
    const char* section;
    std::string subtitle;  // a prefix for countdowns
    std::string pot;
    std::string prize;
    std::string players;
    std::string fee;
    std::string bonus;  // "" when the label is hidden
    bool locked;
};

// A missing cell is reported here, but the assertion only leaves this function, so the callers
// test the pointer again before they use it.
void ExpectCell(PlayCellItem* cell, const CellCase& c) {
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->transform()->parent()->name(), "Content");
    // rfind from position 0 matches only at the start of the text, so this is a prefix check. A
    // row can say "Ends in" without fixing the seconds, which depend on how long the load took.
    EXPECT_EQ(cell->m_subTitle->text().rfind(c.subtitle, 0), 0u) << cell->m_subTitle->text();
    EXPECT_EQ(cell->m_amountValue->text(), c.pot);
    EXPECT_EQ(cell->m_prizesValue->text(), c.prize);
    EXPECT_EQ(cell->m_numberPlayers->text(), c.players);
    EXPECT_EQ(cell->m_entryFee->text(), c.fee);
    // A hidden label counts as empty whatever text it still holds, since the player does not see
    // it.
    EXPECT_EQ(cell->m_bonusValue->gameObject()->activeSelf() ? cell->m_bonusValue->text() : "", c.bonus);
    EXPECT_EQ(cell->interactable(), !c.locked);
}

TEST_F(PlayPageSandboxTest, VersusCellsShowTheSandboxsBetsInTheColourVariables) {
    ColourVariables colours;
    SeedLobby();
    ASSERT_TRUE(Load());
    // The pots are the seeded totals. For cash-1 the pot reads 1.8€ while the prize line gives 1€,
    // so the two are formatted differently.
    const std::vector<CellCase> cases = {
        {"cash-1", "OneVsOne", "1 vs 1", "1.8€", PrizeLine("1€", "112233FF", "1º"), "2 Players", "ENTRY\n1€", "", false},
        {"cash-5", "OneVsOne", "1 vs 1", "9€", PrizeLine("9€", "112233FF", "9º"), "2 Players", "ENTRY\n5€", "", false},
        {"zb-100", "Training", "1 vs 1", "180 @", PrizeLine("180 @", "445566FF", "180ª"), "2 Players", "ENTRY\n100 @", "",
         false},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.id);
        PlayCellItem* cell = Cell(c.id);
        ExpectCell(cell, c);
        if (!cell) continue;
        EXPECT_EQ(cell->m_title->text(), "DUEL " + base::ToUpper(c.id));
        EXPECT_EQ(cell->m_backgroundPot->color(), c.section == std::string("Training") ? cell->m_zbColor : cell->m_moneyColor);
    }
    // Of the two banners only the first bet's, in the player's language and its colour.
    BannerCellItem* banner = page->GetPlaySectionOf(PlaySectionType::OneVsOne)->GetTopBanner();
    // The second bet has a banner too, but its colour "teal-ish" cannot be read, and the practice
    // bet was seeded without one.
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->descriptionText->text(), "Double pot");
    EXPECT_EQ(banner->baseColor(), uikit::Color(0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f, 1));
    EXPECT_EQ(page->GetPlaySectionOf(PlaySectionType::Training)->GetTopBanner(), nullptr);
}

TEST_F(PlayPageSandboxTest, TournamentCellsShowTheSandboxsRecordsByClass) {
    ColourVariables colours;
    SeedLobby();
    ASSERT_TRUE(Load());
    // The title is upper-cased with its tags and escaped afterwards, so the player reads the tags
    // as plain text.
    const std::string special = "PRIZES " + uikit::EscapeRichText("A <B>BIKE</B>");
    // The countdown prefixes leave room for the time the load takes. An end 7200 seconds ahead
    // reads "1 h: 59 m" during the first minute, and a start 120 seconds ahead reads "1 m : 5"
    // followed by one more digit during the first ten seconds.
    const std::vector<CellCase> cases = {
        // Money, also with a fee in the practice currency: then in its colour.
        {"zbfee", "Tournaments", "Ends in 1 h: 59 m", "80€", PrizeLine("80€", "445566FF", "80ª"), "50 Players",
         "ENTRY\n30 @", "", false},
        {"unlimited", "Tournaments", "Ends in", "60€", PrizeLine("60€", "112233FF", "60º"), "~ Players", "ENTRY\n1€", "",
         false},
        // Practice currency; a dateless one keeps its subtitle, a free one shows the free text only.
        {"dateless", "Tournaments", "About dateless", "500 @", PrizeLine("500 @", "445566FF", "500ª"), "50 Players",
         "ENTRY\n10 @", "", false},
        {"free", "Tournaments", "Ends in", "300 @", PrizeLine("300 @", "445566FF", "300ª"), "50 Players", "FREE", "", false},
        {"bonus", "Tournaments", "Ends in", "20€", "", "50 Players", "ENTRY\n1€", "BONUS CASH", false},
        {"special", "Tournaments", "Ends in", "", "", "50 Players", "ENTRY\n2€", "", false},
        // A template and a bracket never count down.
        {"template", "Tournaments", "About template", "40€", PrizeLine("40€", "112233FF", "40º"), "50 Players",
         "ENTRY\n1€", "", false},
        {"knockout", "Tournaments", "About knockout", "350 @", PrizeLine("350 @", "445566FF", "350ª"), "4 Players",
         "ENTRY\n100 @", "", false},
        {"soon", "Tournaments", "Starts in 0 h: 1 m : 5", "100€", PrizeLine("100€", "112233FF", "100º"), "50 Players",
         "ENTRY\n2€", "", true},
        // The event look writes the prize line without colours.
        {"live", "Events", "Ends in", "100€", "Prizes + 100€ + 100º", "50 Players", "ENTRY\n2€", "", false},
        {"ended", "Events", "FINISHED", "50€", PrizeLine("50€", "112233FF", "50º"), "50 Players", "ENTRY\n1€", "", true},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.id);
        PlayCellItem* cell = Cell(c.id);
        ExpectCell(cell, c);
        if (!cell) continue;
        // The knockout row passes through here as well, so a bracket's mode is expected to be a
        // TournamentBaseMode too.
        auto* tournament = dynamic_cast<const TournamentBaseMode*>(cell->PlayMode().get());
        ASSERT_NE(tournament, nullptr);
        // Only the type "event" goes to the Events section; tournaments and brackets share the
        // other one.
        EXPECT_EQ(tournament->Tournament().type == "event" ? "Events" : "Tournaments", std::string(c.section));
        EXPECT_EQ(cell->m_title->text(), "CUP " + base::ToUpper(c.id));
    }
    PlayCellItem* bonus = Cell("bonus");
    // Bonus and special pots leave the normal prize line empty and put their text into this label.
    EXPECT_EQ(bonus->m_specialValue->text(), "PRIZES 20€ BONUS");
    PlayCellItem* prize = Cell("special");
    EXPECT_EQ(prize->m_specialValue->text(), special);
    EXPECT_EQ(prize->m_specialRewardText->text(), uikit::EscapeRichText("A <B>BIKE</B>"));
    EXPECT_TRUE(prize->specialPanel->activeSelf());
    // The background follows the pot's currency, while the colours in the prize line follow the
    // fee's. The zbfee record shows both at once: a money background, and a prize line in the
    // practice colour.
    EXPECT_EQ(Cell("dateless")->m_backgroundPot->color(), Cell("dateless")->m_zbColor);
    EXPECT_EQ(Cell("zbfee")->m_backgroundPot->color(), Cell("zbfee")->m_moneyColor);
    PlayCellItem* live = Cell("live");
    // The live event gets a background of its own in place of the pot's, with the fee in black.
    // The ended one is an event too, but it was seeded with neither a picture nor the live flag
    // and keeps the normal look.
    EXPECT_TRUE(live->m_eventBackGround->gameObject()->activeSelf());
    EXPECT_FALSE(live->m_backgroundPot->enabled());
    EXPECT_EQ(live->m_entryFee->color(), uikit::Color::black());
    EXPECT_FALSE(Cell("ended")->m_eventBackGround->gameObject()->activeSelf());
}

TEST_F(PlayPageSandboxTest, PrizeAndEventPicturesComeSignedFromThePlayersEventsFolder) {
    SeedLobby();
    // Set before the load, so the very first request for the event picture is refused while the
    // prize picture goes through.
    sandbox.SetFault(sandbox::HostKind::ObjectStore, "GET", "/players/" + seeded.playerId + "/events/friday.png",
                     sandbox::Fault::Status(403));
    ASSERT_TRUE(Load());
    PlayCellItem* prize = Cell("special");
    PlayCellItem* live = Cell("live");
    ASSERT_NE(prize, nullptr);
    ASSERT_NE(live, nullptr);
    // A refused picture must end its loading as well; were it to hang, this wait would fail.
    ASSERT_TRUE(Until([&] { return !prize->rewardLoading() && !live->imageLoading(); }));
    ASSERT_NE(prize->m_specialImage->sprite(), nullptr);
    // 4 is the default width of Png, so the sprite is the stored picture and not a placeholder of
    // another size.
    EXPECT_EQ(prize->m_specialImage->sprite()->rect().width, 4);
    // Refused: the picture keeps the image cache's look.
    EXPECT_EQ(live->m_eventBackGround->sprite(), nullptr);
    std::vector<std::string> paths;
    for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::ObjectStore)) {
        paths.push_back(e.path);
        EXPECT_TRUE(sandbox::FindHeader(e.headers, "Authorization")) << e.path;
    }
    EXPECT_THAT(paths, ::testing::UnorderedElementsAre("/players/" + seeded.playerId + "/events/prizes/bike.png",
                                                       "/players/" + seeded.playerId + "/events/friday.png"));
    // A rebuild loads again from the cache: one request each in all.
    ASSERT_TRUE(Load());
    ASSERT_TRUE(Until([&] { return Cell("special") && !Cell("special")->rewardLoading(); }));
    EXPECT_NE(Cell("special")->m_specialImage->sprite(), nullptr);
    EXPECT_EQ(sandbox.Journal().Snapshot(sandbox::HostKind::ObjectStore).size(), 3u);
}

TEST_F(PlayPageSandboxTest, ALiveEventCodeShowsItsAlertOverTheRebuiltPageAndClosingItJumpsThere) {
    SeedLobby();
    AddCoded("live-code", "event", "Live7");
    AddCoded("cup-code", "tournament", "Cup9");
    ASSERT_TRUE(Load());
    struct Case {
        const char* typed;
        const char* id;
        const char* header;
        const char* message;
    };
    // Both codes are typed in another case than they were stored in, "LIVE7" for "Live7" and
    // "cup9" for "Cup9", so the match must not depend on case.
    for (const Case& c : {Case{"LIVE7", "live-code", "EVENT", "The event has been added to your lobby."},
                          Case{"cup9", "cup-code", "TOURNAMENT", "The tournament has been added to your lobby."}}) {
        SCOPED_TRACE(c.typed);
        // Begins at the bottom, away from both sections, so the jump after closing the alert can
        // be seen.
        page->m_scrollRect->SetVerticalNormalizedPosition(0);
        const std::uint64_t before = drawn;
        SendCode(c.typed);
        ASSERT_TRUE(Until([&] { return Alert() != nullptr; }));
        // Filed at once: the page under the alert already has the cell.
        EXPECT_EQ(drawn, before + 1);
        ASSERT_NE(Cell(c.id), nullptr);
        EXPECT_EQ(Alert()->header->text(), c.header);
        EXPECT_EQ(Alert()->message->text(), c.message);
        EXPECT_EQ(Sent("GET", "player/tourns/code/add/" + base::ToLower(std::string(c.typed))), 1u);
        // Closing it brings the new cell's section to the top.
        EXPECT_TRUE(Press(Alert()->okButton->gameObject()));
        runtime.RunFrames(1);
        EXPECT_EQ(Alert(), nullptr);
        PlaySection* section = page->GetPlaySectionOf(std::string(c.typed) == "LIVE7" ? PlaySectionType::Events
                                                                                      : PlaySectionType::Tournaments);
        ASSERT_NE(section, nullptr);
        // Were the section's position 0, the page would already stand there and the next check
        // would pass without any jump.
        EXPECT_GT(FocusOf(section), 0);
        EXPECT_FLOAT_EQ(ScrollPosition(), FocusOf(section));
    }
    // Added for the player: a later refresh lists both.
    ASSERT_TRUE(Load());
    EXPECT_NE(Cell("live-code"), nullptr);
    EXPECT_NE(Cell("cup-code"), nullptr);
}

TEST_F(PlayPageSandboxTest, AnUnknownCodeShowsOneAlertAndAMalformedReplyNothing) {
    SeedLobby();
    ASSERT_TRUE(Load());
    std::vector<std::string> errors;
    // Its handler writes to errors by reference, so it must not go on listening once that vector
    // is gone; it is cleared at the end of the test.
    engine::Subscriptions heard;
    heard.Add(ErrorManager::OnServerError, [&](const FullLocalizedError& e) { errors.push_back(e.ErrorDescription); });
    page->m_scrollRect->SetVerticalNormalizedPosition(0);
    const std::uint64_t before = drawn;
    SendCode("nope");
    ASSERT_TRUE(Until([&] { return Alert() != nullptr; }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Alert()->header->text(), "OOPS!");
    // The alert shows the description of the server's own error, not a text fixed in the page.
    EXPECT_EQ(Alert()->message->text(), errors[0]);
    EXPECT_TRUE(Press(Alert()->okButton->gameObject()));
    runtime.RunFrames(2);
    EXPECT_EQ(Alert(), nullptr);
    // Closing an error alert leaves the page where it was; only the alert of an added tournament
    // makes it jump.
    EXPECT_NEAR(ScrollPosition(), 0, 1e-4);
    EXPECT_EQ(drawn, before);

    // A reply that is no tournament adds nothing and shows nothing.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/tourns/code/add/odd", sandbox::Fault::Malformed());
    SendCode("odd");
    // Nothing is meant to appear, so there is no alert to wait for. The test waits for the reply
    // itself and then gives the page ten frames in which to react wrongly.
    ASSERT_TRUE(Until([&] { return Answered("player/tourns/code/add/odd"); }));
    runtime.RunFrames(10);
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_EQ(drawn, before);

    // A dropped request: the one error the chain releases, one alert, nothing added.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/tourns/code/add/gone", sandbox::Fault::Drop());
    SendCode("gone");
    // The limit is higher than the default to leave the request chain room to give up before its
    // error arrives.
    ASSERT_TRUE(Until([&] { return Alert() != nullptr; }, 25));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(Alert()->message->text(), errors.back());
    EXPECT_TRUE(Press(Alert()->okButton->gameObject()));
    runtime.RunFrames(2);
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_EQ(drawn, before);

    // The footer listens no more: a later server error of another call shows no code alert.
    ErrorManager::OnServerError.Invoke(FullLocalizedError{"Elsewhere", ""});
    runtime.RunFrames(2);
    EXPECT_EQ(Alert(), nullptr);
    heard.Clear();
}

TEST_F(PlayPageSandboxTest, ADroppedInputOrARefusedAlertLeavesTheFooterNoHandler) {
    SeedLobby();
    AddCoded("cup-code", "tournament", "cup9");
    ASSERT_TRUE(Load());
    // The input force-closed (as a connection loss does): another caller's input sends no code.
    footer()->OpenCodeInputPopUp();
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::INPUT);
    pops->ForceClose();
    UIEvents::Trigger_InputSent("stray");
    runtime.RunFrames(10);
    EXPECT_EQ(CodeRequests(), 0u);

    // The success alert refused under the no-network alert: no close handler stays behind.
    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/tourns/code/add/cup9", sandbox::Fault::Stall());
    SendCode("cup9");
    ASSERT_TRUE(Until([&] { return CodeRequests() == 1; }));
    root->SetNoNetworkShown(true);
    const std::uint64_t before = drawn;
    // Lifting the fault lets the waiting request be answered. The tournament is still filed and
    // drawn; only its alert is missing.
    sandbox.ClearFault(sandbox::HostKind::Api, "GET", "player/tourns/code/add/cup9");
    ASSERT_TRUE(Until([&] { return drawn > before; }));
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_NE(Cell("cup-code"), nullptr);
    root->SetNoNetworkShown(false);
    EXPECT_NE(CloseAnUnrelatedAlert(), nullptr);
}

// Under the no-network alert the input and the register prompt are refused; dropped by a force
// close, the register prompt and the success alert take the footer's handlers with them.
TEST_F(PlayPageSandboxTest, RefusedOrDroppedCodePopupsLeaveTheFooterNoHandler) {
    SeedLobby();
    AddCoded("cup-code", "tournament", "cup9");
    ASSERT_TRUE(Load());
    // Others may listen to these events too, so the handler counts are compared with a starting
    // value and not with zero.
    const std::size_t inputHandlers = UIEvents::OnInputSent.size();
    const std::size_t confirmHandlers = UIEvents::OnConfirmSent.size();
    PlayerData& player = hub->GetPlayerData();
    struct Case {
        const char* name;
        std::string email;
        PopupOpener::Type type;
    };
    root->SetNoNetworkShown(true);
    for (const Case& c : {Case{"input", "player@example.com", PopupOpener::Type::INPUT},
                          Case{"register prompt", "", PopupOpener::Type::CONFIRM}}) {
        SCOPED_TRACE(c.name);
        player.email = c.email;
        // A guest with a birth date goes straight to the register prompt; without one the date
        // picker would come first.
        player.birthDate = "1990-01-01";
        footer()->OpenCodeInputPopUp();
        EXPECT_NE(pops->currentType(), c.type);
        EXPECT_EQ(UIEvents::OnInputSent.size(), inputHandlers);
        EXPECT_EQ(UIEvents::OnConfirmSent.size(), confirmHandlers);
    }
    root->SetNoNetworkShown(false);
    // Fires both events by hand now that popups may open again. A handler left by a refused popup
    // would send the code or open the registration.
    UIEvents::Trigger_InputSent("cup9");
    UIEvents::Trigger_ConfirmSent();
    runtime.RunFrames(5);
    EXPECT_EQ(CodeRequests(), 0u);
    EXPECT_NE(views->currentType(), VType::REGISTER);

    // The email is still empty from the last case of the loop, which is why the register prompt
    // opens here and not the input.
    footer()->OpenCodeInputPopUp();
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::CONFIRM);
    auto* prompt = dynamic_cast<ConfirmPopup*>(pops->current());
    ASSERT_NE(prompt, nullptr);
    // Taken while the prompt is open, so it includes the footer's handler. Only a drop is required
    // afterwards, since handlers of others may stay.
    const std::size_t backs = prompt->backEvent.size();
    pops->ForceClose();
    EXPECT_EQ(UIEvents::OnConfirmSent.size(), confirmHandlers);
    EXPECT_LT(prompt->backEvent.size(), backs);
    UIEvents::Trigger_ConfirmSent();
    EXPECT_NE(views->currentType(), VType::REGISTER);

    // The email is put back so that SendCode finds the input again.
    player.email = "player@example.com";
    SendCode("cup9");
    ASSERT_TRUE(Until([&] { return Alert() != nullptr; }));
    ASSERT_NE(footer()->tournamentAdded(), nullptr);
    AlertPopup* success = Alert();
    // Read while the alert is open, with the footer's handlers on it. The forced close has to take
    // off both the one for closing and the one for being dropped.
    const std::size_t closers = success->OnClose.size();
    const std::size_t droppers = success->OnDropped.size();
    pops->ForceClose();
    EXPECT_EQ(footer()->tournamentAdded(), nullptr);
    EXPECT_LT(success->OnClose.size(), closers);
    EXPECT_LT(success->OnDropped.size(), droppers);
    // The same alert shown for something else closes without a jump.
    EXPECT_EQ(CloseAnUnrelatedAlert(), success);
}

// The footer may go (a refresh, a UI unload) while its code request hangs; one that is never
// answered ends by its time-out with the one error, and the loading shown for it is taken back.
TEST_F(PlayPageSandboxTest, AStalledCodeRequestEndsCleanlyWithOrWithoutItsFooter) {
    SeedLobby();
    AddCoded("cup-code", "tournament", "cup9");
    ASSERT_TRUE(Load());
    // The page's own loading beat over.
    runtime.RunFor(1);
    std::vector<std::string> errors;
    engine::Subscriptions heard;
    heard.Add(ErrorManager::OnServerError, [&](const FullLocalizedError& e) { errors.push_back(e.ErrorDescription); });
    // Counted as the overlay counts: a forced hide clears every show.
    int loading = 0;
    heard.Add(UIEvents::OnShowLoading, [&loading] { ++loading; });
    heard.Add(UIEvents::OnHideLoading, [&loading](bool force) { loading = force ? 0 : std::max(0, loading - 1); });

    sandbox.SetFault(sandbox::HostKind::Api, "GET", "player/tourns/code/add/cup9", sandbox::Fault::Stall());
    SendCode("cup9");
    ASSERT_TRUE(Until([&] { return CodeRequests() == 1; }));
    // This reference turns false once the object it refers to is destroyed, which is how the test
    // knows that Refresh really replaced the footer that sent the code.
    engine::Ref<LayoutPlayFooter> gone(footer());
    page->Refresh();
    runtime.RunFrames(1);
    ASSERT_FALSE(gone);
    ASSERT_NE(footer(), nullptr);
    const std::uint64_t before = drawn;
    sandbox.ClearFault(sandbox::HostKind::Api, "GET", "player/tourns/code/add/cup9");
    // The request outlives its footer: the reply still reaches the facade and the new page gets
    // the cell. With the sender gone there is no alert, and the loading it had shown is still
    // taken back.
    ASSERT_TRUE(Until([&] { return drawn > before; }));
    runtime.RunFrames(10);
    EXPECT_EQ(pops->current(), nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(Cell("cup-code"), nullptr);
    EXPECT_EQ(loading, 0);

    // Never answered: the scripted transport lets the time-out run in virtual time.
    ScriptedTransport& fake = UseScripted(*hub->ServerManager());
    fake.Stall("GET", "player/tourns/code/add/late");
    const double sentAt = engine::Time::timeAsDouble();
    SendCode("late");
    runtime.RunFrames(2);
    EXPECT_EQ(loading, 1);
    // Waits in virtual time, so the time-out passes without the test lasting that long.
    ASSERT_TRUE(runtime.RunUntil([&] { return Alert() != nullptr; }, 25));
    // The request has to end within 20 seconds of engine time; the extra half second allows for
    // the frames around it.
    EXPECT_LE(engine::Time::timeAsDouble() - sentAt, 20.0 + 0.5);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Alert()->message->text(), errors[0]);
    EXPECT_TRUE(Press(Alert()->okButton->gameObject()));
    runtime.RunFrames(5);
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(loading, 0);
    // The one update is that of cup-code after the stall. The code that timed out adds none.
    EXPECT_EQ(drawn, before + 1);
}

TEST_F(PlayPageSandboxTest, TheCountdownRunsOnTheClockTheSandboxKeeps) {
    SeedLobby();
    sandbox::SandboxTournament kept;
    kept.id = "kept";
    kept.title = "Kept";
    kept.fee = 1;
    kept.rewards = {10};
    kept.start = sandbox.NowUnixSeconds() + 120;
    kept.end = sandbox.NowUnixSeconds() + 3600;
    // Added as a competition, not through the fixed list of SeedLobby, so the sandbox itself moves
    // it from state "R" before the start to "P" after it.
    sandbox.Competitions().AddTournament(kept);
    ASSERT_TRUE(Load());
    // Points into the mode held by the cell, so the result is good only until the page is rebuilt.
    // It is null when the cell is missing or is no tournament.
    auto record = [&](const std::string& id) -> const TournamentModeData* {
        PlayCellItem* cell = Cell(id);
        auto* mode = cell ? dynamic_cast<const TournamentBaseMode*>(cell->PlayMode().get()) : nullptr;
        return mode ? &mode->Tournament() : nullptr;
    };
    PlayCellItem* cell = Cell("kept");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(record("kept")->state, "R");
    EXPECT_FALSE(cell->interactable());
    EXPECT_EQ(cell->m_subTitle->text().rfind("Starts in 0 h: 1 m : 5", 0), 0u) << cell->m_subTitle->text();
    // Locked: a tap reaches the veil, not the mode.
    Reveal(cell);
    // Revealed first, so that a false result means the veil lies on top and not that the button
    // was out of view.
    EXPECT_FALSE(Press(cell->m_playGameButton->gameObject()));
    EXPECT_NE(views->currentType(), VType::RULES_AND_REWARDS);
    // Ended ones are locked: an event says so, a tournament keeps its subtitle.
    EXPECT_EQ(Cell("ended")->m_subTitle->text(), "FINISHED");
    EXPECT_FALSE(Cell("ended")->interactable());
    EXPECT_EQ(Cell("over")->m_subTitle->text(), "About over");
    EXPECT_FALSE(Cell("over")->interactable());

    // Hidden before the start, shown after it: open and counting to the end at once.
    PlaySection* section = page->GetPlaySectionOf(PlaySectionType::Tournaments);
    cell->SetIsVisible(false);
    // One second past the start at 120, so the cell goes through it while hidden. Of the 3600
    // seconds to the end 3479 are left, which is 57 minutes and 59 seconds; the prefix "57 m : 5"
    // allows about ten seconds of delay.
    RunFor(121, 1);
    cell->SetIsVisible(true);
    EXPECT_TRUE(cell->interactable());
    EXPECT_EQ(cell->m_subTitle->text().rfind("Ends in 0 h: 57 m : 5", 0), 0u) << cell->m_subTitle->text();
    // The sandbox runs it too, and a cell shown again after a collapse is right at once.
    ASSERT_TRUE(Load());
    EXPECT_EQ(record("kept")->state, "P");
    // Load has rebuilt the page, so both the cell and its section are looked up again.
    cell = Cell("kept");
    section = page->GetPlaySectionOf(PlaySectionType::Tournaments);
    section->SetCollapse(true);
    RunFor(2, 1);
    section->SetCollapse(false);
    EXPECT_TRUE(cell->interactable());
    EXPECT_EQ(cell->m_subTitle->text().rfind("Ends in 0 h: 57 m : 5", 0), 0u) << cell->m_subTitle->text();
    // Dateless, template and bracket cells never count.
    for (const char* id : {"dateless", "template", "knockout"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Cell(id)->cronoOn());
        EXPECT_EQ(Cell(id)->m_subTitle->text(), std::string("About ") + id);
    }
    Reveal(cell);
    EXPECT_TRUE(Press(cell->m_playGameButton->gameObject()));
    EXPECT_EQ(views->currentType(), VType::RULES_AND_REWARDS);
}

TEST_F(PlayPageSandboxTest, AGuestWithoutABirthDateGivesOneThenIsLedToRegistration) {
    SeedLobby();
    ASSERT_TRUE(Load());
    // Cleared after Load, because the seeded player record carries an email.
    hub->GetPlayerData().email.clear();
    hub->GetPlayerData().birthDate.clear();
    const std::string panel = "UIRoot/DeployArea/Popups/ConfirmBirthDataPopup/Panel/";
    // Backing out of the picker opens nothing.
    footer()->OpenCodeInputPopUp();
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::DATE_PICKER);
    pops->current()->GoBack();
    runtime.RunFrames(1);
    EXPECT_EQ(pops->current(), nullptr);

    footer()->OpenCodeInputPopUp();
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::DATE_PICKER);
    // The entries exist only while the dropdown is open, so it is pressed first. Their object
    // names hold the index counted from 0 and the text, as in "Item 30: 31".
    auto pick = [&](const std::string& dropdown, int index, const std::string& text) {
        ASSERT_TRUE(driver.Press(panel + dropdown));
        ASSERT_TRUE(driver.Press(panel + dropdown + "/Dropdown List/Item " + std::to_string(index) + ": " + text));
    };
    pick("Day", 30, "31");
    pick("Month", 4, "5");
    // The years run backwards from the current one at index 0, so the index of 2000 is the
    // distance from it: in 2030 it would be 30. Reading today's date keeps the test from ageing.
    pick("Year", base::DateTime::Today().Year() - 2000, "2000");
    ASSERT_TRUE(driver.Press(panel + "OkButton"));
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::CONFIRM);
    auto* prompt = dynamic_cast<ConfirmPopup*>(pops->current());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->descriptionText->text(), "Only registered players can enter a tournament code.");
    EXPECT_TRUE(Press(prompt->confirmButton->gameObject()));
    EXPECT_EQ(views->currentType(), VType::REGISTER);
    EXPECT_FALSE(page->gameObject()->activeInHierarchy());
    EXPECT_EQ(CodeRequests(), 0u);
}

// The picker is shared: once the footer's use of it is over, the footer going leaves the
// callback of whoever opened it next.
TEST_F(PlayPageSandboxTest, AFooterGoneAfterItsPickerLeavesAnotherOpenersPickerAlone) {
    SeedLobby();
    ASSERT_TRUE(Load());
    hub->GetPlayerData().email.clear();
    hub->GetPlayerData().birthDate.clear();
    footer()->OpenCodeInputPopUp();
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::DATE_PICKER);
    pops->current()->GoBack();
    runtime.RunFrames(1);
    ASSERT_TRUE(pops->OpenPopup(PopupOpener::Type::DATE_PICKER, true));
    auto* picker = dynamic_cast<BirthDateEntry*>(pops->current());
    ASSERT_NE(picker, nullptr);
    // Stands for the callback of another opener. It does nothing, as the test only asks whether it
    // is still set after the footer has gone.
    picker->ConfirmSuccessful = [] {};
    // Destroyed at once and not at the end of the frame, so the footer's clean-up has run by the
    // next line.
    engine::Object::DestroyImmediate(footer()->gameObject());
    EXPECT_TRUE(static_cast<bool>(picker->ConfirmSuccessful));
}

TEST_F(PlayPageSandboxTest, TheSocialButtonOpensSocialAndCountsOnlyAfterTheOnboarding) {
    SeedLobby();
    ASSERT_TRUE(Load());
    engine::GameObject* front = engine::GameObject::Create("Analytics");
    manager->analytics = front->AddComponent<AnalyticsConnector>();
    struct Case {
        const char* step;
        std::size_t sent;
    };
    // The events pile up over both cases, so sent is the total so far: none during the onboarding
    // and one after it.
    for (const Case& c : {Case{"STEP_1", 0}, Case{ONBOARDING_DONE, 1}}) {
        SCOPED_TRACE(c.step);
        hub->localDataManager->SetTutorialStep(c.step, false);
        // The case before left the social page open, so the play page is opened again and its
        // footer fetched anew.
        views->OpenView(VType::LAYOUT_PLAY, true, true);
        runtime.RunFrames(1);
        ASSERT_NE(footer(), nullptr);
        Reveal(footer());
        EXPECT_TRUE(Press(footer()->m_socialButton->gameObject()));
        EXPECT_EQ(views->currentType(), VType::SOCIAL);
        const auto& sent = manager->analytics->sentEvents();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "2_Social_Home"), static_cast<std::ptrdiff_t>(c.sent));
    }
    // Cleared before the object is destroyed, so the manager is not left pointing at a component
    // that is gone.
    manager->analytics = nullptr;
    engine::Object::DestroyImmediate(front);
}

TEST_F(PlayPageSandboxTest, ANewPictureLoadStopsTheRunningOneOfItsKindOnly) {
    SeedLobby();
    const std::string folder = "players/" + seeded.playerId + "/events/";
    sandbox.Store().Put(folder + "wide.png", Png(3, 3), "image/png");
    sandbox.Store().Put(folder + "tall.png", Png(2, 5), "image/png");
    // Holds back the prize picture that Load asks for, so its load is still running when the
    // others start.
    sandbox.SetFault(sandbox::HostKind::ObjectStore, "GET", "/" + folder + "prizes/bike.png", sandbox::Fault::Stall());
    ASSERT_TRUE(Load());
    PlayCellItem* cell = Cell("special");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->rewardLoading());
    auto width = [](uikit::Image* image) { return image->sprite() ? image->sprite()->rect().width : 0.0f; };

    // An event picture leaves the prize load running.
    cell->LoadImageFromUrl(cell->m_eventBackGround, "wide.png", true);
    ASSERT_TRUE(Until([&] { return !cell->imageLoading(); }));
    EXPECT_EQ(width(cell->m_eventBackGround), 3);
    EXPECT_TRUE(cell->rewardLoading());
    // Another prize picture replaces the stalled one, which then writes nothing.
    cell->LoadImageFromUrl(cell->m_specialImage, "tall.png", false);
    ASSERT_TRUE(Until([&] { return !cell->rewardLoading(); }));
    EXPECT_EQ(width(cell->m_specialImage), 2);
    sandbox.ClearFault(sandbox::HostKind::ObjectStore, "GET", "/" + folder + "prizes/bike.png");
    // The old request must really be answered with its picture before the check means anything. A
    // late write would then turn the width from 2 to 4 within the frames that follow.
    ASSERT_TRUE(Until([&] {
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::ObjectStore))
            if (e.path.ends_with("bike.png") && e.status == 200) return true;
        return false;
    }));
    runtime.RunFrames(5);
    EXPECT_EQ(width(cell->m_specialImage), 2);
    // An empty address loads nothing.
    cell->LoadImageFromUrl(cell->m_specialImage, "", false);
    EXPECT_FALSE(cell->rewardLoading());
}

}  // namespace
}  // namespace orvel::testing

