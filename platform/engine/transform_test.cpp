/*
 * Tests of Transform through live GameObjects: the world values derived from a parent chain,
 * reparenting, sibling order, change notices, the hierarchy version and an orthographic camera's
 * mapping. Each test builds a small tree with GameObject::Create, changes it through Transform
 * calls and compares the result with values worked out by hand. Objects within a test share their
 * state, so later checks rest on the changes made before them. The fixture's runtime is stepped by
 * hand where work is put off to the end of a frame.
 */
#include "platform/engine/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Compares each axis on its own within 1e-4, since turning by 90 degrees in floats leaves tiny
// remainders where the exact answer is 0.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Reads the names by index, so the result shows sibling order as well as membership.
std::vector<std::string> ChildNames(Transform* t) {
    std::vector<std::string> names;
    for (int i = 0; i < t->childCount(); ++i) names.push_back(t->GetChild(i)->name());
    return names;
}

class TransformTest : public orvel::testing::RuntimeTest {};

TEST_F(TransformTest, WorldValuesComposeThroughTheParentChain) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then the parent's position: (1,0,0) doubles to (2,0,0),
    // turns 90 degrees about Z to (0,2,0), and moves by (10,0,0) to (10,2,0).
    ExpectNear(child->position(), {10, 2, 0});
    ExpectNear(child->right(), {0, 1, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    EXPECT_NEAR(child->eulerAngles().z, 90.0f, 1e-3f);

    // The setter runs the same steps backwards: (10,4,0) less the parent's position is (0,4,0),
    // turned back (4,0,0), halved (2,0,0).
    child->SetPosition({10, 4, 0});
    ExpectNear(child->localPosition(), {2, 0, 0});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({3, -1, 5})), {3, -1, 5});
}

TEST_F(TransformTest, SetParentKeepsWorldValuesOnlyWhenAsked) {
    Transform* a = GameObject::Create("a")->transform();
    a->SetLocalPosition({5, 5, 0});
    a->SetLocalScale({2, 2, 1});
    Transform* kept = GameObject::Create("kept")->transform();
    kept->SetLocalPosition({7, 5, 0});
    Transform* local = GameObject::Create("local")->transform();
    local->SetLocalPosition({7, 5, 0});

    kept->SetParent(a);
    // The world position stays while the local one is recomputed: x is (7 - 5) / 2 = 1. The local
    // scale has to shrink as well for the lossy scale to remain 1 under a parent scaled by 2.
    ExpectNear(kept->position(), {7, 5, 0});
    ExpectNear(kept->localPosition(), {1, 0, 0});
    ExpectNear(kept->lossyScale(), {1, 1, 1});
    local->SetParent(a, false);
    ExpectNear(local->localPosition(), {7, 5, 0});
    // With the local values untouched the parent now acts on them: 5 + 7 * 2 = 19 and 5 + 5 * 2 =
    // 15.
    ExpectNear(local->position(), {19, 15, 0});

    EXPECT_EQ(kept->gameObject()->scene(), a->gameObject()->scene());
    kept->SetParent(nullptr);
    ExpectNear(kept->position(), {7, 5, 0});
    EXPECT_EQ(kept->parent(), nullptr);

    // local is already a child of a, so accepting this would make the parent chain endless; both
    // existing links must survive the refusal.
    a->SetParent(local);  // a cycle is refused
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(local->parent(), a);
}

TEST_F(TransformTest, SiblingOrderAndLookUp) {
    Transform* root = GameObject::Create("root")->transform();
    for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, root);
    EXPECT_THAT(ChildNames(root), ElementsAre("a", "b", "c", "d"));
    // Each index is read from the order the previous call left: moving d first gives d, a, b, c,
    // so child 1 is then a.
    root->GetChild(3)->SetAsFirstSibling();
    root->GetChild(1)->SetAsLastSibling();
    EXPECT_THAT(ChildNames(root), ElementsAre("d", "b", "c", "a"));
    root->Find("c")->SetSiblingIndex(1);
    EXPECT_THAT(ChildNames(root), ElementsAre("d", "c", "b", "a"));
    EXPECT_EQ(root->Find("b")->GetSiblingIndex(), 2);
    // An index past the end means the last place.
    root->Find("b")->SetSiblingIndex(99);
    EXPECT_THAT(ChildNames(root), ElementsAre("d", "c", "a", "b"));

    GameObject* button = GameObject::Create("Button", root->Find("a"));
    button->SetActive(false);  // Transform::Find sees inactive children
    EXPECT_EQ(root->Find("a/Button"), button->transform());
    EXPECT_EQ(root->Find("a/Missing"), nullptr);
    EXPECT_TRUE(button->transform()->IsChildOf(root));
    EXPECT_EQ(button->transform()->root(), root);
}

// notes is borrowed and starts null, so it has to be set before any hierarchy change reaches the
// component, and the vector must live as long as changes can be announced.
struct HierarchyListener : Component {
    std::vector<std::string>* notes = nullptr;
    void OnTransformParentChanged() override { notes->push_back(name() + ":parent"); }
    void OnTransformChildrenChanged() override { notes->push_back(name() + ":children"); }
};

TEST_F(TransformTest, HierarchyChangesAreAnnounced) {
    std::vector<std::string> notes;
    auto listen = [&](GameObject* g) { g->AddComponent<HierarchyListener>()->notes = &notes; return g; };
    GameObject* from = listen(GameObject::Create("from"));
    GameObject* to = listen(GameObject::Create("to"));
    GameObject* item = listen(GameObject::Create("item", from->transform()));
    listen(GameObject::Create("leaf", item->transform()));
    // Drops whatever the set-up itself announced, leaving just the notes of the move.
    notes.clear();
    item->transform()->SetParent(to->transform());
    // The order is part of the contract: old parent, new parent, the moved object, then its
    // descendants. leaf hears of it although its direct parent is still item.
    EXPECT_THAT(notes, ElementsAre("from:children", "to:children", "item:parent", "leaf:parent"));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* item = GameObject::Create("item");
    item->transform()->SetParent(hidden->transform());
    // Reparenting leaves the object's own flag alone; only the state inherited from the parent
    // chain changes, and that is what GameObject::Find goes by.
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(item->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("item"), nullptr);
}

TEST_F(TransformTest, EveryHierarchyChangeBumpsTheVersionAndNoOpsDoNot) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* other = GameObject::Create("other");
    GameObject* first = GameObject::Create("first", parent->transform());
    GameObject* second = GameObject::Create("second", parent->transform());
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool bumps;
    };
    // The rows run in order on the same objects and depend on each other. Moving second to index 0
    // is what makes the following "first sibling" row a real change, and "made a root" leaves
    // first without a parent, so that "same parent" is a no-op.
    const Change changes[] = {
        {"child made", [&] { GameObject::Create("third", parent->transform()); }, true},
        {"root made", [&] { GameObject::Create("root"); }, true},
        {"sibling index", [&] { second->transform()->SetSiblingIndex(0); }, true},
        {"first sibling", [&] { first->transform()->SetAsFirstSibling(); }, true},
        {"last sibling", [&] { first->transform()->SetAsLastSibling(); }, true},
        {"root reordered", [&] { other->transform()->SetAsFirstSibling(); }, true},
        {"reparented", [&] { first->transform()->SetParent(other->transform()); }, true},
        {"made a root", [&] { first->transform()->SetParent(nullptr); }, true},
        {"deactivated", [&] { second->SetActive(false); }, true},
        {"activated", [&] { second->SetActive(true); }, true},
        {"kept across loads", [&] { Object::DontDestroyOnLoad(other); }, true},
        {"copied", [&] { Object::Instantiate(parent); }, true},
        {"destroyed now", [&] { Object::DestroyImmediate(second); }, true},
        {"same index", [&] { first->transform()->SetSiblingIndex(first->transform()->GetSiblingIndex()); }, false},
        {"same parent", [&] { first->transform()->SetParent(nullptr); }, false},
        {"already active", [&] { first->SetActive(true); }, false},
        {"moved, not reordered", [&] { first->transform()->SetLocalPosition({1, 2, 3}); }, false},
    };
    for (const Change& change : changes) {
        const std::uint64_t before = Transform::hierarchyVersion();
        change.apply();
        // Checks for a difference rather than an increase of one, because a single operation may
        // bump the version more than once.
        EXPECT_EQ(Transform::hierarchyVersion() != before, change.bumps) << change.what;
    }

    // A deferred destroy changes the hierarchy when it is carried out, at the end of the frame.
    Object::Destroy(first);
    // Read after Destroy was called, so the difference below can come only from the frame that
    // carries it out.
    const std::uint64_t before = Transform::hierarchyVersion();
    runtime.RunFrame();
    EXPECT_NE(Transform::hierarchyVersion(), before);
    // A frame with nothing left to destroy must keep the version, or cached walks would be rebuilt
    // every frame.
    const std::uint64_t steady = Transform::hierarchyVersion();
    runtime.RunFrame();
    EXPECT_EQ(Transform::hierarchyVersion(), steady);
}

TEST_F(TransformTest, OrthographicCameraMapsWorldToScreen) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Camera>();
    camera->SetPixelSize(1000, 2000);
    camera->SetOrthographicSize(10);  // 20 units tall, 10 wide
    go->transform()->SetPosition({3, 4, -10});
    EXPECT_EQ(Camera::main(), camera);
    // 2000 pixels over 20 units is 100 pixels per unit. The camera's own x and y land on the
    // screen centre, and z is the distance in front of it: 0 - (-10) = 10.
    ExpectNear(camera->WorldToScreenPoint({3, 4, 0}), {500, 1000, 10});
    ExpectNear(camera->WorldToScreenPoint({8, 14, 0}), {1000, 2000, 10});
    // The way back: (250 - 500) / 100 = -2.5 from x 3 gives 0.5, (500 - 1000) / 100 = -5 from y 4
    // gives -1, and depth 10 from z -10 gives 0.
    ExpectNear(camera->ScreenToWorldPoint({250, 500, 10}), {0.5f, -1, 0});
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
