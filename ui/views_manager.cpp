#include "ui/views_manager.h"

#include <algorithm>

#include "core/log.h"
#include "core/orvel_manager.h"
#include "core/ui_events.h"
#include "data/data_manager.h"
#include "data/friends_records.h"
#include "data/player_records.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/rect_transform.h"
#include "ui/layout_link.h"
#include "ui/ui_manager.h"
#include "ui/ui_utilities.h"

namespace Quinterra {
namespace {

DataManager* Hub() {
    ORVELManager* manager = ORVELManager::Instance();
    return manager ? manager->dataManager.get() : nullptr;
}

// Page 0 to 3 and its view.
constexpr ViewsManagerType kPages[] = {ViewsManagerType::LAYOUT_GAMES, ViewsManagerType::LAYOUT_PLAY,
                                       ViewsManagerType::LAYOUT_WALLET, ViewsManagerType::LAYOUT_LEAGUE};

}  // namespace

ViewsManager::ViewsManager(UIManager* ui, const ViewsDatabase* db) : uiManager(ui), database(db) {
    history.fill(Type::NONE);
}

ViewsManager::~ViewsManager() = default;

bool ViewsManager::IsLayoutPage(Type type) { return type >= Type::LAYOUT_GAMES && type <= Type::LAYOUT_LEAGUE; }

void ViewsManager::Deploy() {
    m_goLayout.Clear();
    m_goLayout.Add(UIEvents::OnGoLayout, [this](int pos) { Go(pos); });
    uikit::RectTransform* area = uiManager ? uiManager->deployArea.Get() : nullptr;
    uikit::RectTransform* pool = uiManager ? uiManager->poolDeployArea.Get() : nullptr;
    activeRT = UIUtilities::CreateFullSizeContainer(area, "Views");
    // Views lie under the layout shell, the side menus, the popups and the loading layer.
    if (activeRT) activeRT->SetAsFirstSibling();
    viewsPoolRT = UIUtilities::CreateFullSizeContainer(pool, "Views");
    UIEvents::Trigger_RootItemDeployed();
    if (database && viewsPoolRT) {
        viewsInPool.clear();
        viewsInPool.reserve(database->totalItems());
        for (const std::string& name : database->items) {
            engine::GameObject* instance = engine::Object::Instantiate(name, viewsPoolRT.Get());
            View* view = instance ? instance->GetComponent<View>() : nullptr;
            if (!instance) {
                Log::Show("ViewsManager: no view template " + name, Log::LogType::ERROR);
            } else {
                instance->SetName(name);
                if (!view) Log::Show("ViewsManager: the template " + name + " holds no view", Log::LogType::ERROR);
            }
            viewsInPool.emplace_back(view);
            UIEvents::Trigger_ItemDeployed();
        }
    }
    OpenView(Type::LAYOUT_PLAY, true, true);
    UIEvents::Trigger_ManagerDeployed();
}

View* ViewsManager::GetView(Type type) const {
    for (const engine::Ref<View>& view : viewsInPool)
        if (view && view->type == type) return view.Get();
    return nullptr;
}

void ViewsManager::OpenView(Type type, bool isNew, bool clearFriendId) {
    lastType = type;
    lastNew = isNew;
    lastClearFriendId = clearFriendId;
    m_viewIsOpened = false;
    if (currentView) HideView();
    if (clearFriendId) {
        if (DataManager* hub = Hub()) hub->ResetChallenge();
    }
    View* view = GetView(type);
    if (view && activeRT) {
        auto* rect = view->gameObject()->GetComponent<uikit::RectTransform>();
        view->gameObject()->SetActive(false);
        view->transform()->SetLocalScale(engine::Vector3::one());
        view->transform()->SetParent(activeRT.Get(), false);
        if (rect) {
            rect->SetSizeDelta(engine::Vector2::zero());
            rect->SetAnchoredPosition(engine::Vector2::zero());
        }
        view->gameObject()->SetActive(true);
        ShowTopSafeArea();
        engine::Ref<View> opened(view);
        if (isNew) {
            view->Init();
            if (!opened) return;
            if (historyIndex >= HISTORY_SIZE - 1) {
                // A full history forgets its oldest entry.
                std::move(history.begin() + 1, history.end(), history.begin());
                history.back() = Type::NONE;
                historyIndex = HISTORY_SIZE - 2;
            }
            ++historyIndex;
        } else {
            view->FastInit();
            if (!opened) return;
            historyIndex = std::max(historyIndex, 0);
        }
        view->AnalyzeShow();
        currentView = view;
        m_currentType = type;
        history[historyIndex] = type;
    } else if (!view) {
        Log::Show("ViewsManager: no view of type " + ViewTypeName(type), Log::LogType::WARNING);
    }
    LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr;
    if (view && IsLayoutPage(view->type)) {
        if (layout) layout->ShowAll();
        ShowAllSafeArea();
    } else if (layout) {
        layout->OnSafeAreaHideBottom();
    }
    m_viewIsOpened = true;
}

void ViewsManager::GoBack(bool) {
    if (View* view = current()) view->ResetPopulateInfo();
    if (historyIndex >= 0) history[historyIndex] = Type::NONE;
    --historyIndex;
    if (historyIndex < 0) {
        historyIndex = -1;
        HideView();
        LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr;
        if (layout) layout->ShowAll();
        Go(layout ? layout->GetItemShown() : LayoutLink::NONE_SHOWN);
        return;
    }
    const Type type = history[historyIndex];
    if (type == Type::NONE) return;
    DataManager* hub = Hub();
    OpenView(type, false, !(hub && hub->IsChallengingFriend()));
}

void ViewsManager::Go(int pos) {
    if (pos < 0 || pos > 3) return;
    const Type page = kPages[pos];
    View* shown = current();
    if (!shown || shown->type != page) OpenView(page, true, true);
}

void ViewsManager::HideView() {
    View* view = current();
    if (!view || view->type == Type::NONE) return;
    const Type type = view->type;
    engine::Ref<View> hidden(view);
    view->gameObject()->SetActive(false);
    if (viewsPoolRT) view->transform()->SetParent(viewsPoolRT.Get(), false);
    view->gameObject()->SetActive(true);
    if (hidden) hidden->AnalyzeHide();
    UIEvents::Trigger_ViewHidden(type);
    currentView.Reset();
    m_currentType = Type::NONE;
}

void ViewsManager::ShowAll() {
    LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr;
    UIEvents::Trigger_GoLayout(layout ? layout->GetItemShown() : LayoutLink::NONE_SHOWN);
}

void ViewsManager::ForceClose() {
    if (View* view = current()) view->ResetPopulateInfo();
    ClearHistory();
    HideView();
}

void ViewsManager::Reset() {
    HideView();
    ClearHistory();
}

void ViewsManager::ClearHistory() {
    history.fill(Type::NONE);
    historyIndex = -1;
}

void ViewsManager::ShowTopSafeArea() {
    if (LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr) layout->OnSafeAreaShowTop();
}

void ViewsManager::ShowAllSafeArea() {
    if (LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr) layout->OnSafeAreaShowAll();
}

void ViewsManager::AcceptError() {
    m_confirm.Clear();
    HideView();
    ClearHistory();
    if (LayoutLink* layout = uiManager ? uiManager->layoutLink : nullptr) layout->ShowAll();
    UIEvents::Trigger_GoLayout(1);
    UIEvents::Trigger_LayoutItemShown(1);
}

void ViewsManager::CatchError() {
    m_confirm.Clear();
    OpenView(lastType, lastNew, lastClearFriendId);
    ReloadView();
}

void ViewsManager::ReloadView() {
    if (historyIndex >= 0) history[historyIndex] = Type::NONE;
    historyIndex = std::max(historyIndex - 1, -1);
}

void ViewsManager::OpenChallenge(std::string userId, IView* owner) {
    if (DataManager* hub = Hub()) hub->StartNewChallengeProcess(std::move(userId), "");
    OpenView(Type::CHALLENGE, true, false);
    if (owner) {
        if (View* challenge = GetView(Type::CHALLENGE)) challenge->SetOwner(owner);
    }
}

void ViewsManager::ViewUserProfile(std::string userId) {
    DataManager* hub = Hub();
    const bool own = hub && userId == hub->GetPlayerData().playerId;
    OpenView(own ? Type::MY_PROFILE : Type::OTHER_PROFILE, true, true);
    View* shown = current();
    if (!shown) return;
    if (own) {
        shown->Populate({userId});
        return;
    }
    FriendsData friendData;
    friendData.friendId = userId;
    shown->Populate({userId, friendData});
}

void ViewsManager::UnsuscribeAll() { m_goLayout.Clear(); }

void ViewsManager::OnNetworkConnectionTurnedOn() {
    if (View* view = current()) view->OnNetworkConnectionTurnedOn();
}

void ViewsManager::OnNetworkConnectionTurnedOff() {
    if (View* view = current()) view->OnNetworkConnectionTurnedOff();
}

}  // namespace Quinterra
