/*
 * Turns UTF-8 text, with optional rich-text tags, into lines and character quads on a grid where
 * each character takes the same advance. Parsed decodes and strips the tags once, BreakLinesAt
 * splits the result into lines, and those are either measured by MeasureText or laid out by
 * Rebuild into info_. Layout is lazy: setters that affect it call Invalidate, and textInfo
 * rebuilds when the layout is marked stale or the rectangle has changed. Const getters fill these
 * caches without a lock, so one Text must not be read from two threads at once.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

// Bytes C3 A9 show the path: C3 announces one extra byte and gives 3, A9 gives 0x29, and (3 << 6)
// | 0x29 is U+00E9. Malformed input never fails; it yields replacement characters.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The count of leading one bits gives the number of continuation bytes; -1 marks a byte
        // that cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence needing more bytes than remain is refused here, so the loop below can read
        // s[i + k] without a bounds check.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            // A stray or truncated byte stands for itself as one replacement character.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives a replacement character and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Tags the text engine understands; anything else in angle brackets is shown as written.
constexpr std::array<std::string_view, 26> kTags = {
    "b",         "i",         "u",    "s",       "color",  "size",   "font",   "material",    "alpha",
    "mark",      "sup",       "sub",  "align",   "cspace", "mspace", "indent", "line-height", "lowercase",
    "uppercase", "smallcaps", "nobr", "voffset", "width",  "link",   "style",  "rotate"};

// The name of the tag at `<...>` (without '/', up to '=', ' ' or '>'), lower-cased.
std::string TagName(const std::u32string& body) {
    std::string name;
    // Skipping the slash gives opening and closing tags the same name: "color=#f00" and "/color"
    // both yield "color". Callers that must tell them apart look at body[0] themselves.
    size_t i = body.empty() || body[0] != U'/' ? 0 : 1;
    for (; i < body.size(); ++i) {
        char32_t c = body[i];
        if (c == U'=' || c == U' ' || c == U'>') break;
        // Known tags are all ASCII, so any other character means no match; the empty name says so.
        if (c > 0x7F) return {};
        name.push_back(static_cast<char>(std::tolower(static_cast<int>(c))));
    }
    return name;
}

// The text as laid out. With rich text, known tags vanish, <br> breaks the line and
// <sprite...> stands as one object-replacement character.
std::u32string ParseRichText(const std::u32string& text, bool rich) {
    if (!rich) return text;
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'<') {
            // Without a closing bracket, the '<' falls through and is copied as ordinary text.
            size_t close = text.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                std::u32string body = text.substr(i + 1, close - i - 1);
                std::string name = TagName(body);
                bool closing = !body.empty() && body[0] == U'/';
                if (name == "br" && !closing) {
                    out.push_back(U'\n');
                    i = close;
                    continue;
                }
                if (name == "sprite" && !closing) {
                    // One placeholder character makes a sprite take one advance in measuring and
                    // layout, like a letter.
                    out.push_back(U'\uFFFC');
                    i = close;
                    continue;
                }
                // A name starting with '#' is the short colour form, such as <#ff0000>. An empty
                // name must match nothing here, so kTags must not be declared longer than its
                // list: the spare entries would be empty and "<>" would vanish.
                if (name == "noparse" || std::find(kTags.begin(), kTags.end(), name) != kTags.end() ||
                    (!name.empty() && name[0] == '#')) {
                    i = close;
                    continue;
                }
            }
        }
        // For an unknown tag only the '<' is copied and scanning goes on right after it, so a real
        // tag further on is still found: "1 < 2 <b>x" becomes "1 < 2 x".
        out.push_back(text[i]);
    }
    return out;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u3000';
}

}  // namespace

void Text::SetText(std::string text) {
    // Setting an equal string keeps the parsed text, measures and layout.
    if (text == text_) return;
    text_ = std::move(text);
    Invalidate();
}

void Text::SetRichText(bool rich) {
    richText_ = rich;
    Invalidate();
}

// The reference points into the cache, so its contents change once the text or the rich-text flag
// is changed and parsed again.
const std::u32string& Text::Parsed() const {
    if (!parsedValid_) {
        parsed_ = ParseRichText(DecodeUtf8(text_), richText_);
        parsedValid_ = true;
    }
    return parsed_;
}

// Measures of this object's own text, keyed by exact size and wrap width; a wrap width of 0 means
// unwrapped. Text from elsewhere must go to MeasureText instead, since the key does not include
// the string.
Text::Measure Text::MeasureShown(float size, float wrapWidth) const {
    for (int k = 0; k < measureCount_; ++k)
        if (measures_[k].size == size && measures_[k].wrap == wrapWidth) return measures_[k].measure;
    Measure m = MeasureText(Parsed(), size, wrapWidth);
    // The valid entries are always the first measureCount_ slots: a change of the text empties
    // the cache by its count alone, so a new entry must not land after stale ones it would then
    // leave readable. Only a full cache goes round.
    if (measureCount_ < 4) {
        measures_[measureCount_++] = CachedMeasure{size, wrapWidth, m};
    } else {
        measures_[measureNext_] = CachedMeasure{size, wrapWidth, m};
        measureNext_ = (measureNext_ + 1) % 4;
    }
    return m;
}

std::string Text::parsedText() const {
    return EncodeUtf8(Parsed());
}

void Text::SetFontSize(float size) {
    // Written as a negated comparison so that NaN is refused too; infinity is caught by the second
    // test.
    if (!(size >= 0) || !std::isfinite(size)) {
        Debug::LogError("Text font size must be a number of at least 0; keeping " +
                        std::to_string(fontSize_));
        return;
    }
    fontSize_ = size;
    Invalidate();
}

void Text::SetEnableAutoSizing(bool autoSize) {
    autoSize_ = autoSize;
    Invalidate();
}

void Text::SetFontSizeMin(float size) {
    // With 0 as the first argument, std::max returns 0 for NaN as well as for negative sizes.
    fontSizeMin_ = std::max(0.f, size);
    Invalidate();
}

void Text::SetFontSizeMax(float size) {
    fontSizeMax_ = std::max(0.f, size);
    Invalidate();
}

void Text::SetAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    Invalidate();
}

void Text::SetTextWrappingMode(TextWrappingMode mode) {
    wrapping_ = mode;
    Invalidate();
}

void Text::SetCharacterSpacing(float spacing) {
    characterSpacing_ = spacing;
    Invalidate();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Invalidate();
}

void Text::SetMargin(Vector4 margin) {
    margin_ = margin;
    Invalidate();
}

// Character spacing is in hundredths of an em: at size 20, a spacing of 10 adds 2 units to each
// character.
float Text::Advance(float size) const {
    return size * (kAdvancePerEm + characterSpacing_ / 100.f);
}

float Text::LineHeight(float size) const {
    return size * (kLineHeightPerEm + lineSpacing_ / 100.f);
}

// The rectangle less its margins (x left, y top, z right, w bottom). Callers read a negative width
// as having no width to fit, which is also the result without a RectTransform.
Vector2 Text::AvailableSize() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Vector2(-1, -1);
    Rect r = rt->rect();
    return Vector2(r.width - margin_.x - margin_.z, r.height - margin_.y - margin_.w);
}

std::vector<Text::Line> Text::BreakLines(const std::u32string& parsed, float size, float wrapWidth) const {
    return BreakLinesAt(parsed, Advance(size), wrapWidth);
}

// Needs no Text object, so it uses the default advance and line height, without character spacing,
// line spacing or margins. "ab\nabc" measures three advances wide and two lines high.
Vector2 Text::MeasureString(const std::string& text, float fontSize, bool richText, float wrapWidth) {
    const std::u32string parsed = ParseRichText(DecodeUtf8(text), richText);
    if (parsed.empty() || !(fontSize > 0)) return Vector2(0, 0);
    const float advance = fontSize * kAdvancePerEm;
    const auto lines = BreakLinesAt(parsed, advance, wrapWidth > 0 ? wrapWidth : 0.f);
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.visibleCount);
    return Vector2(static_cast<float>(widest) * advance,
                   static_cast<float>(lines.size()) * fontSize * kLineHeightPerEm);
}

std::string Text::ParsedTextOf(const std::string& text, bool richText) {
    return EncodeUtf8(ParseRichText(DecodeUtf8(text), richText));
}

// Lines are half-open index ranges into parsed. A newline, or the space a line is wrapped at,
// belongs to no line. With advance 10 and width 60, "aa bbb cc" overflows at the first 'c' (80)
// and breaks at the space before it, giving [0, 6) and [7, 9).
std::vector<Text::Line> Text::BreakLinesAt(const std::u32string& parsed, float advance, float wrapWidth) {
    std::vector<Line> lines;
    // Rounding slack, so a text measured to fit a width is not wrapped by it.
    const float slack = 1e-3f;
    int n = static_cast<int>(parsed.size());
    int begin = 0;
    // Trailing spaces stay in the range but not in visibleCount, so they neither widen the measure
    // nor shift centred or right-aligned text. A blank line keeps a count of 0.
    auto finish = [&](int b, int e) {
        Line line{b, e, 0};
        for (int k = e; k > b; --k)
            if (!IsSpace(parsed[k - 1])) {
                line.visibleCount = k - b;
                break;
            }
        lines.push_back(line);
    };
    // Running while begin equals n gives text ending in a newline its empty last line. Empty text
    // would also give one line, so callers that want none test for it first.
    while (begin <= n) {
        int end = begin;
        while (end < n && parsed[end] != U'\n') ++end;
        // The paragraph [begin, end) wraps into lines.
        int lineStart = begin;
        if (wrapWidth > 0 && advance > 0) {
            int lastSpace = -1;
            for (int k = begin; k < end; ++k) {
                // A space never causes a wrap itself; it may hang past the width until the next
                // visible character arrives.
                if (IsSpace(parsed[k])) {
                    lastSpace = k;
                    continue;
                }
                float width = static_cast<float>(k + 1 - lineStart) * advance;
                // Requiring k > lineStart leaves at least one character on the line even when the
                // width is below one advance, so wrapping always moves forward.
                if (width > wrapWidth + slack && k > lineStart) {
                    if (lastSpace >= lineStart) {
                        finish(lineStart, lastSpace);
                        lineStart = lastSpace + 1;
                    } else {
                        // No space to break at, so the word is cut: "abcdef" with room for three
                        // becomes "abc" and "def".
                        finish(lineStart, k);
                        lineStart = k;
                    }
                    lastSpace = -1;
                }
            }
        }
        finish(lineStart, end);
        begin = end + 1;
    }
    return lines;
}

// Margins are not included; callers add them. Empty text returns the default Measure rather than
// one line's height.
Text::Measure Text::MeasureText(const std::u32string& parsed, float size, float wrapWidth) const {
    Measure m;
    if (parsed.empty()) return m;
    auto lines = BreakLines(parsed, size, wrapWidth);
    int widest = 0;
    for (auto& line : lines) widest = std::max(widest, line.visibleCount);
    m.lines = static_cast<int>(lines.size());
    m.width = static_cast<float>(widest) * Advance(size);
    m.height = static_cast<float>(m.lines) * LineHeight(size);
    return m;
}

// With auto sizing, tries sizes downwards from the maximum in steps of 1 and takes the first that
// fits. From 12.5 with a minimum of 10 it tries 12.5, 11.5 and 10.5, then settles for 10 whether
// or not that fits. The result is kept for as long as the available size is the same.
float Text::fontSizeUsed() const {
    if (!autoSize_) return fontSize_;
    Vector2 available = AvailableSize();
    if (available.x < 0) return fontSize_;
    if (autoSizeValid_ && autoSizeFor_ == available) return autoSizeResult_;
    const std::u32string& parsed = Parsed();
    // If the minimum exceeds the maximum, both bounds become the maximum and no search takes
    // place.
    float lo = std::min(fontSizeMin_, fontSizeMax_);
    float hi = fontSizeMax_;
    bool wrap = enableWordWrapping();
    auto fits = [&](float size) {
        // Trial sizes bypass MeasureShown, whose four entries they would otherwise push out.
        Measure m = MeasureText(parsed, size, wrap ? available.x : 0.f);
        return m.width <= available.x + 1e-3f && m.height <= available.y + 1e-3f;
    };
    float result = lo;
    for (float size = hi; size > lo; size -= 1.f)
        if (fits(size)) {
            result = size;
            break;
        }
    autoSizeValid_ = true;
    autoSizeFor_ = available;
    autoSizeResult_ = result;
    return result;
}

// The width without wrapping, so only newlines in the text break lines.
float Text::preferredWidth() const {
    float size = fontSizeUsed();
    return MeasureShown(size, 0.f).width + margin_.x + margin_.z;
}

float Text::preferredHeight() const {
    float size = fontSizeUsed();
    Vector2 available = AvailableSize();
    float wrapWidth = enableWordWrapping() && available.x > 0 ? available.x : 0.f;
    return MeasureShown(size, wrapWidth).height + margin_.y + margin_.w;
}

Vector2 Text::GetPreferredValues(const std::string& text) const {
    std::u32string parsed = ParseRichText(DecodeUtf8(text), richText_);
    Measure m = MeasureText(parsed, fontSize_, 0.f);
    return Vector2(m.width + margin_.x + margin_.z, m.height + margin_.y + margin_.w);
}

// Measures at fontSize_, not the auto-sized result. Margins are taken off before wrapping and
// added back afterwards; if they use up the whole width, the wrap width is 0 and the text is not
// wrapped.
Vector2 Text::GetPreferredValues(const std::string& text, float width, float height) const {
    (void)height;
    std::u32string parsed = ParseRichText(DecodeUtf8(text), richText_);
    float wrapWidth = enableWordWrapping() ? std::max(0.f, width - margin_.x - margin_.z) : 0.f;
    Measure m = MeasureText(parsed, fontSize_, wrapWidth);
    return Vector2(m.width + margin_.x + margin_.z, m.height + margin_.y + margin_.w);
}

// Depends on the given width and not on the current rectangle, so it can be asked before the
// rectangle is resized.
float Text::GetPreferredHeight(float width) const {
    const float inner = width - margin_.x - margin_.z;
    const float wrapWidth = enableWordWrapping() && inner > 0 ? inner : 0.f;
    return MeasureShown(fontSize_, wrapWidth).height + margin_.y + margin_.w;
}

int Text::lineCount() const {
    return textInfo().lineCount;
}

bool Text::isTextOverflowing() const {
    Vector2 available = AvailableSize();
    if (available.x < 0) return false;
    float size = fontSizeUsed();
    Measure m = MeasureShown(size, enableWordWrapping() ? available.x : 0.f);
    return m.width > available.x + 1e-3f || m.height > available.y + 1e-3f;
}

void Text::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Width must come first: preferredHeight wraps at the rectangle's current width, so the other
    // order would measure the height against the old one.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
}

void Text::Rebuild() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // Remembered so that textInfo can notice a moved or resized rectangle, which calls no setter
    // here.
    layoutForRect_ = r;
    layoutValid_ = true;

    const std::u32string& parsed = Parsed();
    float size = fontSizeUsed();
    Vector2 available(r.width - margin_.x - margin_.z, r.height - margin_.y - margin_.w);
    float wrapWidth = enableWordWrapping() && rt && available.x > 0 ? available.x : 0.f;
    auto lines = parsed.empty() ? std::vector<Line>{} : BreakLines(parsed, size, wrapWidth);
    float advance = Advance(size);
    float lineHeight = LineHeight(size);

    info_ = TextInfo{};
    // The one mesh exists even for empty text, so meshInfo[0] can be indexed.
    info_.meshInfo.resize(1);
    info_.lineCount = static_cast<int>(lines.size());

    // Relies on TextAlignment listing its values in rows of four: value 5 gives column 1 and row
    // 1, the centre of the middle row.
    int column = static_cast<int>(alignment_) % 4;  // 0 left, 1 centre, 2 right, 3 justified (as left)
    int row = static_cast<int>(alignment_) / 4;     // 0 top, 1 middle, 2 bottom
    float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    float top = r.yMax() - margin_.y;
    // Y grows upwards, so this is the block's upper edge. With no margins, a height of 100 and a
    // block of 40, top is 70 above the bottom edge, leaving 30 on either side.
    if (row == 1) top = r.yMin() + margin_.w + (available.y + blockHeight) * 0.5f;
    if (row == 2) top = r.yMin() + margin_.w + blockHeight;

    int visibleSoFar = 0;
    int vertex = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float width = static_cast<float>(line.visibleCount) * advance;
        float x = r.xMin() + margin_.x;
        if (column == 1) x = r.xMin() + margin_.x + (available.x - width) * 0.5f;
        if (column == 2) x = r.xMax() - margin_.z - width;
        float lineTop = top - static_cast<float>(li) * lineHeight;
        // The glyph box is one font size tall and starts a tenth of it below the line's top: at
        // size 20 and lineTop 100 it spans 98 down to 78.
        float glyphTop = lineTop - 0.1f * size;
        float glyphBottom = glyphTop - size;
        for (int k = line.begin; k < line.end; ++k) {
            TextCharacterInfo ci;
            ci.character = parsed[k];
            // An index into the parsed text, which can run ahead of the position in characterInfo
            // because characters dropped at line breaks get no entry.
            ci.index = k;
            ci.lineNumber = static_cast<int>(li);
            float x0 = x + static_cast<float>(k - line.begin) * advance;
            ci.bottomLeft = Vector3(x0, glyphBottom, 0);
            ci.topLeft = Vector3(x0, glyphTop, 0);
            ci.topRight = Vector3(x0 + advance, glyphTop, 0);
            ci.bottomRight = Vector3(x0 + advance, glyphBottom, 0);
            // Spaces do not use up the visible limit. Characters beyond it still get an entry and
            // a position, so raising the limit reveals text without moving it.
            ci.isVisible = !IsSpace(ci.character) && visibleSoFar < maxVisibleCharacters_;
            if (ci.isVisible) {
                ++visibleSoFar;
                // Index of the first of this character's four vertices, pushed below in the order
                // bottom left, top left, top right, bottom right. Characters that are not visible
                // add no vertices.
                ci.vertexIndex = vertex;
                vertex += 4;
                auto& v = info_.meshInfo[0].vertices;
                v.push_back(ci.bottomLeft);
                v.push_back(ci.topLeft);
                v.push_back(ci.topRight);
                v.push_back(ci.bottomRight);
            }
            info_.characterInfo.push_back(ci);
        }
    }
    info_.characterCount = static_cast<int>(info_.characterInfo.size());
}

const TextInfo& Text::textInfo() const {
    RectTransform* rt = rectTransform();
    if (!layoutValid_ || (rt && !(rt->rect() == layoutForRect_))) Rebuild();
    return info_;
}

// Brings the layout up to date before handing it out for editing. Edits last only until the next
// Rebuild, which starts info_ afresh.
TextInfo& Text::mutableTextInfo() {
    textInfo();
    return info_;
}

// Rebuilds even when the layout is valid, which discards edits made through mutableTextInfo.
void Text::ForceMeshUpdate() {
    Rebuild();
}

// Edited vertices already live in info_, so this only counts the call.
void Text::UpdateVertexData() {
    ++vertexUpdates_;
}

Material* Text::fontSharedMaterial() const {
    return fontSharedMaterial_.Get();
}

void Text::SetFontSharedMaterial(Material* material) {
    fontSharedMaterial_ = material;
}

}  // namespace platform
