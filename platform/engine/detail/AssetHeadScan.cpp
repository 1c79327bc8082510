#include "platform/engine/detail/AssetHeadScan.h"

#include <cstdint>

namespace platform::detail {

namespace {

// The walk over one text. Every method answers false for "not sure": the scan then gives up.
class Walk {
  public:
    explicit Walk(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Document(std::optional<std::string>& type) {
        SkipSpace();
        if (p_ == end_ || *p_ != '{') return false;
        if (!Object(true, type)) return false;
        SkipSpace();
        return p_ == end_;
    }

  private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }

    // A string at p_ (its opening quote). *plain: whether it had no escape; its content is
    // [begin, end) of the text when plain.
    bool String(bool* plain, std::string_view* content) {
        ++p_;  // the opening quote
        const char* begin = p_;
        bool escaped = false;
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (plain) *plain = !escaped;
                if (content) *content = std::string_view(begin, static_cast<size_t>(p_ - begin));
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++p_ == end_) return false;
                switch (*p_) {
                    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
                        escaped = true;
                        ++p_;
                        continue;
                    default:
                        return false;  // \u (and its surrogate rules) is the full parser's
                }
            }
            if (c < 0x80) {
                ++p_;
                continue;
            }
            if (!Utf8Sequence()) return false;
        }
        return false;
    }

    // One well-formed UTF-8 sequence of two to four bytes at p_ (RFC 3629's table).
    bool Utf8Sequence() {
        const auto at = [&](ptrdiff_t k) { return static_cast<unsigned char>(p_[k]); };
        const auto in = [](unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; };
        const ptrdiff_t left = end_ - p_;
        const unsigned char c = at(0);
        if (in(c, 0xC2, 0xDF)) {
            if (left < 2 || !in(at(1), 0x80, 0xBF)) return false;
            p_ += 2;
            return true;
        }
        if (in(c, 0xE0, 0xEF)) {
            if (left < 3) return false;
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            if (!in(at(1), lo, hi) || !in(at(2), 0x80, 0xBF)) return false;
            p_ += 3;
            return true;
        }
        if (in(c, 0xF0, 0xF4)) {
            if (left < 4) return false;
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            if (!in(at(1), lo, hi) || !in(at(2), 0x80, 0xBF) || !in(at(3), 0x80, 0xBF)) return false;
            p_ += 4;
            return true;
        }
        return false;
    }

    // A number without an exponent, short enough that it cannot overflow a double.
    bool Number() {
        const char* begin = p_;
        const auto digit = [&] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
        if (p_ != end_ && *p_ == '-') ++p_;
        if (!digit()) return false;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (digit()) ++p_;
        }
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) return false;
        return p_ - begin <= 300;
    }

    // A value at p_; *isString and *content as String answers, for the top-level "$type".
    bool Value(bool* isPlainString, std::string_view* content) {
        if (isPlainString) *isPlainString = false;
        if (p_ == end_) return false;
        std::optional<std::string> unused;
        switch (*p_) {
            case '{': return Object(false, unused);
            case '[': return Array();
            case '"': {
                bool plain = false;
                if (!String(&plain, content)) return false;
                if (isPlainString) *isPlainString = plain;
                // A top-level "$type" string with an escape in it is read by the full parser.
                return !isPlainString || plain;
            }
            case 't': return Literal("true");
            case 'f': return Literal("false");
            case 'n': return Literal("null");
            default: return Number();
        }
    }

    bool Array() {
        if (++depth_ > kMaxDepth) return false;
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (!Value(nullptr, nullptr)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                --depth_;
                return true;
            }
            if (*p_++ != ',') return false;
        }
    }

    bool Object(bool top, std::optional<std::string>& type) {
        if (++depth_ > kMaxDepth) return false;
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            --depth_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (p_ == end_ || *p_ != '"') return false;
            bool plainKey = false;
            std::string_view key;
            if (!String(&plainKey, &key)) return false;
            // A top-level key with an escape may spell "$type": the full parser decides.
            if (top && !plainKey) return false;
            SkipSpace();
            if (p_ == end_ || *p_++ != ':') return false;
            SkipSpace();
            const bool isType = top && key == "$type";
            bool plainString = false;
            std::string_view content;
            if (!Value(isType ? &plainString : nullptr, isType ? &content : nullptr)) return false;
            // As a parsed document keeps it: the last "$type" wins, and one that is no string
            // names none.
            if (isType) type = plainString ? std::optional<std::string>(std::string(content)) : std::nullopt;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                --depth_;
                return true;
            }
            if (*p_++ != ',') return false;
        }
    }

    // The walk recurses; a deeper text is the full parser's, which does not.
    static constexpr int kMaxDepth = 256;
    const char* p_;
    const char* end_;
    int depth_ = 0;
};

}  // namespace

ScannedAssetHead ScanAssetHead(std::string_view text) {
    ScannedAssetHead head;
    std::optional<std::string> type;
    if (!Walk(text).Document(type)) return head;
    head.decided = true;
    head.type = std::move(type);
    return head;
}

}  // namespace platform::detail
