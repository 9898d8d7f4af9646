/*
 * Keeps the popups in a pool parent and moves the chosen one under the active container while it
 * is shown, so opening and closing never create or destroy an instance. Deploy must run first,
 * because every opening is refused until the active container exists. OpenPopup hides the current
 * popup, shows the new one and records its type at historyIndex; GoBack steps that index down and
 * reopens the entry it lands on. A refused opening leaves the shown popup and the history
 * untouched, and sets a flag that makes Populate do nothing until an opening goes through.
 */
#include "ui/pops_manager.h"

#include <algorithm>

#include "core/log.h"
#include "core/orvel_events.h"
#include "core/ui_events.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/rect_transform.h"
#include "ui/ui_manager.h"
#include "ui/ui_utilities.h"

namespace Quinterra {

PopsManager::PopsManager(UIManager* ui, const PopsupsDatabase* db) : uiManager(ui), database(db) {
    history.fill(Type::NONE);
    m_subscriptions.Add(OrvelEvents::OnOrvelExit, [this] { Reset(); });
}

PopsManager::~PopsManager() = default;

void PopsManager::Deploy() {
    uikit::RectTransform* area = uiManager ? uiManager->deployArea.Get() : nullptr;
    uikit::RectTransform* pool = uiManager ? uiManager->poolDeployArea.Get() : nullptr;
    activePopupRT = UIUtilities::CreateFullSizeContainer(area, "Popups");
    popupsPoolRT = UIUtilities::CreateFullSizeContainer(pool, "Popups");
    UIEvents::Trigger_RootItemDeployed();
    if (uiManager && activePopupRT) {
        m_backGroundFade = engine::Object::Instantiate(uiManager->BackgroundPopupFace, activePopupRT.Get());
        if (m_backGroundFade)
            m_backGroundFade->SetActive(false);
        else
            Log::Show("PopsManager: no dimming layer template " + uiManager->BackgroundPopupFace, Log::LogType::ERROR);
    }
    if (database && popupsPoolRT) {
        popsInPool.clear();
        popsInPool.reserve(database->totalItems());
        for (const std::string& name : database->items) {
            engine::GameObject* instance = engine::Object::Instantiate(name, popupsPoolRT.Get());
            PopUp* popup = instance ? instance->GetComponent<PopUp>() : nullptr;
            if (!instance) {
                Log::Show("PopsManager: no popup template " + name, Log::LogType::ERROR);
            } else {
                instance->SetName(name);
                if (!popup) Log::Show("PopsManager: the template " + name + " holds no popup", Log::LogType::ERROR);
            }
            // A template without a popup still takes a slot, as an empty Ref, so the pool keeps
            // the order and length of the database. GetPopup skips such slots.
            popsInPool.emplace_back(popup);
            UIEvents::Trigger_ItemDeployed();
        }
    }
    UIEvents::Trigger_ManagerDeployed();
}

PopUp* PopsManager::GetPopup(Type type) const {
    for (const engine::Ref<PopUp>& popup : popsInPool)
        if (popup && popup->type == type) return popup.Get();
    return nullptr;
}

std::optional<PopsManager::Type> PopsManager::currentType() const {
    if (PopUp* popup = current()) return popup->type;
    return std::nullopt;
}

// The event lives inside the popup, so its address is paired with a Ref to that popup; a type
// without one gives an empty result.
PopupOpener::DroppedEvent PopsManager::Dropped(Type type) {
    PopUp* popup = GetPopup(type);
    if (!popup) return {};
    return {engine::Ref<engine::Object>(popup), &popup->OnDropped};
}

bool PopsManager::Refuse(const char* why, Type type) {
    // The caller's Populate would reach whatever is shown instead.
    m_dropPopulate = true;
    Log::Show("PopsManager: " + PopupTypeName(type) + " not opened: " + why, Log::LogType::WARNING);
    return false;
}

bool PopsManager::OpenPopup(Type type, bool isNew) {
    if (uiManager && uiManager->NoNetworkShown()) return Refuse("the no-network alert is up", type);
    PopUp* popup = GetPopup(type);
    if (!popup || !activePopupRT) return Refuse("no popup of that type", type);
    // Both refusals come before this hide, so a failed opening never takes away the popup already
    // on screen. Hiding also switches the dimming layer off, which is why it is switched on again
    // further down.
    if (currentPopup) HidePopup();
    m_dropPopulate = false;
    popup->gameObject()->SetActive(false);
    popup->transform()->SetParent(activePopupRT.Get(), false);
    popup->transform()->SetLocalScale(engine::Vector3::one());
    if (auto* rect = popup->gameObject()->GetComponent<uikit::RectTransform>()) {
        rect->SetSizeDelta(engine::Vector2::zero());
        rect->SetAnchoredPosition(engine::Vector2::zero());
    }
    popup->gameObject()->SetActive(true);
    currentPopup = popup;
    if (isNew) {
        // With ten slots, index 9 means full: the entries shift down by one, the index becomes 8,
        // and the increment below brings it back to 9 for the new type.
        if (historyIndex >= HISTORY_SIZE - 1) {
            // A full history forgets its oldest entry; that popup is no longer coming back.
            const Type oldest = history.front();
            std::move(history.begin() + 1, history.end(), history.begin());
            history.back() = Type::NONE;
            historyIndex = HISTORY_SIZE - 2;
            PopUp* dropped = GetPopup(oldest);
            const bool stillBelow = std::find(history.begin(), history.end(), oldest) != history.end();
            // The oldest popup is not told it was dropped when it is the one being opened, or when
            // a later entry still holds its type, since going back can then still reach it.
            if (dropped && dropped != popup && !stillBelow) dropped->OnDropped();
        }
        ++historyIndex;
    } else {
        // A reopening keeps the index GoBack chose. From an empty history, where it is -1, it
        // becomes 0 so that the write below stays inside the array.
        historyIndex = std::max(historyIndex, 0);
    }
    // Init is virtual and runs concrete popup code; the Ref shows whether the popup survived it
    // before the pointer is used again.
    engine::Ref<PopUp> opened(popup);
    popup->Init();
    if (!opened) return false;
    history[historyIndex] = type;
    popup->AnalyzeShow();
    if (m_backGroundFade) m_backGroundFade->SetActive(true);
    return true;
}

void PopsManager::Populate(PopulateArgs args) {
    if (m_dropPopulate) {
        Log::Show("PopsManager: populate dropped after a refused opening", Log::LogType::WARNING);
        return;
    }
    if (PopUp* popup = current()) popup->Populate(std::move(args));
}

// With A at 0 and B at 1, the index drops to 0 and A is shown again; the next call reaches -1 and
// hides A. Resetting to -1 keeps repeated calls from sinking lower. Entries above the index stay
// in the array until they are overwritten, so only those up to historyIndex count.
void PopsManager::GoBack() {
    --historyIndex;
    if (historyIndex < 0) {
        historyIndex = -1;
        HidePopup();
        return;
    }
    const Type type = history[historyIndex];
    if (type != Type::NONE) OpenPopup(type, false);
}

void PopsManager::HidePopup() {
    PopUp* popup = current();
    if (!popup || popup->type == Type::NONE) return;
    engine::Ref<PopUp> hidden(popup);
    popup->gameObject()->SetActive(false);
    if (popupsPoolRT) popup->transform()->SetParent(popupsPoolRT.Get(), false);
    popup->gameObject()->SetActive(true);
    if (hidden) hidden->AnalyzeHide();
    currentPopup.Reset();
    if (m_backGroundFade) m_backGroundFade->SetActive(false);
}

// The popups are collected first, because hiding and clearing erase the very state they are read
// from. OnDropped is raised last, so a handler finds no popup shown and an empty history.
void PopsManager::ForceClose(PopUp* answered) {
    std::vector<engine::Ref<PopUp>> dropped;
    auto drop = [&](PopUp* popup) {
        if (!popup || popup == answered) return;
        // A type can stand in the history more than once: for A, B, A with A shown, A is collected
        // a single time and hears one OnDropped.
        for (const engine::Ref<PopUp>& seen : dropped)
            if (seen.Get() == popup) return;
        dropped.emplace_back(popup);
    };
    drop(current());
    for (int i = 0; i <= std::min(historyIndex, HISTORY_SIZE - 1); ++i) drop(GetPopup(history[i]));
    HidePopup();
    ClearHistory();
    for (const engine::Ref<PopUp>& popup : dropped)
        if (popup) popup->OnDropped();
}

void PopsManager::ClearHistory() {
    history.fill(Type::NONE);
    historyIndex = -1;
}

}  // namespace Quinterra
