#include "ui/ui_manager.h"

#include "core/orvel_manager.h"

namespace Quinterra {

void UIManager::Init() {
    if (!initialized) {
        initialized = true;
        m_viewManager = std::make_unique<ViewsManager>(this, viewsDatabase);
        m_popsManager = std::make_unique<Quinterra::PopsManager>(this, popUpsDatabase);
    }
    m_endRankingListener.reset();
    ORVELManager* manager = ORVELManager::Instance();
    if (manager && manager->WebsocketsWrapper())
        m_endRankingListener = std::make_unique<EndRankingListener>(*manager->WebsocketsWrapper());
}

void UIManager::OnDestroy() {
    m_endRankingListener.reset();
    // The popups first: their end notices reach views that are still there.
    m_popsManager.reset();
    m_viewManager.reset();
}

}  // namespace Quinterra
