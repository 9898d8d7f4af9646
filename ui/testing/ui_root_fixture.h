#pragma once
// A UI root in "orVelUI" for the tests of the views and popups: the app's view and popup
// databases, a deploy and a pool area (the pool inactive, so never drawn), the dimming layer's
// template, both managers made and deployed, and a stand-in layout shell that records what the
// views manager asks of it. Mixed into any rung that has the app's registry and a manager.
#include <string>
#include <vector>

#include "app/ui_databases.h"
#include "core/orvel_manager.h"
#include "core/scene_launcher.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/view_kit.h"
#include "ui/layout_link.h"
#include "ui/pop_up.h"
#include "ui/ui_manager.h"

namespace orvel::testing {

class StandInLayout : public Quinterra::LayoutLink {
public:
    void ShowAll() override { calls.push_back("show all"); }
    int GetItemShown() const override { return itemShown; }
    void OnSafeAreaShowTop() override { calls.push_back("top"); }
    void OnSafeAreaShowAll() override { calls.push_back("banners"); }
    void OnSafeAreaHideBottom() override { calls.push_back("hide bottom"); }
    void ActivateExtendTopNavigationBar(bool, uikit::Color) override {}
    void ActivateExtendBottomNavigationBar(bool, uikit::Color) override {}
    uikit::Color defaultColor() const override { return uikit::Color::black(); }

    int itemShown = 1;
    std::vector<std::string> calls;
};

// The root the UI scene makes in these tests.
class TestUIManager : public Quinterra::UIManager {
public:
    void SetNoNetworkShown(bool shown) { noNetworkAlertShown = shown; }
};

template <class Base>
class WithUiRoot : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (!uikit::EventSystem::current())
            engine::GameObject::Create("EventSystem")->AddComponent<uikit::EventSystem>();
        this->app.OverrideScene(Quinterra::SceneLauncher::UI_SCENE, [this](engine::Scene) {
            engine::GameObject* object = uikit::CreateUIObject("UIRoot");
            uikit::MakeOverlay(*object, 0, std::nullopt);
            auto* ui = object->AddComponent<TestUIManager>();
            ui->viewsDatabase = &Quinterra::App::ViewsDatabaseAsset();
            ui->popUpsDatabase = &Quinterra::App::PopupsDatabaseAsset();
            ui->deployArea = uikit::Stretch("DeployArea", object->transform());
            ui->poolDeployArea = uikit::Stretch("PoolDeployArea", object->transform());
            ui->poolDeployArea->gameObject()->SetActive(false);
            ui->BackgroundPopupFace = std::string(Quinterra::BackgroundPopupFaceTemplate.name);
            ui->layoutLink = &layout;
            ui->layoutDatabase = shellLayout;
        });
        engine::SceneManager::LoadSceneAsync(Quinterra::SceneLauncher::UI_SCENE, engine::LoadSceneMode::Additive);
        this->runtime.RunFrames(2);
        this->manager->SetUI();
        root = this->manager->template uIManager<TestUIManager>();
        ASSERT_NE(root, nullptr);
        root->Init();
        views = root->viewManager();
        pops = root->popsManager();
        views->Deploy();
        pops->Deploy();
    }

    StandInLayout layout;
    // Set before SetUp: the root makes its layout manager over it (not deployed), so what
    // asks for the active layout page gets the shown view's.
    const Quinterra::LayoutDatabase* shellLayout = nullptr;
    TestUIManager* root = nullptr;
    Quinterra::ViewsManager* views = nullptr;
    Quinterra::PopsManager* pops = nullptr;
};

}  // namespace orvel::testing
