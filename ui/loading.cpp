/*
 * Counts show requests and keeps a dimmer with a spinner active until the count is back at zero.
 * Init connects the two loading events to Show and Hide, which change visibility only on the first
 * show and the last hide. Until Init has run, the events do not reach the layer.
 */
#include "ui/loading.h"

#include "core/ui_events.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/view_kit.h"
#include "ui/widgets.h"

namespace Quinterra {

void Loading::Init() {
    // Dropping old subscriptions first keeps a repeated Init from counting each request twice.
    m_events.Clear();
    m_events.Add(UIEvents::OnShowLoading, [this] { Show(); });
    m_events.Add(UIEvents::OnHideLoading, [this](bool forceHide) { Hide(forceHide); });
    m_loadingQueue = 0;
    m_isActive = false;
    SetVisible(false);
}

void Loading::Show() {
    ++m_loadingQueue;
    if (m_isActive) return;
    m_isActive = true;
    SetVisible(true);
}

// After two shows, one plain hide leaves the count at 1 and the layer stays up; the second hide,
// or a single forced one, takes it down.
void Loading::Hide(bool forceHide) {
    if (!m_isActive) return;
    if (forceHide) m_loadingQueue = 0;
    else --m_loadingQueue;
    if (m_loadingQueue > 0) return;
    m_loadingQueue = 0;
    m_isActive = false;
    SetVisible(false);
}

void Loading::SetVisible(bool visible) {
    gameObject()->SetActive(visible);
    if (m_animationSpinner) {
        m_animationSpinner->gameObject()->SetActive(visible);
        m_animationSpinner->SetAnimationActive(visible);
    }
}

void Loading::BuildTemplate(engine::GameObject& root) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetSizeDelta(engine::Vector2::zero());
    // Catches every press while something loads.
    root.AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().dimmer);
    uikit::RectTransform* spinner = uikit::Band("Spinner", root.transform(), {0.46f, 0.48f}, {0.54f, 0.52f});
    auto* image = spinner->gameObject()->AddComponent<uikit::Image>();
    image->SetColor(uikit::DefaultTheme().buttonFace);
    // The spinner ignores presses, so they land on the dimmer behind it.
    image->SetRaycastTarget(false);
    auto* animation = spinner->gameObject()->AddComponent<RotatingAnimation>();
    animation->m_targetGraphic = image;
    root.AddComponent<Loading>()->m_animationSpinner = animation;
}

}  // namespace Quinterra
