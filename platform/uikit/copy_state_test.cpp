// A copy made by Instantiate carries every settings struct of its original, for each component
// of the toolkit: a field added to a struct is copied, and this table is where it is checked.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <utility>

#include "platform/engine/camera.h"
#include "platform/uikit/collider.h"
#include "platform/uikit/input_field.h"
#include "platform/uikit/layout.h"
#include "platform/uikit/scroll_rect.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/sprite_renderer.h"
#include "platform/uikit/testing/ui_fixture.h"

namespace orvel::testing {
namespace {

using engine::Vector2;
using uikit::Color;

// Every call makes a new texture and a new sprite, so a case that asks twice holds two distinct
// sprites. The sprite covers the whole 4 by 4 texture, with its pivot in the middle.
std::shared_ptr<uikit::Sprite> TestSprite() {
    return uikit::Sprite::Create(std::make_shared<uikit::Texture2D>(4, 4), engine::Rect(0, 0, 4, 4),
                                 Vector2(0.5f, 0.5f));
}

// Each case names a component, sets state away from the defaults on every level of its class,
// and lists the settings of those levels, base first.
struct GraphicLevel {
    // Takes the Graphic base by reference, so the image, raw image, line and text cases share one
    // set of values for that level. Those cases list Graphic::settings() first in their State.
    static void Set(uikit::Graphic& g) {
        g.SetColor(Color(0.2f, 0.4f, 0.6f, 0.8f));
        g.SetRendererColor(Color(1.0f, 0.5f, 0.5f, 1.0f));
        g.SetRaycastTarget(false);
    }
};

// Two levels are compared here: what engine::Transform keeps and what RectTransform adds to it.
struct RectTransformCase {
    using Type = uikit::RectTransform;
    static void Set(Type& r) {
        r.SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
        r.SetLocalScale(engine::Vector3(2, 2, 1));
        // The four anchor numbers all differ, so a copy that swapped the axes, or the minimum with
        // the maximum, would not compare equal.
        r.SetAnchors(Vector2(0.1f, 0.2f), Vector2(0.7f, 0.9f));
        r.SetPivot(Vector2(0, 1));
        r.SetAnchoredPosition(Vector2(12, -7));
        r.SetSizeDelta(Vector2(-20, 40));
    }
    // The qualified call is needed because RectTransform::settings() hides the one in the base
    // class. std::tuple deduces value types here, so the result is a snapshot that later setter
    // calls don't change, even if settings() returns a reference.
    static auto State(const Type& r) { return std::tuple(r.engine::Transform::settings(), r.settings()); }
};

struct CameraCase {
    using Type = engine::Camera;
    static void Set(Type& c) {
        c.SetOrthographic(false);
        c.SetOrthographicSize(9);
        c.SetFieldOfView(45);
        c.SetClearFlags(engine::CameraClearFlags::SolidColor);
        c.SetDepth(3);
        c.SetCullingMask(5);
        c.SetPixelSize(320, 200);
    }
    static auto State(const Type& c) { return std::tuple(c.settings()); }
};

struct ImageCase {
    using Type = uikit::Image;
    static void Set(Type& i) {
        GraphicLevel::Set(i);
        i.SetSprite(TestSprite());
        // The first Type is this struct's alias for uikit::Image, the second is the type nested in
        // Image.
        i.SetType(Type::Type::Filled);
        i.SetFillMethod(uikit::FillMethod::Vertical);
        i.SetFillAmount(0.25f);
        i.SetFillOrigin(2);
        i.SetFillClockwise(false);
        i.SetPreserveAspect(true);
    }
    // Graphic comes first, so in a failure message level 0 is the Graphic part and level 1 the
    // Image part.
    static auto State(const Type& i) { return std::tuple(i.Graphic::settings(), i.settings()); }
};

struct RawImageCase {
    using Type = uikit::RawImage;
    static void Set(Type& i) {
        GraphicLevel::Set(i);
        i.SetTexture(std::make_shared<uikit::Texture2D>(2, 2));
        i.SetUvRect(engine::Rect(0.25f, 0, 0.5f, 1));
    }
    static auto State(const Type& i) { return std::tuple(i.Graphic::settings(), i.settings()); }
};

struct LineCase {
    using Type = uikit::UILineRenderer;
    static void Set(Type& l) {
        GraphicLevel::Set(l);
        // The line's own rect serves as the point, which spares the case a second object.
        l.AddPoint(l.gameObject()->GetComponent<uikit::RectTransform>());
        l.SetThickness(5);
    }
    static auto State(const Type& l) { return std::tuple(l.Graphic::settings(), l.settings()); }
};

struct TextCase {
    using Type = uikit::Text;
    static void Set(Type& t) {
        GraphicLevel::Set(t);
        t.SetText("Copied");
        t.SetFontSize(31);
        t.SetFontStyle(uikit::FontStyle::Bold);
        t.SetAlignment(uikit::TextAnchor::LowerRight);
        t.SetSupportRichText(false);
        t.SetHorizontalOverflow(uikit::HorizontalWrapMode::Overflow);
        t.SetVerticalOverflow(uikit::VerticalWrapMode::Overflow);
        t.SetLineSpacing(1.5f);
    }
    static auto State(const Type& t) { return std::tuple(t.Graphic::settings(), t.settings()); }
};

struct ShadowCase {
    using Type = uikit::Shadow;
    static void Set(Type& s) {
        s.SetEffectColor(Color(1, 0, 0, 1));
        s.SetEffectDistance(Vector2(3, 3));
        s.SetUseGraphicAlpha(false);
    }
    static auto State(const Type& s) { return std::tuple(s.settings()); }
};

// Shared by the toggle, slider, dropdown and input field cases, whose State lists
// Selectable::settings() as level 0.
struct SelectableLevel {
    static void Set(uikit::Selectable& s) {
        s.SetInteractable(false);
        // One transition is chosen, yet the colors, sprites and triggers below are all set: the
        // copy has to carry each block whether or not the chosen transition uses it.
        s.SetTransition(uikit::Selectable::Transition::SpriteSwap);
        // The block starts from its own defaults and is handed over whole, so the fields not named
        // here keep their default values.
        uikit::ColorBlock colors;
        colors.pressedColor = Color(0, 1, 0, 1);
        colors.fadeDuration = 0.3f;
        s.SetColors(colors);
        uikit::SpriteState sprites;
        sprites.pressedSprite = TestSprite();
        s.SetSpriteState(sprites);
        uikit::AnimationTriggers triggers;
        triggers.pressedTrigger = "Down";
        s.SetAnimationTriggers(triggers);
    }
};

struct ToggleCase {
    using Type = uikit::Toggle;
    static void Set(Type& t) {
        SelectableLevel::Set(t);
        t.SetIsOnWithoutNotify(false);
        t.SetToggleTransition(Type::ToggleTransition::None);
    }
    static auto State(const Type& t) { return std::tuple(t.Selectable::settings(), t.settings()); }
};

struct SliderCase {
    using Type = uikit::Slider;
    static void Set(Type& s) {
        SelectableLevel::Set(s);
        s.SetMinValue(-5);
        s.SetMaxValue(20);
        s.SetWholeNumbers(true);
        // The value comes after the range and the whole-number mode. 7 is whole and lies between
        // -5 and 20, so neither limit nor rounding gives a reason to change it.
        s.SetValueWithoutNotify(7);
        s.SetDirection(Type::Direction::TopToBottom);
    }
    static auto State(const Type& s) { return std::tuple(s.Selectable::settings(), s.settings()); }
};

struct DropdownCase {
    using Type = uikit::Dropdown;
    static void Set(Type& d) {
        SelectableLevel::Set(d);
        // One option has no sprite and the other has one, so both forms go through the copy. The
        // options must come before the value, since 1 is the index of the second of them.
        d.SetOptions({{"One", nullptr}, {"Two", TestSprite()}});
        d.SetValueWithoutNotify(1);
    }
    static auto State(const Type& d) { return std::tuple(d.Selectable::settings(), d.settings()); }
};

struct InputFieldCase {
    using Type = uikit::InputField;
    static void Set(Type& f) {
        SelectableLevel::Set(f);
        f.SetCharacterLimit(12);
        // Four digits fit the limit of 12 set just before and also suit the integer validation
        // chosen below, so the text stays plausible under every setting of this case.
        f.SetTextWithoutNotify("4711");
        // The content type goes first, so that the calls for line type, input type and validation
        // have the last word on their own settings.
        f.SetContentType(Type::ContentType::Custom);
        f.SetLineType(Type::LineType::MultiLineNewline);
        f.SetInputType(Type::InputType::Password);
        f.SetCharacterValidation(Type::CharacterValidation::Integer);
        f.SetReadOnly(true);
        f.SetAsteriskChar(U'#');
    }
    static auto State(const Type& f) { return std::tuple(f.Selectable::settings(), f.settings()); }
};

struct LayoutElementCase {
    using Type = uikit::LayoutElement;
    // The numbers 1 to 7 are all different, so a copy that mixed up two fields, such as minimum
    // width and minimum height, would not compare equal.
    static void Set(Type& e) {
        e.SetIgnoreLayout(true);
        e.SetMinWidth(1);
        e.SetMinHeight(2);
        e.SetPreferredWidth(3);
        e.SetPreferredHeight(4);
        e.SetFlexibleWidth(5);
        e.SetFlexibleHeight(6);
        e.SetLayoutPriority(7);
    }
    static auto State(const Type& e) { return std::tuple(e.settings()); }
};

struct VerticalGroupCase {
    using Type = uikit::VerticalLayoutGroup;
    static void Set(Type& g) {
        // Four different sides, for the same reason: exchanged sides would show up in the
        // comparison.
        g.SetPadding(uikit::RectOffset{1, 2, 3, 4});
        g.SetChildAlignment(uikit::TextAnchor::MiddleCenter);
        g.SetSpacing(8);
        g.SetChildForceExpandWidth(false);
        g.SetChildControlHeight(false);
        g.SetReverseArrangement(true);
    }
    // The setters above have to change both levels, the LayoutGroup base and the vertical group
    // itself, or the check for defaults fails.
    static auto State(const Type& g) { return std::tuple(g.LayoutGroup::settings(), g.settings()); }
};

struct FitterCase {
    using Type = uikit::ContentSizeFitter;
    static void Set(Type& f) {
        // Each axis gets a different mode, so exchanged axes would be noticed.
        f.SetHorizontalFit(Type::FitMode::PreferredSize);
        f.SetVerticalFit(Type::FitMode::MinSize);
    }
    static auto State(const Type& f) { return std::tuple(f.settings()); }
};

struct CanvasCase {
    using Type = uikit::Canvas;
    static void Set(Type& c) {
        c.SetRenderMode(uikit::RenderMode::WorldSpace);
        c.SetSortingOrder(12);
        c.SetOverrideSorting(true);
        c.SetScaleFactor(2);
        // The camera sits on an object of its own, outside the one that is copied.
        c.SetWorldCamera(engine::GameObject::Create("Camera")->AddComponent<engine::Camera>());
    }
    static auto State(const Type& c) { return std::tuple(c.settings()); }
};

struct ScalerCase {
    using Type = uikit::CanvasScaler;
    // The settings are all filled in regardless of the scale mode chosen first, because the copy
    // must carry them in any mode.
    static void Set(Type& s) {
        s.SetUiScaleMode(Type::ScaleMode::ScaleWithScreenSize);
        s.SetReferenceResolution(Vector2(1080, 1920));
        s.SetScreenMatchMode(Type::ScreenMatchMode::Expand);
        s.SetMatchWidthOrHeight(0.5f);
        s.SetScaleFactor(3);
        s.SetReferencePixelsPerUnit(50);
        s.SetFallbackScreenDPI(160);
    }
    static auto State(const Type& s) { return std::tuple(s.settings()); }
};

struct GroupCase {
    using Type = uikit::CanvasGroup;
    static void Set(Type& g) {
        g.SetAlpha(0.5f);
        g.SetInteractable(false);
        g.SetBlocksRaycasts(false);
        g.SetIgnoreParentGroups(true);
    }
    static auto State(const Type& g) { return std::tuple(g.settings()); }
};

struct ScrollRectCase {
    using Type = uikit::ScrollRect;
    static void Set(Type& s) {
        s.SetHorizontal(false);
        s.SetVertical(false);
        s.SetMovementType(Type::MovementType::Clamped);
        s.SetElasticity(0.4f);
        s.SetInertia(false);
        s.SetDecelerationRate(0.5f);
        s.SetScrollSensitivity(3);
    }
    static auto State(const Type& s) { return std::tuple(s.settings()); }
};

struct ColliderCase {
    using Type = uikit::BoxCollider2D;
    static void Set(Type& c) {
        c.SetSize(Vector2(3, 4));
        c.SetOffset(Vector2(1, -1));
        c.SetIsTrigger(true);
    }
    static auto State(const Type& c) { return std::tuple(c.settings()); }
};

struct SpriteRendererCase {
    using Type = uikit::SpriteRenderer;
    static void Set(Type& c) {
        // State lists a single level for this component, so the color is set directly and not
        // through GraphicLevel.
        c.SetColor(uikit::Color(0.2f, 0.4f, 0.6f, 0.8f));
        c.SetSize(Vector2(0.9f, 1.3f));
        c.SetSprite(uikit::Sprite::Create(std::make_shared<uikit::Texture2D>(4, 4), engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}));
    }
    static auto State(const Type& c) { return std::tuple(c.settings()); }
};

// Empty on purpose: the template parameter picks the case, and the canvas helpers come from
// UiTest.
template <class Case>
class CopyEqualsOriginal : public UiTest {};

using Cases = ::testing::Types<RectTransformCase, CameraCase, ImageCase, RawImageCase, LineCase,
                               TextCase, ShadowCase, ToggleCase, SliderCase, DropdownCase,
                               InputFieldCase, LayoutElementCase, VerticalGroupCase, FitterCase,
                               CanvasCase, ScalerCase, GroupCase, ScrollRectCase, ColliderCase, SpriteRendererCase>;
// Runs the typed test once for each type in Cases. A new case struct does nothing until it is
// added to that list.
TYPED_TEST_SUITE(CopyEqualsOriginal, Cases);

// Compares the two snapshots level by level through a fold over the indices. For RectTransformCase
// the indices are 0 and 1, and an untouched base reports "level 0 left at its defaults". A level
// passes as soon as one of its fields differs, so a new field needs its own setter call in Set;
// otherwise the copy is compared default against default.
template <class Tuple, std::size_t... I>
void ExpectEachLevelSet(const Tuple& defaults, const Tuple& set, std::index_sequence<I...>) {
    // EXPECT rather than ASSERT lets one run report every level that was left alone.
    auto expectSet = [](bool same, std::size_t level) {
        EXPECT_FALSE(same) << "level " << level << " left at its defaults";
    };
    (expectSet(std::get<I>(defaults) == std::get<I>(set), I), ...);
}

TYPED_TEST(CopyEqualsOriginal, CopyCarriesEverySetting) {
    using Type = typename TypeParam::Type;
    // The base class depends on the template parameter, so its members are found only through
    // this->.
    uikit::Canvas* canvas = this->MakeCanvas();
    uikit::RectTransform* rect = this->Fill("Original", canvas->transform());
    Type* original;
    // Fill already returns a RectTransform, so that case tests the existing one and the others add
    // their component beside it. The branch must be constexpr, because assigning rect to an
    // unrelated pointer type would not compile.
    if constexpr (std::is_same_v<Type, uikit::RectTransform>) {
        original = rect;
    } else {
        original = rect->gameObject()->template AddComponent<Type>();
    }
    // A fatal check, since the next line dereferences the pointer.
    ASSERT_NE(original, nullptr);
    // Must be taken before Set. For the rect case these are the values Fill left behind, not those
    // of a bare RectTransform.
    const auto defaults = TypeParam::State(*original);
    TypeParam::Set(*original);
    const auto set = TypeParam::State(*original);
    // Without this check a copy that lost a whole level would still pass whenever the original had
    // that level at its defaults.
    ExpectEachLevelSet(defaults, set, std::make_index_sequence<std::tuple_size_v<decltype(set)>>());

    Type* copy = engine::Object::Instantiate(original, canvas->transform());
    ASSERT_NE(copy, nullptr);
    // If the original itself came back, the comparison below would hold trivially.
    ASSERT_NE(copy, original);
    // The tuples are compared as a whole, so a failure tells that some level differs but not which
    // one.
    EXPECT_TRUE(TypeParam::State(*copy) == set);
    EXPECT_TRUE(TypeParam::State(*original) == set);  // copying leaves the original as it was
}

}  // namespace
}  // namespace orvel::testing
