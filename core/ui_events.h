#pragma once
// The hub of the platform UI: building the UI (deploy events), navigation between the four
// layout pages (0 games, 1 play, 2 wallet, 3 league), the loading overlay and the answers of the
// common popups. Same rules as EventsManager: += appends, -= removes the last equal handler, a
// raise runs the handlers present when it began; main thread only.
//
// The loading overlay counts: each OnShowLoading adds a pending show; OnHideLoading(false) ends
// one and hides at none, OnHideLoading(true) clears them all. The overlay keeps the count.
#include <string>
#include <vector>

#include "core/hub_event.h"
#include "core/ui_types.h"

namespace Quinterra {

class UIEvents {
public:
    UIEvents() = delete;

    using RootItemDeploy = engine::Delegate<void()>;
    using ItemDeployed = engine::Delegate<void()>;
    using ManagerDeployed = engine::Delegate<void()>;
    using UIDeployed = engine::Delegate<void()>;
    using GoLayout = engine::Delegate<void(int item)>;
    using LayoutItemShown = engine::Delegate<void(int item)>;
    using ShowLoading = engine::Delegate<void()>;
    using HideLoading = engine::Delegate<void(bool forceHide)>;
    using LoadingProgress = engine::Delegate<void(float amount)>;
    using LoadingProgressCounter = engine::Delegate<void(int number, int total)>;
    using LayoutHideFull = engine::Delegate<void()>;
    using LayoutHideItems = engine::Delegate<void(const std::vector<LayoutManagerType>& types)>;
    using ViewHidden = engine::Delegate<void(ViewsManagerType type)>;
    using AvatarChoosen = engine::Delegate<void(int index)>;
    using InputSent = engine::Delegate<void(const std::string& value)>;
    using ConfirmSent = engine::Delegate<void()>;
    using AlertOK = engine::Delegate<void()>;
    using InfiniteScrollReady = engine::Delegate<void()>;

    static inline HubEvent<RootItemDeploy> OnRootEventDeployed;
    static inline HubEvent<ItemDeployed> OnItemDeploy;
    static inline HubEvent<ManagerDeployed> OnManagerDeployed;
    static inline HubEvent<UIDeployed> OnUIDeployed;
    static inline HubEvent<GoLayout> OnGoLayout;
    static inline HubEvent<LayoutItemShown> OnLayoutItemShown;
    static inline HubEvent<ShowLoading> OnShowLoading;
    static inline HubEvent<HideLoading> OnHideLoading;
    static inline HubEvent<LoadingProgress> OnLoadingProgress;
    static inline HubEvent<LoadingProgressCounter> OnLoadingProgressCounter;
    // Has no raise operation.
    static inline HubEvent<LayoutHideFull> OnLayoutHideFull;
    static inline HubEvent<LayoutHideItems> OnLayoutHideItems;
    static inline HubEvent<ViewHidden> OnViewHidden;
    static inline HubEvent<AvatarChoosen> OnAvatarChoosen;
    static inline HubEvent<InputSent> OnInputSent;
    static inline HubEvent<ConfirmSent> OnConfirmSent;
    static inline HubEvent<AlertOK> OnAlertOk;
    static inline HubEvent<InfiniteScrollReady> OnInfiniteScrollReady;

    static void Trigger_RootItemDeployed() { OnRootEventDeployed(); }
    static void Trigger_ItemDeployed() { OnItemDeploy(); }
    static void Trigger_ManagerDeployed() { OnManagerDeployed(); }
    static void Trigger_UIDeployed() { OnUIDeployed(); }
    static void Trigger_GoLayout(int item) { OnGoLayout(item); }
    static void Trigger_LayoutItemShown(int item) { OnLayoutItemShown(item); }
    static void Trigger_ShowLoading() { OnShowLoading(); }
    static void Trigger_HideLoading(bool forceHide) { OnHideLoading(forceHide); }
    static void Trigger_UpdateLoadingProgress(float amount) { OnLoadingProgress(amount); }
    static void Trigger_UpdateLoadingProgressCounter(int number, int total) { OnLoadingProgressCounter(number, total); }
    static void Trigger_LayoutHideItems(const std::vector<LayoutManagerType>& types) { OnLayoutHideItems(types); }
    static void Trigger_ViewHidden(ViewsManagerType type) { OnViewHidden(type); }
    static void Trigger_AvatarChoosen(int index) { OnAvatarChoosen(index); }
    static void Trigger_InputSent(const std::string& value) { OnInputSent(value); }
    static void Trigger_ConfirmSent() { OnConfirmSent(); }
    static void Trigger_AlertOK() { OnAlertOk(); }
    static void Trigger_InfiniteScrollReady() { OnInfiniteScrollReady(); }
};

}  // namespace Quinterra
