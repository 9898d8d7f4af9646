#include "app/app_templates.h"

#include "account/maintenance_popup.h"
#include "app/platform_templates.h"

namespace Quinterra {
namespace {

constexpr engine::TemplateEntry kTemplates[] = {
    ManagerTemplate,
    MaintenancePopupTemplate,
};

}  // namespace

std::span<const engine::TemplateEntry> AppTemplates() { return kTemplates; }

}  // namespace Quinterra
