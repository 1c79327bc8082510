/*
 * Holds the edited text and sends each change of it through Apply, which removes newlines from a
 * single-line field, cuts to the limit, refreshes the label and placeholder and then raises the
 * event. Lengths, the caret and the password stars are counted in UTF-8 code points, not bytes.
 * Simulated typing and backspace need a focused field and work at the end of the text. Submit,
 * deselect and disable all end the edit through DeactivateInputField.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// Splits UTF-8 into code points (a malformed byte stands for itself).
std::vector<std::pair<char32_t, std::string>> CodePoints(const std::string& s) {
    std::vector<std::pair<char32_t, std::string>> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the string is taken one byte at a time, which also
        // keeps the reads below inside the string.
        if (i + len > s.size()) len = 1;
        // Masks off the length bits of the lead byte. For the bytes C3 A9 the mask is 0x1F, which
        // leaves 3; the second byte then adds 0x29 to give U+00E9.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.emplace_back(cp, s.substr(i, len));
        i += len;
    }
    return out;
}

int CountCodePoints(const std::string& s) {
    return static_cast<int>(CodePoints(s).size());
}

std::string Truncate(const std::string& s, int limit) {
    if (limit <= 0) return s;
    auto cps = CodePoints(s);
    if (static_cast<int>(cps.size()) <= limit) return s;
    std::string out;
    for (int k = 0; k < limit; ++k) out += cps[k].second;
    return out;
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

}  // namespace

bool InputField::IsValidCharacter(ContentType type, const std::string& text, int position, char32_t c) {
    switch (type) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
        case ContentType::Custom:
            return true;
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::IntegerNumber:
            // A digit may not go in front of a leading minus. SimulateTyping passes the end of the
            // text as the position, so there the rule never rejects a digit.
            if (IsDigit(c)) return !(position == 0 && !text.empty() && text[0] == '-');
            return c == U'-' && position == 0 && text.find('-') == std::string::npos;
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return !(position == 0 && !text.empty() && text[0] == '-');
            if (c == U'.') return text.find('.') == std::string::npos;
            return c == U'-' && position == 0 && text.find('-') == std::string::npos;
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name:
            return c > 0x7F || IsAsciiLetter(c) || c == U' ' || c == U'\'';
        case ContentType::EmailAddress: {
            if (IsDigit(c) || IsAsciiLetter(c)) return true;
            if (c == U'@') return text.find('@') == std::string::npos;
            static const std::u32string kAllowed = U"!#$%&'*+-/=?^_`{|}~.";
            return kAllowed.find(c) != std::u32string::npos;
        }
    }
    return true;
}

void InputField::SetText(std::string text) {
    Apply(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Apply(std::move(text), false);
}

void InputField::Apply(std::string text, bool notify) {
    // Newlines go before the cut, so they do not use up the character limit.
    if (!multiLine()) std::erase(text, '\n');
    text = Truncate(text, characterLimit_);
    if (text == text_) return;
    text_ = std::move(text);
    // The caret, label and placeholder are settled before the event, so a listener finds them
    // matching the new text.
    caret_ = std::min(caret_, CountCodePoints(text_));
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Apply(text_, true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    if (type == ContentType::IntegerNumber || type == ContentType::DecimalNumber ||
        type == ContentType::Pin || type == ContentType::Alphanumeric || type == ContentType::Name ||
        type == ContentType::EmailAddress)
        lineType_ = LineType::SingleLine;
    UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.Get()) {
        bool hidden = contentType_ == ContentType::Password || contentType_ == ContentType::Pin;
        t->SetText(hidden ? std::string(static_cast<size_t>(CountCodePoints(text_)), '*') : text_);
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (focused_) return;
    focused_ = true;
    caret_ = CountCodePoints(text_);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates or submits the field again does not
    // raise onEndEdit a second time.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::SimulateTyping(const std::string& typed) {
    if (!focused_ || readOnly_ || !IsInteractable()) return;
    // Characters gather here, so one call applies the text once, and each is checked against those
    // accepted before it: typing 1.2.3 into an empty decimal field gives 1.23.
    std::string next = text_;
    for (auto& [cp, bytes] : CodePoints(typed)) {
        if (cp == U'\n' || cp == U'\r') {
            if (lineType_ != LineType::MultiLineNewline) {
                // Enter submits and drops the rest: ab, a newline and cd typed into an empty
                // single-line field leave ab. The text is applied first so that the submit
                // listeners receive it.
                if (next != text_) Apply(next, true);
                SimulateSubmit();
                return;
            }
        } else if (!IsValidCharacter(contentType_, next, CountCodePoints(next), cp)) {
            continue;
        }
        if (characterLimit_ > 0 && CountCodePoints(next) >= characterLimit_) break;
        next += bytes;
    }
    Apply(next, true);
    caret_ = CountCodePoints(text_);
}

void InputField::SimulateBackspace(int count) {
    if (!focused_ || readOnly_ || !IsInteractable() || count <= 0) return;
    auto cps = CodePoints(text_);
    // Compared before subtracting, since the sizes are unsigned and would wrap when count exceeds
    // the length.
    size_t keep = cps.size() > static_cast<size_t>(count) ? cps.size() - static_cast<size_t>(count) : 0;
    std::string next;
    for (size_t k = 0; k < keep; ++k) next += cps[k].second;
    Apply(next, true);
    caret_ = CountCodePoints(text_);
}

void InputField::SimulateSubmit() {
    if (!focused_) return;
    onSubmit.Invoke(text_);
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends the edit before the base class handles the disabling, so a field disabled while focused
    // still raises onEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace platform
