#include "app/app_templates.h"

#include "account/maintenance_popup.h"
#include "app/platform_templates.h"
#include "app/shell_templates.h"

namespace Quinterra {
namespace {

constexpr engine::TemplateEntry kTemplates[] = {
    ManagerTemplate,
    MaintenancePopupTemplate,
    App::LayoutBackgroundTemplate,
    App::LayoutTopBarTemplate,
    App::LayoutNavigatorTemplate,
    App::MainSideMenuTemplate,
    App::AccountSideMenuTemplate,
    App::LanguageSideMenuTemplate,
    App::SideMenuCatcherTemplate,
};

}  // namespace

std::span<const engine::TemplateEntry> AppTemplates() { return kTemplates; }

}  // namespace Quinterra
