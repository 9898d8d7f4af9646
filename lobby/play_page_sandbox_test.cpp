// The play page over the sandbox: what it asks of the server and what it shows of the answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/testing/hub_fixture.h"
#include "backend/realtime/testing/channel_wait.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/play_facade.h"
#include "lobby/layout_play.h"
#include "lobby/layout_play_footer.h"
#include "platform/engine/application.h"
#include "sandbox/journal.h"
#include "ui/pop_up.h"
#include "ui/pops_manager.h"
#include "ui/testing/ui_root_fixture.h"
#include "ui/views_manager.h"

namespace orvel::testing {
namespace {

using namespace Quinterra;
using VType = ViewsManagerType;

class PlayPageSandboxTest : public WithUiRoot<SandboxHubTest> {
protected:
    void SetUp() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        WithUiRoot<SandboxHubTest>::SetUp();
        StartHub();
        SignIn();
        hub->GetPlayerData().email = "player@example.com";
        views->OpenView(VType::LAYOUT_PLAY, true, true);
        page = dynamic_cast<LayoutPlay*>(views->GetView(VType::LAYOUT_PLAY));
        ASSERT_NE(page, nullptr);
        runtime.RunFrames(1);
    }

    PlayFacade& facade() { return *hub->PlayFacade(); }
    LayoutPlayFooter* footer() { return dynamic_cast<LayoutPlayFooter*>(page->GetFooter()); }
    bool Until(const std::function<bool()>& done, double realSeconds = 10) {
        return RunFramesUntil(runtime, done, realSeconds);
    }
    // Requests to the API whose path ends with `path`.
    std::size_t Sent(const std::string& method, const std::string& path) {
        std::size_t count = 0;
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            count += e.method == method && e.path.ends_with("/" + path);
        return count;
    }
    std::size_t CodeRequests() {
        std::size_t count = 0;
        for (const sandbox::JournalEntry& e : sandbox.Journal().Snapshot(sandbox::HostKind::Api))
            count += e.path.find("player/tourns/code/add/") != std::string::npos;
        return count;
    }

    LayoutPlay* page = nullptr;
};

TEST_F(PlayPageSandboxTest, ACodeGoesToTheServerLowerCasedAndAnUnsentInputLeavesNoListener) {
    BetDefinition bet;
    bet.id = "v1";
    bet.type = "r";
    bet.currency = "EUR";
    facade().AddMatches({bet}, true);
    ASSERT_NE(footer(), nullptr);
    runtime.RunFrames(1);

    // Closed unsent: a later input of another caller does not reach the footer.
    footer()->OpenCodeInputPopUp();
    ASSERT_EQ(pops->currentType(), PopupOpener::Type::INPUT);
    pops->current()->GoBack();
    UIEvents::Trigger_InputSent("other");
    runtime.RunFrames(5);
    EXPECT_EQ(CodeRequests(), 0u);

    footer()->OpenCodeInputPopUp();
    UIEvents::Trigger_InputSent("Xmas 24/B");
    ASSERT_TRUE(Until([&] { return CodeRequests() > 0; }));
    EXPECT_EQ(Sent("GET", "player/tourns/code/add/xmas%2024%2Fb"), 1u);
    // The send took the footer off the input: a second one reaches nothing.
    UIEvents::Trigger_InputSent("again");
    runtime.RunFrames(5);
    EXPECT_EQ(CodeRequests(), 1u);
}

}  // namespace
}  // namespace orvel::testing
