#include "app/placeholders.h"

#include "platform/engine/game_object.h"
#include "platform/uikit/graphic.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/view_kit.h"
#include "ui/pops_manager.h"
#include "ui/views_manager.h"

namespace Quinterra {
namespace {

using Action = engine::Delegate<void()>;

// Anchors from zero to one with no size delta stretch the root over its whole parent. The returned
// transform is where children are attached.
engine::Transform* FillRoot(engine::GameObject& root, uikit::Color background) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetSizeDelta(engine::Vector2::zero());
    root.AddComponent<uikit::Image>()->SetColor(background);
    return root.transform();
}

}  // namespace

void PlaceholderView::Init() {
    View::Init();
    ++initCount;
    if (nameLabel) nameLabel->SetText(ViewTypeName(type));
    if (backButton) {
        // Clearing first keeps repeated Init calls from stacking handlers: after three calls one
        // click still goes back once.
        backButton->onClick.RemoveAllListeners();
        backButton->onClick.AddListener(Action::From<&PlaceholderView::GoBack>(this));
    }
}

void PlaceholderView::FastInit() { ++fastInitCount; }

void PlaceholderView::Populate(PopulateArgs args) {
    // The copy must be taken before the next line moves the arguments into the history.
    populateInfo = args;
    populated.push_back(std::move(args));
}

void PlaceholderView::GoBack() {
    if (viewsManager) viewsManager->GoBack(false);
}

void PlaceholderView::Build(engine::GameObject& root, ViewsManagerType type,
                            PlaceholderView* (*make)(engine::GameObject&)) {
    engine::Transform* at = FillRoot(root, uikit::DefaultTheme().panel);
    PlaceholderView* view = make(root);
    view->type = type;
    view->nameLabel = uikit::AddLabel(uikit::Band("Name", at, {0, 0.45f}, {1, 0.55f}, 24), uikit::TextStyle::Title);
    view->nameLabel->SetText(ViewTypeName(type));
    // The home pages are left through the bottom bar, not by a back button.
    const bool page = type >= ViewsManagerType::LAYOUT_GAMES && type <= ViewsManagerType::LAYOUT_LEAGUE;
    // The test relies on the enum's order, with both ends included. For those pages backButton
    // stays null, which is why Init checks it.
    if (!page)
        view->backButton = uikit::AddButton(uikit::Band("BackButton", at, {0.25f, 0.1f}, {0.75f, 0.17f}), "<").button;
}

void PlaceholderPopup::Init() {
    PopUp::Init();
    if (nameLabel) nameLabel->SetText(PopupTypeName(type));
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener(Action::From<&PlaceholderPopup::GoBack>(this));
    }
}

void PlaceholderPopup::Populate(PopulateArgs args) { populated.push_back(std::move(args)); }

void PlaceholderPopup::GoBack() {
    // OnClose may destroy this popup, so a reference is taken beforehand and Dismiss runs only if
    // the popup still exists.
    engine::Ref<PlaceholderPopup> self(this);
    OnClose();
    if (self) Dismiss();
}

void PlaceholderPopup::Build(engine::GameObject& root, PopupOpener::Type type,
                             PlaceholderPopup* (*make)(engine::GameObject&)) {
    auto* rect = root.AddComponent<uikit::RectTransform>();
    rect->SetAnchors(engine::Vector2::zero(), engine::Vector2::one());
    rect->SetSizeDelta(engine::Vector2::zero());
    // The panel covers 88% of the width (0.06 to 0.94) and 30% of the height (0.35 to 0.65).
    uikit::RectTransform* panel = uikit::Band("Panel", root.transform(), {0.06f, 0.35f}, {0.94f, 0.65f});
    panel->gameObject()->AddComponent<uikit::Image>()->SetColor(uikit::DefaultTheme().panel);
    PlaceholderPopup* popup = make(root);
    popup->type = type;
    popup->nameLabel = uikit::AddLabel(uikit::Band("Name", panel, {0, 0.5f}, {1, 0.9f}, 24), uikit::TextStyle::Title);
    popup->nameLabel->SetText(PopupTypeName(type));
    popup->closeButton = uikit::AddButton(uikit::Band("CloseButton", panel, {0.2f, 0.08f}, {0.8f, 0.4f}, 8), "X").button;
}

void ActionPlaceholderPopup::Populate(PopulateArgs args) {
    // Cleared first, so a populate without an action does not leave the previous one in place.
    // Only the last argument is looked at, and it must hold exactly a std::function<void()>; a
    // bare lambda stored there is not recognised.
    action = {};
    if (!args.empty())
        if (const auto* kept = std::any_cast<std::function<void()>>(&args.back())) action = *kept;
    PlaceholderPopup::Populate(std::move(args));
}

void ActionPlaceholderPopup::RunAction() {
    if (!action) return;
    // Runs a copy, because the action may populate this popup again and so replace the member
    // while it is executing.
    std::function<void()> run = action;
    run();
}

// ---- the play page's stand-ins

const PlayBaseModeData* PlaceholderPlaySection::GetPlayCellRecord(int index) const {
    // With three cells, indexes 0 to 2 reach a record while -1 and 3 give null.
    if (index < 0 || static_cast<std::size_t>(index) >= cells.size()) return nullptr;
    return cells[static_cast<std::size_t>(index)].get();
}

// Two animations started in the same frame give two entries in animatedTo at once, but
// animationsEnded rises only a frame later. The record pointers are not owned.
engine::Routine PlaceholderPlaySection::AnimateTo(const PlayBaseModeData* record) {
    animatedTo.push_back(record);
    co_await engine::NextFrame{};
    ++animationsEnded;
}

// The first section of the type wins. The page keeps ownership, and null means there is none.
IPlaySection* RecordingLayoutPlay::GetPlaySection(PlaySectionType sectionType) {
    for (const auto& section : sections)
        if (section->type == sectionType) return section.get();
    return nullptr;
}

}  // namespace Quinterra
