/*
 * Works by polling: a Changes call reads the current view, popup and layout shell through the UI
 * root, compares them with the values kept from the previous call, then replaces those values. A
 * missing manager or root reads as nothing shown.
 */
#include "app/shown_screens.h"

#include "core/orvel_manager.h"
#include "ui/layout_manager.h"
#include "ui/pop_up.h"
#include "ui/ui_manager.h"
#include "ui/view.h"

namespace Quinterra::App {

std::vector<std::string> ShownScreens::Changes() {
    std::vector<std::string> changes;
    ORVELManager* manager = ORVELManager::Instance();
    UIManager* root = manager ? manager->uIManager<UIManager>() : nullptr;
    ViewsManager* views = root ? root->viewManager() : nullptr;
    Quinterra::PopsManager* pops = root ? root->popsManager() : nullptr;
    const std::string view = views && views->current() ? ViewTypeName(views->currentType()) : std::string();
    const std::optional<PopupOpener::Type> popupType = pops ? pops->currentType() : std::nullopt;
    const std::string popup = popupType ? PopupTypeName(*popupType) : std::string();
    if (view != m_view && !view.empty()) changes.push_back("view " + view);
    if (popup != m_popup && !popup.empty()) changes.push_back("popup " + popup);
    LayoutManager* layout = root ? root->layoutManager() : nullptr;
    const bool shell = layout && layout->LayoutsState() == LayoutManager::LayoutState::Visible;
    if (shell && !m_shell) changes.push_back("shell");
    // Stored even when empty, so a popup seen as ALERT, then gone, then ALERT again is reported
    // twice; one closed and reopened between two calls is not.
    m_view = view;
    m_popup = popup;
    m_shell = shell;
    return changes;
}

}  // namespace Quinterra::App
