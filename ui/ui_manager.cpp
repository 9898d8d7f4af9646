#include "ui/ui_manager.h"

namespace Quinterra {

void UIManager::Init() {
    if (initialized) return;
    initialized = true;
    m_viewManager = std::make_unique<ViewsManager>(this, viewsDatabase);
    m_popsManager = std::make_unique<Quinterra::PopsManager>(this, popUpsDatabase);
}

void UIManager::OnDestroy() {
    // The popups first: their end notices reach views that are still there.
    m_popsManager.reset();
    m_viewManager.reset();
}

}  // namespace Quinterra
