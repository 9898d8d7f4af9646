// Toggles, sliders, dropdowns, state tints and cross-fades, pressed through the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "platform/uikit/selectable.h"
#include "platform/uikit/testing/ui_fixture.h"
#include "platform/uikit/text.h"

namespace uikit {
namespace {

using engine::Vector2;

class WidgetsTest : public orvel::testing::UiTest {
protected:
    WidgetsTest() : canvas(MakeCanvas()) {}
    Canvas* canvas;
};

// Gives the listener test a method on an object to bind. Delegates made from the same method and
// object compare equal, which is what lets RemoveListener find them.
class ClickCounter : public engine::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};

// Covers duplicates, changes made to the list while it is being called, and presses on a disabled
// button. The trace records which lambdas ran and in what order.
TEST_F(WidgetsTest, ButtonListenersFollowTheToolkitRulesOverPresses) {
    RectTransform* rect = MakeRect("Ok", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Add<Image>(rect);
    auto* button = Add<Button>(rect);
    auto* counter = Add<ClickCounter>(rect);
    const auto count = engine::Delegate<void()>::From<&ClickCounter::OnClick>(counter);
    std::vector<std::string> trace;
    // Adding the same delegate twice is not merged: one click calls it twice, so the counter reads
    // 2 after the first press.
    button->onClick.AddListener(count);
    button->onClick.AddListener(count);
    // The returned value is kept because it is the handle by which this lambda can be removed
    // later.
    const auto once = button->onClick.AddListener([&] {
        trace.push_back("once");
        // Both take effect from the next click, not this one.
        button->onClick.RemoveListener(count);
        button->onClick.AddListener([&] { trace.push_back("late"); });
    });

    driver.Press("Canvas/Ok");
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"once"}));
    // Removed before the second press, so "once" does not run again and a second "late" listener
    // is never added.
    button->onClick.RemoveListener(once);
    driver.Press("Canvas/Ok");
    EXPECT_EQ(counter->clicks, 2);  // every equal listener went
    EXPECT_EQ(trace, (std::vector<std::string>{"once", "late"}));

    button->SetInteractable(false);
    // Both ways in are tried while disabled, the direct call and the event system, and neither
    // reaches the listeners.
    button->Press();
    driver.Press("Canvas/Ok");
    EXPECT_EQ(trace.size(), 2u);
    button->SetInteractable(true);
    button->Press();
    EXPECT_EQ(trace.size(), 3u);
    button->onClick.RemoveAllListeners();
    driver.Press("Canvas/Ok");
    EXPECT_EQ(trace.size(), 3u);
}

// A new toggle starts on, so the first press turns it off and the second turns it back on.
TEST_F(WidgetsTest, ToggleFlipsOnClickAndFadesItsCheckmark) {
    RectTransform* rect = MakeRect("Toggle", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Add<Image>(rect);
    auto* toggle = Add<Toggle>(rect);
    Image* check = Add<Image>(Fill("Checkmark", rect));
    toggle->SetGraphic(check);
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });

    driver.Press("Canvas/Toggle");
    EXPECT_FALSE(toggle->isOn());
    // Long enough for the checkmark's fade to finish, since the alpha is then expected to be 0.
    runtime.RunFor(0.2);
    EXPECT_FLOAT_EQ(check->rendererAlpha(), 0.0f);
    driver.Press("Canvas/Toggle");
    EXPECT_TRUE(toggle->isOn());
    // The first call changes the value silently, and the second sets the value it already has.
    // Neither is announced, so the list holds just the two presses.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
}

// The slider is 400 wide and centred on x 540, so it spans 340 to 740 on screen. Its range is 10
// to 20, making 40 pixels worth one unit.
TEST_F(WidgetsTest, SliderClampsRoundsAndFollowsTheFinger) {
    RectTransform* rect = MakeRect("Slider", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    Add<Image>(rect);
    RectTransform* area = Fill("Fill Area", rect);
    RectTransform* fill = Fill("Fill", area);
    auto* slider = Add<Slider>(rect);
    slider->SetFillRect(fill);
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    std::vector<float> values;
    // Added after the range is set, so any change of value caused by the new limits stays out of
    // the list.
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    slider->SetValue(25);
    EXPECT_EQ(slider->value(), 20);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
    slider->SetWholeNumbers(true);
    slider->SetValue(12.6f);
    EXPECT_EQ(slider->value(), 13);
    // 12.6 rounds to 13, and (13 - 10) / (20 - 10) = 0.3, which is also where the fill's right
    // anchor goes.
    EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-6);
    EXPECT_NEAR(fill->anchorMax().x, 0.3f, 1e-6);

    // A press at a quarter of the way sets the value there; a drag follows at once.
    driver.DragFrom({540 - 100, 960}, {200, 0}, 2);
    // 20 and 13 come from the SetValue calls. The press at x 440 is 0.25 of the way, 12.5, and
    // gives 12; the two drag steps reach 540 for 15 and 640 for 17.5, which gives 18. Both halves
    // go to the even neighbour, so rounding halves up would break this list.
    EXPECT_EQ(values, (std::vector<float>{20, 13, 13 - 1, 15, 18}));
    EXPECT_EQ(slider->value(), 18);
}

TEST_F(WidgetsTest, DropdownShowsOptionsAndPicksThePressedOne) {
    RectTransform* rect = MakeRect("Currency", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {300, 60});
    Add<Image>(rect);
    auto* dropdown = Add<Dropdown>(rect);
    Text* caption = Add<Text>(Fill("Label", rect));
    // The caption covers the dropdown, so it is kept out of raycasts and the press lands on the
    // dropdown's own image.
    caption->SetRaycastTarget(false);
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions(std::vector<std::string>{"Coins", "Cash", "Tickets"});
    EXPECT_EQ(caption->text(), "Coins");
    std::vector<int> values;
    dropdown->onValueChanged.AddListener([&](int v) { values.push_back(v); });

    driver.Press("Canvas/Currency");
    ASSERT_TRUE(dropdown->IsExpanded());
    // Items are named by zero-based index and text, under a list object created as a child of the
    // dropdown. A change to that naming breaks this path.
    driver.Press("Canvas/Currency/Dropdown List/Item 2: Tickets");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Tickets");
    EXPECT_EQ(values, (std::vector<int>{2}));

    // Pressing outside the list closes it without a change.
    driver.Press("Canvas/Currency");
    ASSERT_TRUE(dropdown->IsExpanded());
    // The dropdown spans x 390 to 690, so this point is well to the side of it.
    driver.Tap({100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(values, (std::vector<int>{2}));

    dropdown->SetValue(7);  // clamped, and announced again as the engine did
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValue(1);
    // Replacing the options moves the selection back to the first one without calling the
    // listener: the list below ends with the 1 set just before.
    dropdown->ClearOptions();
    dropdown->AddOptions(std::vector<std::string>{"Gems"});
    dropdown->RefreshShownValue();
    EXPECT_EQ(caption->text(), "Gems");
    EXPECT_EQ(values, (std::vector<int>{2, 2, 1}));
}

// The tint is held apart from the image's own colour, and the drawn colour is their product per
// channel.
TEST_F(WidgetsTest, SelectableTintsItsTargetGraphicPerState) {
    RectTransform* rect = MakeRect("Button", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    Image* image = Add<Image>(rect);
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    auto* button = Add<Button>(rect);
    ColorBlock colors;
    colors.disabledColor = Color(0.5f, 0.5f, 0.5f, 0.5f);
    colors.fadeDuration = 0.2f;
    button->SetColors(colors);
    EXPECT_EQ(image->rendererColor(), Color::white());

    button->SetInteractable(false);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    // Half of the 0.2 second fade takes alpha from 1 to about 0.75. The wide bounds allow for
    // frame steps that do not land exactly on 0.1 seconds.
    runtime.RunFor(0.1);
    EXPECT_GT(image->rendererColor().a, 0.55f);  // half-way through the fade
    EXPECT_LT(image->rendererColor().a, 0.95f);
    runtime.RunFor(0.15);
    EXPECT_EQ(image->rendererColor(), colors.disabledColor);
    EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 1));  // the colour itself is left alone
    // 0.2, 0.4 and 0.6 are each halved by the 0.5 tint, and alpha 1 becomes 0.5.
    EXPECT_EQ(image->drawColor(), Color(0.1f, 0.2f, 0.3f, 0.5f));
}

// The pivot is at the left edge, halfway up, so local x starts at 0 and y at minus half the
// height.
TEST_F(WidgetsTest, PreserveAspectFitsTheSpriteInsideTheRectangleByItsPivot) {
    RectTransform* rect = MakeRect("Picture", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}, {0, 0.5f});
    auto* image = Add<Image>(rect);
    auto texture = std::make_shared<Texture2D>(50, 25);
    image->SetSprite(Sprite::Create(texture, {0, 0, 50, 25}, {0.5f, 0.5f}));
    EXPECT_EQ(image->DrawRect(), engine::Rect(0, -50, 300, 100));
    image->SetPreserveAspect(true);
    EXPECT_EQ(image->DrawRect(), engine::Rect(0, -50, 200, 100));  // 2:1, kept at the pivot's side
    rect->SetSizeDelta({300, 300});
    // Now the width is the limit: 300 wide at 2:1 is 150 high, centred on the pivot from -75 to
    // 75.
    EXPECT_EQ(image->DrawRect(), engine::Rect(0, -75, 300, 150));
    image->SetNativeSize();
    EXPECT_EQ(rect->rect().size(), Vector2(50, 25));
}

TEST_F(WidgetsTest, CrossFadeAlphaStepsOncePerFrameOverItsDuration) {
    Image* image = Add<Image>(Fill("Flash", canvas->transform()));
    // The last argument says whether to ignore the time scale. With false, one 0.25 second frame
    // of the 1 second fade takes alpha to 0.75.
    image->CrossFadeAlpha(0.0f, 1.0f, false);
    runtime.SetFrameSeconds(0.25);
    runtime.RunFrame();
    EXPECT_NEAR(image->rendererAlpha(), 0.75f, 1e-5);
    engine::Time::SetTimeScale(0.5f);
    runtime.RunFrame();  // scaled time: an eighth of the way more
    EXPECT_NEAR(image->rendererAlpha(), 0.625f, 1e-5);
    // The time scale is global, so it is put back here. The remaining 0.625 then needs three
    // frames of 0.25, and the fourth finds the fade finished.
    engine::Time::SetTimeScale(1.0f);
    runtime.RunFrames(4);
    EXPECT_EQ(image->rendererAlpha(), 0.0f);
    EXPECT_FALSE(image->isCrossFading());

    image->gameObject()->SetActive(false);
    image->CrossFadeAlpha(1.0f, 1.0f, true);  // inactive: applied at once
    EXPECT_EQ(image->rendererAlpha(), 1.0f);
}

}  // namespace
}  // namespace uikit
