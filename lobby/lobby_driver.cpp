/*
 * Looks up play-page objects afresh on each call and turns a press into a tap at the object's
 * screen centre. Section, Cell and Footer start from Page(), and the lookups filter by
 * LiveForScript, so a pointer from an earlier call should not be kept across a page rebuild. The
 * presses all end in Press, which notes what lies topmost at that point before it taps. PressPlay
 * alone scrolls first, through BringIntoView.
 */
#include "lobby/lobby_driver.h"

#include <algorithm>

#include "lobby/layout_play.h"
#include "lobby/layout_play_footer.h"
#include "lobby/play_items.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/input_field.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/scroll_rect.h"
#include "ui/common_popups.h"

namespace Quinterra {
namespace {

template <class T>
T* FirstLive() {
    for (T* found : engine::Object::FindObjectsOfType<T>())
        if (LiveForScript(found->gameObject())) return found;
    return nullptr;
}

// The first live object under the page named `name` that holds a T.
template <class T>
T* NamedOnPage(std::string_view name) {
    LayoutPlay* page = LobbyDriver::Page();
    if (!page) return nullptr;
    T* found = nullptr;
    page->gameObject()->ForEachInHierarchy(
        [&](engine::GameObject& object) {
            // The walk runs on after a hit, so `found` makes the first match win. A live object of
            // the right name but without a T leaves it null, and the search goes on.
            if (found || object.name() != name || !LiveForScript(&object)) return;
            found = object.GetComponent<T>();
        },
        false);
    return found;
}

// Lets a button field that is not set pass through as null, which Press answers with false.
engine::GameObject* ObjectOf(const engine::Component* component) {
    return component ? component->gameObject() : nullptr;
}

}  // namespace

bool LiveForScript(const engine::GameObject* object) {
    return object && object->activeInHierarchy() && !object->markedForDestroy();
}

LayoutPlay* LobbyDriver::Page() { return FirstLive<LayoutPlay>(); }

PlaySection* LobbyDriver::Section(PlaySectionType type) { return NamedOnPage<PlaySection>(PlaySectionTypeName(type)); }

PlayCellItem* LobbyDriver::Cell(std::string_view modeId) { return NamedOnPage<PlayCellItem>(modeId); }

// Items of the section that are not cells are skipped, and a missing section gives an empty list.
std::vector<PlayCellItem*> LobbyDriver::Cells(PlaySectionType type) {
    std::vector<PlayCellItem*> cells;
    if (PlaySection* section = Section(type)) {
        for (PlayItemBase* item : section->items()) {
            auto* cell = dynamic_cast<PlayCellItem*>(item);
            if (cell && LiveForScript(cell->gameObject())) cells.push_back(cell);
        }
    }
    return cells;
}

LayoutPlayFooter* LobbyDriver::Footer() {
    LayoutPlay* page = Page();
    if (!page) return nullptr;
    for (LayoutPlayFooter* footer : page->gameObject()->GetComponentsInChildren<LayoutPlayFooter>())
        if (LiveForScript(footer->gameObject())) return footer;
    return nullptr;
}

InputPopup* LobbyDriver::Input() { return FirstLive<InputPopup>(); }

bool LobbyDriver::Press(engine::GameObject* object) {
    if (!LiveForScript(object)) return false;
    // Layout changes of this frame must be applied first, or the centre would be taken from old
    // rectangles.
    uikit::Canvas::ForceUpdateCanvases();
    const engine::Vector2 at = uikit::UiDriver::ScreenCenter(*object);
    engine::GameObject* top = uikit::UiDriver::TopAt(at);
    // The topmost hit may be a label or icon inside the button, so a descendant counts as the
    // target too.
    const bool onTarget = top && top->transform()->IsChildOf(object->transform());
    if (!onTarget)
        engine::Debug::LogWarning("LobbyDriver: \"" + object->name() + "\" is covered by \"" +
                                  (top ? top->name() : std::string("nothing")) + "\"");
    // The answer was settled above because the tap itself may close the object or open something
    // over it.
    m_driver.Tap(at);
    return onTarget;
}

bool LobbyDriver::PressPlay(std::string_view modeId) {
    PlayCellItem* cell = Cell(modeId);
    return cell && PressPlay(*cell);
}

bool LobbyDriver::PressPlay(PlayCellItem& cell) {
    engine::GameObject* button = ObjectOf(cell.m_playGameButton);
    // The result is not needed: Press makes its own check and reports a button that is still
    // covered or absent.
    BringIntoView(button);
    return Press(button);
}

bool LobbyDriver::BringIntoView(engine::GameObject* object) {
    LayoutPlay* page = Page();
    engine::GameObject* view = page ? ObjectOf(page->m_scrollRect) : nullptr;
    if (!LiveForScript(object) || !LiveForScript(view)) return false;
    // Each drag runs frames in which the object may be destroyed; the reference then turns null
    // and ends the loop.
    engine::Ref<engine::GameObject> target(object);
    // A drag moves the content with the finger; the view's inertia settles before each look.
    constexpr int kTries = 12;
    constexpr int kSettleFrames = 30;
    for (int i = 0; i < kTries && target; ++i) {
        uikit::Canvas::ForceUpdateCanvases();
        const uikit::WorldCorners corners = page->m_scrollRect->viewport()
                                                ? page->m_scrollRect->viewport()->GetWorldCorners()
                                                : uikit::RectOf(view)->GetWorldCorners();
        const float bottom = corners[0].y, top = corners[2].y;
        const engine::Vector2 centre = uikit::UiDriver::ScreenCenter(*target);
        const engine::GameObject* onTop = uikit::UiDriver::TopAt(centre);
        if (centre.y > bottom && centre.y < top && onTop && onTop->transform()->IsChildOf(target->transform()))
            return true;
        const float middle = (bottom + top) / 2;
        const float half = (top - bottom) / 2;
        // At most half the view's height per drag. With the view from 200 to 1000 and the object
        // at -300, middle is 600 and the wanted 900 is cut to 400; the drag then runs from 400 to
        // 800, inside the view.
        const float step = std::clamp(middle - centre.y, -half, half);
        // The object is already at the middle, so what fails is the cover check, and more dragging
        // would not help.
        if (step == 0) return false;
        m_driver.DragFrom({uikit::UiDriver::ScreenCenter(*view).x, middle - step / 2}, {0, step}, 10);
        m_driver.RunFrames(kSettleFrames);
    }
    return false;
}

bool LobbyDriver::PressCollapse(PlaySectionType type) {
    PlaySection* section = Section(type);
    return section && Press(ObjectOf(section->m_collapseButton));
}

bool LobbyDriver::PressCode() {
    LayoutPlayFooter* footer = Footer();
    return footer && Press(ObjectOf(footer->m_codeTournamentButton));
}

bool LobbyDriver::PressSocial() {
    LayoutPlayFooter* footer = Footer();
    return footer && Press(ObjectOf(footer->m_socialButton));
}

bool LobbyDriver::PressRetry() {
    LayoutPlay* page = Page();
    return page && Press(ObjectOf(page->m_messagePanelTryAgain));
}

// True means the drag was made, not that the content moved.
bool LobbyDriver::DragPage(engine::Vector2 distance, int frames) {
    LayoutPlay* page = Page();
    engine::GameObject* view = page ? ObjectOf(page->m_scrollRect) : nullptr;
    if (!LiveForScript(view)) return false;
    uikit::Canvas::ForceUpdateCanvases();
    m_driver.DragFrom(uikit::UiDriver::ScreenCenter(*view), distance, frames);
    return true;
}

bool LobbyDriver::TypeIntoInput(std::string_view text) {
    InputPopup* popup = Input();
    if (!popup || !popup->inputField || !popup->sendButton) return false;
    // Held by reference because pressing the field and typing may close the popup before the send
    // button is reached.
    engine::Ref<uikit::Button> send = popup->sendButton;
    // A covered field stops here, so no text is typed into whatever took the tap.
    if (!Press(popup->inputField->gameObject())) return false;
    m_driver.Type(text);
    return send && Press(send->gameObject());
}

}  // namespace Quinterra
