#pragma once
// Small components the UI scenes place: spinners, the bottom bar's items, page dots, an input
// filter, self-localizing labels, the push-notification banner, a two-tab switcher and the
// empty-list row. Each reads the references and tuning values its template gives it.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/subscriptions.h"
#include "platform/uikit/color.h"

namespace engine {
class GameObject;
}
namespace uikit {
class Animator;
class Button;
class Image;
class InputField;
class Sprite;
class Text;
}  // namespace uikit

namespace Quinterra {

// Turns the target image clockwise in whole steps of `m_rotationAngle`, `m_velocity` steps a
// second, from the end of each frame while enabled.
class RotatingAnimation : public engine::Behaviour {
public:
    float m_rotationAngle = 0;
    engine::Ref<uikit::Image> m_targetGraphic;
    float m_velocity = 10;

    // true restarts the steps, false stops them.
    void SetAnimationActive(bool active);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Steps();

    engine::Coroutine m_animation;
    float m_currentTimePassed = 0;
};

// Each physics step turns the object by (xRotation, yRotation, zRotation) plus the step time
// degrees about its own axes.
class ConstantRotateAnim : public engine::Behaviour {
public:
    float xRotation = 0;
    float yRotation = 0;
    float zRotation = 0;

    void FixedUpdate() override;
};

// Each physics step turns the object by its own rotation's (x, y, z + step time) degrees.
class SpinnerAnim : public engine::Behaviour {
public:
    void FixedUpdate() override;
};

// A page dot: the active or the inactive sprite on the image of its object.
class PageIndicator : public engine::Behaviour {
public:
    std::shared_ptr<uikit::Sprite> m_activeSprite;
    std::shared_ptr<uikit::Sprite> m_inactiveSprite;

    void SetActive(bool active);

private:
    engine::Ref<uikit::Image> m_image;
};

// When it starts, turns its rectangle's offsets into anchors (so it scales with its parent) and
// plays the animator's "Shine" state after a random wait of up to 35 s.
class AutomaticAnchors : public engine::Behaviour {
public:
    static constexpr const char* SHINE = "Shine";
    static constexpr float MAX_SHINE_WAIT = 35.0f;

    void Start() override;

private:
    void AnchorsFromOffsets();

    engine::Ref<uikit::Animator> m_Animator;
};

// The banner that tells push notifications are off; its no button hides it and its yes button
// does nothing yet.
class PushNotificationBanner : public engine::Behaviour {
public:
    static constexpr const char* HEADER = "#PUSH_NOTIFICATIONS-DEACTIVATED";
    static constexpr const char* BODY = "#CANT_RECEIVE_NOTIFICATIONS";
    static constexpr const char* YES = "#PRESS_HERE_TO_CORRECT";
    static constexpr const char* NO = "#REJECT";

    engine::Ref<uikit::Button> yesButton;
    engine::Ref<uikit::Button> noButton;
    engine::Ref<uikit::Text> headerText;
    engine::Ref<uikit::Text> bodyText;
    engine::Ref<uikit::Text> yesText;
    engine::Ref<uikit::Text> noText;

    void OnEnable() override;

private:
    void OnYes() {}
    void OnNo();
};

// Keeps typed white space, letters, digits, punctuation, separators and "`" in the input field
// of its object; drops symbols ("+", "$", "^") and emoji.
class CharInputValidator : public engine::Behaviour {
public:
    engine::Ref<uikit::InputField> m_inputField;

    static bool IsKept(char32_t c);

    void OnEnable() override;
    void OnDisable() override;
};

// A label that shows the localization of its object's name: at start when it is shown before
// sign-in, and at every sign-in while enabled.
class SelfLocalizedTextFiller : public engine::Behaviour {
public:
    engine::Ref<uikit::Text> localizedText;
    bool isBeforeLoginText = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fill();

    engine::Subscriptions m_events;
};

// One button of the bottom navigation bar, tinted by its state.
class NavigationBarItem : public engine::Behaviour {
public:
    engine::Ref<uikit::Image> m_itemImage;
    uikit::Color m_enabledColor = uikit::Color::white();
    uikit::Color m_disabledColor = uikit::Color::white();
    engine::Ref<uikit::Button> ButtonItem;
    engine::Event<> OnStateChanged;

    bool IsActive() const { return m_active; }
    // Raises OnStateChanged, changed or not.
    void SetIsActive(bool value);
    // Nothing when the state is already `active`; else the colour, then IsActive. animTime is
    // not used.
    void SetActive(bool active, float animTime);
    void Disactivate() { SetActive(false, 0); }

private:
    bool m_active = false;
};

class ISectionPanel {
public:
    virtual ~ISectionPanel() = default;
    // 0 the left section, 1 the right one.
    virtual void SectionChanged(int page) = 0;
};

// Two tabs: the left button shows the left panel, the right button the right one, and the
// listener (when set) is told which.
class SectionPanelController : public engine::Behaviour {
public:
    ISectionPanel* listener = nullptr;  // owned by the scene, outlives the controller
    engine::Ref<uikit::Button> leftButton;
    engine::Ref<uikit::Button> rightButton;
    engine::Ref<engine::GameObject> leftPanel;
    engine::Ref<engine::GameObject> rightPanel;

    void ShowSection(int page);

    void Start() override;

private:
    void ShowLeft() { ShowSection(0); }
    void ShowRight() { ShowSection(1); }
};

// The row a list shows when it has nothing to list.
class NoTournamentItem : public engine::Behaviour {
public:
    engine::Ref<uikit::Text> noAvailableText;
};

}  // namespace Quinterra
