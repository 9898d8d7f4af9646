#pragma once
// The UI root of the platform UI scene: its settings (the databases, the deploy and pool areas,
// the dimming layer's template), the views and popup managers it owns and the season-end
// listener on the manager's realtime wrapper. The layout and side-menu managers and the start-up
// choice come with the rest of the root.
#include <memory>
#include <string>

#include "core/platform_ui.h"
#include "platform/engine/object.h"
#include "ui/end_ranking_listener.h"
#include "ui/pops_manager.h"
#include "ui/views_manager.h"

namespace uikit {
class RectTransform;
}

namespace Quinterra {

class LayoutLink;

class UIManager : public PlatformUIRoot {
public:
    // Scene settings.
    const ViewsDatabase* viewsDatabase = nullptr;
    const PopsupsDatabase* popUpsDatabase = nullptr;
    engine::Ref<uikit::RectTransform> deployArea;
    engine::Ref<uikit::RectTransform> poolDeployArea;
    // The template of the dimming layer behind popups.
    std::string BackgroundPopupFace;
    // The layout shell as the views manager uses it; none until the shell gives one.
    LayoutLink* layoutLink = nullptr;

    // The managers once per root (they live until the root goes); the season-end listener anew
    // each time, the one before going with its handlers and routines.
    void Init() override;
    ViewsManager* viewManager() const { return m_viewManager.get(); }
    Quinterra::PopsManager* popsManager() override { return m_popsManager.get(); }
    // The no-network alert is up: popups do not open.
    bool NoNetworkShown() const { return noNetworkAlertShown; }
    EndRankingListener* endRankingListener() const { return m_endRankingListener.get(); }

protected:
    void OnDestroy() override;

    bool initialized = false;
    bool noNetworkAlertShown = false;
    std::unique_ptr<ViewsManager> m_viewManager;
    std::unique_ptr<Quinterra::PopsManager> m_popsManager;
    std::unique_ptr<EndRankingListener> m_endRankingListener;
};

}  // namespace Quinterra
