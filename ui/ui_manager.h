#pragma once
// The UI root of the platform UI scene: it owns the four UI managers (layout shell, views, side
// menus, popups), deploys their pooled items the first time the platform is shown, chooses the
// screen the player starts on (onboarding, automatic sign-in, registration or sign-in view),
// carries the loading layer, the back key, the two-hour play warning and the reaction to a lost
// or regained connection. It is the shell's UIShellRoot and gives the views manager the shell.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/platform_ui.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/subscriptions.h"
#include "ui/end_ranking_listener.h"
#include "ui/layout_link.h"
#include "ui/layout_manager.h"
#include "ui/pops_manager.h"
#include "ui/side_menu_manager.h"
#include "ui/ui_shell_root.h"
#include "ui/views_manager.h"

namespace uikit {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace uikit

namespace Quinterra {

class DataManager;
class Loading;
class LocalizationManager;

struct GlobalMethods {
    // The device's back key: the app leaves (quits) on iPhone and the desktops; Android keeps
    // running in the background.
    static void BackButtonAction();
};

class UIManager : public PlatformUIRoot, public UIShellRoot {
public:
    static constexpr float WARNING_PLAYING_TIME = 7200.0f;
    static constexpr int TARGET_FRAME_RATE = 60;
    // The re-login after an unanswered one waits this long first, doubling up to the cap.
    static constexpr float RELOGIN_FIRST_WAIT = 1.0f;
    static constexpr float RELOGIN_MAX_WAIT = 60.0f;

    // Scene settings.
    const LayoutDatabase* layoutDatabase = nullptr;
    const ViewsDatabase* viewsDatabase = nullptr;
    const PopsupsDatabase* popUpsDatabase = nullptr;
    const SideMenuDatabase* sideMenuDatabase = nullptr;
    const AvatarPictures* avatarDatabase = nullptr;
    const AvatarPictures* avatarTournamentDatabase = nullptr;
    engine::Ref<uikit::RectTransform> deployArea;
    engine::Ref<uikit::RectTransform> poolDeployArea;
    std::string loadingTemplate;
    // The template of the dimming layer behind popups.
    std::string BackgroundPopupFace;
    // The layout shell as the views manager uses it: a test's stand-in when set before Init,
    // else the root's own layout manager.
    LayoutLink* layoutLink = nullptr;
    engine::Ref<uikit::RectTransform> dynamicMaskRT;

    ~UIManager() override;

    // The managers once per root (they live until the root goes; after the global unsubscribe
    // Init gives them back), the subscriptions, and the season-end listener anew each time.
    void Init() override;
    // The platform-mode event: the deploy chain the first time, the start choice after.
    void ShowUI();
    void ShowAllUI();
    void HideAllUI() override;
    void ReLogin();
    // ReLogin, after the back-off wait when the last automatic sign-in went unanswered.
    engine::Routine ReLoginAfterBackOff();
    float reLoginWait() const { return m_reLoginWait; }
    // The no-network alert (ALERT ["#OPS" upper-cased, "#NOT_NETWORK"]); whether it opened.
    bool OpenNoNetworkPopup();
    void SubscribeNetwork() {}
    // The global unsubscribe: the subscriptions go and the manager properties read empty; the
    // managers themselves stay until the root goes.
    void UnsucribeAll();
    void OnNetworkConnectionTurnedOn() override;
    void OnNetworkConnectionTurnedOff() override;
    // Clears the no-network flag.
    void HasNetwork() { noNetworkAlertShown = false; }

    // The start choice, its checks and the automatic sign-in's outcome.
    void SelectStartingView();
    bool ValidateStartingView();
    void OnLoginAuto(bool success);
    // Each automatic sign-in's answer, raised before the root acts on it.
    engine::Event<bool> AutoLoginAnswered;
    // The start choice's automatic sign-in has not answered yet.
    bool startLoginPending() const { return m_startLoginPending; }
    void OnUserAutoLogged();
    void AutoLoginError();
    void ClearLocalData();
    void ShowPreNotificationPopup();
    // The alert when it can show, or the no-network screen's poll restarted when it is open.
    void WarningNetwork();

    ViewsManager* viewManager() const { return m_propertiesSet ? m_viewManager.get() : nullptr; }
    Quinterra::PopsManager* popsManager() override { return m_propertiesSet ? m_popsManager.get() : nullptr; }
    LayoutManager* layoutManager() const { return m_propertiesSet ? m_layoutManager.get() : nullptr; }
    SideMenuManager* sideMenuManager() const { return m_propertiesSet ? m_sideMenuManager.get() : nullptr; }
    // The no-network alert is up: popups do not open.
    bool NoNetworkShown() const { return noNetworkAlertShown; }
    EndRankingListener* endRankingListener() const { return m_endRankingListener.get(); }
    Loading* loadingLayer() const;
    bool allDeployed() const override { return m_allDeployed; }
    int deployItemCount() const { return m_deployItemCount; }
    uikit::Canvas* canvas() const { return m_canvas.Get(); }

    // UIShellRoot.
    engine::Transform* ShellRootTransform() override;
    uikit::RectTransform* ShellDeployArea() override { return deployArea.Get(); }
    uikit::RectTransform* ShellPoolDeployArea() override { return poolDeployArea.Get(); }
    float ShellReferenceWidth() const override;
    LayoutManager* ShellLayoutManager() override { return m_layoutManager.get(); }
    SideMenuManager* ShellSideMenuManager() override { return m_sideMenuManager.get(); }
    const AvatarPictures* ShellAvatarDatabase() const override { return avatarDatabase; }
    ViewsManagerType ShownViewType() const override;
    engine::GameObject* ShownViewObject() const override;
    void OpenViewAndPopulate(ViewsManagerType type, std::vector<std::any> args) override;

    void Update() override;

protected:
    void OnDestroy() override;

    bool initialized = false;
    bool noNetworkAlertShown = false;

private:
    DataManager* dataManager();
    // The key's text in the player's language (the key itself without a localization manager).
    std::string Localized(const char* key, bool upper) const;
    void DeployAll();
    void DeployAManager();
    void ManagerDeployed();
    void UpdateLoadingLayer();
    void FinishDeploy();
    void LoadTutorial();
    engine::Routine WaitingForRotateToPortrait();
    void OpenNoNetworkPopupForNonetworkView();
    void NoNetworkOK();
    void LeaveNoNetworkAlert();
    void CheckPlayingTime();

    std::unique_ptr<LayoutManager> m_layoutManager;
    std::unique_ptr<ViewsManager> m_viewManager;
    std::unique_ptr<SideMenuManager> m_sideMenuManager;
    std::unique_ptr<Quinterra::PopsManager> m_popsManager;
    std::unique_ptr<LayoutLink> m_shellLink;
    std::unique_ptr<EndRankingListener> m_endRankingListener;
    bool m_propertiesSet = false;
    engine::Ref<uikit::Canvas> m_canvas;
    engine::Ref<uikit::CanvasScaler> m_canvasScaler;
    LocalizationManager* localizationManager = nullptr;
    DataManager* m_dataManager = nullptr;
    engine::Ref<uikit::RectTransform> loading;
    int m_deployManagerCount = 0;
    int m_deployItemCount = 0;
    bool m_deploying = false;
    bool m_allDeployed = false;
    float m_reLoginWait = 0;
    bool m_startLoginPending = false;
    engine::Coroutine m_portraitWait;
    engine::Ref<PopUp> m_noNetworkAlert;
    engine::Subscriptions m_events;
    engine::Subscriptions m_deploy;
    engine::Subscriptions m_alertOk;
};

}  // namespace Quinterra
