#pragma once
// The views of the platform UI: one pooled instance of every view template, exactly one shown,
// a history of the types opened for the back action, and the switch between the four layout
// pages that the bottom bar asks for (UIEvents::OnGoLayout).
#include <array>
#include <string>

#include "core/ui_types.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"
#include "ui/view.h"

namespace uikit {
class RectTransform;
}

namespace Quinterra {

class UIManager;

class ViewsManager {
public:
    using Type = ViewsManagerType;
    static constexpr int HISTORY_SIZE = 100;

    ViewsManager(UIManager* ui, const ViewsDatabase* db);
    ~ViewsManager();
    ViewsManager(const ViewsManager&) = delete;
    ViewsManager& operator=(const ViewsManager&) = delete;

    // Containers "Views" under the root's deploy and pool areas, one view per template, then
    // the play page, then UIEvents::Trigger_ManagerDeployed.
    void Deploy();
    // Hides the shown view and shows the pooled view of `type`: Init (a new history entry) or
    // FastInit, both before it becomes current. A type without a view leaves none shown.
    void OpenView(Type type, bool isNew, bool clearFriendId);
    // Back to the previous history entry (FastInit), or, from the last one, the page of the
    // highlighted bottom-bar item as new.
    void GoBack(bool unused = false);
    // Page 0 to 3 unless it is shown; anything else does nothing.
    void Go(int pos);
    void HideView();
    View* GetView(Type type) const;
    View* current() const { return currentView.Get(); }
    Type currentType() const { return m_currentType; }
    bool viewIsOpened() const { return m_viewIsOpened; }
    bool hasAnyOpen() const { return historyIndex >= 0; }
    // Re-opens the page of the highlighted bottom-bar item.
    void ShowAll();
    void ForceClose();
    void Reset();
    void ClearHistory();
    void ShowTopSafeArea();
    void ShowAllSafeArea();
    // Error recovery: back on the play page with the shell.
    void AcceptError();
    // Error recovery: the last opening again, and its history entry dropped.
    void CatchError();
    void ReloadView();
    void OpenChallenge(std::string userId, IView* owner);
    void ViewUserProfile(std::string userId);
    void UnsuscribeAll();
    void OnNetworkConnectionTurnedOn();
    void OnNetworkConnectionTurnedOff();

    int historyIndex = -1;
    std::array<Type, HISTORY_SIZE> history{};

private:
    static bool IsLayoutPage(Type type);

    UIManager* uiManager;
    const ViewsDatabase* database;
    engine::Ref<uikit::RectTransform> activeRT;
    engine::Ref<uikit::RectTransform> viewsPoolRT;
    engine::Ref<View> currentView;
    std::vector<engine::Ref<View>> viewsInPool;
    Type m_currentType = Type::NONE;
    bool m_viewIsOpened = false;
    Type lastType = Type::NONE;
    bool lastNew = false;
    bool lastClearFriendId = false;
    engine::Subscriptions m_goLayout;
    engine::Subscriptions m_confirm;
};

}  // namespace Quinterra
