/*
 * Filters, stores and shows the text of an entry field and tracks whether it is being edited. Text
 * set by code goes through Apply, typed text through ProcessText to Append or Backspace; both
 * routes store the result in m_text, refresh the label and then raise onValueChanged, which
 * SetTextWithoutNotify leaves out. Activation saves m_text for CancelEdit, and deactivation ends
 * the edit with onEndEdit. Listeners run in the middle of these calls, so state is stored before
 * an event is raised, and methods that go on afterwards hold a Ref to the field.
 */
#include "platform/uikit/input_field.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/uikit/text.h"

namespace uikit {

namespace {

constexpr std::string_view kEmailSpecialCharacters = "!#$%&'*+-/=?^_`{|}~";

// Gives one element per code point, so callers can drop, compare or index whole characters without
// cutting a UTF-8 sequence in half.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) out.push_back(base::NextCodePoint(s, i));
    return out;
}

// Goes through UTF-8 because the case functions work on strings. If the mapping yields several
// code points only the first is kept, and an empty result gives the character back unchanged.
char32_t CaseOne(char32_t c, bool upper) {
    std::string one;
    base::AppendCodePoint(one, c);
    std::string cased = upper ? base::ToUpperInvariant(one) : base::ToLowerInvariant(one);
    std::size_t i = 0;
    return cased.empty() ? c : base::NextCodePoint(cased, i);
}

bool IsAsciiAlphanumeric(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

// The measure behind the character limit and the position handed to validation. It counts UTF-16
// units, not bytes or code points: an accented Latin letter counts as 1, an emoji outside the
// basic plane as 2.
int Length(const std::string& text) { return static_cast<int>(base::Utf16Length(text)); }

}  // namespace

// ---- text ------------------------------------------------------------------------------------

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::Apply(std::string value, bool notify) {
    // Setting the text the field already holds does nothing and raises no event, so a listener
    // that writes the same value back does not loop.
    if (value == m_text) return;
    std::u32string input = Decode(value);
    input.erase(std::remove(input.begin(), input.end(), U'\0'), input.end());
    // A single-line field drops line breaks and tabs here, before validation, so the hook is not
    // asked about them. Append refuses the same two characters when they are typed.
    if (m_lineType == LineType::SingleLine)
        input.erase(std::remove_if(input.begin(), input.end(), [](char32_t c) { return c == U'\n' || c == U'\t'; }),
                    input.end());
    std::string result;
    // Each character is judged against the text accepted so far, as if typed at its end. With the
    // integer rule "12a-3" becomes "123": the letter is refused, and the dash is no longer at
    // position 0. A hook takes the place of the built-in rule; the two are not combined.
    if (onValidateInput || m_validation != CharacterValidation::None) {
        for (char32_t c : input) {
            if (m_characterLimit > 0 && Length(result) >= m_characterLimit) break;
            char32_t accepted = onValidateInput ? onValidateInput(result, Length(result), c) : Validate(result, Length(result), c);
            if (accepted != 0) base::AppendCodePoint(result, accepted);
        }
    } else {
        for (char32_t c : input) {
            std::string next = result;
            base::AppendCodePoint(next, c);
            // Stops at the first character that would pass the limit, so the result is a prefix of
            // the input and later, shorter characters are not pulled forward.
            if (m_characterLimit > 0 && Length(next) > m_characterLimit) break;
            result = std::move(next);
        }
    }
    m_text = std::move(result);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(m_text);
}

void InputField::Changed() {
    UpdateLabel();
    onValueChanged.Invoke(m_text);
}

// Typing adds at the end only, so the position given to validation is the length of the text. A
// refused character changes nothing and raises no event.
bool InputField::Append(char32_t c) {
    if (m_readOnly || c == 0 || c == 0x7F) return false;
    // Of the control characters below space, only tab and line break may go on, and the next check
    // takes those away from a single-line field.
    if (c < U' ' && c != U'\t' && c != U'\n') return false;
    if (m_lineType == LineType::SingleLine && (c == U'\n' || c == U'\t')) return false;
    const int pos = Length(m_text);
    if (onValidateInput)
        c = onValidateInput(m_text, pos, c);
    else if (m_validation != CharacterValidation::None)
        c = Validate(m_text, pos, c);
    // The hook or rule may have swapped the character for another, such as a capital for a small
    // letter. Zero means refused, and the limit below is measured with the character actually
    // being added.
    if (c == 0) return false;
    std::string next = m_text;
    base::AppendCodePoint(next, c);
    if (m_characterLimit > 0 && Length(next) > m_characterLimit) return false;
    m_text = std::move(next);
    Changed();
    return true;
}

void InputField::Backspace() {
    if (m_readOnly || m_text.empty()) return;
    std::u32string chars = Decode(m_text);
    // Removes one whole code point, however many bytes it takes in UTF-8.
    chars.pop_back();
    std::string out;
    for (char32_t c : chars) base::AppendCodePoint(out, c);
    m_text = std::move(out);
    Changed();
}

void InputField::ProcessText(std::string_view typed) {
    if (!m_focused) return;
    // Every character can run listeners, and a listener may destroy the field or end the edit. The
    // Ref is tested before m_focused on each turn because a destroyed field has no member left to
    // read.
    engine::Ref<InputField> self(this);
    for (char32_t c : Decode(typed)) {
        if (!self || !m_focused) return;
        if (c == U'\b') {
            Backspace();
        } else if (c == U'\n' || c == U'\r') {
            if (m_lineType == LineType::MultiLineNewline) {
                Append(U'\n');
            } else {
                // The submit listeners run while the field still has focus, and onEndEdit follows
                // from the deactivation. Characters after the return are dropped: "\nignored" ends
                // the edit and adds nothing.
                onSubmit.Invoke(m_text);
                if (self) DeactivateInputField();
                return;
            }
        } else {
            Append(c);
        }
    }
}

std::string InputField::shownText() const {
    if (m_inputType != InputType::Password) return m_text;
    std::string out;
    // One mask character per code point, so "s3cret" shows as six asterisks and an accented letter
    // takes one, not one per byte.
    for (std::size_t n = base::CodePointCount(m_text); n > 0; --n) base::AppendCodePoint(out, m_asterisk);
    return out;
}

void InputField::UpdateLabel() {
    if (Text* label = m_textComponent.Get()) label->SetText(shownText());
    // The hint depends on the stored text rather than the shown text, and gives way as soon as one
    // character is in.
    if (Graphic* hint = m_placeholder.Get()) hint->SetEnabled(m_text.empty());
}

char32_t InputField::Validate(const std::string& text, int pos, char32_t ch) const {
    switch (m_validation) {
        case CharacterValidation::None:
            return ch;
        case CharacterValidation::Integer:
        case CharacterValidation::Decimal: {
            // Nothing may go in front of a leading minus sign. Typing passes the end of the text
            // as the position, so this matters to callers that pass position 0 with text already
            // present.
            const bool cursorBeforeDash = pos == 0 && !text.empty() && text[0] == '-';
            if (cursorBeforeDash) return 0;
            if (ch >= U'0' && ch <= U'9') return ch;
            if (ch == U'-' && pos == 0) return ch;
            // Point and comma share one allowance, so "1.5" accepts neither a second point nor a
            // comma: "-1.2.3" typed in gives "-1.23".
            if (m_validation == CharacterValidation::Decimal && (ch == U'.' || ch == U',') &&
                text.find_first_of(".,") == std::string::npos)
                return ch;
            return 0;
        }
        case CharacterValidation::Alphanumeric:
            return IsAsciiAlphanumeric(ch) ? ch : 0;
        case CharacterValidation::Name: {
            std::u32string chars = Decode(text);
            // The position is held within the decoded text, so at - 1 is a valid index whenever at
            // is above 0. With nothing before it, the character is treated as following a space.
            const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(pos, 0)), chars.size());
            const char32_t previous = at > 0 ? chars[at - 1] : U' ';
            if (base::IsLetter(ch)) {
                // Each word starts upper-case and goes on lower-case.
                if (base::IsLower(ch) && (at == 0 || previous == U' ')) return CaseOne(ch, true);
                // A capital inside a word is lowered, except right after an apostrophe: "O'Neil"
                // keeps its N, while "o'neil" becomes "O'neil" because a small letter there is
                // left alone.
                if (base::IsUpper(ch) && at > 0 && previous != U' ' && previous != U'\'') return CaseOne(ch, false);
                return ch;
            }
            if (ch == U'\'') {
                // One apostrophe in the whole text, and it must follow something other than a
                // space.
                if (previous != U' ' && previous != U'\'' && text.find('\'') == std::string::npos) return ch;
                return 0;
            }
            if (ch == U' ') {
                // Refuses a leading space, a second space in a row and a space after an
                // apostrophe, so "john  o'neil" keeps a single gap.
                if (at != 0 && previous != U' ' && previous != U'\'') return ch;
                return 0;
            }
            return 0;
        }
        case CharacterValidation::EmailAddress: {
            if (IsAsciiAlphanumeric(ch)) return ch;
            if (ch == U'@') return text.find('@') == std::string::npos ? ch : 0;
            // The ASCII test comes first because the cast to char would turn larger code points
            // into unrelated bytes.
            if (ch < 0x80 && kEmailSpecialCharacters.find(static_cast<char>(ch)) != std::string_view::npos) return ch;
            if (ch == U'.') {
                std::u32string chars = Decode(text);
                const int n = static_cast<int>(chars.size());
                const char32_t last = n > 0 ? chars[static_cast<std::size_t>(std::clamp(pos, 0, n - 1))] : U' ';
                const char32_t next = n > 0 ? chars[static_cast<std::size_t>(std::clamp(pos + 1, 0, n - 1))] : U'\n';
                if (last != U'.' && next != U'.') return ch;
            }
            return 0;
        }
    }
    return 0;
}

// ---- settings --------------------------------------------------------------------------------

void InputField::SetTextComponent(Text* text) {
    m_textComponent = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    m_placeholder = placeholder;
    UpdateLabel();
}

// Text already in the field is not run through the new rule; it is only shown again, since masking
// may have changed.
void InputField::SetContentType(ContentType type) {
    m_contentType = type;
    switch (type) {
        // Standard and Autocorrected leave the line type as it was, so they work with single-line
        // and multi-line fields alike. The number, name, email, password and pin types force a
        // single line.
        case ContentType::Standard:
            m_inputType = InputType::Standard;
            m_validation = CharacterValidation::None;
            break;
        case ContentType::Autocorrected:
            m_inputType = InputType::AutoCorrect;
            m_validation = CharacterValidation::None;
            break;
        case ContentType::IntegerNumber:
        case ContentType::DecimalNumber:
        case ContentType::Alphanumeric:
        case ContentType::Name:
        case ContentType::EmailAddress:
            m_lineType = LineType::SingleLine;
            m_inputType = InputType::Standard;
            m_validation = type == ContentType::IntegerNumber   ? CharacterValidation::Integer
                           : type == ContentType::DecimalNumber ? CharacterValidation::Decimal
                           : type == ContentType::Alphanumeric  ? CharacterValidation::Alphanumeric
                           : type == ContentType::Name          ? CharacterValidation::Name
                                                                : CharacterValidation::EmailAddress;
            break;
        case ContentType::Password:
            m_lineType = LineType::SingleLine;
            m_inputType = InputType::Password;
            m_validation = CharacterValidation::None;
            break;
        case ContentType::Pin:
            m_lineType = LineType::SingleLine;
            m_inputType = InputType::Password;
            m_validation = CharacterValidation::Integer;
            break;
        case ContentType::Custom:
            break;
    }
    UpdateLabel();
}

void InputField::SetLineType(LineType type) {
    m_lineType = type;
    // The other content types fix the line type themselves, so choosing one by hand means the
    // field no longer matches its preset and becomes Custom.
    if (m_contentType != ContentType::Standard && m_contentType != ContentType::Autocorrected)
        m_contentType = ContentType::Custom;
}

void InputField::SetInputType(InputType type) {
    m_inputType = type;
    m_contentType = ContentType::Custom;
    UpdateLabel();
}

void InputField::SetCharacterValidation(CharacterValidation validation) {
    m_validation = validation;
    m_contentType = ContentType::Custom;
}

void InputField::SetCharacterLimit(int limit) {
    // Negative limits become 0, which means unlimited. Text over the new limit is cut at once
    // between code points, and the cut raises onValueChanged even though code caused it.
    m_characterLimit = std::max(limit, 0);
    if (m_characterLimit > 0 && Length(m_text) > m_characterLimit) {
        std::string cut;
        for (char32_t c : Decode(m_text)) {
            std::string next = cut;
            base::AppendCodePoint(next, c);
            if (Length(next) > m_characterLimit) break;
            cut = std::move(next);
        }
        m_text = std::move(cut);
        Changed();
    }
}

void InputField::SetAsteriskChar(char32_t c) {
    m_asterisk = c;
    UpdateLabel();
}

// ---- focus -----------------------------------------------------------------------------------

void InputField::ActivateInputField() {
    if (m_focused || !isActiveAndEnabled() || !IsInteractable()) return;
    // Set before the selection below, because OnSelect calls this method again and must find the
    // field focused and return. It also keeps that second call from saving m_originalText anew.
    m_focused = true;
    m_originalText = m_text;
    if (EventSystem* system = EventSystem::current(); system && system->currentSelectedGameObject() != gameObject())
        system->SetSelectedGameObject(gameObject());
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the listeners run, so a listener that moves focus and comes back here finds
    // nothing to do and onEndEdit is raised once per edit.
    m_focused = false;
    UpdateLabel();
    onEndEdit.Invoke(m_text);
}

void InputField::CancelEdit() {
    if (!m_focused) return;
    engine::Ref<InputField> self(this);
    // The old text is restored while the field is still focused, so onValueChanged comes first and
    // onEndEdit then reports the restored text. A listener may destroy the field between the two.
    Apply(m_originalText, true);
    if (self) DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (!m_focused) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends a running edit as loss of focus would, so onEndEdit is still raised when the field is
    // switched off halfway.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::CopyStateFrom(const engine::Component& original) {
    Selectable::CopyStateFrom(original);
    if (auto* other = dynamic_cast<const InputField*>(&original)) {
        // Assigns just the settings base. Focus, the text saved for cancelling, the label and
        // placeholder references and the listeners are not touched here.
        static_cast<InputFieldSettings&>(*this) = other->settings();
    }
}

}  // namespace uikit
