#pragma once
// The loading layer over the whole platform UI: shown while at least one show request is
// outstanding (UIEvents::Trigger_ShowLoading / Trigger_HideLoading).
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/subscriptions.h"
#include "platform/engine/template_registry.h"

namespace engine {
class GameObject;
}

namespace Quinterra {

class RotatingAnimation;

class Loading : public engine::Behaviour {
public:
    engine::Ref<RotatingAnimation> m_animationSpinner;

    // Hears the two loading events and starts hidden.
    void Init();
    void Show();
    // A forced hide drops every outstanding show; a hide while hidden changes nothing.
    void Hide(bool forceHide);

    int queue() const { return m_loadingQueue; }
    bool isActive() const { return m_isActive; }

    // The template: a full-screen dimmer with the spinner in its middle.
    static void BuildTemplate(engine::GameObject& root);

private:
    void SetVisible(bool visible);

    int m_loadingQueue = 0;
    bool m_isActive = false;
    engine::Subscriptions m_events;
};

inline constexpr engine::TemplateHandle<Loading> LoadingTemplate{"Loading", &Loading::BuildTemplate};

}  // namespace Quinterra
