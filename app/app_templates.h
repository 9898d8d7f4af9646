#pragma once
// The app's templates, one line each in app_templates.cpp: registration and unregistration both
// walk that table. A new view or popup declares its handle beside its class
// (`inline constexpr engine::TemplateHandle<MyView> MyViewTemplate{"MyView", &MyView::BuildTemplate};`)
// and adds one line there.
#include <span>

#include "platform/engine/template_registry.h"

namespace Quinterra {

std::span<const engine::TemplateEntry> AppTemplates();

}  // namespace Quinterra
