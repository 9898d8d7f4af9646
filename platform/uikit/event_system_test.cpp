/*
 * Drives the toolkit's input path from simulated touches, wheel and back key to the handlers that
 * receive them, and checks both which object a point hits and which events follow. Tests build
 * small canvases or world objects, feed input through `driver` or raw touches, and read the
 * outcome from a click counter, from direct raycasts or from a shared trace of "object:event"
 * strings. Probes reach that trace through a static pointer which the fixture sets and clears, so
 * one fixture records at a time. Traces are compared whole, so an extra, missing or reordered
 * event fails the test.
 */
#include "platform/uikit/event_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "platform/uikit/collider.h"
#include "platform/uikit/renderer.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/text.h"
#include "platform/uikit/testing/ui_fixture.h"

namespace uikit {
namespace {

using engine::Vector2;

// Writes each event it gets as "<object>:<event>".
class Probe : public engine::Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler,
              public IScrollHandler,
              public ICancelHandler,
              public ISelectHandler,
              public IDeselectHandler {
public:
    // Static, so probes created by AddComponent need no wiring of their own. Null means that
    // nothing is recorded.
    static inline std::vector<std::string>* trace = nullptr;
    std::string tag;

    void Note(const std::string& what) {
        // A tag tells apart several probes on one object, which would otherwise write the same
        // name. Without one the object's name is used, as in "Left:down".
        if (trace) trace->push_back((tag.empty() ? name() : tag) + ":" + what);
    }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnScroll(PointerEventData&) override { Note("scroll"); }
    void OnCancel(BaseEventData&) override { Note("cancel"); }
    void OnSelect(BaseEventData&) override { Note("select"); }
    void OnDeselect(BaseEventData&) override { Note("deselect"); }
};

class EventSystemTest : public orvel::testing::UiTest {
protected:
    EventSystemTest() { Probe::trace = &trace; }
    // This body runs before the `trace` vector is destroyed and before the base fixture's
    // destructor, so a probe still alive during teardown finds null and not a dead vector.
    ~EventSystemTest() override { Probe::trace = nullptr; }

    // A 200 x 100 button in the middle of the screen, with an image to hit.
    Button* MakeButton(engine::Transform* parent, const std::string& name = "Button") {
        RectTransform* rect = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        Add<Image>(rect);
        auto* button = Add<Button>(rect);
        // The listener captures the fixture, so buttons made here share one counter. A test that
        // runs several rounds has to reset it itself.
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }

    std::vector<std::string> trace;
    int clicks = 0;
    // Screen pixels. The sums in the tests below take this as the middle of a 1080 x 1920 screen.
    const Vector2 centre{540, 960};
};

struct BlockerCase {
    const char* name;
    bool blockerActive;
    bool groupBlocks;  // the blocker's canvas group
    bool buttonInteractable;
    // Clicks expected after one press aimed at the button. At most one of the two counts is 1,
    // since a press lands on a single target.
    int blockerClicks;
    int buttonClicks;
};

TEST_F(EventSystemTest, FullScreenBlockerTakesTheClickUnlessItIsOffOrLetsRaysThrough) {
    // In the last row the ray does reach the button, but the button refuses the click, so both
    // counts stay 0.
    const BlockerCase cases[] = {
        {"blocker on top", true, true, true, 1, 0},
        {"blocker inactive", false, true, true, 0, 1},
        {"blocker's group lets rays through", true, false, true, 0, 1},
        {"button not interactable", false, true, false, 0, 0},
    };
    for (const BlockerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and would otherwise carry over from the previous row.
        clicks = 0;
        Canvas* canvas = MakeCanvas();
        Button* button = MakeButton(canvas->transform());
        button->SetInteractable(c.buttonInteractable);
        // Created after the button, so it is the later sibling and lies over it.
        RectTransform* blocker = Fill("Blocker", canvas->transform());
        // Full transparency does not let rays through: the first row still expects this image to
        // take the click.
        Add<Image>(blocker)->SetColor(Color::clear());
        auto* blockerButton = Add<Button>(blocker);
        int blockerClicks = 0;
        blockerButton->onClick.AddListener([&] { ++blockerClicks; });
        Add<CanvasGroup>(blocker)->SetBlocksRaycasts(c.groupBlocks);
        blocker->gameObject()->SetActive(c.blockerActive);

        // The result tells whether the press reached the button, not whether it clicked. It is
        // therefore expected to be true in the row where the button is not interactable, and false
        // only for an active blocker whose group blocks rays.
        EXPECT_EQ(driver.Press("Canvas/Button"), !c.blockerActive || !c.groupBlocks);
        EXPECT_EQ(blockerClicks, c.blockerClicks);
        EXPECT_EQ(clicks, c.buttonClicks);
        // Removed at once so that the path "Canvas/Button" names a single object in the next
        // round, and so that the listener holding a reference to the local `blockerClicks` does
        // not outlive it.
        engine::Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(EventSystemTest, ButtonInAGroupThatIsNotInteractableDoesNotClick) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeButton(canvas->transform());
    // The group sits on the canvas, not on the button, so the button must take the setting from an
    // ancestor while its own flag stays on.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    driver.Press("Canvas/Button");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    // The same button must recover without being rebuilt, so its state has to follow later changes
    // to the group.
    group->SetInteractable(true);
    driver.Press("Canvas/Button");
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventsReachEveryLiveHandlerInComponentOrderElseTheNearestAncestor) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = Fill("Panel", canvas->transform());
    auto* first = Add<Probe>(panel);
    first->tag = "first";
    auto* off = Add<Probe>(panel);
    off->tag = "off";
    // A disabled probe between two live ones: it must be skipped without ending the walk over the
    // components, so "off" never appears in the trace.
    off->SetEnabled(false);
    auto* second = Add<Probe>(panel);
    second->tag = "second";
    RectTransform* label = MakeRect("Label", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Add<Image>(label);  // hit, but handles nothing itself

    // The label is what the ray hits, but with no handler there the events go up to the panel.
    // Both live probes get one event before the next event is sent, hence down, down, up, up,
    // click, click.
    driver.Tap(centre);
    EXPECT_EQ(trace, (std::vector<std::string>{"first:down", "second:down", "first:up", "second:up", "first:click",
                                               "second:click"}));

    trace.clear();
    // This object is under no canvas and has no tag. Execute needs no raycast, and the trace shows
    // the object's name.
    auto* direct = engine::GameObject::Create("Direct")->AddComponent<Probe>();
    PointerEventData data(EventSystem::current());
    EXPECT_TRUE(ExecuteEvents::Execute(direct->gameObject(), data, ExecuteEvents::pointerClickHandler));
    // Execute looks at the given object alone. The label's parent has click handlers, yet the
    // result is false and nothing is added to the trace.
    EXPECT_FALSE(ExecuteEvents::Execute(label->gameObject(), data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(trace, (std::vector<std::string>{"Direct:click"}));
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedObjectAndNoDrag) {
    Canvas* canvas = MakeCanvas();
    // The anchors split the canvas at x = 540: "Left" covers the half below it and "Right" the
    // half above.
    RectTransform* left = MakeRect("Left", canvas->transform(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    RectTransform* right = MakeRect("Right", canvas->transform(), {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    Add<Image>(left);
    Add<Image>(right);
    Add<Probe>(left);
    Add<Probe>(right);
    using engine::Input;
    using engine::TouchPhase;

    // Pressed on the left, released on the right (moving less than a drag would need).
    Input::SimulateTouch(1, TouchPhase::Began, {537, 500});
    runtime.RunFrame();
    Input::SimulateTouch(1, TouchPhase::Ended, {543, 500});
    // Each phase needs its own frame to be processed. The release goes to the object that was
    // pressed, so "Right" hears nothing, and no click follows because the two objects differ.
    runtime.RunFrame();
    EXPECT_EQ(trace, (std::vector<std::string>{"Left:down", "Left:up"}));

    // Moving within the drag threshold still clicks; past it the object is dragged (and, being
    // its own click handler, still clicked, as the engine did).
    trace.clear();
    driver.DragFrom({200, 500}, {6, 0}, 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"Left:down", "Left:up", "Left:click"}));
    trace.clear();
    driver.DragFrom({200, 500}, {0, 60}, 3);
    // The end of the drag comes after both the up and the click, so a handler that resets drag
    // state in OnEndDrag has not done so yet when its click arrives.
    EXPECT_EQ(trace, (std::vector<std::string>{"Left:down", "Left:begin", "Left:drag", "Left:drag", "Left:drag",
                                               "Left:up", "Left:click", "Left:end"}));
}

TEST_F(EventSystemTest, HitTestGoesFromTheTopCanvasAndTheLastSibling) {
    Canvas* low = MakeCanvas("Low", 0);
    // Sorting order is compared before sibling order: 5 beats 0, so the image here comes before
    // both images of "Low", and within "Low" the later sibling comes first.
    Canvas* high = MakeCanvas("High", 5);
    RectTransform* underHigh = Fill("UnderHigh", high->transform());
    Add<Image>(underHigh);
    RectTransform* lowFirst = Fill("LowFirst", low->transform());
    RectTransform* lowLast = Fill("LowLast", low->transform());
    Add<Image>(lowFirst);
    Add<Image>(lowLast);
    EventSystem* system = EventSystem::current();

    std::vector<RaycastResult> hits;
    system->RaycastAll(centre, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "UnderHigh");
    EXPECT_EQ(hits[1].gameObject->name(), "LowLast");
    EXPECT_EQ(hits[2].gameObject->name(), "LowFirst");

    // At -1 this canvas drops below "Low". With LowLast no longer a raycast target, the ray passes
    // through it to LowFirst.
    high->SetSortingOrder(-1);
    lowLast->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(system->Raycast(centre).gameObject->name(), "LowFirst");
    lowFirst->SetAsLastSibling();
    // LowFirst is now the last sibling but disabled, and LowLast still ignores rays, so "Low"
    // offers no hit and the ray falls through to the lower canvas.
    lowFirst->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(system->Raycast(centre).gameObject->name(), "UnderHigh");

    // A nested canvas that overrides the sorting goes above its parent's.
    RectTransform* nested = Fill("Nested", low->transform());
    auto* nestedCanvas = Add<Canvas>(nested);
    nestedCanvas->SetOverrideSorting(true);
    nestedCanvas->SetSortingOrder(10);
    Add<Image>(Fill("InNested", nested));
    // LowFirst is put after "Nested" in the hierarchy on purpose: by sibling order it would win,
    // so a hit on InNested can only come from the overriding order 10.
    lowFirst->SetAsLastSibling();
    lowFirst->GetComponent<Image>()->SetEnabled(true);
    EXPECT_EQ(system->Raycast(centre).gameObject->name(), "InNested");

    // Root canvases of equal order go by hierarchy order, also after one moves among the roots.
    nestedCanvas->SetOverrideSorting(false);
    high->SetSortingOrder(0);
    EXPECT_EQ(system->Raycast(centre).gameObject->name(), "UnderHigh");
    high->transform()->SetAsFirstSibling();
    EXPECT_EQ(system->Raycast(centre).gameObject->name(), "LowFirst");
}

// No toolkit component hears of a plain object's children changing order, so the hit-test
// cache has to learn of it from the engine. The picture drawn must agree with the click.
TEST_F(EventSystemTest, HitsFollowTheChildrenOfAPlainObjectInACanvas) {
    Canvas* canvas = MakeCanvas();
    engine::GameObject* plain = engine::GameObject::Create("Plain", canvas->transform());
    RectTransform* a = MakeRect("A", plain->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    RectTransform* b = MakeRect("B", plain->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Add<Image>(a)->SetColor(Color::red());
    Add<Image>(b)->SetColor(Color::blue());
    EventSystem* system = EventSystem::current();
    // Taken once. A and B have the same rectangle, so at this point only the drawing order decides
    // between them.
    const Vector2 at = a->worldRect().center();
    auto clicked = [&] {
        engine::GameObject* hit = system->Raycast(at).gameObject.Get();
        return hit ? hit->name() : std::string("nothing");
    };
    auto drawnOnTop = [&] {
        // The surface is a tenth of the screen in each direction, so the point is divided by 10: x
        // = 540 is read from column 54. The colour thresholds leave room for small rounding
        // differences.
        const Color32 p(RenderSurface(nullptr, 108, 192).GetPixel(static_cast<int>(at.x / 10), static_cast<int>(at.y / 10)));
        return p.r > 200 && p.b < 60 ? "A" : p.b > 200 && p.r < 60 ? "B" : "other";
    };
    ASSERT_EQ(clicked(), "B");
    EXPECT_EQ(drawnOnTop(), std::string("B"));

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* top;
    };
    engine::GameObject* holder = engine::GameObject::Create("Holder", canvas->transform());
    // The steps build on one another, so their order matters. For example, "B to index 0" starts
    // from A, B and leaves B, A with A on top, and reversing that gives A, B with B on top again.
    const Step steps[] = {
        {"A last", [&] { a->SetAsLastSibling(); }, "A"},
        {"A first", [&] { a->SetAsFirstSibling(); }, "B"},
        {"B to index 0", [&] { b->SetSiblingIndex(0); }, "A"},
        {"reversed", [&] { ReverseChildren(*plain->transform()); }, "B"},
        {"B under a plain object drawn after", [&] { b->SetParent(holder->transform()); }, "B"},
        {"that object moved first", [&] { holder->transform()->SetAsFirstSibling(); }, "A"},
        {"A's holder hidden", [&] { plain->SetActive(false); }, "B"},
        {"and shown again", [&] { plain->SetActive(true); }, "A"},
    };
    for (const Step& step : steps) {
        step.change();
        // Picking and drawing are checked after each change, so a stale cache in either of them
        // shows up at the step that caused it.
        EXPECT_EQ(clicked(), step.top) << step.what;
        EXPECT_EQ(drawnOnTop(), std::string(step.top)) << step.what;
    }

    // Steady frames of a screen with buttons and labels change nothing in the hierarchy, so
    // they never cost the shared tree a rebuild.
    MakeButton(canvas->transform());
    Add<Text>(Fill("Label", canvas->transform()))->SetText("Play <b>now</b>");
    // One frame to settle the new button and label before the version is recorded, since creating
    // them does change the hierarchy.
    runtime.RunFrame();
    const std::uint64_t steady = engine::Transform::hierarchyVersion();
    for (int i = 0; i < 3; ++i) runtime.RunFrame();
    system->Raycast(at);
    EXPECT_EQ(engine::Transform::hierarchyVersion(), steady);
}

TEST_F(EventSystemTest, HitsFollowRectanglesThatMoveResizeOrTurnBetweenPresses) {
    Canvas* canvas = MakeCanvas();
    // The pivot is the lower left corner, so the panel starts at (100, 100) and the target inside
    // it covers 100 to 150 on both axes.
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {0, 0}, {100, 100}, {200, 200}, {0, 0});
    RectTransform* target = MakeRect("Target", panel, {0, 0}, {0, 0}, {0, 0}, {50, 50}, {0, 0});
    Add<Image>(target);
    EventSystem* system = EventSystem::current();
    auto hits = [&](Vector2 p) { return system->Raycast(p).gameObject.Get() == target->gameObject(); };
    EXPECT_TRUE(hits({125, 125}));

    // Only the parent is touched. The target now covers x 300 to 350 and y 100 to 150, so the old
    // point must miss and (325, 125) must hit.
    panel->SetAnchoredPosition({300, 100});  // an ancestor moves
    EXPECT_FALSE(hits({125, 125}));
    EXPECT_TRUE(hits({325, 125}));
    // Width 150 extends the target to x = 450, which brings in 425.
    target->SetSizeDelta({150, 50});
    EXPECT_TRUE(hits({425, 125}));
    // Scaling by 2 about the panel's corner makes the target 300 by 100 pixels, from (300, 100) to
    // (600, 200). Hence 590 hits and 610 misses.
    panel->SetLocalScale({2, 2, 1});
    EXPECT_TRUE(hits({590, 190}));
    EXPECT_FALSE(hits({610, 190}));
    // Half a turn about the pivot at (300, 100) puts the target over x 0 to 300 and y 0 to 100.
    target->SetLocalEulerAngles({0, 0, 180});  // now reaching left and down from the pivot
    EXPECT_FALSE(hits({325, 125}));
    EXPECT_TRUE(hits({250, 50}));
    // The edges: min inside, max outside.
    target->SetLocalEulerAngles({0, 0, 0});
    panel->SetLocalScale({1, 1, 1});
    // Back at x 300 to 450, the lower corner counts as inside while x = 450 does not, so two
    // rectangles that share an edge never both claim a point on it.
    EXPECT_TRUE(hits({300, 100}));
    EXPECT_FALSE(hits({450, 125}));
}

TEST_F(EventSystemTest, MasksLimitWhereChildrenAreHit) {
    Canvas* canvas = MakeCanvas();
    RectTransform* viewport = MakeRect("Viewport", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Add<RectMask2D>(viewport);
    RectTransform* tall = MakeRect("Tall", viewport, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 1000});
    Add<Image>(tall);
    EventSystem* system = EventSystem::current();
    EXPECT_EQ(system->Raycast(centre).gameObject.Get(), tall->gameObject());
    // y = 1260 lies inside the tall image, which spans 460 to 1460, but outside the viewport's 860
    // to 1060, so the mask alone causes the miss.
    EXPECT_FALSE(system->Raycast({540, 960 + 300}).isValid());
}

TEST_F(EventSystemTest, WorldObjectsAreHitThroughTheCameraAfterTheCanvases) {
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->gameObject()->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 0, -10});
    // One world unit is therefore 192 pixels, the factor used in the points below.
    camera->SetOrthographicSize(5);  // 10 world units over 1920 pixels
    engine::GameObject* near = engine::GameObject::Create("NearCard");
    near->transform()->SetPosition({0, 0, 1});
    near->AddComponent<BoxCollider2D>()->SetSize({2, 3});
    auto* nearProbe = near->AddComponent<Probe>();
    engine::GameObject* far = engine::GameObject::Create("FarCard");
    // Shifted by half a unit, this card covers x from -0.5 to 1.5 while the near one covers -1 to
    // 1. They overlap at the centre, and only this one reaches x = 1.3.
    far->transform()->SetPosition({0.5f, 0, 2});
    far->AddComponent<BoxCollider2D>()->SetSize({2, 3});
    far->AddComponent<Probe>();
    Canvas* canvas = MakeCanvas();
    EventSystem* system = EventSystem::current();

    EXPECT_EQ(system->Raycast(centre).gameObject.Get(), near);
    EXPECT_EQ(system->Raycast({540 + 1.3f * 192, 960}).gameObject.Get(), far);  // past the near card's edge
    // Two units up is beyond both cards, whose half height is 1.5. The canvas is still empty, so
    // it offers no hit either.
    EXPECT_FALSE(system->Raycast({540, 960 + 2 * 192}).isValid());
    driver.Tap(centre);
    // The far card has a probe too, so its absence here shows that events stop at the nearest
    // object and do not pass on to the one behind.
    EXPECT_EQ(trace, (std::vector<std::string>{"NearCard:down", "NearCard:up", "NearCard:click"}));

    Add<Image>(Fill("Overlay", canvas->transform()));
    EXPECT_EQ(system->Raycast(centre).gameObject->name(), "Overlay");
    // With the near card switched off the far one is still behind the overlay, and the canvas must
    // keep winning over it.
    nearProbe->SetEnabled(false);
    near->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(system->Raycast(centre).gameObject->name(), "Overlay");
}

TEST_F(EventSystemTest, EqualDistanceWorldHitsGoByHierarchyOrder) {
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->gameObject()->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 0, -10});
    MakeCanvas();
    // Enabled in the reverse of the hierarchy's order: the order of enabling must not count.
    engine::GameObject* column = engine::GameObject::Create("Column");
    column->SetActive(false);
    engine::GameObject* first = engine::GameObject::Create("First", column->transform());
    engine::GameObject* second = engine::GameObject::Create("Second", column->transform());
    // The parent is placed first, since moving it later would carry along children already in
    // position. All three end at z = 1, equally far from the camera.
    for (engine::GameObject* g : {column, first, second}) g->transform()->SetPosition({0, 0, 1});
    for (engine::GameObject* g : {second, first, column}) g->AddComponent<BoxCollider2D>()->SetSize({2, 3});
    column->SetActive(true);
    EventSystem* system = EventSystem::current();
    EXPECT_EQ(system->Raycast(centre).gameObject.Get(), second);
    // Disabling a collider takes it out of the running, which exposes the next one in hierarchy
    // order.
    second->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(system->Raycast(centre).gameObject.Get(), first);
    first->transform()->SetPosition({0, 0, 2});  // farther loses whatever the order
    EXPECT_EQ(system->Raycast(centre).gameObject.Get(), column);
    second->GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_EQ(system->Raycast(centre).gameObject.Get(), second);  // a child over its parent
    first->transform()->SetPosition({0, 0, 1});
    second->transform()->SetAsLastSibling();
    EXPECT_EQ(system->Raycast(centre).gameObject.Get(), second);
    first->transform()->SetAsLastSibling();
    EXPECT_EQ(system->Raycast(centre).gameObject.Get(), first);  // the later sibling
}

TEST_F(EventSystemTest, SwitchedOffItIgnoresInput) {
    Canvas* canvas = MakeCanvas();
    MakeButton(canvas->transform());
    // A disabled system also gives up its place as the current one, so current() returns null and
    // must not be used in the rest of this test.
    EventSystem::current()->SetEnabled(false);
    ASSERT_EQ(EventSystem::current(), nullptr);
    driver.Tap(centre);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, SelectionAndTheBackKey) {
    Canvas* canvas = MakeCanvas();
    RectTransform* a = MakeRect("A", canvas->transform(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    RectTransform* b = MakeRect("B", canvas->transform(), {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    // Neither object has an image, so no ray could hit them: selection and the back key work
    // without a pointer.
    Add<Probe>(a);
    Add<Probe>(b);
    EventSystem* system = EventSystem::current();
    system->SetSelectedGameObject(a->gameObject());
    system->SetSelectedGameObject(b->gameObject());
    driver.PressBack();
    // The old object is told of its loss before the new one is told of its selection. The back key
    // cancels on the selected object only and leaves the selection in place.
    EXPECT_EQ(trace, (std::vector<std::string>{"A:select", "A:deselect", "B:select", "B:cancel"}));
    EXPECT_EQ(system->currentSelectedGameObject(), b->gameObject());
}

TEST_F(EventSystemTest, ScrollReachesTheNearestScrollHandlerUnderTheMouse) {
    Canvas* canvas = MakeCanvas();
    RectTransform* list = Fill("List", canvas->transform());
    Add<Probe>(list);
    // The row has an image but no handler, the list a handler but no image. The ray hits the row
    // and the event climbs to the list.
    Add<Image>(MakeRect("Row", list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}));
    driver.Scroll(centre, {0, 1});
    EXPECT_EQ(trace, (std::vector<std::string>{"List:scroll"}));
}

}  // namespace
}  // namespace uikit
