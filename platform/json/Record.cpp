#include "platform/json/Record.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <forward_list>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

namespace platform::json_detail {
namespace {

using Kind = JsonValue::Kind;

// Nesting deeper than this is refused; records never come close.
constexpr std::size_t kMaxDepth = 512;

// 32 bytes: a record of a few kilobytes parses into hundreds of these.
struct Node {
    Kind kind = Kind::Null;
    uint32_t keySize = 0;   // members of objects
    uint32_t textSize = 0;  // strings and floats
    bool boolean = false;
    const char* keyData = nullptr;
    union {
        int64_t integer = 0;
        uint64_t unsignedInteger;
        const char* textData;  // strings: the value; floats: the number as written
        struct {
            uint32_t first;  // where the child indices start in ParsedText::children
            uint32_t count;  // number of children
        } items;
    };

    std::string_view Key() const { return {keyData, keySize}; }
    std::string_view Text() const { return {textData, textSize}; }
    void SetKey(std::string_view key) {
        keyData = key.data();
        keySize = static_cast<uint32_t>(key.size());
    }
    void SetText(std::string_view text) {
        textData = text.data();
        textSize = static_cast<uint32_t>(text.size());
    }
    uint32_t First() const { return items.first; }
    uint32_t Count() const { return items.count; }
};
static_assert(sizeof(Node) <= 32);

// A parsed text, flat: nodes in document order, each container's children listed contiguously.
// Strings without escapes are views into the text itself; the rest live in `decoded`.
struct ParsedText {
    std::vector<Node> nodes;
    std::vector<uint32_t> children;
    std::forward_list<std::string> decoded;
    bool replacedText = false;  // some string held invalid UTF-8 or an unpaired surrogate escape
};

// The parser's own scratch, kept with the tree so one workspace serves a whole read.
struct ParserStack {
    struct Frame {
        uint32_t node;
        uint32_t mark;  // where this container's children start in scratch
        bool isObject;
    };
    std::vector<Frame> frames;
    std::vector<uint32_t> scratch;  // child indices of the open containers
};

// A record is read after every load and every reward rollback: the buffers of the last read
// are kept for the next one on the same thread instead of being allocated afresh. A read never
// runs another read inside it, but a workspace in use is never handed out twice.
class Workspace {
  public:
    Workspace() : slot_(Slot()) {
        if (slot_.inUse) {
            own_ = std::make_unique<Buffers>();
            buffers_ = own_.get();
        } else {
            slot_.inUse = true;
            buffers_ = &slot_.buffers;
        }
    }
    ~Workspace() {
        if (own_) return;
        Buffers& b = slot_.buffers;
        b.tree.decoded.clear();
        b.tree.replacedText = false;
        // A rare huge text does not keep its memory for the rest of the run.
        if (b.tree.nodes.capacity() > kKeptNodes) {
            b = Buffers();
        } else {
            b.tree.nodes.clear();
            b.tree.children.clear();
            b.stack.frames.clear();
            b.stack.scratch.clear();
        }
        slot_.inUse = false;
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ParsedText& tree() { return buffers_->tree; }
    ParserStack& stack() { return buffers_->stack; }

  private:
    static constexpr std::size_t kKeptNodes = 1 << 15;
    struct Buffers {
        ParsedText tree;
        ParserStack stack;
    };
    struct Kept {
        Buffers buffers;
        bool inUse = false;
    };
    static Kept& Slot() {
        thread_local Kept kept;
        return kept;
    }
    Kept& slot_;
    std::unique_ptr<Buffers> own_;
    Buffers* buffers_;
};

const Node& NodeOf(const JsonValue& value) {
    return *static_cast<const Node*>(value.Node());
}
const ParsedText& TreeOf(const JsonValue& value) {
    return *static_cast<const ParsedText*>(value.Tree());
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the valid UTF-8 sequence starting at text[at] (a byte >= 0x80), or 0 when invalid.
// Overlong forms, surrogates and code points above U+10FFFF are invalid.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) -> unsigned {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    };
    auto tail = [&](std::size_t i) { return (byte(i) & 0xC0u) == 0x80u; };
    const unsigned lead = byte(at);
    const unsigned second = byte(at + 1);
    if (lead >= 0xC2 && lead <= 0xDF) return tail(at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return second >= low && second <= high && tail(at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return second >= low && second <= high && tail(at + 2) && tail(at + 3) ? 4 : 0;
    }
    return 0;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// How many bytes from `at` (of `left`) continue a plain string run: printable ASCII other than
// '"' and '\\'. The run ends at the quote, an escape, a control character or the start of a
// UTF-8 sequence, which the caller looks at byte by byte. Sixteen (or eight) bytes at a time:
// most record strings are short ASCII.
inline std::size_t PlainRun(const char* at, std::size_t left) {
    std::size_t run = 0;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (run + 16 <= left) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + run));
        // A signed compare: bytes from 0x80 read as negative, so they count as below 0x20.
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                          _mm_cmplt_epi8(v, space));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (mask) return run + static_cast<std::size_t>(std::countr_zero(mask));
        run += 16;
    }
#endif
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    while (run + 8 <= left) {
        uint64_t w;
        std::memcpy(&w, at + run, 8);
        const uint64_t q = w ^ (kOnes * '"');
        const uint64_t b = w ^ (kOnes * '\\');
        const uint64_t special = ((w - kOnes * 0x20) & ~w) | ((q - kOnes) & ~q) | ((b - kOnes) & ~b) | w;
        if (special & kHigh) break;
        run += 8;
    }
    return run;
}

// Strict JSON, read without recursion. Two things are forgiven because refusing them would throw
// away a whole saved record over one string: invalid UTF-8 and unpaired surrogate escapes in
// strings read as U+FFFD.
class Parser {
  public:
    Parser(std::string_view text, ParsedText& tree, ParserStack& stack)
        : text_(text), tree_(tree), stack_(stack.frames), scratch_(stack.scratch) {}

    // Answers an empty string on success, otherwise what is wrong and where.
    std::string Run() {
        // Compact record texts run about one value in ten bytes.
        tree_.nodes.reserve(16 + text_.size() / 8);
        bool ok = Value({});
        while (ok && !stack_.empty()) ok = Next();
        if (ok) {
            SkipSpace();
            if (at_ < text_.size()) ok = Fail("unexpected text after the end");
        }
        return error_;
    }

  private:
    using Frame = ParserStack::Frame;

    bool Fail(std::string_view what) {
        std::size_t line = 1;
        std::size_t lineStart = 0;
        const std::size_t at = std::min(at_, text_.size());
        for (std::size_t i = 0; i < at; ++i) {
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        error_ = "at line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": " +
                 std::string(what);
        return false;
    }

    bool FailAt(std::string_view what) {
        if (at_ >= text_.size()) return Fail("unexpected end of text");
        const char c = text_[at_];
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F)
            return Fail(std::string(what) + ", found '" + c + "'");
        return Fail(what);
    }

    void SkipSpace() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++at_;
        }
    }

    bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }

    // One step inside the innermost open container: close it, or read its next element.
    bool Next() {
        Frame& top = stack_.back();
        const char close = top.isObject ? '}' : ']';
        SkipSpace();
        if (Peek(close)) {
            ++at_;
            Close();
            return true;
        }
        if (scratch_.size() > top.mark) {
            if (!Peek(',')) return FailAt(top.isObject ? "expected ',' or '}'" : "expected ',' or ']'");
            ++at_;
            SkipSpace();
        }
        std::string_view key;
        if (top.isObject) {
            if (!Peek('"')) return FailAt("expected a key string");
            if (!String(key)) return false;
            SkipSpace();
            if (!Peek(':')) return FailAt("expected ':'");
            ++at_;
            SkipSpace();
        }
        scratch_.push_back(static_cast<uint32_t>(tree_.nodes.size()));
        return Value(key);
    }

    void Close() {
        const Frame top = stack_.back();
        stack_.pop_back();
        Node& node = tree_.nodes[top.node];
        node.items.first = static_cast<uint32_t>(tree_.children.size());
        node.items.count = static_cast<uint32_t>(scratch_.size() - top.mark);
        tree_.children.insert(tree_.children.end(), scratch_.begin() + top.mark, scratch_.end());
        scratch_.resize(top.mark);
    }

    bool Value(std::string_view key) {
        SkipSpace();
        if (at_ >= text_.size()) return Fail("unexpected end of text");
        Node node;
        node.SetKey(key);
        switch (text_[at_]) {
            case '{':
            case '[': {
                if (stack_.size() >= kMaxDepth)
                    return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
                const bool isObject = text_[at_] == '{';
                ++at_;
                node.kind = isObject ? Kind::Object : Kind::Array;
                stack_.push_back({static_cast<uint32_t>(tree_.nodes.size()),
                                  static_cast<uint32_t>(scratch_.size()), isObject});
                break;
            }
            case '"': {
                node.kind = Kind::String;
                std::string_view text;
                if (!String(text)) return false;
                node.SetText(text);
                break;
            }
            case 't':
                if (!Literal("true")) return false;
                node.kind = Kind::Bool;
                node.boolean = true;
                break;
            case 'f':
                if (!Literal("false")) return false;
                node.kind = Kind::Bool;
                break;
            case 'n':
                if (!Literal("null")) return false;
                break;
            default:
                if (!Number(node)) return false;
        }
        tree_.nodes.push_back(node);
        return true;
    }

    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return Fail("invalid literal");
        at_ += word.size();
        return true;
    }

    bool Number(Node& node) {
        const std::size_t start = at_;
        auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
            return at_ > from;
        };
        const bool negative = Peek('-');
        if (negative) ++at_;
        if (Peek('0')) {
            ++at_;
        } else if (!digits()) {
            return negative ? FailAt("expected a digit") : FailAt("expected a value");
        }
        bool integral = true;
        if (Peek('.')) {
            ++at_;
            if (!digits()) return FailAt("expected a digit after '.'");
            integral = false;
        }
        if (Peek('e') || Peek('E')) {
            ++at_;
            if (Peek('+') || Peek('-')) ++at_;
            if (!digits()) return FailAt("expected a digit in the exponent");
            integral = false;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        if (integral) {
            // Up to 18 digits cannot overflow: summed here, without the general conversion.
            const std::size_t count = static_cast<std::size_t>(last - first) - (negative ? 1 : 0);
            if (count <= 18) {
                uint64_t value = 0;
                for (const char* c = negative ? first + 1 : first; c != last; ++c)
                    value = value * 10 + static_cast<uint64_t>(*c - '0');
                if (!negative) {
                    node.unsignedInteger = value;
                    node.kind = Kind::Unsigned;
                    return true;
                }
                if (value != 0) {
                    node.integer = -static_cast<int64_t>(value);
                    node.kind = Kind::Integer;
                    return true;
                }
            }
            // Integers beyond 64 bits, and -0 (a negative zero for float fields), take the float form.
            else if (negative ? std::from_chars(first, last, node.integer).ec == std::errc{} && node.integer != 0
                         : std::from_chars(first, last, node.unsignedInteger).ec == std::errc{}) {
                node.kind = negative ? Kind::Integer : Kind::Unsigned;
                return true;
            }
        }
        node.kind = Kind::Float;
        node.SetText(std::string_view(first, static_cast<std::size_t>(last - first)));
        return true;
    }

    // Reads a string starting at the opening quote. Plain strings stay views into the text.
    bool String(std::string_view& out) {
        const std::size_t start = ++at_;
        while (at_ < text_.size()) {
            at_ += PlainRun(text_.data() + at_, text_.size() - at_);
            if (at_ >= text_.size()) break;
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                out = text_.substr(start, at_ - start);
                ++at_;
                return true;
            }
            if (c == '\\' || c < 0x20) break;
            if (c < 0x80) {
                ++at_;
            } else if (const std::size_t length = Utf8Length(text_, at_)) {
                at_ += length;
            } else {
                break;
            }
        }
        std::string& decoded = tree_.decoded.emplace_front(text_.substr(start, at_ - start));
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                out = decoded;
                ++at_;
                return true;
            }
            if (c < 0x20) return Fail("control character in a string");
            if (c == '\\') {
                if (!Escape(decoded)) return false;
            } else if (c < 0x80) {
                decoded += static_cast<char>(c);
                ++at_;
            } else if (const std::size_t length = Utf8Length(text_, at_)) {
                decoded.append(text_, at_, length);
                at_ += length;
            } else {
                decoded += kReplacement;
                tree_.replacedText = true;
                ++at_;
            }
        }
        return Fail("unterminated string");
    }

    bool Hex4(uint32_t& code) {
        if (at_ + 4 > text_.size()) return Fail("unexpected end of text");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4;
            if (IsDigit(c)) {
                code |= static_cast<uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= static_cast<uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= static_cast<uint32_t>(c - 'A' + 10);
            } else {
                --at_;
                return FailAt("expected four hex digits after \\u");
            }
        }
        return true;
    }

    bool Escape(std::string& out) {
        ++at_;  // the backslash
        if (at_ >= text_.size()) return Fail("unexpected end of text");
        const char c = text_[at_++];
        switch (c) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                --at_;
                return FailAt("invalid escape");
        }
        uint32_t code = 0;
        if (!Hex4(code)) return false;
        if (code >= 0xD800 && code <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
            const std::size_t save = at_;
            at_ += 2;
            uint32_t low = 0;
            if (!Hex4(low)) return false;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                return true;
            }
            at_ = save;  // not a pair: the next escape stands on its own
        }
        if (code >= 0xD800 && code <= 0xDFFF) {
            out += kReplacement;
            tree_.replacedText = true;
        } else {
            AppendUtf8(out, code);
        }
        return true;
    }

    std::string_view text_;
    ParsedText& tree_;
    std::size_t at_ = 0;
    std::vector<Frame>& stack_;
    std::vector<uint32_t>& scratch_;  // child indices of the open containers
    std::string error_;
};

// Whether |value| >= 1 for a valid JSON number; tells overflow from underflow when the text is
// out of range for the type.
bool AtLeastOne(std::string_view number) {
    std::size_t i = number.starts_with('-') ? 1 : 0;
    long lead;  // decimal exponent of the first significant digit, before the written exponent
    if (number[i] != '0') {
        const std::size_t from = i;
        while (i < number.size() && IsDigit(number[i])) ++i;
        lead = static_cast<long>(i - from) - 1;
    } else {
        ++i;
        if (i >= number.size() || number[i] != '.') return false;
        ++i;
        lead = -1;
        while (i < number.size() && number[i] == '0') {
            ++i;
            --lead;
        }
        if (i >= number.size() || !IsDigit(number[i])) return false;  // zero
    }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E') ++i;
    long exponent = 0;
    if (i < number.size()) {
        ++i;
        const bool negative = number[i] == '-';
        if (number[i] == '+' || number[i] == '-') ++i;
        for (; i < number.size(); ++i) exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000L);
        if (negative) exponent = -exponent;
    }
    return lead + exponent >= 0;
}

// The value of a float token as T. Answers false when it is beyond T's range; values too small
// for T read as zero.
template <class T>
bool ParseFloating(std::string_view number, T& out) {
    auto result = std::from_chars(number.data(), number.data() + number.size(), out);
    if (result.ec == std::errc{}) return true;
    if (AtLeastOne(number)) return false;
    out = number.starts_with('-') ? -T(0) : T(0);
    return true;
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Integer:
        case Kind::Unsigned:
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "a list";
        case Kind::Object:
            return "an object";
    }
    return "?";
}

// A short description of a value for warnings.
std::string Describe(const Node& node) {
    switch (node.kind) {
        case Kind::Bool:
            return node.boolean ? "true" : "false";
        case Kind::Integer:
            return std::to_string(node.integer);
        case Kind::Unsigned:
            return std::to_string(node.unsignedInteger);
        case Kind::Float:
        case Kind::String: {
            constexpr std::size_t kShown = 40;
            const std::string_view shown = node.Text().substr(0, kShown);
            const char* more = node.Text().size() > kShown ? "..." : "";
            if (node.kind == Kind::Float) return std::string(shown) + more;
            return '"' + std::string(shown) + more + '"';
        }
        default:
            return KindName(node.kind);
    }
}

// Appends text as a JSON string. Answers false when invalid UTF-8 was replaced by U+FFFD.
bool AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    bool valid = true;
    out += '"';
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (c >= 0x80 && (length = Utf8Length(text, i)) != 0) {
            i += length;
            continue;
        }
        out.append(text.data() + plainStart, i - plainStart);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c >= 0x80) {
                    out += "\xEF\xBF\xBD";
                    valid = false;
                } else {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                }
        }
        plainStart = ++i;
    }
    out.append(text.data() + plainStart, text.size() - plainStart);
    out += '"';
    return valid;
}

// The shortest text that reads back to the same value, with ".0" when it would read as an integer.
template <class T>
void AppendFloating(std::string& out, T value) {
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
    if (std::none_of(buffer, end, [](char c) { return c == '.' || c == 'e'; })) out += ".0";
}

// Whether n bytes are equal; keys are short, so without a call for up to 16 bytes.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        if (n > 16) return std::memcmp(a, b, n) == 0;
        uint64_t a0, b0, a1, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + n - 8, 8);
        std::memcpy(&b1, b + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A cheap hash of a key: its length and its first and last eight bytes. Keys that share both
// ends only meet in the probe, where they are compared whole.
uint64_t KeyHash(std::string_view key) {
    uint64_t head = 0;
    uint64_t tail = 0;
    if (key.size() >= 8) {
        std::memcpy(&head, key.data(), 8);
        std::memcpy(&tail, key.data() + key.size() - 8, 8);
    } else {
        std::memcpy(&head, key.data(), key.size());
    }
    uint64_t hash = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ key.size();
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 32);
}

// Whether an object has a key twice; then the last one is read, as most JSON readers do.
bool HasDuplicateKeys(const ParsedText& tree, const Node& object) {
    const uint32_t count = object.Count();
    const uint32_t* members = tree.children.data() + object.First();
    auto key = [&](uint32_t i) { return tree.nodes[members[i]].Key(); };
    if (count <= 8) {
        for (uint32_t i = 0; i < count; ++i)
            for (uint32_t j = i + 1; j < count; ++j)
                if (key(i) == key(j)) return true;
        return false;
    }
    // Open addressing on key hashes, in a table at least twice the key count (records of up to
    // a few hundred fields use one on the stack). Keys are compared only when their hashes match.
    auto probe = [&](auto* slots, uint32_t* hashes, std::size_t mask, auto free) {
        for (uint32_t i = 0; i < count; ++i) {
            const std::string_view k = key(i);
            const uint64_t hash = KeyHash(k);
            hashes[i] = static_cast<uint32_t>(hash >> 32);
            std::size_t slot = hash & mask;
            for (; slots[slot] != free; slot = (slot + 1) & mask)
                if (hashes[slots[slot]] == hashes[i] && key(slots[slot]) == k) return true;
            slots[slot] = static_cast<std::remove_pointer_t<decltype(slots)>>(i);
        }
        return false;
    };
    const std::size_t size = std::bit_ceil(std::size_t{count} * 2);
    constexpr std::size_t kOnStack = 1024;
    if (size <= kOnStack) {
        uint16_t slots[kOnStack];
        uint32_t hashes[kOnStack / 2];
        std::memset(slots, 0xFF, size * sizeof slots[0]);
        return probe(slots, hashes, size - 1, uint16_t{0xFFFF});
    }
    std::vector<uint32_t> slots(size, UINT32_MAX);
    std::vector<uint32_t> hashes(count);
    return probe(slots.data(), hashes.data(), size - 1, UINT32_MAX);
}

}  // namespace

// ---- JsonValue

JsonValue::Kind JsonValue::GetKind() const {
    return NodeOf(*this).kind;
}
bool JsonValue::AsBool() const {
    return NodeOf(*this).boolean;
}
std::string_view JsonValue::AsString() const {
    return NodeOf(*this).Text();
}
std::size_t JsonValue::Size() const {
    return NodeOf(*this).Count();
}
JsonValue JsonValue::Element(std::size_t index) const {
    const ParsedText& tree = TreeOf(*this);
    return JsonValue(&tree, &tree.nodes[tree.children[NodeOf(*this).First() + index]]);
}

// ---- Writer

Writer::Writer(bool prettyPrint, NameFn recordName, std::size_t reserve)
    : recordName_(recordName), prettyPrint_(prettyPrint) {
    out_.reserve(reserve);
}

void Writer::NewLine() {
    out_ += '\n';
    out_.append(frames_.size() * 4, ' ');
}

void Writer::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (frames_.empty()) return;
    if (frames_.back().count++ > 0) out_ += ',';
    if (prettyPrint_) NewLine();
}

void Writer::Key(std::string_view key) {
    BeforeValue();
    frames_.back().key = key;
    AppendString(out_, key);
    out_ += prettyPrint_ ? ": " : ":";
    afterKey_ = true;
}

void Writer::Close(char bracket) {
    const bool hadValues = frames_.back().count > 0;
    frames_.pop_back();
    if (prettyPrint_ && hadValues) NewLine();
    out_ += bracket;
}

void Writer::Warn(std::string_view what) const {
    warned_ = true;
    std::string path;
    for (const Frame& frame : frames_) {
        if (frame.isArray) {
            path += '[' + std::to_string(frame.count - 1) + ']';
        } else {
            if (!path.empty()) path += '.';
            path += frame.key;
        }
    }
    Debug::LogWarning("JsonUtility.ToJson(" + recordName_() + "): '" + path + "' " + std::string(what));
}

void Writer::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void Writer::Int(int64_t value) {
    BeforeValue();
    char buffer[24];
    out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void Writer::UInt(uint64_t value) {
    BeforeValue();
    char buffer[24];
    out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void Writer::Float(float value) {
    BeforeValue();
    if (std::isfinite(value)) {
        AppendFloating(out_, value);
    } else {
        out_ += "0.0";
        Warn(std::isnan(value) ? "is NaN, written as 0.0" : "is infinite, written as 0.0");
    }
}

void Writer::Double(double value) {
    BeforeValue();
    if (std::isfinite(value)) {
        AppendFloating(out_, value);
    } else {
        out_ += "0.0";
        Warn(std::isnan(value) ? "is NaN, written as 0.0" : "is infinite, written as 0.0");
    }
}

void Writer::String(std::string_view value) {
    BeforeValue();
    if (!AppendString(out_, value)) Warn("is not valid UTF-8; invalid bytes written as U+FFFD");
}

void Writer::BeginArray() {
    BeforeValue();
    out_ += '[';
    frames_.push_back({{}, 0, true});
}

void Writer::EndArray() {
    Close(']');
}

void Writer::Record(const void* record, FieldsFn fields) {
    struct Visitor final : FieldVisitor {
        explicit Visitor(Writer& writer) : writer(writer) {}
        void Visit(std::string_view key, void* field, const FieldOps& ops) override {
            writer.Key(key);
            ops.write(writer, field);
        }
        Writer& writer;
    };
    BeforeValue();
    out_ += '{';
    frames_.push_back({{}, 0, false});
    Visitor visitor(*this);
    // The writer only reads through this pointer.
    fields(const_cast<void*>(record), visitor);
    Close('}');
}

void Writer::Member(std::string_view key, const void* field, const FieldOps& ops) {
    frames_.push_back({{}, 0, false});
    Key(key);
    ops.write(*this, field);
    frames_.pop_back();
}

// Both records are of the one type the field list belongs to, so a field of the second sits at
// the offset its counterpart has in the first.
bool SameRecord(const void* a, const void* b, FieldsFn fields) {
    struct Visitor final : FieldVisitor {
        Visitor(const char* a, const char* b) : a(a), b(b) {}
        void Visit(std::string_view, void* field, const FieldOps& ops) override {
            if (!same) return;
            const char* mine = static_cast<const char*>(field);
            same = ops.same(field, b + (mine - a));
        }
        const char* a;
        const char* b;
        bool same = true;
    };
    Visitor visitor(static_cast<const char*>(a), static_cast<const char*>(b));
    fields(const_cast<void*>(a), visitor);  // only read
    return visitor.same;
}

// ---- Reader

void Reader::Record(const JsonValue& value, void* record, FieldsFn fields) {
    struct Visitor final : FieldVisitor {
        Visitor(Reader& reader, const ParsedText& tree, const Node& object)
            : reader(reader),
              tree(tree),
              object(object),
              members(tree.children.data() + object.First()),
              duplicates(HasDuplicateKeys(tree, object)) {}

        const Node& Member(uint32_t i) const { return tree.nodes[members[i]]; }

        static bool SameKey(const Node& member, std::string_view key) {
            return member.keySize == key.size() && SameBytes(member.keyData, key.data(), key.size());
        }

        // Texts usually list keys in field order, so the search starts after the last hit.
        const Node* Find(std::string_view key) {
            const uint32_t count = object.Count();
            if (duplicates) {
                for (uint32_t i = count; i-- > 0;)
                    if (SameKey(Member(i), key)) return &Member(i);
                return nullptr;
            }
            for (uint32_t step = 0; step < count; ++step) {
                uint32_t i = next + step;
                if (i >= count) i -= count;
                if (SameKey(Member(i), key)) {
                    next = i + 1;
                    return &Member(i);
                }
            }
            return nullptr;
        }

        void Visit(std::string_view key, void* field, const FieldOps& ops) override {
            const Node* found = Find(key);
            if (found == nullptr) return;
            reader.PushKey(key);
            ops.read(reader, JsonValue(&tree, found), field);
            reader.Pop();
        }

        Reader& reader;
        const ParsedText& tree;
        const Node& object;
        const uint32_t* members;
        bool duplicates;
        uint32_t next = 0;
    };
    Visitor visitor(*this, TreeOf(value), NodeOf(value));
    fields(record, visitor);
}

bool Reader::Signed(const JsonValue& value, int64_t min, int64_t max, int64_t& out) {
    const Node& node = NodeOf(value);
    switch (node.kind) {
        case Kind::Integer:
            if (node.integer < min || node.integer > max) break;
            out = node.integer;
            return true;
        case Kind::Unsigned:
            if (node.unsignedInteger > static_cast<uint64_t>(max)) break;
            out = static_cast<int64_t>(node.unsignedInteger);
            return true;
        case Kind::Float: {
            // Fractions are truncated toward zero; max + 1.0 is exact (or absorbed at 2^63).
            double number;
            if (!ParseFloating(node.Text(), number)) break;
            const double whole = std::trunc(number);
            if (!(whole >= static_cast<double>(min) && whole < static_cast<double>(max) + 1.0)) break;
            out = static_cast<int64_t>(whole);
            return true;
        }
        default:
            Reject(value, "an integer");
            return false;
    }
    Reject(value, "an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return false;
}

bool Reader::Unsigned(const JsonValue& value, uint64_t max, uint64_t& out) {
    const Node& node = NodeOf(value);
    switch (node.kind) {
        case Kind::Integer:
            break;  // negative
        case Kind::Unsigned:
            if (node.unsignedInteger > max) break;
            out = node.unsignedInteger;
            return true;
        case Kind::Float: {
            double number;
            if (!ParseFloating(node.Text(), number)) break;
            const double whole = std::trunc(number);
            if (!(whole >= 0.0 && whole < static_cast<double>(max) + 1.0)) break;
            out = static_cast<uint64_t>(whole);
            return true;
        }
        default:
            Reject(value, "an integer");
            return false;
    }
    Reject(value, "an integer from 0 to " + std::to_string(max));
    return false;
}

bool Reader::Number(const JsonValue& value, bool asFloat, double& out) {
    const Node& node = NodeOf(value);
    switch (node.kind) {
        // Integers and texts convert straight to the field's type: one rounding, not two (through
        // double first, 7.038531e-26 would come back as the wrong float).
        case Kind::Integer:
            out = asFloat ? static_cast<float>(node.integer) : static_cast<double>(node.integer);
            return true;
        case Kind::Unsigned:
            out = asFloat ? static_cast<float>(node.unsignedInteger)
                          : static_cast<double>(node.unsignedInteger);
            return true;
        case Kind::Float: {
            float single;
            if (asFloat ? !ParseFloating(node.Text(), single) : !ParseFloating(node.Text(), out)) {
                Skip(value, asFloat ? "a number in float range" : "a number in double range", false);
                return false;
            }
            if (asFloat) out = single;
            return true;
        }
        default:
            Reject(value, "a number");
            return false;
    }
}

void Reader::Reject(const JsonValue& value, std::string_view expected) {
    // A null carries no value the field could lose.
    Skip(value, expected, NodeOf(value).kind != Kind::Null);
}

void Reader::Skip(const JsonValue& value, std::string_view expected, bool misfit) {
    if (misfit) NoteMisfit();
    std::string path;
    for (const Segment& segment : path_) {
        if (segment.key.data() == nullptr) {
            path += '[' + std::to_string(segment.index) + ']';
        } else {
            if (!path.empty()) path += '.';
            path += segment.key;
        }
    }
    Debug::LogWarning("JsonUtility.FromJson(" + recordName_() + "): '" + path + "' expects " +
                      std::string(expected) + ", got " + Describe(NodeOf(value)) +
                      "; keeping the current value");
}

// Keeps the current path when it is smaller than the one kept. Siblings are all keys or all
// positions, so comparing segment by segment orders any two paths.
void Reader::NoteMisfit() {
    bool smaller = !hasMisfit_;
    for (std::size_t i = 0; !smaller && i < path_.size() && i < misfit_.size(); ++i) {
        const Segment& now = path_[i];
        const OwnedSegment& kept = misfit_[i];
        if (now.key.data() == nullptr) {
            if (now.index == kept.index) continue;
            smaller = now.index < kept.index;
        } else {
            const int order = now.key.compare(kept.key);
            if (order == 0) continue;
            smaller = order < 0;
        }
        break;
    }
    if (!smaller) return;
    hasMisfit_ = true;
    misfit_.clear();
    for (const Segment& segment : path_) {
        const bool isIndex = segment.key.data() == nullptr;
        misfit_.push_back({isIndex ? std::string() : std::string(segment.key), segment.index, isIndex});
    }
}

std::string Reader::MisfitPath() const {
    if (!hasMisfit_) return "";
    std::string path;
    for (const OwnedSegment& segment : misfit_) {
        path += '/';
        path += segment.isIndex ? std::to_string(segment.index) : segment.key;
    }
    return path.empty() ? "/" : path;
}

// ---- Entry points

std::string WriteRecordText(const void* record, FieldsFn fields, bool prettyPrint, NameFn recordName) {
    Writer writer(prettyPrint, recordName);
    writer.Record(record, fields);
    return writer.Take();
}

}  // namespace platform::json_detail

namespace platform {

void RecordTextCache::Clear() {
    for (Entry& entry : entries_)
        if (entry.value) entry.ops->destroy(entry.value);
    entries_.clear();
    fields_ = nullptr;
}

std::string WriteRecordTextCached(const void* record, json_detail::FieldsFn fields, json_detail::NameFn recordName,
                                  RecordTextCache& cache) {
    using json_detail::FieldOps;
    if (cache.fields_ != fields) {
        cache.Clear();
        cache.fields_ = fields;
    }
    struct Visitor final : json_detail::FieldVisitor {
        Visitor(std::vector<RecordTextCache::Entry>& entries, json_detail::NameFn recordName)
            : entries(entries), recordName(recordName) {}
        void Visit(std::string_view key, void* field, const FieldOps& ops) override {
            const std::size_t at = index++;
            // The keys are the field list's own literals, so the same key is nearly always the
            // same pointer; the text is compared only when it is not.
            if (at < entries.size() &&
                (entries[at].ops != &ops ||
                 (entries[at].key.data() != key.data() && entries[at].key != key) ||
                 entries[at].key.size() != key.size())) {
                // A field list that visits differently from one write to the next: start over.
                for (std::size_t i = at; i < entries.size(); ++i)
                    if (entries[i].value) entries[i].ops->destroy(entries[i].value);
                entries.resize(at);
            }
            if (at == entries.size()) entries.push_back({key, &ops, nullptr, {}});
            RecordTextCache::Entry& entry = entries[at];
            if (entry.value && ops.same(entry.value, field)) {
                size += entry.text.size() + 1;
                return;
            }
            json_detail::Writer writer(false, recordName, entry.text.capacity());
            writer.Member(key, field, ops);
            entry.text = writer.Take();
            size += entry.text.size() + 1;
            if (writer.Warned() || !ops.clone) {
                if (entry.value) ops.destroy(entry.value);
                entry.value = nullptr;
            } else if (entry.value) {
                ops.assign(entry.value, field);
            } else {
                entry.value = ops.clone(field);
            }
        }
        std::vector<RecordTextCache::Entry>& entries;
        json_detail::NameFn recordName;
        std::size_t index = 0;
        std::size_t size = 1;
    };
    Visitor visitor(cache.entries_, recordName);
    fields(const_cast<void*>(record), visitor);  // only read
    if (visitor.index < cache.entries_.size()) {
        for (std::size_t i = visitor.index; i < cache.entries_.size(); ++i)
            if (cache.entries_[i].value) cache.entries_[i].ops->destroy(cache.entries_[i].value);
        cache.entries_.resize(visitor.index);
    }
    // visitor.size is the exact length: the braces and, per field, its text and a separator.
    std::string out(cache.entries_.empty() ? 2 : visitor.size, '\0');
    char* at = out.data();
    *at++ = '{';
    for (std::size_t i = 0; i < cache.entries_.size(); ++i) {
        if (i) *at++ = ',';
        const std::string& text = cache.entries_[i].text;
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
    *at++ = '}';
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

}  // namespace platform

namespace platform::json_detail {

void ReadRecordText(std::string_view text, void* record, FieldsFn fields, NameFn recordName,
                    RecordReadCheck* check) {
    auto fail = [&](const std::string& why) {
        throw ArgumentException("JsonUtility.FromJson(" + recordName() + "): " + why);
    };
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) fail("empty text");
    if (text.size() > UINT32_MAX) fail("the text is too large");  // nodes are counted in 32 bits
    Workspace workspace;
    ParsedText& tree = workspace.tree();
    if (std::string error = Parser(text, tree, workspace.stack()).Run(); !error.empty())
        fail("malformed JSON text " + error);
    const Node& root = tree.nodes.front();
    if (root.kind != Kind::Object)
        fail(std::string("the text is ") + KindName(root.kind) + ", not an object");
    Reader reader(recordName);
    reader.Record(JsonValue(&tree, &root), record, fields);
    if (!check) return;
    check->misfit = reader.MisfitPath();
    check->forgiven = tree.replacedText;
    if (check->misfit.empty() || check->forgiven) return;
    // Numbers are converted when a field takes them, so the ones no field took are looked at
    // here, and only when the answer matters.
    for (const Node& node : tree.nodes) {
        double ignored;
        if (node.kind == Kind::Float && !ParseFloating(node.Text(), ignored)) {
            check->forgiven = true;
            break;
        }
    }
}

}  // namespace platform::json_detail
