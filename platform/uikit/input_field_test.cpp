/*
 * Drives an input field through simulated presses, typing and the back key, and checks its text,
 * label, placeholder, focus and events. The fixture records each onValueChanged and onEndEdit
 * value in order, so the tests can check how often an event was raised as well as what it carried.
 * Some tests take focus through the driver, others call ActivateInputField directly before typing.
 */
#include "platform/uikit/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/uikit/testing/ui_fixture.h"
#include "platform/uikit/text.h"

namespace uikit {
namespace {

using ContentType = InputField::ContentType;

class InputFieldTest : public orvel::testing::UiTest {
protected:
    // Builds a field with an image, a label and a placeholder, plus a separate button whose press
    // takes focus away.
    InputFieldTest() {
        Canvas* canvas = MakeCanvas();
        RectTransform* rect = MakeRect("Field", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {400, 80});
        Add<Image>(rect);
        field = Add<InputField>(rect);
        label = Add<Text>(Fill("Text", rect));
        // The label and placeholder fill the field, so they are taken out of raycasts to leave
        // presses to the image beneath them.
        label->SetRaycastTarget(false);
        placeholder = Add<Text>(Fill("Placeholder", rect));
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->onValueChanged.AddListener([this](std::string v) { changes.push_back(v); });
        field->onEndEdit.AddListener([this](std::string v) { ends.push_back(v); });
        RectTransform* elsewhere = MakeRect("Elsewhere", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {400, 80});
        Add<Image>(elsewhere);
        Add<Button>(elsewhere);
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

// The refused "1" must leave no trace: two changes are recorded for three typed characters.
TEST_F(InputFieldTest, ValidationHookRefusesDigitsAndEndEditRunsOnceWhenFocusLeaves) {
    field->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t { return (c >= '0' && c <= '9') ? 0 : c; };
    ASSERT_TRUE(driver.TypeInto("Canvas/Field", "a1b"));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), field->gameObject());
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab"}));
    EXPECT_EQ(label->text(), "ab");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_TRUE(ends.empty());

    driver.Press("Canvas/Elsewhere");
    EXPECT_FALSE(field->isFocused());
    // The field has already lost focus, so this second press must not add another entry to ends.
    driver.Press("Canvas/Elsewhere");
    EXPECT_EQ(ends, (std::vector<std::string>{"ab"}));
}

struct ContentCase {
    ContentType type;
    const char* typed;
    const char* text;
    const char* shown;
};

TEST_F(InputFieldTest, ContentTypesFilterAndMaskWhatIsTyped) {
    // Several rows depend on order. In "12a-3" the dash comes too late to be a sign, in "-4-2"
    // only the first one is, and in "a@b@c..d" the second @ and the second dot are dropped. The
    // password and pin rows keep the real text and mask only what is shown.
    const ContentCase cases[] = {
        {ContentType::Standard, "Hi there!", "Hi there!", "Hi there!"},
        {ContentType::IntegerNumber, "12a-3", "123", "123"},
        {ContentType::IntegerNumber, "-4-2", "-42", "-42"},
        {ContentType::DecimalNumber, "-1.2.3", "-1.23", "-1.23"},
        {ContentType::Alphanumeric, "ab_c1!", "abc1", "abc1"},
        {ContentType::EmailAddress, "a@b@c..d", "a@bc.d", "a@bc.d"},
        {ContentType::Name, "john  o'neil", "John O'neil", "John O'neil"},
        {ContentType::Password, "s3cret", "s3cret", "******"},
        {ContentType::Pin, "12a3", "123", "***"},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared before the type changes, since SetContentType does not filter text left over
        // from the row before.
        field->SetText("");
        field->SetContentType(c.type);
        field->ActivateInputField();
        driver.Type(c.typed);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->shownText(), c.shown);
        EXPECT_EQ(label->text(), c.shown);
        // Ends the edit so that the next row's activation is not skipped as already focused.
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, LimitDeletionReturnAndSetText) {
    field->SetCharacterLimit(4);
    field->ActivateInputField();
    driver.Type("abcdef");
    EXPECT_EQ(field->text(), "abcd");
    // Two deletions make room under the limit of 4: "abcd" becomes "ab", then "abx".
    driver.Type("\b\bx");
    EXPECT_EQ(field->text(), "abx");
    driver.Type("\nignored");  // return ends a single-line edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "abx");
    EXPECT_EQ(ends, (std::vector<std::string>{"abx"}));

    field->SetContentType(ContentType::IntegerNumber);
    // Refused letters do not use up the limit: 1, 2, 3 and 4 are accepted and the 5 is cut.
    field->SetText("12ab345");  // set by code: validated and cut like typing
    EXPECT_EQ(field->text(), "1234");
    EXPECT_EQ(label->text(), "1234");
}

TEST_F(InputFieldTest, BackKeyRestoresTheTextTheEditBeganWith) {
    field->SetText("keep");
    field->ActivateInputField();
    driver.Type("!!");
    EXPECT_EQ(field->text(), "keep!!");
    driver.PressBack();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "keep");
    // One entry, holding the restored text: cancelling puts "keep" back before the edit ends.
    EXPECT_EQ(ends, (std::vector<std::string>{"keep"}));
}

TEST_F(InputFieldTest, ReadOnlyTakesFocusButNoTextAndNonInteractableTakesNeither) {
    field->SetReadOnly(true);
    driver.TypeInto("Canvas/Field", "abc");
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    // Gives up focus first, so the check after the second attempt shows that a non-interactable
    // field did not take it.
    field->DeactivateInputField();

    field->SetReadOnly(false);
    field->SetInteractable(false);
    driver.TypeInto("Canvas/Field", "abc");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace uikit
