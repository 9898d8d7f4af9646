#pragma once
// A text entry field. Focus comes from a press or click on it (or ActivateInputField) and makes
// it the selected object; typed text arrives through the event system one character at a time,
// each passing the validation hook (or the content type's rule) and the character limit.
// onEndEdit runs once each time focus leaves: deselection, ActivateInputField's counterpart, a
// return on a single line, or the back key (which restores the text the edit began with).
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/event.h"
#include "platform/uikit/selectable.h"

namespace uikit {

class Text;

// The state a copy of a InputField carries: a field added here is copied with the rest.
struct InputFieldSettings {
    enum class ContentType {
        Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin, Custom
    };

    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
    enum class InputType { Standard, AutoCorrect, Password };

    enum class CharacterValidation { None, Integer, Decimal, Alphanumeric, Name, EmailAddress };

    std::string m_text;
    ContentType m_contentType = ContentType::Standard;
    LineType m_lineType = LineType::SingleLine;
    InputType m_inputType = InputType::Standard;
    CharacterValidation m_validation = CharacterValidation::None;
    int m_characterLimit = 0;
    bool m_readOnly = false;
    char32_t m_asterisk = U'*';

    bool operator==(const InputFieldSettings&) const = default;
};

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   protected InputFieldSettings {
public:
    using ContentType = InputFieldSettings::ContentType;
    using LineType = InputFieldSettings::LineType;
    using InputType = InputFieldSettings::InputType;
    using CharacterValidation = InputFieldSettings::CharacterValidation;
    // What a copy made by Instantiate carries over.
    const InputFieldSettings& settings() const { return *this; }

    // (text so far, index where the character goes, the character) -> the character to add, or
    // 0 to refuse it. Replaces the content type's own rule when set.
    using OnValidateInput = std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;
    OnValidateInput onValidateInput;

    const std::string& text() const { return m_text; }
    // Validated and cut to the limit like typed text; raises onValueChanged on a change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    Text* textComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    ContentType contentType() const { return m_contentType; }
    // Sets the line type, input type and validation that go with it.
    void SetContentType(ContentType type);
    LineType lineType() const { return m_lineType; }
    void SetLineType(LineType type);
    InputType inputType() const { return m_inputType; }
    void SetInputType(InputType type);
    CharacterValidation characterValidation() const { return m_validation; }
    void SetCharacterValidation(CharacterValidation validation);
    // In characters; 0 is unlimited.
    int characterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit);
    bool readOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    char32_t asteriskChar() const { return m_asterisk; }
    void SetAsteriskChar(char32_t c);
    bool multiLine() const { return m_lineType != LineType::SingleLine; }

    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // What the text component shows: the text, or one asterisk per character for passwords.
    std::string shownText() const;

    // Typed characters for a focused field: '\b' deletes the last character, '\n' or '\r'
    // ends a single-line edit (or adds a line break where lines are allowed).
    void ProcessText(std::string_view typed);
    // Adds one character as typing would; false when refused.
    bool Append(char32_t c);
    // The back key: the text goes back to what it was when the edit began, and the edit ends.
    void CancelEdit();

    engine::WidgetEvent<std::string> onValueChanged;
    engine::WidgetEvent<std::string> onEndEdit;
    engine::WidgetEvent<std::string> onSubmit;

    // The content type's own rule for one character.
    char32_t Validate(const std::string& text, int pos, char32_t ch) const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void CopyStateFrom(const engine::Component& original) override;

private:
    void Apply(std::string text, bool notify);
    void Changed();
    void Backspace();
    void UpdateLabel();

    std::string m_originalText;
    engine::Ref<Text> m_textComponent;
    engine::Ref<Graphic> m_placeholder;
    bool m_focused = false;
};

}  // namespace uikit
