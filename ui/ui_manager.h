#pragma once
// The UI root of the platform UI scene, in the form the platform manager calls so far. The
// view, popup, layout and side-menu managers and the start-up choice come with the UI framework.
#include "core/platform_ui.h"
#include "ui/pops_manager.h"

namespace Quinterra {

class UIManager : public PlatformUIRoot {
public:
    // The popup manager; none until the UI framework provides one.
    Quinterra::PopsManager* popsManager() override { return nullptr; }
};

}  // namespace Quinterra
