/*
 * Builds common pieces of interface in code: placed rectangles, labels, buttons, overlays and
 * scrolling lists, styled from a Theme. Stretch, Band and Place create an object with its
 * rectangle set up, and the other builders put components on such rectangles. Callers may pass
 * their own theme, while DefaultTheme supplies a shared one. The colour functions measure how
 * readable one colour is on another.
 */
#include "platform/uikit/view_kit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/layout.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"

namespace uikit {

const TextLook& Theme::Look(TextStyle style) const {
    switch (style) {
        case TextStyle::Title: return title;
        case TextStyle::Button: return button;
        case TextStyle::Caption: return caption;
        // Body leaves the switch and shares the final return, which also serves any value outside
        // the enum.
        case TextStyle::Body: break;
    }
    return body;
}

const Theme& DefaultTheme() {
    // Created on the first call and shared from then on, so the returned reference stays valid.
    static const Theme theme;
    return theme;
}

namespace {

// Converts an sRGB channel to linear light, with a straight line near black and a power curve
// above it: 0.5 becomes about 0.214. Values outside 0 to 1 are clamped first.
float Channel(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so white gives 1 and black 0. Alpha plays no part.
float Luminance(Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }

}  // namespace

// The order of the colours does not matter. Black and white give 1.05 / 0.05 = 21, equal colours
// give 1. Alpha is ignored, so flatten a see-through colour with Composite first.
float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The lower colour is taken as opaque, whatever its alpha: white at alpha 0.25 over black gives an
// opaque grey of 0.25.
Color Composite(Color over, Color under) {
    const float a = std::clamp(over.a, 0.0f, 1.0f);
    return {over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a), 1.0f};
}

RectTransform* Stretch(std::string name, engine::Transform* parent, Insets insets) {
    RectTransform* rect = RectOf(CreateUIObject(std::move(name), parent));
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetOffsetMin({insets.left, insets.bottom});
    // The upper offset is measured from the top right corner, so insets go in negated: 10 on the
    // right becomes -10.
    rect->SetOffsetMax({-insets.right, -insets.top});
    return rect;
}

RectTransform* Band(std::string name, engine::Transform* parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                    float margin) {
    RectTransform* rect = RectOf(CreateUIObject(std::move(name), parent));
    rect->SetAnchors(anchorMin, anchorMax);
    // The size is relative to the area between the anchors: a margin of 8 takes 16 off the width
    // and height, shared by the two sides.
    rect->SetSizeDelta({-2 * margin, -2 * margin});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

RectTransform* Place(std::string name, engine::Transform* parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                     engine::Vector2 position, engine::Vector2 sizeDelta, engine::Vector2 pivot) {
    RectTransform* rect = RectOf(CreateUIObject(std::move(name), parent));
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(sizeDelta);
    rect->SetAnchoredPosition(position);
    return rect;
}

void ApplyStyle(Text& label, TextStyle style, const Theme& theme) {
    const TextLook& look = theme.Look(style);
    label.SetFontSize(look.fontSize);
    label.SetColor(look.color);
    label.SetAlignment(look.alignment);
    label.SetFontStyle(look.bold ? FontStyle::Bold : FontStyle::Normal);
}

Text* AddLabel(RectTransform* rect, TextStyle style, std::string text, const Theme& theme) {
    auto* label = rect->gameObject()->AddComponent<Text>();
    ApplyStyle(*label, style, theme);
    // Empty text leaves the new label's text untouched.
    if (!text.empty()) label->SetText(std::move(text));
    return label;
}

ButtonParts AddButton(RectTransform* rect, std::string caption, engine::Delegate<void()> onClick, const Theme& theme) {
    ButtonParts parts;
    parts.face = rect->gameObject()->AddComponent<Image>();
    parts.face->SetColor(theme.buttonFace);
    parts.button = rect->gameObject()->AddComponent<Button>();
    parts.label = AddLabel(Stretch("Label", rect), TextStyle::Button, std::move(caption), theme);
    // Only the face takes touches, so a press on the caption hits the button's own object.
    parts.label->SetRaycastTarget(false);
    // An empty delegate is not added, so a button can be made first and given its listener later.
    if (onClick) parts.button->onClick.AddListener(std::move(onClick));
    return parts;
}

Canvas* MakeOverlay(engine::GameObject& root, int sortingOrder, std::optional<Color> dimmer) {
    RectTransform* rect = root.GetComponent<RectTransform>();
    // An object that already has a rectangle keeps it, so this works on prepared objects too.
    if (!rect) rect = root.AddComponent<RectTransform>();
    // A root canvas sizes itself to the screen; one inside another covers its parent and sorts
    // on its own, above or below its parent's drawing.
    const bool nested = root.transform()->parent() != nullptr;
    if (nested) {
        rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
        rect->SetSizeDelta(engine::Vector2::zero());
        rect->SetAnchoredPosition(engine::Vector2::zero());
    }
    auto* canvas = root.AddComponent<Canvas>();
    // Without this a nested overlay would be drawn in its parent's layer, and its sorting order
    // would not set it apart.
    if (nested) canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    // With no dimmer there is no Image on the root, so nothing is drawn behind the overlay's
    // content.
    if (dimmer) root.AddComponent<Image>()->SetColor(*dimmer);
    return canvas;
}

Canvas* MakeOverlay(engine::GameObject& root, int sortingOrder) {
    return MakeOverlay(root, sortingOrder, DefaultTheme().dimmer);
}

// Nests three rectangles: the frame scrolls, the viewport cuts off what lies outside it, and the
// content holds the cells. Scrolling is vertical only.
ScrollList::ScrollList(std::string name, engine::Transform* parent, const Theme& theme) : m_rowHeight(theme.rowHeight) {
    RectTransform* frame = Stretch(std::move(name), parent);
    m_scroll = frame->gameObject()->AddComponent<ScrollRect>();
    m_scroll->SetHorizontal(false);
    RectTransform* viewport = Stretch("Viewport", frame);
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Anchors and pivot sit on the viewport's top edge, so the content grows downwards as cells
    // are added.
    m_content = Place("Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    auto* stack = m_content->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Rows keep the height they were given instead of being resized by the layout; the fitter
    // below then makes the content as tall as its rows need.
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandHeight(false);
    m_content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    m_scroll->SetViewport(viewport);
    m_scroll->SetContent(m_content);
}

// The copy keeps the height its template has; the theme's row height applies only to cells made by
// the other overload.
engine::GameObject* ScrollList::AddCell(const std::string& templateName) {
    return engine::Object::Instantiate(templateName, m_content);
}

// The cell spans the content's width at the theme's row height. It is already in the list when
// build fills it in, and without a build function it stays empty.
engine::GameObject* ScrollList::AddCell(std::string name, const std::function<void(RectTransform&)>& build) {
    RectTransform* cell = Place(std::move(name), m_content, {0, 1}, {1, 1}, {0, 0}, {0, m_rowHeight}, {0.5f, 1});
    if (build) build(*cell);
    return cell->gameObject();
}

// Counts the content's direct children, so anything else parented there is counted as a cell.
int ScrollList::cellCount() const { return m_content->childCount(); }

}  // namespace uikit
