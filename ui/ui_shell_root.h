#pragma once
// What the layout shell and the side menus take from the UI root: where they deploy, the
// canvas's reference width, the other managers, the built-in avatars and the shown view. The UI
// root gives it; the shell's tests give a small one of their own.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/ui_types.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace uikit {
class RectTransform;
class Sprite;
}  // namespace uikit

namespace Quinterra {

class DataManager;
class ErrorManager;
class LayoutManager;
class LocalizationManager;
class ORVELManager;
class SideMenuManager;
class UIShellRoot;

// What a layout item or side menu takes on its first Init (the platform manager's services and
// the root) and drops on the global unsubscribe. The play gate is read from the platform
// manager where it is used, never kept.
struct ShellServices {
    ORVELManager* orvelManager = nullptr;
    UIShellRoot* uiManager = nullptr;
    LocalizationManager* localizationManager = nullptr;
    DataManager* dataManager = nullptr;
    ErrorManager* errorManger = nullptr;
    std::string playerLanguage;

    void TakeServices(UIShellRoot* root);
    void DropServices();
};

// The built-in avatar pictures (the account's avatar database gives them).
class AvatarPictures {
public:
    virtual ~AvatarPictures() = default;
    // An index past the end gives the first picture; an empty list gives none.
    virtual std::shared_ptr<uikit::Sprite> GetAvatar(int index) const = 0;
    virtual int Lenght() const = 0;
};

class UIShellRoot {
public:
    virtual ~UIShellRoot() = default;

    // The root's own transform: the layout background goes first under it.
    virtual engine::Transform* ShellRootTransform() = 0;
    // Parent of everything shown, and of the pooled (not drawn) objects.
    virtual uikit::RectTransform* ShellDeployArea() = 0;
    virtual uikit::RectTransform* ShellPoolDeployArea() = 0;
    // The x of the root canvas scaler's reference resolution.
    virtual float ShellReferenceWidth() const = 0;

    virtual LayoutManager* ShellLayoutManager() = 0;
    virtual SideMenuManager* ShellSideMenuManager() = 0;
    // None when the root has no avatar database.
    virtual const AvatarPictures* ShellAvatarDatabase() const = 0;

    // The shown view's type (NONE when none) and object (null when none).
    virtual ViewsManagerType ShownViewType() const = 0;
    virtual engine::GameObject* ShownViewObject() const = 0;
    // OpenView(type, true, true), then the shown view populated with `args`.
    virtual void OpenViewAndPopulate(ViewsManagerType type, std::vector<std::any> args) = 0;
};

}  // namespace Quinterra
