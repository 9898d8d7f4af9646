#pragma once
// The base of every popup of the platform UI, the popups database and the dimming layer behind
// the shown popup.
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform_ui.h"
#include "core/so_view_event.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"
#include "ui/view.h"

namespace uikit {
class Button;
}

namespace Quinterra {

class PopsManager;

// The popup templates of the UI scene, one pooled instance each, in this order.
struct PopsupsDatabase {
    std::vector<std::string> items;
    std::size_t totalItems() const { return items.size(); }
};

// The name of a popup type as analytics reports it ("ALERT"); "" outside the table.
std::string PopupTypeName(PopupOpener::Type type);

class PopUp : public engine::Behaviour, public IView, public ILocalizable, protected PlatformRefs {
public:
    using Type = PopupOpener::Type;

    // Template data.
    Type type = Type::NONE;
    engine::Ref<uikit::Button> closeButton;
    // Show and hide notices for analytics; may be empty.
    Analytics::SO_ViewEvent* PopupEvent = nullptr;

    // Raised by the base GoBack.
    engine::Event<> OnClose;
    // Raised once when the popup manager closes this popup unanswered (ForceClose, Reset, a full
    // history): whoever waits for its answer removes its handlers here.
    engine::Event<> OnDropped;

    // Dismissing this popup closes every popup instead of stepping back.
    bool useForceClose = false;
    std::int32_t NetworkConnectionStatus = 0;
    std::string playerLanguage;

    // Takes the references on the first call (after the global unsubscribe, on the next one)
    // and clears useForceClose; later calls only refresh the player's language.
    virtual void Init();
    void Localize() override {}
    void ClearListeners() override {}
    void Populate(PopulateArgs args) override {}
    void GoBack() override { OnClose(); }

    void OnNetworkConnectionTurnedOn() {}
    void OnNetworkConnectionTurnedOff() {}
    void SetOwner(IView* owner) { m_owner = owner; }
    IView* owner() const { return m_owner; }
    void AnalyzeShow();
    void AnalyzeHide();
    void SetLanguage();

protected:
    // The dismissal of a concrete popup: every popup closed when useForceClose is set, else one
    // step back; then useForceClose is cleared.
    void Dismiss();
    // The global unsubscribe: drops the references.
    virtual void UnSuscribe();

    IView* m_owner = nullptr;

private:
    engine::Subscriptions m_unsubscribe;
};

// The dimming layer behind the shown popup: the root's size plus 100 in height, the first time
// it is shown.
class PopUpBackgroundFade : public engine::Behaviour {
public:
    void OnEnable() override;
    static void BuildTemplate(engine::GameObject& root);

private:
    bool m_sized = false;
};

inline constexpr engine::TemplateHandle<PopUpBackgroundFade> BackgroundPopupFaceTemplate{
    "BackgroundPopupFace", &PopUpBackgroundFade::BuildTemplate};

}  // namespace Quinterra
