#pragma once
// A single- or multi-line text entry. There is no keyboard headless: a tap focuses
// the field (as it would open the on-screen keyboard) and tests or the host type
// into the focused field with SimulateTyping / SimulateBackspace / SimulateSubmit.
// Typed characters are filtered by the content type and cut at characterLimit
// (in characters; 0 is no limit). The text component shows the text (stars for a
// password or pin) and the placeholder is enabled exactly while the text is empty.
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
  public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom,
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    const std::string& text() const { return text_; }
    // Cut to the limit (not filtered: code may set what a player could not type); raises
    // onValueChanged when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType type) { lineType_ = type; }
    bool multiLine() const { return lineType_ != LineType::SingleLine; }
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }
    void ActivateInputField();
    // Ends editing: raises onEndEdit with the text.
    void DeactivateInputField();

    // Typing into the focused field (ignored when not focused, not interactable or read only).
    void SimulateTyping(const std::string& typed);
    void SimulateBackspace(int count = 1);
    // The submit key: onSubmit and onEndEdit (with the text), and the field loses focus.
    void SimulateSubmit();

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether the character may be typed at `position` into `text` under the content type.
    static bool IsValidCharacter(ContentType type, const std::string& text, int position, char32_t c);

  private:
    void Apply(std::string text, bool notify);
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    bool readOnly_ = false;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    int caret_ = 0;
};

}  // namespace platform
