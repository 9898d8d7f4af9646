/*
 * Switches the layout shell to a page; a null manager skips only its own step, and both events
 * still go out.
 */
#include "lobby/layout_pages.h"

#include "core/ui_events.h"
#include "ui/ui_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {

void GoToLayoutPage(UIManager* ui, ViewsManager* views, int page) {
    if (views) views->ForceClose();
    if (ui) ui->ShowAllUI();
    UIEvents::Trigger_GoLayout(page);
    UIEvents::Trigger_LayoutItemShown(page);
}

}  // namespace Quinterra
