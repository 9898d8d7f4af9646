#include "app/main_road.h"

#include <memory>
#include <optional>
#include <string>

#include "account/maintenance_popup.h"
#include "app/versus_road.h"
#include "backend/server_data_manager.h"
#include "core/app_settings.h"
#include "core/events_manager.h"
#include "core/onboarding_step.h"
#include "core/orvel_manager.h"
#include "core/quinterra_settings.h"
#include "core/scene_launcher.h"
#include "data/data_manager.h"
#include "data/play_facade.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/uikit/text.h"
#include "sandbox/accounts.h"
#include "ui/layout_manager.h"
#include "ui/loading.h"
#include "ui/ui_manager.h"

namespace Quinterra {
namespace {

// The signed-in page: shell up, nothing loading.
bool PageSettled() {
    ORVELManager* manager = ORVELManager::Instance();
    UIManager* root = manager ? manager->uIManager<UIManager>() : nullptr;
    if (!root) return true;
    const LayoutManager* layout = root->layoutManager();
    const Loading* loading = root->loadingLayer();
    return layout && layout->LayoutsState() == LayoutManager::LayoutState::Visible && !(loading && loading->isActive());
}

bool PlatformOpen() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager && manager->isOrvelOpen() &&
           !engine::SceneManager::GetSceneByName(SceneLauncher::LAUNCHER_SCENE).isLoaded();
}

bool StaysClosed() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager && ORVELManager::IsInitialized() && !manager->Settings().GetValue().EnterOrvelAutomatically;
}

MaintenancePopup* MaintenanceNotice() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager ? manager->maintenancePopup() : nullptr;
}

std::string LoadedScenes() {
    std::string list;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const engine::Scene scene = engine::SceneManager::GetSceneAt(i);
        if (!scene.isLoaded()) continue;
        if (!list.empty()) list += ", ";
        list += "\"" + scene.name() + "\"";
    }
    return list;
}

// Counts the configuration answers of any hub while alive. Heard from the road's first step,
// so an answer that arrives before the road looks for it is still counted.
class ConfigAnswers {
public:
    ConfigAnswers() : m_token(DataManager::OnConfigAnswered += [this](bool, std::string) { ++m_count; }) {}
    ~ConfigAnswers() { DataManager::OnConfigAnswered -= m_token; }
    ConfigAnswers(const ConfigAnswers&) = delete;
    ConfigAnswers& operator=(const ConfigAnswers&) = delete;
    int count() const { return m_count; }

private:
    int m_count = 0;
    engine::DelegateToken m_token;
};

const char* FailureName(LoginFailure failure) {
    switch (failure) {
        case LoginFailure::NONE: return "NONE";
        case LoginFailure::OFFLINE: return "OFFLINE";
        case LoginFailure::NO_REPLY: return "NO_REPLY";
        case LoginFailure::REFUSED: return "REFUSED";
        case LoginFailure::REPLACED: return "REPLACED";
    }
    return "?";
}

// What the sign-in's callbacks and events leave for the road; shared, since a late answer may
// come after the road has given up.
struct SignInState {
    std::optional<bool> answer;
    bool playData = false;
    // The parts already told, in the gate's order.
    bool told[3] = {};

    // Tells each part of the initial data that is in and was not told yet.
    void TellParts(DataManager& hub, std::ostream& out) {
        const auto& session = hub.ServerManager()->serverSessionData;
        const bool in[3] = {session && session->Credentials, hub.WithdrawData() != nullptr, playData};
        static constexpr const char* kNames[3] = {"auth", "withDrawInfo", "playData"};
        for (int i = 0; i < 3; ++i) {
            if (!in[i] || told[i]) continue;
            told[i] = true;
            out << "gate part \"" << kNames[i] << "\" in" << std::endl;
        }
    }
};

engine::Routine SignInRoad(std::ostream& out, RoadHandoff* handoff) {
    ORVELManager* manager = ORVELManager::Instance();
    DataManager* hub = manager ? manager->dataManager.get() : nullptr;
    if (!hub || !hub->ServerManager()) co_return;

    const char* stored = hub->IsSocialRefreshAvailable() ? "stored provider"
                         : hub->hasRefreshToken()        ? "stored refresh token"
                         : hub->hasPlayerId()            ? "stored player id"
                                                         : nullptr;
    const sandbox::SeededAccount seeded = sandbox::DeriveSeededAccount(AppSettings::Shared().GetString("sandbox.seed"));
    if (!stored && seeded.email.empty()) co_return;

    auto state = std::make_shared<SignInState>();
    engine::Subscriptions subscriptions;
    subscriptions.Add(EventsManager::OnUserLogged, [&out] { out << "signed-in event UserLogged" << std::endl; });
    if (PlayFacade* play = hub->PlayFacade()) {
        subscriptions.Add(play->DataUpdated, [state](bool complete) {
            if (complete) state->playData = true;
        });
    }
    auto answered = [state, hub, &out](bool ok) {
        // The parts that came in with the answer are told first.
        state->TellParts(*hub, out);
        state->answer = ok;
        out << "sign-in answered " << (ok ? "true" : "false");
        if (!ok) out << " (" << FailureName(hub->lastLoginFailure) << ")";
        out << std::endl;
    };
    // The UI root's start choice signs in from what is stored once the onboarding is done: the
    // road only hears its answer, as a second sign-in would replace it. The choice is made when
    // the root's deploy ends, so the road waits for that first.
    engine::Ref<UIManager> deploying(manager->uIManager<UIManager>());
    const double deployDeadline = engine::Time::realtimeSinceStartupAsDouble() + SIGN_IN_TIME_OUT;
    while (deploying && !deploying->allDeployed() && engine::Time::realtimeSinceStartupAsDouble() <= deployDeadline)
        co_await engine::NextFrame();
    UIManager* root = manager->uIManager<UIManager>();
    engine::Subscriptions rootAnswer;
    if (stored && root && root->startLoginPending()) {
        out << "sign-in route: LoginAuto, " << stored << std::endl;
        // Left at the answer: the root may go with the platform soon after.
        rootAnswer.Add(root->AutoLoginAnswered, [&answered, &rootAnswer](bool ok) {
            answered(ok);
            rootAnswer.Clear();
        });
    } else if (stored && hub->userIsLogged) {
        out << "sign-in route: LoginAuto, " << stored << std::endl;
        answered(true);
    } else if (stored) {
        out << "sign-in route: LoginAuto, " << stored << std::endl;
        hub->LoginAuto(answered);
    } else {
        out << "sign-in route: e-mail, the seeded account" << std::endl;
        // The onboarding is not built: the seeded player counts as past it, so the next run
        // starts from the stored session the way the app does after the onboarding.
        hub->Login(seeded.email, seeded.password, [answered, hub](bool ok) {
            if (ok) {
                hub->SaveTutorialData(ONBOARDING_DONE);
                // Its stand-in scene would cover the page, which then comes up as after a
                // sign-in from the stored session.
                if (engine::SceneManager::GetSceneByName(SceneLauncher::TUTORIAL_SCENE).isLoaded())
                    engine::SceneManager::UnloadSceneAsync(SceneLauncher::TUTORIAL_SCENE);
                ORVELManager* manager = ORVELManager::Instance();
                if (UIManager* root = manager ? manager->uIManager<UIManager>() : nullptr) root->OnUserAutoLogged();
            }
            answered(ok);
        });
    }

    const double deadline = engine::Time::realtimeSinceStartupAsDouble() + SIGN_IN_TIME_OUT;
    for (;;) {
        if (state->answer) break;
        state->TellParts(*hub, out);
        if (engine::Time::realtimeSinceStartupAsDouble() > deadline) {
            out << "sign-in did not answer in " << SIGN_IN_TIME_OUT << " s" << std::endl;
            engine::Application::Quit(1);
            co_return;
        }
        co_await engine::NextFrame();
    }
    if (!*state->answer) {
        engine::Application::Quit(1);
        co_return;
    }
    // The road ends on the page the player sees, not on the frame of the answer.
    while (!PageSettled() && engine::Time::realtimeSinceStartupAsDouble() <= deadline) co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (!handoff) co_return;
    // The versus road presses through the event system, stepping frames itself.
    handoff->signedIn = true;
    while (!handoff->driven) co_await engine::NextFrame();
}

}  // namespace

engine::Routine MainRoad(std::ostream& out, RoadHandoff* handoff) {
    // Whichever way the road ends, the drive stops waiting for it.
    struct Ended {
        RoadHandoff* handoff;
        ~Ended() {
            if (handoff) handoff->ended = true;
        }
    } const ended{handoff};
    const ConfigAnswers answers;
    const double deadline = engine::Time::realtimeSinceStartupAsDouble() + START_UP_TIME_OUT;
    auto late = [&] {
        if (engine::Time::realtimeSinceStartupAsDouble() <= deadline) return false;
        out << "start-up did not finish in " << START_UP_TIME_OUT << " s" << std::endl;
        engine::Application::Quit(1);
        return true;
    };

    while (!PlatformOpen() && !StaysClosed() && !MaintenanceNotice()) {
        if (late()) co_return;
        co_await engine::NextFrame();
    }
    if (PlatformOpen()) {
        out << "platform open; loaded scenes: " << LoadedScenes() << std::endl;
        engine::Routine signIn = SignInRoad(out, handoff);
        co_await signIn;
        co_return;
    }
    if (StaysClosed()) {
        out << "platform not opened: EnterOrvelAutomatically is false" << std::endl;
        co_return;
    }

    // Maintenance: the notice is up and the configuration is asked for again; the road ends
    // once that second answer is in, which may already have happened.
    out << "maintenance notice \"" << uikit::ShownText(MaintenanceNotice()->m_title.Get()) << "\": " << uikit::ShownText(MaintenanceNotice()->m_message.Get())
        << std::endl;
    while (answers.count() < 2 && !late()) co_await engine::NextFrame();
}

}  // namespace Quinterra
