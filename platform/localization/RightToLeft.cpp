/*
 * Reverses the order of each line that holds right-to-left letters, while keeping left-to-right
 * runs, tags and brace placeholders readable. FixRightToLeft decodes the text once, splits it at
 * line breaks and passes each line to FixLine, which cuts it into tokens, pairs the tags and
 * appends the tokens from last to first. Tokens are byte ranges of the source text, so apart from
 * mirrored brackets the output is made of copied bytes.
 */
#include "platform/localization/RightToLeft.h"

#include <vector>

namespace platform {
namespace {

struct CodePoint {
    char32_t value;  // U+FFFD for a byte that is not valid UTF-8 (its byte is still copied)
    size_t begin;
    size_t size;
};

std::vector<CodePoint> Decode(std::string_view text) {
    std::vector<CodePoint> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t size = 1;
        char32_t value = lead;
        if (lead >= 0x80) {
            // Continuation bytes, C0, C1 and leads from F5 up get size 0, which marks them
            // invalid.
            size = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
            bool valid = size != 0 && i + size <= text.size();
            if (valid) {
                // The mask leaves just the payload bits of the lead byte. For the bytes D7 90 size
                // is 2, the mask is 0x1F and value starts as 0x17; the next byte makes it (0x17 <<
                // 6) | 0x10 = 0x5D0.
                value = lead & (0xFF >> (size + 1));
                for (size_t k = 1; k < size; ++k) {
                    const auto next = static_cast<unsigned char>(text[i + k]);
                    if ((next & 0xC0) != 0x80) {
                        valid = false;
                        break;
                    }
                    value = (value << 6) | (next & 0x3F);
                }
            }
            // Only the shortest form of a scalar value is UTF-8: an overlong "(" or "<" must
            // not pass for the character it spells, nor a surrogate or a value past U+10FFFF
            // for a letter. Such bytes are copied as they are, like any other invalid byte.
            static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            if (valid && (value < kSmallest[size] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF))
                valid = false;
            if (!valid) {
                size = 1;
                value = 0xFFFD;
            }
        }
        out.push_back({value, i, size});
        i += size;
    }
    return out;
}

bool IsDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

bool IsLeftToRight(char32_t c) {
    // Tested first because U+0660 to U+0669 lie inside the right-to-left block, yet numbers
    // written with them still read from left to right.
    if (IsDigit(c)) return true;
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c < 0xC0 || c == 0xD7 || c == 0xF7 || c == 0xFFFD) return false;  // Latin-1 signs
    if (c >= 0x2000 && c <= 0x2BFF) return false;                         // punctuation, symbols, arrows
    if (c == 0x3000) return false;                                        // ideographic space
    return !IsRightToLeftLetter(c);
}

// Answers 0 for a character without a mirror image here, which FixLine takes as a sign to copy the
// source bytes.
char32_t Mirror(char32_t c) {
    switch (c) {
        case '(':
            return ')';
        case ')':
            return '(';
        case '[':
            return ']';
        case ']':
            return '[';
        case '{':
            return '}';
        case '}':
            return '{';
        case '<':
            return '>';
        case '>':
            return '<';
        case 0xAB:
            return 0xBB;
        case 0xBB:
            return 0xAB;
        default:
            return 0;
    }
}

// Writes at most three bytes, enough for what Mirror returns: 0xBB becomes C2 BB.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

enum class TokenKind { Text, OpenTag, CloseTag };

struct Token {
    Token(size_t begin, size_t end, char32_t mirror = 0) : begin(begin), end(end), mirror(mirror) {}
    size_t begin;  // bytes of the source text
    size_t end;
    char32_t mirror;
    TokenKind kind = TokenKind::Text;
    std::string_view tagName;
    size_t partner = static_cast<size_t>(-1);  // the matched tag, whose bytes this token shows
};

std::string_view TagName(std::string_view tag) {
    size_t start = tag.starts_with("</") ? 2 : 1;
    size_t end = tag.find_first_of("= >", start);
    return tag.substr(start, end == std::string_view::npos ? tag.size() - start : end - start);
}

// Index of the code point closing a bracket opened at `open`, or npos when the line has none
// before another opening one.
size_t FindClose(const std::vector<CodePoint>& cps, size_t open, size_t end, char32_t opener,
                 char32_t closer) {
    for (size_t k = open + 1; k < end; ++k) {
        if (cps[k].value == closer) return k;
        // In "{{a}" the first brace gets no match and is handled as a lone character; the second
        // one takes the closing brace.
        if (cps[k].value == opener) return std::string_view::npos;
    }
    return std::string_view::npos;
}

void FixLine(std::string_view text, const std::vector<CodePoint>& cps, size_t first, size_t last,
             std::string& out) {
    bool hasRightToLeft = false;
    for (size_t k = first; k < last && !hasRightToLeft; ++k)
        hasRightToLeft = IsRightToLeftLetter(cps[k].value);
    // A line without such letters is copied as it is, brackets included. The length check keeps
    // last - 1 from wrapping on an empty line.
    if (!hasRightToLeft) {
        if (first < last)
            out.append(
                text.substr(cps[first].begin, cps[last - 1].begin + cps[last - 1].size - cps[first].begin));
        return;
    }

    std::vector<Token> tokens;
    auto endOf = [&](size_t k) { return cps[k].begin + cps[k].size; };
    size_t i = first;
    while (i < last) {
        const char32_t c = cps[i].value;
        if (c == '{' || c == '<') {
            const size_t close = FindClose(cps, i, last, c, c == '{' ? '}' : '>');
            // The whole bracketed stretch becomes one token, so "{[PARAM_0]}" comes through the
            // reversal unchanged and ApplyParameters can still find it.
            if (close != std::string_view::npos) {
                Token token(cps[i].begin, endOf(close));
                if (c == '<') {
                    const std::string_view tag = text.substr(token.begin, token.end - token.begin);
                    token.kind = tag.starts_with("</") ? TokenKind::CloseTag : TokenKind::OpenTag;
                    // A self-closing tag has no partner to look for, so it moves like plain text.
                    if (tag.ends_with("/>")) token.kind = TokenKind::Text;
                    token.tagName = TagName(tag);
                }
                tokens.push_back(token);
                i = close + 1;
                continue;
            }
        }
        if (IsLeftToRight(c)) {
            // The run goes on over neutral characters as long as another left-to-right one follows.
            size_t lastStrong = i;
            // In "10:30" the colon stays inside the run because a digit follows, so the time is
            // one token. In "50%" the run ends at the 0 and the sign becomes a token of its own.
            for (size_t k = i + 1; k < last; ++k) {
                const char32_t next = cps[k].value;
                if (next == '{' || next == '<' || IsRightToLeftLetter(next)) break;
                if (IsLeftToRight(next)) lastStrong = k;
            }
            tokens.emplace_back(cps[i].begin, endOf(lastStrong));
            i = lastStrong + 1;
            continue;
        }
        tokens.emplace_back(cps[i].begin, endOf(i), Mirror(c));
        ++i;
    }

    // Matched tag pairs trade their texts, so after the reversal each pair still opens first.
    std::vector<size_t> open;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == TokenKind::OpenTag) {
            open.push_back(k);
        } else if (tokens[k].kind == TokenKind::CloseTag) {
            for (size_t s = open.size(); s-- > 0;) {
                if (tokens[open[s]].tagName == tokens[k].tagName) {
                    tokens[open[s]].partner = k;
                    tokens[k].partner = open[s];
                    // Drops the matched tag and those opened inside it but never closed; the
                    // latter stay unpaired and show their own bytes.
                    open.resize(s);
                    break;
                }
            }
        }
    }

    // With the tokens "<b>", X and "</b>", the last one is written first but shows its partner's
    // bytes, "<b>"; X follows, then the first token shows "</b>".
    for (size_t k = tokens.size(); k-- > 0;) {
        const Token& token = tokens[k];
        if (token.mirror != 0) {
            AppendUtf8(out, token.mirror);
        } else {
            const Token& shown = token.partner != static_cast<size_t>(-1) ? tokens[token.partner] : token;
            out.append(text.substr(shown.begin, shown.end - shown.begin));
        }
    }
}

}  // namespace

bool IsRightToLeftLetter(char32_t c) {
    if (IsDigit(c)) return false;
    return (c >= 0x0590 && c <= 0x08FF)      // Hebrew, Arabic, Syriac, Thaana, NKo, Samaritan, ...
           || (c >= 0xFB1D && c <= 0xFDFF)   // Hebrew and Arabic presentation forms A
           || (c >= 0xFE70 && c <= 0xFEFF);  // Arabic presentation forms B
}

std::string FixRightToLeft(std::string_view text) {
    const std::vector<CodePoint> cps = Decode(text);
    std::string out;
    out.reserve(text.size());
    size_t lineStart = 0;
    // The loop runs one step past the end so that the last line, which has no break after it, is
    // written too.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size()) {
            const char32_t c = cps[i].value;
            // A backslash followed by n counts as a break and is copied in order; reversed as part
            // of a line it would come out as n and then the backslash.
            const bool escapedBreak = c == '\\' && i + 1 < cps.size() && cps[i + 1].value == 'n';
            if (c != '\n' && !escapedBreak) continue;
            size_t lineEnd = i;
            // The carriage return belongs to the break: in "ab\r\n" the line is the first two
            // characters, and both break characters are copied after it in their own order.
            if (c == '\n' && lineEnd > lineStart && cps[lineEnd - 1].value == '\r') --lineEnd;
            FixLine(text, cps, lineStart, lineEnd, out);
            const size_t separatorEnd = escapedBreak ? i + 2 : i + 1;
            for (size_t k = lineEnd; k < separatorEnd; ++k)
                out.append(text.substr(cps[k].begin, cps[k].size));
            lineStart = separatorEnd;
            if (escapedBreak) ++i;
        } else {
            FixLine(text, cps, lineStart, cps.size(), out);
        }
    }
    return out;
}

}  // namespace platform
