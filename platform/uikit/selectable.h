#pragma once
// Interactive widgets. A Selectable is interactable when its own switch and every canvas group
// above it allow it; its state (normal, highlighted, pressed, selected, disabled) tints its
// target graphic through the graphic's cross-fade, swaps its sprite, or sets an animator
// trigger. Widget events follow the toolkit's listener rules (engine::WidgetEvent).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/event.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/graphic.h"

namespace uikit {

class Text;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    bool operator==(const ColorBlock&) const = default;
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;

    bool operator==(const SpriteState&) const = default;
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";

    bool operator==(const AnimationTriggers&) const = default;
};

// The state a copy of a Selectable carries: a field added here is copied with the rest.
struct SelectableSettings {
    enum class Transition { None, ColorTint, SpriteSwap, Animation };

    bool m_interactable = true;
    Transition m_transition = Transition::ColorTint;
    ColorBlock m_colors;
    SpriteState m_spriteState;
    AnimationTriggers m_triggers;

    bool operator==(const SelectableSettings&) const = default;
};

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   protected SelectableSettings {
public:
    using Transition = SelectableSettings::Transition;
    // What a copy made by Instantiate carries over.
    const SelectableSettings& settings() const { return *this; }
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // The own switch and every canvas group above.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic when it is an Image.
    Image* image() const;

    Transition transition() const { return m_transition; }
    void SetTransition(Transition transition);
    const ColorBlock& colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& spriteState() const { return m_spriteState; }
    void SetSpriteState(const SpriteState& state) { m_spriteState = state; }
    const AnimationTriggers& animationTriggers() const { return m_triggers; }
    void SetAnimationTriggers(const AnimationTriggers& triggers) { m_triggers = triggers; }

    SelectionState currentSelectionState() const;
    // Makes this the event system's selected object.
    virtual void Select();

    // A canvas group above changed what it allows.
    void OnCanvasGroupChanged();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void CopyStateFrom(const engine::Component& original) override;

protected:
    Selectable() = default;
    // Moves the target graphic to the state's look; `instant` skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransition(bool instant);
    bool isPointerDown() const { return m_pointerDown; }

private:
    engine::Ref<Graphic> m_targetGraphic;
    std::shared_ptr<Sprite> m_normalSprite;
    bool m_hasNormalSprite = false;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
    bool m_hasSelection = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    engine::WidgetEvent<> onClick;

    // Runs onClick as a click would (nothing when inactive or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
};

// The state a copy of a Toggle carries: a field added here is copied with the rest.
struct ToggleSettings {
    enum class ToggleTransition { None, Fade };

    bool m_isOn = true;
    ToggleTransition m_toggleTransition = ToggleTransition::Fade;

    bool operator==(const ToggleSettings&) const = default;
};

class Toggle : public Selectable,
               public IPointerClickHandler,
               public ISubmitHandler,
               protected ToggleSettings {
public:
    using ToggleTransition = ToggleSettings::ToggleTransition;
    // What a copy made by Instantiate carries over.
    const ToggleSettings& settings() const { return *this; }

    bool isOn() const { return m_isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    // Shown while on (faded in and out with ToggleTransition::Fade).
    Graphic* graphic() const { return m_graphic.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleTransition toggleTransition() const { return m_toggleTransition; }
    void SetToggleTransition(ToggleTransition transition) { m_toggleTransition = transition; }

    engine::WidgetEvent<bool> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnEnable() override;
    void CopyStateFrom(const engine::Component& original) override;

private:
    void Set(bool value, bool notify);
    void PlayEffect(bool instant);

    engine::Ref<Graphic> m_graphic;
};

// The state a copy of a Slider carries: a field added here is copied with the rest.
struct SliderSettings {
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    Direction m_direction = Direction::LeftToRight;

    bool operator==(const SliderSettings&) const = default;
};

class Slider : public Selectable,
               public IDragHandler,
               public IInitializePotentialDragHandler,
               protected SliderSettings {
public:
    using Direction = SliderSettings::Direction;
    // What a copy made by Instantiate carries over.
    const SliderSettings& settings() const { return *this; }

    float minValue() const { return m_min; }
    void SetMinValue(float value);
    float maxValue() const { return m_max; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool value);
    float value() const;
    // Clamped to the range (rounded for whole numbers); raises onValueChanged on a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);
    Direction direction() const { return m_direction; }
    void SetDirection(Direction direction);
    // Stretched from the start of the fill area to the value.
    RectTransform* fillRect() const { return m_fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    // Placed at the value along its parent.
    RectTransform* handleRect() const { return m_handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    engine::WidgetEvent<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnEnable() override;
    void CopyStateFrom(const engine::Component& original) override;

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int axis() const { return (m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft) ? 0 : 1; }
    bool reverse() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }

    engine::Ref<RectTransform> m_fillRect;
    engine::Ref<RectTransform> m_handleRect;
};

// The state a copy of a Dropdown carries: a field added here is copied with the rest.
struct DropdownSettings {
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;

        bool operator==(const OptionData&) const = default;
    };

    std::vector<OptionData> m_options;
    int m_value = 0;

    bool operator==(const DropdownSettings&) const = default;
};

// A button that opens a list of options. The list ("Dropdown List", with one toggle per option
// named "Item <index>: <text>") opens above everything on its own canvas, with a "Blocker"
// under it that closes it when pressed.
class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler,
                 protected DropdownSettings {
public:
    using OptionData = DropdownSettings::OptionData;
    // What a copy made by Instantiate carries over.
    const DropdownSettings& settings() const { return *this; }

    const std::vector<OptionData>& options() const { return m_options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return m_value; }
    // Clamped to the options; raises onValueChanged on a change and shows the new caption.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    Text* captionText() const { return m_captionText.Get(); }
    void SetCaptionText(Text* text);
    Image* captionImage() const { return m_captionImage.Get(); }
    void SetCaptionImage(Image* image);

    // Shows the chosen option's text (and image) in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_list); }

    engine::WidgetEvent<int> onValueChanged;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;
    void OnDisable() override;
    void CopyStateFrom(const engine::Component& original) override;

private:
    void Set(int value, bool notify);
    void OnSelectItem(int index);

    engine::Ref<Text> m_captionText;
    engine::Ref<Image> m_captionImage;
    engine::Ref<engine::GameObject> m_list;
    engine::Ref<engine::GameObject> m_blocker;
};

}  // namespace uikit
