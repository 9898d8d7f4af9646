#include "ui/ui_manager.h"

#include "core/orvel_manager.h"

namespace Quinterra {

void UIManager::Init() {
    m_endRankingListener.reset();
    ORVELManager* manager = ORVELManager::Instance();
    if (manager && manager->WebsocketsWrapper())
        m_endRankingListener = std::make_unique<EndRankingListener>(*manager->WebsocketsWrapper());
}

void UIManager::OnDestroy() { m_endRankingListener.reset(); }

}  // namespace Quinterra
