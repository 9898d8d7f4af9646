#pragma once
// The popups of the platform UI: one pooled instance of every popup template, at most one shown
// over the dimming layer, and a short history of types so that closing a popup brings back the
// one below it. Callers open, then populate; an opening refused (under the no-network alert, or
// for a type without a popup) answers false and drops the Populate that follows it.
#include <array>
#include <optional>

#include "core/platform_ui.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"
#include "ui/pop_up.h"

namespace engine {
class GameObject;
}
namespace uikit {
class RectTransform;
}

namespace Quinterra {

class UIManager;

class PopsManager : public PopupOpener {
public:
    using PopupOpener::Type;
    static constexpr int HISTORY_SIZE = 10;

    // Leaving the platform UI (OrvelEvents::OnOrvelExit) closes every popup.
    explicit PopsManager(UIManager* ui = nullptr, const PopsupsDatabase* db = nullptr);
    ~PopsManager() override;
    PopsManager(const PopsManager&) = delete;
    PopsManager& operator=(const PopsManager&) = delete;

    // Containers "Popups" under the root's deploy and pool areas, the dimming layer, one popup
    // per template, then UIEvents::Trigger_ManagerDeployed.
    void Deploy();
    // Shows the pooled popup of `type` (current before its Init runs); false when nothing opened.
    bool OpenPopup(Type type, bool isNew) override;
    // To the shown popup; dropped (logged) after a refused opening.
    void Populate(PopulateArgs args) override;
    // The previous history entry shown again (unpopulated), or none.
    void GoBack();
    void HidePopup();
    // Hides the shown popup and empties the history; every popup dropped unanswered hears
    // OnDropped, but not `answered`, whose own dismissal asked for this.
    void ForceClose(PopUp* answered = nullptr);
    void Reset() { ForceClose(); }
    void ClearHistory();
    PopUp* GetPopup(Type type) const;
    PopUp* current() const { return currentPopup.Get(); }
    std::optional<Type> currentType() const override;
    DroppedEvent Dropped(Type type) override;
    // At least two entries.
    bool hasAnyOpen() const { return historyIndex > 0; }
    engine::GameObject* BackGroundFade() const { return m_backGroundFade.Get(); }

    int historyIndex = -1;
    std::array<Type, HISTORY_SIZE> history{};

private:
    bool Refuse(const char* why, Type type);

    UIManager* uiManager;
    const PopsupsDatabase* database;
    engine::Ref<uikit::RectTransform> activePopupRT;
    engine::Ref<uikit::RectTransform> popupsPoolRT;
    engine::Ref<PopUp> currentPopup;
    std::vector<engine::Ref<PopUp>> popsInPool;
    engine::Ref<engine::GameObject> m_backGroundFade;
    bool m_dropPopulate = false;
    engine::Subscriptions m_subscriptions;
};

}  // namespace Quinterra
