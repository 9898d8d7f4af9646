/*
 * Runs the small components of the UI scenes: stepped and constant rotation, sprite and colour
 * switches, anchors, localized labels and an input filter. References come from the template or
 * are looked up on the component's own object when first needed, and a missing one is logged or
 * skipped instead of stopping the UI. Work that lasts while a component is enabled, such as the
 * rotation steps, the sign-in subscription and the input filter, starts in OnEnable and ends in
 * OnDisable. Button listeners stay attached instead.
 */
#include "ui/widgets.h"

#include <unicode/uchar.h>

#include "core/events_manager.h"
#include "core/localization_manager.h"
#include "core/log.h"
#include "core/orvel_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/uikit/animator.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/input_field.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace Quinterra {
namespace {

// The key's text in the player's language; the key itself while no manager holds the tables.
std::string Localized(std::string_view key, bool toUpper) {
    ORVELManager* manager = ORVELManager::Instance();
    // Either the manager or its tables may be absent; the key then comes back as it is, and
    // toUpper has no effect.
    LocalizationManager* localization = manager ? manager->localizationManager() : nullptr;
    return localization ? localization->GetLocalizedText(key, toUpper) : std::string(key);
}

// Returns nothing, so a void method can log and leave in one return statement.
void MissingPart(const engine::Component& component, std::string_view what) {
    Log::Show(std::string(what) + " missing on " + component.gameObject()->name(), Log::LogType::ERROR);
}

}  // namespace

// ---- RotatingAnimation -----------------------------------------------------------------------

void RotatingAnimation::OnEnable() { SetAnimationActive(true); }

void RotatingAnimation::OnDisable() { SetAnimationActive(false); }

void RotatingAnimation::SetAnimationActive(bool active) {
    // Stopping the old steps first keeps at most one coroutine running, however often this is
    // called with true.
    if (m_animation.isRunning()) StopCoroutine(m_animation);
    m_animation = {};
    if (!active || !isActiveAndEnabled()) return;
    // A missing image is only reported. The steps start anyway and begin to turn once an image is
    // set.
    if (!m_targetGraphic) MissingPart(*this, "RotatingAnimation: the target image");
    m_animation = StartCoroutine(Steps());
}

engine::Routine RotatingAnimation::Steps() {
    while (true) {
        co_await engine::WaitForEndOfFrame();
        m_currentTimePassed += engine::Time::deltaTime();
        // The velocity is tested first, which also avoids a division by zero. At 10 steps a second
        // a step is due after 0.1 s: with frames of 0.016 s, six give 0.096 and the seventh, at
        // 0.112, turns the image.
        if (m_velocity <= 0 || m_currentTimePassed < 1.0f / m_velocity) continue;
        // Time beyond the step is dropped, not carried over, so a long frame gives one step and
        // not several.
        m_currentTimePassed = 0;
        if (!m_targetGraphic) continue;
        engine::Transform* target = m_targetGraphic->transform();
        target->SetLocalEulerAngles({0, 0, target->localEulerAngles().z - m_rotationAngle});
    }
}

// ---- ConstantRotateAnim, SpinnerAnim ---------------------------------------------------------

void ConstantRotateAnim::FixedUpdate() {
    // The step time is added to the angles, not multiplied with them: an xRotation of 2 with a
    // step of 0.02 s turns 2.02 degrees, and an axis set to 0 still turns by 0.02.
    const float step = engine::Time::deltaTime();
    transform()->Rotate({xRotation + step, yRotation + step, zRotation + step});
}

void SpinnerAnim::FixedUpdate() {
    const engine::Quaternion q = transform()->rotation();
    transform()->Rotate({q.x, q.y, q.z + engine::Time::deltaTime()});
}

// ---- PageIndicator ---------------------------------------------------------------------------

void PageIndicator::SetActive(bool active) {
    // Looked up on first use and kept, so a caller can set the dot without waiting for a start-up
    // method.
    if (!m_image) m_image = GetComponent<uikit::Image>();
    if (!m_image) return MissingPart(*this, "PageIndicator: the image");
    m_image->SetSprite(active ? m_activeSprite : m_inactiveSprite);
}

// ---- AutomaticAnchors ------------------------------------------------------------------------

void AutomaticAnchors::Start() {
    m_Animator = GetComponent<uikit::Animator>();
    if (m_Animator) {
        // The random wait keeps several such objects from shining in step. The animator is checked
        // again inside because it may be gone by then.
        Invoke([this] {
            if (m_Animator) m_Animator->Play(SHINE);
        }, engine::Random::Range(0.0f, MAX_SHINE_WAIT));
    } else {
        MissingPart(*this, "AutomaticAnchors: the animator");
    }
    AnchorsFromOffsets();
}

// Turns pixel offsets into fractions of the parent. In a parent 200 wide, anchors 0 and 1 with
// offsets 20 and -20 become anchors 0.1 and 0.9.
void AutomaticAnchors::AnchorsFromOffsets() {
    auto* rect = dynamic_cast<uikit::RectTransform*>(transform());
    auto* parent = rect ? dynamic_cast<uikit::RectTransform*>(rect->parent()) : nullptr;
    if (!parent) return MissingPart(*this, "AutomaticAnchors: a rectangle under a rectangle");
    const engine::Vector2 size = parent->rect().size();
    // A parent without a size would mean dividing by zero, so the rectangle keeps its offsets.
    // Written as a negation, the test also catches a NaN.
    if (!(size.x > 0) || !(size.y > 0)) return;
    // All four values are read before anything is set, so the sums below use one consistent state.
    const engine::Vector2 offsetMin = rect->offsetMin();
    const engine::Vector2 offsetMax = rect->offsetMax();
    const engine::Vector2 anchorMin = rect->anchorMin();
    const engine::Vector2 anchorMax = rect->anchorMax();
    rect->SetAnchors({anchorMin.x + offsetMin.x / size.x, anchorMin.y + offsetMin.y / size.y},
                     {anchorMax.x + offsetMax.x / size.x, anchorMax.y + offsetMax.y / size.y});
    // The offsets are now part of the anchors; leaving them in place would count them twice.
    rect->SetOffsetMin(engine::Vector2::zero());
    rect->SetOffsetMax(engine::Vector2::zero());
    rect->SetPivot({0.5f, 0.5f});
}

// ---- PushNotificationBanner ------------------------------------------------------------------

void PushNotificationBanner::OnEnable() {
    const std::pair<engine::Ref<uikit::Text>*, const char*> labels[] = {
        {&headerText, HEADER}, {&bodyText, BODY}, {&yesText, YES}, {&noText, NO}};
    for (auto [label, key] : labels)
        if (*label) (*label)->SetText(Localized(key, true));
    // The buttons may go before the banner: its own delegates are dropped with it instead.
    const std::pair<engine::Ref<uikit::Button>*, engine::Delegate<void()>> buttons[] = {
        {&yesButton, engine::Delegate<void()>::From<&PushNotificationBanner::OnYes>(this)},
        {&noButton, engine::Delegate<void()>::From<&PushNotificationBanner::OnNo>(this)}};
    // Removing before adding keeps one listener per button, even after the banner has been enabled
    // many times; otherwise a press would run the handler once for each time.
    for (const auto& [button, handler] : buttons) {
        if (!*button) continue;
        (*button)->onClick.RemoveListener(handler);
        (*button)->onClick.AddListener(handler);
    }
}

void PushNotificationBanner::OnNo() { gameObject()->SetActive(false); }

// ---- CharInputValidator ----------------------------------------------------------------------

bool CharInputValidator::IsKept(char32_t c) {
    // The separator mask at the end adds what u_isWhitespace leaves out, such as the no-break
    // space.
    const auto code = static_cast<UChar32>(c);
    // The grave accent is a modifier symbol, kept on purpose.
    return c == U'`' || u_isWhitespace(code) || u_isalnum(code) || u_ispunct(code) ||
           (U_GET_GC_MASK(code) & U_GC_Z_MASK) != 0;
}

void CharInputValidator::OnEnable() {
    if (!m_inputField) m_inputField = GetComponent<uikit::InputField>();
    if (!m_inputField) return MissingPart(*this, "CharInputValidator: the input field");
    // Returning 0 drops the character. The lambda captures nothing, so it does not depend on this
    // component staying alive.
    m_inputField->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t { return IsKept(c) ? c : 0; };
}

void CharInputValidator::OnDisable() {
    // With no validator the field takes every character again, including symbols.
    if (m_inputField) m_inputField->onValidateInput = nullptr;
}

// ---- SelfLocalizedTextFiller -----------------------------------------------------------------

void SelfLocalizedTextFiller::Start() {
    localizedText = GetComponent<uikit::Text>();
    if (!localizedText) return MissingPart(*this, "SelfLocalizedTextFiller: the text");
    // Other labels keep their template text until the sign-in event fills them.
    if (isBeforeLoginText) Fill();
}

void SelfLocalizedTextFiller::OnEnable() {
    m_events.Add(EventsManager::OnUserLogged, engine::Delegate<void()>::From<&SelfLocalizedTextFiller::Fill>(this));
}

void SelfLocalizedTextFiller::OnDisable() { m_events.Clear(); }

void SelfLocalizedTextFiller::Fill() {
    // The subscription is made in OnEnable, so a sign-in can arrive before Start has found the
    // text.
    if (!localizedText) localizedText = GetComponent<uikit::Text>();
    if (localizedText) localizedText->SetText(Localized(gameObject()->name(), false));
}

// ---- NavigationBarItem -----------------------------------------------------------------------

void NavigationBarItem::SetIsActive(bool value) {
    // Stored before the event is raised, so a listener that asks IsActive gets the new state.
    m_active = value;
    OnStateChanged();
}

void NavigationBarItem::SetActive(bool active, float animTime) {
    // Leaving here means no event either, so repeated calls with the same state do not reach the
    // listeners.
    if (active == m_active) return;
    if (m_itemImage) m_itemImage->SetColor(active ? m_enabledColor : m_disabledColor);
    SetIsActive(active);
}

// ---- SectionPanelController ------------------------------------------------------------------

void SectionPanelController::Start() {
    if (leftButton) leftButton->onClick.AddListener(engine::Delegate<void()>::From<&SectionPanelController::ShowLeft>(this));
    if (rightButton) rightButton->onClick.AddListener(engine::Delegate<void()>::From<&SectionPanelController::ShowRight>(this));
}

void SectionPanelController::ShowSection(int page) {
    if (leftPanel) leftPanel->SetActive(page == 0);
    if (rightPanel) rightPanel->SetActive(page != 0);
    // Called after the panels have switched. Any page other than 0 counts as the right one, so
    // ShowSection(5) reports 1.
    if (listener) listener->SectionChanged(page == 0 ? 0 : 1);
}

}  // namespace Quinterra
