#pragma once
// A text label. Nothing is rendered; the layout of the glyphs is computed with
// fixed metrics so sizes and positions are deterministic and layout code can be
// tested:
//   - each character (a UTF-8 code point of the parsed text) advances
//     fontSize * (0.5 + characterSpacing / 100);
//   - a line is fontSize * (1.2 + lineSpacing / 100) high;
//   - preferredWidth is the widest line without wrapping, preferredHeight the
//     number of lines (wrapped to the rectangle's width when wrapping is on) times
//     the line height, both plus the margins;
//   - auto-size shows the largest size from fontSizeMax down in whole points (and
//     fontSizeMin last) at which the text fits the rectangle.
// With rich text on, tags such as <b>, <color=#F00>, <size=40> and their closing
// forms are left out of the parsed text, <br> is a line break and <sprite=...> one
// character.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace platform {

class Material;

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    TopJustified,
    Left,
    Center,
    Right,
    Justified,
    BottomLeft,
    Bottom,
    BottomRight,
    BottomJustified,
};

enum class TextOverflowMode { Overflow, Ellipsis, Masking, Truncate, ScrollRect, Page, Linked };
// The whitespace-preserving modes are kept as set; the layout treats spaces one way for all, so
// they lay out as Normal and NoWrap.
enum class TextWrappingMode { NoWrap = 0, Normal = 1, PreserveWhitespace = 2, PreserveWhitespaceNoWrap = 3 };
enum class FontStyle : uint32_t {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    LowerCase = 8,
    UpperCase = 16
};

// One character of the laid-out text: its corners in the text's local space, in
// the order bottom-left, top-left, top-right, bottom-right.
struct TextCharacterInfo {
    char32_t character = 0;
    int index = 0;  // in the parsed text
    int lineNumber = 0;
    bool isVisible = false;  // whitespace has a place but no quad
    int vertexIndex = 0;     // first of its four vertices in meshInfo[materialReferenceIndex]
    int materialReferenceIndex = 0;
    Vector3 bottomLeft{0, 0, 0}, topLeft{0, 0, 0}, topRight{0, 0, 0}, bottomRight{0, 0, 0};
};

struct TextMeshInfo {
    std::vector<Vector3> vertices;  // four per visible character
};

struct TextInfo {
    int characterCount = 0;
    int lineCount = 0;
    std::vector<TextCharacterInfo> characterInfo;
    std::vector<TextMeshInfo> meshInfo;  // one per material; always one here
};

class Text : public Graphic {
  public:
    static constexpr float kAdvancePerEm = 0.5f;
    static constexpr float kLineHeightPerEm = 1.2f;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool richText() const { return richText_; }
    void SetRichText(bool rich);
    // The text as laid out: rich-text tags removed (when on), <br> as line breaks.
    std::string parsedText() const;

    const std::string& font() const { return font_; }
    void SetFont(std::string fontName) { font_ = std::move(fontName); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    uint32_t fontStyle() const { return fontStyle_; }
    void SetFontStyle(uint32_t style) { fontStyle_ = style; }

    bool enableAutoSizing() const { return autoSize_; }
    void SetEnableAutoSizing(bool autoSize);
    float fontSizeMin() const { return fontSizeMin_; }
    void SetFontSizeMin(float size);
    float fontSizeMax() const { return fontSizeMax_; }
    void SetFontSizeMax(float size);
    // The size the text is shown with: the auto-size result, else fontSize.
    float fontSizeUsed() const;

    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    bool enableWordWrapping() const {
        return wrapping_ == TextWrappingMode::Normal || wrapping_ == TextWrappingMode::PreserveWhitespace;
    }
    void SetEnableWordWrapping(bool wrap) {
        SetTextWrappingMode(wrap ? TextWrappingMode::Normal : TextWrappingMode::NoWrap);
    }
    TextWrappingMode textWrappingMode() const { return wrapping_; }
    void SetTextWrappingMode(TextWrappingMode mode);
    TextOverflowMode overflowMode() const { return overflow_; }
    void SetOverflowMode(TextOverflowMode mode) { overflow_ = mode; }
    float characterSpacing() const { return characterSpacing_; }
    void SetCharacterSpacing(float spacing);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    // Insets from the rectangle's edges: left, top, right, bottom.
    Vector4 margin() const { return margin_; }
    void SetMargin(Vector4 margin);
    bool isRightToLeftText() const { return rightToLeft_; }
    void SetIsRightToLeftText(bool rtl) { rightToLeft_ = rtl; }
    int maxVisibleCharacters() const { return maxVisibleCharacters_; }
    void SetMaxVisibleCharacters(int count) {
        maxVisibleCharacters_ = count;
        Invalidate();
    }

    // Outline and face colours of the text's material (shown state only).
    Color outlineColor() const { return outlineColor_; }
    void SetOutlineColor(Color color) { outlineColor_ = color; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float width) { outlineWidth_ = width; }
    // The font material it is drawn with, shared with every text that uses the same one; none
    // means the font's own default. Setting it does not copy it.
    Material* fontSharedMaterial() const;
    void SetFontSharedMaterial(Material* material);
    // Recomputes the extra room around each glyph that its material needs (outline, dilation);
    // nothing is measured headless, so only the calls are counted for tests.
    void UpdateMeshPadding() { ++paddingUpdates_; }
    int paddingUpdates() const { return paddingUpdates_; }

    float preferredWidth() const override;
    float preferredHeight() const override;
    // The preferred size of a text with this label's settings, unbounded or within a width.
    Vector2 GetPreferredValues(const std::string& text) const;
    Vector2 GetPreferredValues(const std::string& text, float width, float height) const;
    // The height the label's own text needs at the given width (margins included in the width
    // and the height), at fontSize: wrapped to it when wrapping is on; a width no wider than the
    // margins measures the lines unwrapped. What a label that grows with its text asks before it
    // is resized, whatever its rectangle is now.
    float GetPreferredHeight(float width) const;
    // The size of a text at a font size with the default spacing, no margins: the widest line
    // and the lines' height, wrapped to the width when it is above 0. What a label without a
    // rectangle (the immediate-mode pass) is measured with.
    static Vector2 MeasureString(const std::string& text, float fontSize, bool richText, float wrapWidth);
    // The text as a label with these settings lays it out (rich-text tags left out when on).
    static std::string ParsedTextOf(const std::string& text, bool richText);
    // Lines of the shown text, wrapped to the rectangle when wrapping is on.
    int lineCount() const;
    // The text does not fit the rectangle at the size shown.
    bool isTextOverflowing() const;
    // The rectangle becomes the preferred size.
    void SetNativeSize() override;

    // The glyph layout. ForceMeshUpdate rebuilds it from the text (undoing changes made
    // to the vertices); UpdateVertexData publishes changed vertices (counted for tests).
    const TextInfo& textInfo() const;
    TextInfo& mutableTextInfo();
    void ForceMeshUpdate();
    void UpdateVertexData();
    int vertexUpdates() const { return vertexUpdates_; }

  private:
    struct Measure {
        float width = 0;
        float height = 0;
        int lines = 0;
    };
    struct Line {
        int begin = 0, end = 0;  // characters [begin, end) of the parsed text, without the break
        int visibleCount = 0;    // characters up to the last non-space one
    };
    const std::u32string& Parsed() const;
    float Advance(float size) const;
    float LineHeight(float size) const;
    std::vector<Line> BreakLines(const std::u32string& parsed, float size, float wrapWidth) const;
    static std::vector<Line> BreakLinesAt(const std::u32string& parsed, float advance, float wrapWidth);
    Measure MeasureText(const std::u32string& parsed, float size, float wrapWidth) const;
    Vector2 AvailableSize() const;
    // Measures of the shown text, remembered until the text or a setting changes.
    Measure MeasureShown(float size, float wrapWidth) const;
    // Every change the measures depend on comes through here, so layouts reading the preferred
    // size learn of it too.
    void Invalidate() {
        detail::LayoutInputChanged();
        layoutValid_ = false;
        parsedValid_ = false;
        autoSizeValid_ = false;
        measureCount_ = 0;
    }
    void Rebuild() const;

    std::string text_;
    bool richText_ = true;
    std::string font_;
    float fontSize_ = 36.f;
    uint32_t fontStyle_ = 0;
    bool autoSize_ = false;
    float fontSizeMin_ = 18.f;
    float fontSizeMax_ = 72.f;
    TextAlignment alignment_ = TextAlignment::TopLeft;
    TextWrappingMode wrapping_ = TextWrappingMode::Normal;
    TextOverflowMode overflow_ = TextOverflowMode::Overflow;
    float characterSpacing_ = 0.f;
    float lineSpacing_ = 0.f;
    Vector4 margin_{0, 0, 0, 0};
    bool rightToLeft_ = false;
    int maxVisibleCharacters_ = 99999;
    Color outlineColor_ = Color::black();
    float outlineWidth_ = 0.f;
    Ref<Material> fontSharedMaterial_;
    int paddingUpdates_ = 0;

    // The layout is cached against what it depends on (text, settings, rectangle size).
    mutable bool layoutValid_ = false;
    mutable Rect layoutForRect_{};
    mutable TextInfo info_;
    mutable bool parsedValid_ = false;
    mutable std::u32string parsed_;
    mutable bool autoSizeValid_ = false;
    mutable Vector2 autoSizeFor_{0, 0};
    mutable float autoSizeResult_ = 0.f;
    struct CachedMeasure {
        float size = 0, wrap = 0;
        Measure measure;
    };
    mutable CachedMeasure measures_[4];
    mutable int measureCount_ = 0;
    mutable int measureNext_ = 0;
    int vertexUpdates_ = 0;
};

}  // namespace platform
