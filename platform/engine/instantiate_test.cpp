/*
 * Exercises building objects from a registered template, copying live objects, and looking up
 * objects and components. The fixture registers a "Card" template with two children and a
 * reference to one of them. The copy tests change an instance after it is built and check which
 * changes reach the copy: state passed on by CopyStateFrom, components and children added or
 * removed, and placement. The last test sets up a small hierarchy with an inactive branch and two
 * objects of the same name, so that each search rule gives a different answer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/testing/runtime_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// State set by the template before Awake, changed at run time, and declared for copies.
struct Card : Behaviour {
    int value = 0;
    // Starts at a value no test assigns to a card, so an Awake that has not run can be told from
    // one that saw 0 or 7.
    int valueAtAwake = -1;
    Ref<Transform> face;  // wired by the template: a copy must point at its own child
    void Awake() override { valueAtAwake = value; }
    // Only value is carried over. The copy's valueAtAwake comes from its own Awake, and its face
    // from its own run of the template.
    void CopyStateFrom(const Component& original) override { value = static_cast<const Card&>(original).value; }
};

// Not part of the template, so the tests use it for components added to an object later.
struct Marker : Behaviour {
    std::string note;
    void CopyStateFrom(const Component& original) override { note = static_cast<const Marker&>(original).note; }
};

class InstantiateTest : public orvel::testing::RuntimeTest {
protected:
    InstantiateTest() {
        TemplateRegistry::Register("Card", [](GameObject& root) {
            auto* card = root.AddComponent<Card>();
            // Set after AddComponent, yet Awake must see it: components of a template being built
            // wake only once the builder is done.
            card->value = 7;
            GameObject* face = GameObject::Create("Face", root.transform());
            GameObject::Create("Back", root.transform());
            card->face = face->transform();
        });
    }
    ~InstantiateTest() override { TemplateRegistry::Unregister("Card"); }

    // Lists direct children in order, so a test can check both which ones exist and their
    // sequence.
    static std::vector<std::string> ChildNames(const GameObject* g) {
        std::vector<std::string> names;
        for (const auto& c : g->children()) names.push_back(c->name());
        return names;
    }
};

TEST_F(InstantiateTest, TemplateIsBuiltBeforeAnythingWakes) {
    Transform* table = GameObject::Create("Table")->transform();
    GameObject* card = Object::Instantiate("Card", table);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), "Card(Clone)");
    EXPECT_EQ(card->templateName(), "Card");
    EXPECT_EQ(card->transform()->parent(), table);
    EXPECT_EQ(card->GetComponent<Card>()->valueAtAwake, 7);
    // Without a parent, and through the typed overload, which returns the component found on the
    // new root.
    EXPECT_EQ(Object::Instantiate<Card>("Card")->value, 7);

    // An unknown name gives null and a logged error, not an exception.
    EXPECT_EQ(Object::Instantiate("Joker"), nullptr);
    EXPECT_TRUE(log.Contains("Template 'Joker' is not registered"));
}

TEST_F(InstantiateTest, CopyReRunsTheTemplateThenCopiesDeclaredState) {
    GameObject* original = Object::Instantiate("Card");
    // The original woke with 7, so a copy whose Awake sees 11 must have received the state before
    // waking.
    original->GetComponent<Card>()->value = 11;
    original->AddComponent<Marker>()->note = "added at run time";
    // Removed at once, not at the end of the frame. Re-running the template makes a new "Back",
    // which the copy must drop to match the original.
    Object::DestroyImmediate(original->transform()->Find("Back")->gameObject());
    GameObject* extra = GameObject::Create("Extra", original->transform());
    extra->AddComponent<Marker>()->note = "extra child";
    extra->SetActive(false);
    original->transform()->Find("Face")->SetLocalPosition({1, 2, 3});

    GameObject* copy = Object::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // Each instantiation appends "(Clone)" to the source's name, and this source was already a
    // clone.
    EXPECT_EQ(copy->name(), "Card(Clone)(Clone)");
    auto* card = copy->GetComponent<Card>();
    EXPECT_EQ(card->value, 11);
    EXPECT_EQ(card->valueAtAwake, 11);  // copied before Awake
    // Points at the copy's own child, not at the original's face.
    EXPECT_EQ(card->face.Get(), copy->transform()->Find("Face"));
    EXPECT_EQ(copy->GetComponent<Marker>()->note, "added at run time");
    EXPECT_THAT(ChildNames(copy), ElementsAre("Face", "Extra"));
    EXPECT_EQ(copy->transform()->Find("Face")->localPosition(), Vector3(1, 2, 3));
    GameObject* extraCopy = copy->transform()->Find("Extra")->gameObject();
    EXPECT_FALSE(extraCopy->activeSelf());
    EXPECT_EQ(extraCopy->GetComponent<Marker>()->note, "extra child");
}

TEST_F(InstantiateTest, CopyOfAnObjectMadeByCodeAndWorldPlacement) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetLocalPosition({100, 0, 0});
    GameObject* original = GameObject::Create("built");
    original->transform()->SetLocalPosition({1, 1, 0});
    original->AddComponent<Marker>()->note = "n";
    original->AddComponent<Marker>()->note = "second";

    Marker* second = original->GetComponents<Marker>()[1];
    // Copying a component copies its whole object and returns the counterpart by position among
    // components of that type: the second has ordinal 1, so matches[1] comes back.
    Marker* copiedSecond = Object::Instantiate(second, parent, true);
    ASSERT_NE(copiedSecond, nullptr);
    EXPECT_EQ(copiedSecond->note, "second");
    GameObject* copy = copiedSecond->gameObject();
    EXPECT_EQ(copy->GetComponents<Marker>()[0]->note, "n");
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 1, 0));  // kept where the original is

    // Without worldPositionStays the local position (1, 1, 0) is kept, so the parent's offset of
    // 100 moves the copy to x = 101.
    GameObject* local = Object::Instantiate(original, parent, false);
    EXPECT_EQ(local->transform()->position(), Vector3(101, 1, 0));
}

TEST_F(InstantiateTest, FindAndComponentLookUps) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas->transform());
    GameObject* hidden = GameObject::Create("Hidden", panel->transform());
    hidden->SetActive(false);
    auto* hiddenMarker = hidden->AddComponent<Marker>();
    auto* panelMarker = panel->AddComponent<Marker>();
    // A root with the same name as the nested panel. A bare name finds the nested one, earlier in
    // the hierarchy, while a leading slash reaches this one.
    GameObject* other = GameObject::Create("Panel");
    auto* card = other->AddComponent<Card>();

    EXPECT_EQ(GameObject::Find("Panel"), panel);
    EXPECT_EQ(GameObject::Find("Canvas/Panel"), panel);
    EXPECT_EQ(GameObject::Find("/Panel"), other);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Missing"), nullptr);

    EXPECT_EQ(canvas->GetComponentInChildren<Marker>(), panelMarker);
    // The search skips an inactive starting object too, unless inactive ones are asked for.
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(true), hiddenMarker);
    // The parent search begins at the object itself, so its own marker wins over the panel's.
    EXPECT_EQ(hidden->GetComponentInParent<Marker>(true), hiddenMarker);
    EXPECT_EQ(hidden->GetComponentInParent<Card>(true), nullptr);
    EXPECT_THAT(canvas->GetComponentsInChildren<Marker>(), ElementsAre(panelMarker));
    EXPECT_THAT(canvas->GetComponentsInChildren<Marker>(true), ElementsAre(panelMarker, hiddenMarker));
    panelMarker->SetEnabled(false);  // a disabled component is still found
    EXPECT_EQ(GameObject::Create("Leaf", panel->transform())->GetComponentInParent<Marker>(), panelMarker);
    EXPECT_EQ(Object::FindObjectOfType<Card>(), card);
    EXPECT_THAT(Object::FindObjectsOfType<Marker>(), ElementsAre(panelMarker));
    EXPECT_THAT(Object::FindObjectsOfType<Marker>(true), ElementsAre(panelMarker, hiddenMarker));
    // Lookup uses dynamic_cast over all components, and the Transform is one of them.
    EXPECT_EQ(card->GetComponent<Transform>(), other->transform());

    Object::Destroy(card);  // a component alone
    // Destroy takes effect at the end of the frame, so a frame must run before the card is gone;
    // its object stays.
    runtime.RunFrame();
    EXPECT_EQ(other->GetComponent<Card>(), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Card>(), nullptr);
}

}  // namespace
}  // namespace engine
