#pragma once
// Builders for the shapes views repeat, and the theme they read: stretched rectangles, bands
// between anchors, labels in a named text style, buttons with a caption and a handler, overlay
// canvases with a dimmer, and scroll lists of cells. Views, popups and cells build on these so a
// size or colour is chosen once, in the theme.
//
//   RectTransform* title = Band("Title", root.transform(), {0, 0.7f}, {1, 0.85f}, 24);
//   Text* label = AddLabel(title, TextStyle::Title, "#MAINTENANCE");
//   ButtonParts accept = AddButton(Band("Accept", root.transform(), {0.25f, 0.2f}, {0.75f, 0.28f}), "#ACCEPT");
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/math_types.h"
#include "platform/uikit/color.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_layout.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace uikit {

class Button;
class Canvas;
class Image;
class ScrollRect;
class Text;

enum class TextStyle { Title, Body, Button, Caption };

struct TextLook {
    int fontSize = 40;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

// The sizes, colours and font sizes the builders read. Every text colour is chosen for a
// contrast of at least 4.5:1 against what it is drawn over (`ContrastRatio`).
struct Theme {
    TextLook title{64, Color::white(), TextAnchor::MiddleCenter, true};
    TextLook body{40, Color::white(), TextAnchor::MiddleCenter, false};
    TextLook button{40, Color(0.08f, 0.09f, 0.12f), TextAnchor::MiddleCenter, true};
    TextLook caption{28, Color(0.85f, 0.86f, 0.9f), TextAnchor::MiddleLeft, false};
    // A full-screen dimmer under a popup: what shows through it is darkened this far.
    Color dimmer = Color(0.0f, 0.0f, 0.0f, 0.8f);
    Color buttonFace = Color(0.98f, 0.78f, 0.2f);
    Color panel = Color(0.1f, 0.11f, 0.15f);
    // Default inset of a band's sides, pixels.
    float margin = 24;
    // Height of one row of a list (a dropdown's option, a scroll list's cell without its own).
    float rowHeight = 96;

    const TextLook& Look(TextStyle style) const;
};

// The theme the builders use unless given another.
const Theme& DefaultTheme();

// WCAG contrast ratio of two opaque colours (1 to 21).
float ContrastRatio(Color a, Color b);
// `over` drawn with its alpha on the opaque `under`.
Color Composite(Color over, Color under);

struct Insets {
    float left = 0, bottom = 0, right = 0, top = 0;
    static constexpr Insets All(float inset) { return {inset, inset, inset, inset}; }
};

// A rectangle under `parent` stretched over it, inset on each side.
RectTransform* Stretch(std::string name, engine::Transform* parent, Insets insets = {});
// A rectangle under `parent` between the anchors, inset by `margin` on every side.
RectTransform* Band(std::string name, engine::Transform* parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                    float margin = 0);
// A rectangle of a fixed size at the anchors (min = max), placed by the pivot.
RectTransform* Place(std::string name, engine::Transform* parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                     engine::Vector2 position, engine::Vector2 sizeDelta, engine::Vector2 pivot = {0.5f, 0.5f});

// A label on the rectangle's object in the style's size, colour and alignment.
Text* AddLabel(RectTransform* rect, TextStyle style, std::string text = {}, const Theme& theme = DefaultTheme());
// Gives an existing label a style of the theme.
void ApplyStyle(Text& label, TextStyle style, const Theme& theme = DefaultTheme());

struct ButtonParts {
    Button* button = nullptr;
    Image* face = nullptr;
    Text* label = nullptr;
};
// A button on the rectangle's object: its face, a "Label" child stretched over it with the
// caption, and the handler (when given) on its click.
ButtonParts AddButton(RectTransform* rect, std::string caption, engine::Delegate<void()> onClick = {},
                      const Theme& theme = DefaultTheme());

// Makes `root` an overlay: a rectangle over the whole screen (or its parent), a canvas in
// the sort order (sorting of its own when it has a parent) and, with a dimmer colour, a
// full-cover image of it that darkens what lies under and takes the presses meant for it (a
// clear one only blocks).
Canvas* MakeOverlay(engine::GameObject& root, int sortingOrder, std::optional<Color> dimmer);
Canvas* MakeOverlay(engine::GameObject& root, int sortingOrder);  // the theme's dimmer

// A vertical scroll list under `parent`: "Viewport" (masked) holding "Content", which stacks
// its cells top down and grows with them. Cells come from a template by name or a builder.
class ScrollList {
public:
    ScrollList(std::string name, engine::Transform* parent, const Theme& theme = DefaultTheme());

    ScrollRect* scroll() const { return m_scroll; }
    RectTransform* content() const { return m_content; }

    // A cell from the template, as the content's last child; null when the template is unknown.
    engine::GameObject* AddCell(const std::string& templateName);
    // A cell built in place: a row of the theme's height, named `name`, given to `build`.
    engine::GameObject* AddCell(std::string name, const std::function<void(RectTransform&)>& build);
    int cellCount() const;

private:
    ScrollRect* m_scroll = nullptr;
    RectTransform* m_content = nullptr;
    float m_rowHeight = 0;
};

}  // namespace uikit
