#pragma once
// A UI root for the layout shell's and the side menus' tests: an overlay canvas with a deploy
// area, an undrawn pool area, the two managers over the app's databases, one built-in avatar,
// and a record of the views the shell asked for.
#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "account/avatar_database.h"
#include "app/shell_templates.h"
#include "core/ui_events.h"
#include "platform/engine/game_object.h"
#include "platform/engine/subscriptions.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/sprite.h"
#include "platform/uikit/texture.h"
#include "platform/uikit/view_kit.h"
#include "ui/layout_manager.h"
#include "ui/side_menu_manager.h"
#include "ui/ui_shell_root.h"
#include "ui/ui_utilities.h"

namespace orvel::testing {

// A plain picture of `size` pixels square.
inline std::shared_ptr<uikit::Sprite> TestSprite(int size = 4) {
    auto texture = std::make_shared<uikit::Texture2D>(size, size);
    const float side = static_cast<float>(size);
    return uikit::Sprite::Create(texture, {0, 0, side, side}, {0.5f, 0.5f}, 100);
}

class ShellRoot : public Quinterra::UIShellRoot {
public:
    struct OpenedView {
        Quinterra::ViewsManagerType type;
        std::vector<std::any> args;
    };

    // The root's canvas covers the screen; the pool is outside every canvas, so not drawn.
    explicit ShellRoot(float referenceWidth = 1080) : width(referenceWidth) {
        root = uikit::CreateUIObject("UIRoot");
        uikit::MakeOverlay(*root, 0, std::nullopt);
        deployArea = Quinterra::UIUtilities::CreateFullSizeContainer(
            root->GetComponent<uikit::RectTransform>(), "DeployArea");
        pool = uikit::CreateUIObject("PoolArea")->GetComponent<uikit::RectTransform>();
        avatars.avatars.push_back(TestSprite());
        layout = std::make_unique<Quinterra::LayoutManager>(*this, Quinterra::App::ShellLayoutDatabase());
        sideMenus = std::make_unique<Quinterra::SideMenuManager>(*this, Quinterra::App::ShellSideMenuDatabase());
    }

    // The root's deploy chain for these two: the layout first, the side menus inside its
    // manager-deployed raise, then the items' Init.
    void Deploy() {
        bool nested = false;
        engine::Subscriptions chain;
        chain.Add(Quinterra::UIEvents::OnManagerDeployed, [&] {
            if (nested) return;
            nested = true;
            sideMenus->Deploy();
            layout->InitLayoutItems();
        });
        layout->Deploy();
    }

    engine::Transform* ShellRootTransform() override { return root->transform(); }
    uikit::RectTransform* ShellDeployArea() override { return deployArea; }
    uikit::RectTransform* ShellPoolDeployArea() override { return pool; }
    float ShellReferenceWidth() const override { return width; }
    Quinterra::LayoutManager* ShellLayoutManager() override { return layout.get(); }
    Quinterra::SideMenuManager* ShellSideMenuManager() override { return sideMenus.get(); }
    const Quinterra::AvatarPictures* ShellAvatarDatabase() const override { return &avatars; }
    Quinterra::ViewsManagerType ShownViewType() const override { return shownType; }
    engine::GameObject* ShownViewObject() const override { return shownObject; }
    void OpenViewAndPopulate(Quinterra::ViewsManagerType type, std::vector<std::any> args) override {
        shownType = type;
        opened.push_back({type, std::move(args)});
    }

    float width;
    engine::GameObject* root = nullptr;
    uikit::RectTransform* deployArea = nullptr;
    uikit::RectTransform* pool = nullptr;
    Quinterra::AvatarDatabase avatars;
    std::unique_ptr<Quinterra::LayoutManager> layout;
    std::unique_ptr<Quinterra::SideMenuManager> sideMenus;
    Quinterra::ViewsManagerType shownType = Quinterra::ViewsManagerType::NONE;
    engine::GameObject* shownObject = nullptr;
    std::vector<OpenedView> opened;
};

}  // namespace orvel::testing
