/*
 * Turns pointer, selection and canvas group events into a widget's state and look, and builds
 * buttons, toggles, sliders and dropdowns on that. Handlers record flags, one state is worked out
 * from the flags by priority, and the chosen transition shows it. Widgets that hold a value store
 * it first, then refresh their visuals, then tell listeners, so a listener reads the new value.
 * Copying carries over the settings structs alone; references to graphics and rectangles, and the
 * pointer flags, stay with each object. Overrides of the enable and disable hooks run the base
 * version first.
 */
#include "platform/uikit/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/animator.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/mathf.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"

namespace uikit {

using engine::Vector2;

// ---- Selectable ------------------------------------------------------------------------------

void Selectable::SetInteractable(bool value) {
    if (value == m_interactable) return;
    // Stored before the selection is cleared, so a deselect event raised by that already finds the
    // widget disabled.
    m_interactable = value;
    if (!value) {
        if (auto* system = EventSystem::current(); system && system->currentSelectedGameObject() == gameObject())
            system->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_targetGraphic = graphic;
    EvaluateAndTransition(true);
}

// Null when there is no target graphic or it is some other kind of graphic.
Image* Selectable::image() const { return dynamic_cast<Image*>(m_targetGraphic.Get()); }

void Selectable::SetTransition(Transition transition) {
    m_transition = transition;
    EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors) {
    m_colors = colors;
    EvaluateAndTransition(true);
}

// The order of the tests is the priority. A widget that is pressed, selected and hovered shows
// Pressed; after release it shows Selected, and Highlighted appears only once the selection is
// gone too. Disabled beats them all.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown) return SelectionState::Pressed;
    if (m_hasSelection) return SelectionState::Selected;
    if (m_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    // Does nothing while a selection change is under way, so a select or deselect handler cannot
    // start another inside it. The selection flag is not set here; OnSelect does that.
    if (!system || system->alreadySelecting()) return;
    system->SetSelectedGameObject(gameObject());
}

// Refreshes the look only. Unlike SetInteractable(false), it leaves the event system's selection
// alone.
void Selectable::OnCanvasGroupChanged() { EvaluateAndTransition(false); }

void Selectable::EvaluateAndTransition(bool instant) {
    // An inactive widget is not restyled; settings changed in the meantime show when OnEnable
    // evaluates again.
    if (!gameObject() || !isActiveAndEnabled()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (m_transition) {
        case Transition::None:
            return;
        case Transition::ColorTint: {
            Graphic* target = m_targetGraphic.Get();
            if (!target) return;
            Color tint;
            switch (state) {
                case SelectionState::Normal: tint = m_colors.normalColor; break;
                case SelectionState::Highlighted: tint = m_colors.highlightedColor; break;
                case SelectionState::Pressed: tint = m_colors.pressedColor; break;
                case SelectionState::Selected: tint = m_colors.selectedColor; break;
                case SelectionState::Disabled: tint = m_colors.disabledColor; break;
            }
            // With the default colours a press fades to about 0.78 grey (200 / 255) over 0.1; an
            // instant change uses a duration of 0.
            target->CrossFadeColor(tint * m_colors.colorMultiplier, instant ? 0.0f : m_colors.fadeDuration, true, true);
            return;
        }
        case Transition::SpriteSwap: {
            Image* img = image();
            if (!img) return;
            // The normal sprite is taken once, before the first swap. Taken later it could be a
            // state's sprite, and Normal could not be restored. The separate flag is needed
            // because a null sprite is a valid normal look.
            if (!m_hasNormalSprite) {
                m_normalSprite = img->sprite();
                m_hasNormalSprite = true;
            }
            std::shared_ptr<Sprite> sprite;
            switch (state) {
                case SelectionState::Normal: break;
                case SelectionState::Highlighted: sprite = m_spriteState.highlightedSprite; break;
                case SelectionState::Pressed: sprite = m_spriteState.pressedSprite; break;
                case SelectionState::Selected: sprite = m_spriteState.selectedSprite; break;
                case SelectionState::Disabled: sprite = m_spriteState.disabledSprite; break;
            }
            // A state without a sprite of its own shows the normal one.
            img->SetSprite(sprite ? sprite : m_normalSprite);
            return;
        }
        case Transition::Animation: {
            auto* animator = GetComponent<Animator>();
            if (!animator || !animator->isActiveAndEnabled()) return;
            const AnimationTriggers& t = m_triggers;
            // Triggers stay set until the animator consumes them, so one left from an earlier
            // state could still fire after the new one. All five are cleared before one is set.
            for (const std::string* name : {&t.normalTrigger, &t.highlightedTrigger, &t.pressedTrigger,
                                            &t.selectedTrigger, &t.disabledTrigger})
                animator->ResetTrigger(*name);
            const std::string* trigger = &t.normalTrigger;
            switch (state) {
                case SelectionState::Normal: break;
                case SelectionState::Highlighted: trigger = &t.highlightedTrigger; break;
                case SelectionState::Pressed: trigger = &t.pressedTrigger; break;
                case SelectionState::Selected: trigger = &t.selectedTrigger; break;
                case SelectionState::Disabled: trigger = &t.disabledTrigger; break;
            }
            animator->SetTrigger(*trigger);
            return;
        }
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // A widget that is not interactable is not selected, but the press is still recorded: if it
    // becomes interactable while held, it goes straight to Pressed.
    if (IsInteractable()) {
        if (EventSystem* system = EventSystem::current()) system->SetSelectedGameObject(gameObject(), &eventData);
    }
    m_pointerDown = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Releasing another button must not end a left press.
    if (eventData.button != PointerEventData::InputButton::Left) return;
    m_pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    // The press flag is kept, so a widget still held after the pointer leaves goes on showing
    // Pressed until the release.
    m_pointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
    m_hasSelection = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    m_hasSelection = false;
    EvaluateAndTransition(false);
}

void Selectable::Awake() {
    // A graphic assigned before Awake is kept; otherwise the one on the same object is used.
    if (!m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // OnDisable clears the flag but not the event system's selection, so an object that is still
    // selected there picks its state up again here.
    if (EventSystem* system = EventSystem::current(); system && system->currentSelectedGameObject() == gameObject())
        m_hasSelection = true;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
    m_hasSelection = false;
    // Calls the transition directly, because EvaluateAndTransition returns early for an inactive
    // widget and the graphic would keep its pressed or highlighted look.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::CopyStateFrom(const engine::Component& original) {
    if (auto* other = dynamic_cast<const Selectable*>(&original)) {
        // Assigns just the settings base. An original of another type changes nothing.
        static_cast<SelectableSettings&>(*this) = other->settings();
    }
}

// ---- Button ----------------------------------------------------------------------------------

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    // Press makes the remaining checks, so clicks and submits obey the same rules.
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

// ---- Toggle ----------------------------------------------------------------------------------

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetGraphic(Graphic* graphic) {
    m_graphic = graphic;
    // Instant, so a newly assigned graphic matches the current value without a fade.
    PlayEffect(true);
}

void Toggle::Set(bool value, bool notify) {
    // Setting the same value raises nothing, so a listener that writes the value back does not
    // loop.
    if (value == m_isOn) return;
    m_isOn = value;
    PlayEffect(m_toggleTransition == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::PlayEffect(bool instant) {
    // The graphic is hidden by alpha alone: 1 when on, 0 when off, over 0.1 unless instant.
    if (Graphic* g = m_graphic.Get()) g->CrossFadeAlpha(m_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    PlayEffect(true);
}

void Toggle::CopyStateFrom(const engine::Component& original) {
    Selectable::CopyStateFrom(original);
    if (auto* other = dynamic_cast<const Toggle*>(&original)) {
        // Written without going through Set, so copying raises no event; OnEnable brings the
        // graphic in line.
        static_cast<ToggleSettings&>(*this) = other->settings();
    }
}

// ---- Slider ----------------------------------------------------------------------------------

float Slider::ClampValue(float value) const {
    // std::clamp needs its lower bound first, so a reversed range is swapped: a minimum of 10 and
    // a maximum of 0 clamp to 0..10.
    float v = m_min <= m_max ? std::clamp(value, m_min, m_max) : std::clamp(value, m_max, m_min);
    return m_wholeNumbers ? Mathf::Round(v) : v;
}

// Rounds on reading too, so a whole-number slider does not report a stored fraction.
float Slider::value() const { return m_wholeNumbers ? Mathf::Round(m_value) : m_value; }

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float input, bool notify) {
    float next = ClampValue(input);
    // Compared after clamping: on a 0..1 slider that stands at 1, SetValue(5) becomes 1 and raises
    // nothing.
    if (next == m_value) return;
    m_value = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    // Equal limits leave no span to divide by, so the position counts as 0.
    if (Mathf::Approximately(m_min, m_max)) return 0.0f;
    return Mathf::InverseLerp(m_min, m_max, value());
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::Lerp(m_min, m_max, value)); }

void Slider::SetMinValue(float value) {
    if (value == m_min) return;
    m_min = value;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (value == m_max) return;
    m_max = value;
    // Set returns early when the value still fits, yet its place on the track has changed, hence
    // the explicit refresh. Raising the maximum from 10 to 20 with a minimum of 0 and a value of 5
    // moves the handle from 0.5 to 0.25 and raises no event.
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    if (value == m_wholeNumbers) return;
    m_wholeNumbers = value;
    // Switching whole numbers on rounds the value and notifies if that changed it; switching them
    // off keeps the rounded value.
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    m_direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    m_fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handleRect = rect;
    UpdateVisuals();
}

// Places both parts through their anchors, as fractions of the parent; the axis across the slider
// stays at 0..1. At 0.3, the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = m_fillRect.Get()) {
        auto* image = fill->GetComponent<Image>();
        Vector2 min = Vector2::zero(), max = Vector2::one();
        // A filled image shows the value by its fill amount and keeps the full rectangle;
        // shrinking the anchors as well would apply the value twice.
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else if (reverse()) {
            min[a] = 1.0f - n;
        } else {
            max[a] = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        Vector2 min = Vector2::zero(), max = Vector2::one();
        // Both anchors meet at one point, so the handle follows the value without stretching along
        // the axis: 0.3, or 0.7 when reversed.
        min[a] = max[a] = reverse() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* area = nullptr;
    // Measured in the handle's parent, since the handle's anchors are fractions of that rectangle
    // and pointer and handle then agree. The fill's parent and then the slider's own rectangle
    // serve as fallbacks.
    if (m_handleRect) area = RectOf(m_handleRect->gameObject()->parentObject());
    if (!area && m_fillRect) area = RectOf(m_fillRect->gameObject()->parentObject());
    if (!area) area = rectTransform();
    engine::Rect r = area->rect();
    const int a = axis();
    const float extent = a == 0 ? r.width : r.height;
    // Written as a negated test so that NaN is turned away along with zero and negative sizes,
    // before the division.
    if (!(extent > 0.0f)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, nullptr, local)) return;
    // Local points are relative to the pivot, so the rectangle's near edge is subtracted. With a
    // width of 200 and a centred pivot, r.x is -100; a local x of 50 gives 150 / 200 = 0.75, or
    // 0.25 when reversed. Pointers past either end are held at 0 or 1.
    const float along = (a == 0 ? local.x - r.x : local.y - r.y) / extent;
    const float v = std::clamp(along, 0.0f, 1.0f);
    SetNormalizedValue(reverse() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);
    // A press on the handle keeps the value until it moves.
    if (RectTransform* handle = m_handleRect.Get();
        handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position))
        return;
    // A press anywhere else moves the value to the pointer at once.
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

// Without the threshold the slider follows the pointer from its first movement.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Clamped in place, not through Set, so enabling raises no event.
    m_value = ClampValue(m_value);
    UpdateVisuals();
}

void Slider::CopyStateFrom(const engine::Component& original) {
    Selectable::CopyStateFrom(original);
    if (auto* other = dynamic_cast<const Slider*>(&original)) {
        static_cast<SliderSettings&>(*this) = other->settings();
    }
}

// ---- Dropdown --------------------------------------------------------------------------------

void Dropdown::SetOptions(std::vector<OptionData> options) {
    // The chosen index is left as it is; if it lies outside the new list, the caption is blank.
    m_options = std::move(options);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) m_options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_options.clear();
    // Reset directly, without an event, because Set does nothing while the list is empty.
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
    // An empty list would give std::clamp an upper bound of -1, below its lower bound, which is
    // undefined. With three options, 7 becomes 2.
    if (value == m_value || m_options.empty()) return;
    m_value = std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(m_value);
}

void Dropdown::SetCaptionText(Text* text) {
    m_captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    m_captionImage = image;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = nullptr;
    if (m_value >= 0 && m_value < static_cast<int>(m_options.size()))
        shown = &m_options[static_cast<std::size_t>(m_value)];
    if (Text* caption = m_captionText.Get()) caption->SetText(shown ? shown->text : "");
    if (Image* picture = m_captionImage.Get()) {
        picture->SetSprite(shown ? shown->image : nullptr);
        // The picture is switched off when the option has no image, or when no option is shown.
        picture->SetEnabled(shown && shown->image);
    }
}

void Dropdown::Show() {
    // A second list would overwrite the references to the first, and Hide could no longer destroy
    // it.
    if (!isActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!canvas) return;
    // The blocker goes under the root canvas so that it is not confined to a nested one.
    Canvas* root = canvas->rootCanvas();
    const float itemHeight = rectTransform()->rect().height;
    const int count = static_cast<int>(m_options.size());

    // The blocker under the list closes it when pressed anywhere else.
    engine::GameObject* blocker = CreateUIObject("Blocker", root->transform());
    // One below the list's 30000, so the list stays on top of it.
    MakeOverlay(*blocker, 29999, Color::clear());
    blocker->AddComponent<Button>()->onClick.AddListener(engine::Delegate<void()>::Bind(this, [this] { Hide(); }));

    // Anchored to the dropdown's bottom edge with its pivot at the top, so the list is as wide as
    // the dropdown and grows downward: five options at a height of 40 make 200.
    RectTransform* listRect =
        Place("Dropdown List", transform(), {0.0f, 0.0f}, {1.0f, 0.0f}, Vector2::zero(),
              {0.0f, itemHeight * static_cast<float>(count)}, {0.5f, 1.0f});
    engine::GameObject* list = listRect->gameObject();
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(30000);
    list->AddComponent<Image>();

    Text* caption = m_captionText.Get();
    for (int i = 0; i < count; ++i) {
        const OptionData& option = m_options[static_cast<std::size_t>(i)];
        // Rows stack down from the top edge; at a height of 40, row 2 starts at -80.
        RectTransform* itemRect = Place("Item " + std::to_string(i) + ": " + option.text, list->transform(), {0.0f, 1.0f},
                                        {1.0f, 1.0f}, {0.0f, -itemHeight * static_cast<float>(i)}, {0.0f, itemHeight},
                                        {0.5f, 1.0f});
        engine::GameObject* item = itemRect->gameObject();
        item->AddComponent<Image>();
        auto* toggle = item->AddComponent<Toggle>();
        // A toggle starts switched on, so this turns off the rows that are not chosen. It happens
        // before the listener below is added and without notifying, so building the list selects
        // nothing.
        toggle->SetIsOnWithoutNotify(i == m_value);

        // The options read like the caption.
        auto* label = Stretch("Item Label", itemRect)->gameObject()->AddComponent<Text>();
        label->SetText(option.text);
        // Presses are left to the row's image behind the label.
        label->SetRaycastTarget(false);
        if (caption) {
            label->SetFont(caption->font());
            label->SetFontSize(caption->fontSize());
            label->SetColor(caption->color());
            label->SetAlignment(caption->alignment());
        }
        // The new toggle value is ignored: pressing the chosen row switches it off, which still
        // counts as picking it and closes the list.
        toggle->onValueChanged.AddListener(engine::Delegate<void(bool)>::Bind(this, [this, i](bool) { OnSelectItem(i); }));
    }
    m_list = list;
    m_blocker = blocker;
}

void Dropdown::Hide() {
    if (engine::GameObject* list = m_list.Get()) engine::Object::Destroy(list);
    if (engine::GameObject* blocker = m_blocker.Get()) engine::Object::Destroy(blocker);
    // Reset at once, so IsExpanded is false from here on, whenever the destruction itself takes
    // effect.
    m_list.Reset();
    m_blocker.Reset();
    if (isActiveAndEnabled()) Select();
}

void Dropdown::OnSelectItem(int index) {
    // Listeners run while the list is still open. If one disables the dropdown, OnDisable has
    // already cleared both references and Hide has nothing left to destroy.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }
void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The same cleanup as Hide, but without selecting a widget that is going away. The blocker
    // sits under the root canvas, not under the dropdown, so it would otherwise stay behind and go
    // on taking presses.
    if (engine::GameObject* list = m_list.Get()) engine::Object::Destroy(list);
    if (engine::GameObject* blocker = m_blocker.Get()) engine::Object::Destroy(blocker);
    m_list.Reset();
    m_blocker.Reset();
}

void Dropdown::CopyStateFrom(const engine::Component& original) {
    Selectable::CopyStateFrom(original);
    if (auto* other = dynamic_cast<const Dropdown*>(&original)) {
        // Options and index are copied; caption references and an open list are not.
        static_cast<DropdownSettings&>(*this) = other->settings();
    }
}

}  // namespace uikit
