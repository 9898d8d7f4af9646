#include "app/app_templates.h"

#include "account/maintenance_popup.h"
#include "app/game_scene.h"
#include "app/platform_templates.h"

namespace Quinterra {
namespace {

constexpr engine::TemplateEntry kTemplates[] = {
    ManagerTemplate,
    MaintenancePopupTemplate,
    App::kGameCardTemplate,
    App::kPointsPopupTemplate,
};

}  // namespace

std::span<const engine::TemplateEntry> AppTemplates() { return kTemplates; }

}  // namespace Quinterra
