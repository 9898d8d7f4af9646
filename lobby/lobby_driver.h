#pragma once
// A scripted finger on the play page, for tests and orvel's road: it finds the page's sections
// (named by their type) and cells (named by their mode's id) and presses their buttons, drags
// the page and types into the input popup, all through the event system, so whatever lies on
// top of a button is what a press reaches. Objects marked by Destroy are never found: in the
// frame of a rebuild the old section or cell of the same name is still in the scene.
#include <string>
#include <string_view>
#include <vector>

#include "lobby/play_section_type.h"
#include "platform/engine/math_types.h"
#include "platform/engine/runtime.h"
#include "platform/uikit/ui_driver.h"

namespace engine {
class GameObject;
}

namespace Quinterra {

class InputPopup;
class LayoutPlay;
class LayoutPlayFooter;
class PlayCellItem;
class PlaySection;

class LobbyDriver {
public:
    explicit LobbyDriver(engine::Runtime& runtime) : m_driver(runtime) {}

    // The play page shown (active, not being destroyed), or null.
    static LayoutPlay* Page();
    // The page's live section of the type, or null.
    static PlaySection* Section(PlaySectionType type);
    // The page's live cell of the mode, in any section, or null.
    static PlayCellItem* Cell(std::string_view modeId);
    // The live cells of a section, in page order.
    static std::vector<PlayCellItem*> Cells(PlaySectionType type);
    static LayoutPlayFooter* Footer();
    // The input popup on show, or null.
    static InputPopup* Input();

    // Each press is false when the object is not there or something else lies on top of it
    // (the tap still happens and reaches whatever is on top); two frames run.
    bool PressPlay(std::string_view modeId);
    bool PressPlay(PlayCellItem& cell);
    bool PressCollapse(PlaySectionType type);
    bool PressCode();
    bool PressSocial();
    bool PressRetry();
    // Drags the page's scroll view by `distance` (screen units) in `frames` steps.
    bool DragPage(engine::Vector2 distance, int frames = 10);
    // Drags the page until the object lies inside its scroll view and nothing covers its centre;
    // false when it cannot be brought there.
    bool BringIntoView(engine::GameObject* object);
    // Presses the input popup's field, types the text and presses its send button.
    bool TypeIntoInput(std::string_view text);

    // Taps the centre of a live object; false when it is not live or something lies on top.
    bool Press(engine::GameObject* object);

    uikit::UiDriver& ui() { return m_driver; }

private:
    uikit::UiDriver m_driver;
};

// True when the object is live for a script: active in the hierarchy and neither it nor a
// parent marked by Destroy.
bool LiveForScript(const engine::GameObject* object);

}  // namespace Quinterra
