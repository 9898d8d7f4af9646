#pragma once
// The UI root of the platform UI scene, in the form the platform manager calls so far: its
// popup manager and the season-end listener on the manager's realtime wrapper. The view, layout
// and side-menu managers and the start-up choice come with the UI framework.
#include <memory>

#include "core/platform_ui.h"
#include "ui/end_ranking_listener.h"
#include "ui/pops_manager.h"

namespace Quinterra {

class UIManager : public PlatformUIRoot {
public:
    // Makes the season-end listener anew; the one before goes with its handlers and routines.
    void Init() override;
    Quinterra::PopsManager* popsManager() override { return &m_popsManager; }
    EndRankingListener* endRankingListener() const { return m_endRankingListener.get(); }

protected:
    void OnDestroy() override;

private:
    Quinterra::PopsManager m_popsManager;
    std::unique_ptr<EndRankingListener> m_endRankingListener;
};

}  // namespace Quinterra
