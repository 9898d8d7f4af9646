#pragma once
// The parts every platform popup is built from: the frame over the popup area with its panel,
// the header, a body text, the main and close buttons, and the rewiring of a button.
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/math_types.h"
#include "platform/engine/object.h"
#include "platform/uikit/view_kit.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace uikit {
class Button;
class Text;
}  // namespace uikit

namespace Quinterra::PopupKit {

void SetText(const engine::Ref<uikit::Text>& label, std::string text);
// Every listener of the button replaced by `action`.
void Rewire(const engine::Ref<uikit::Button>& button, engine::Delegate<void()> action);
// The popup's root over the whole popup area and its panel between the two heights.
engine::Transform* Frame(engine::GameObject& root, float bottom = 0.28f, float top = 0.72f);
uikit::Text* Title(engine::Transform* panel);
uikit::Text* Body(engine::Transform* panel, const char* name, engine::Vector2 from, engine::Vector2 to);
uikit::ButtonParts MainButton(engine::Transform* panel, const char* name);
engine::Ref<uikit::Button> CloseButton(engine::Transform* panel);

}  // namespace Quinterra::PopupKit
