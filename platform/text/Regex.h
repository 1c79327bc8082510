#pragma once
// Regular expressions over UTF-8 text, on the standard library's ECMAScript
// engine, matching code points rather than bytes.
//
// What a pattern may use: literals (any UTF-8 character, "\uXXXX"), ".",
// classes "[...]" and "[^...]", "\d", "\w", "\s" and their negations, "\b",
// "\B", anchors "^" and "$", groups "(...)" and "(?:...)", back references,
// alternation, the quantifiers "*", "+", "?", "{n,m}" and their lazy forms,
// and lookahead "(?=...)", "(?!...)". The classes follow Unicode as the game's
// patterns need:
// - "\s": ASCII white space, U+0085, U+00A0 and the other Unicode space
//   separators (U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000),
//   so the no-break spaces inside store price texts are white space;
// - "\d": the decimal digits of the common scripts (ASCII, Arabic-Indic,
//   Devanagari and the other Indic scripts, Thai, Myanmar, full-width, ...);
// - "\w": "\d", "_" and the other connector punctuation, and letters and
//   combining marks of the Latin (including Vietnamese), Greek, Cyrillic,
//   Armenian, Hebrew, Arabic, Indic, Thai, Georgian, Hangul, kana and CJK
//   blocks (a few symbols inside those blocks count as letters).
// IgnoreCase folds single characters of ASCII, Latin-1, Latin Extended-A,
// Vietnamese, Greek, Cyrillic and full-width Latin; character ranges such as
// "[a-z]" fold ASCII only.
// Not supported (the pattern is refused): named groups, lookbehind, inline
// options such as "(?i)", "\A", "\z", "\p{...}". "." does not match line
// breaks, and "$" matches only at the very end unless Multiline is set (not
// before a final line feed).
//
// Input longer than the cap (bytes of UTF-8, 2048 by default) is refused with a
// logged warning and does not match: the engine recurses per character and
// per state, and a remote text must not be able to exhaust the stack.
// Compiling and matching run on a helper thread with a 256 MB stack (reserved,
// touched only as deep as the work goes) while the caller waits: a repeated
// group of alternatives such as "((a|b)x?)*" overflows an ordinary 8 MB stack
// near 7000 characters, and below 1000 under the address sanitizer, whose
// frames are larger; a pattern nested a thousand groups deep overflows it
// while compiling. Patterns are capped too: at most kMaxPatternLength bytes
// and quantifier counts of at most kMaxRepeatCount, else the pattern is
// refused (the standard engine wraps counts that do not fit its integer).
// Each IsMatch, Match, Matches or Replace call has a budget of engine steps
// (a read of a character or a comparison of positions; kDefaultMatchStepBudget
// unless the constructor is given another); a pattern that backtracks past it, such as "(a+)+b" against a
// run of "a", stops with a logged error and counts as no match, so no input
// can hang the frame. Positions and lengths in results are byte offsets into
// the UTF-8 input.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegexOptions : uint32_t {
    None = 0,
    IgnoreCase = 1,
    Multiline = 2,           // "^" and "$" also match at line breaks
    Compiled = 8,            // accepted; every pattern is compiled once when constructed
    CultureInvariant = 512,  // accepted; case folding never depends on a culture
};

constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
    return static_cast<RegexOptions>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

struct RegexGroup {
    bool success = false;
    size_t index = 0;   // byte offset in the input
    size_t length = 0;  // bytes
    std::string value;
};

class RegexMatch {
  public:
    bool Success() const { return !groups_.empty() && groups_[0].success; }
    const std::string& Value() const { return Group(0).value; }
    size_t Index() const { return Group(0).index; }
    size_t Length() const { return Group(0).length; }
    // Group 0 is the whole match; a group number beyond the pattern's gives an unsuccessful group.
    const RegexGroup& Group(size_t number) const;
    size_t GroupCount() const { return groups_.size(); }

  private:
    friend class Regex;
    std::vector<RegexGroup> groups_;
};

class Regex {
  public:
    static constexpr size_t kDefaultMaxInputLength = 2048;
    static constexpr size_t kMaxPatternLength = 2048;
    static constexpr uint64_t kMaxRepeatCount = 1000;
    // A linear pattern spends some ten steps a character, so this leaves room
    // for searches that rescan from every start (".*x" over several hundred
    // characters) and is spent in tens of milliseconds.
    static constexpr size_t kDefaultMatchStepBudget = 5000000;

    // Throws ArgumentException when the pattern is malformed, over the caps or uses what is not supported.
    explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None,
                   size_t maxInputLength = kDefaultMaxInputLength,
                   size_t matchStepBudget = kDefaultMatchStepBudget);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    const std::string& Pattern() const { return pattern_; }
    size_t MaxInputLength() const { return maxInputLength_; }
    size_t MatchStepBudget() const { return matchStepBudget_; }

    bool IsMatch(std::string_view input) const;
    // The first match at or after byte offset `startAt` (none when it is past the end).
    RegexMatch Match(std::string_view input, size_t startAt = 0) const;
    std::vector<RegexMatch> Matches(std::string_view input) const;
    // Replaces up to `count` matches (all when negative). In the replacement,
    // "$0" or "$&" is the match, "$n" and "${n}" group n, "$$" a dollar sign;
    // anything else is literal. Input over the cap, or whose matching runs out
    // of steps, comes back unchanged.
    std::string Replace(std::string_view input, std::string_view replacement, int count = -1) const;
    std::string Replace(std::string_view input,
                        const std::function<std::string(const RegexMatch&)>& evaluator, int count = -1) const;

    // The text with every pattern metacharacter escaped, so it matches literally.
    static std::string Escape(std::string_view text);
    static bool IsMatch(std::string_view input, std::string_view pattern,
                        RegexOptions options = RegexOptions::None);

  private:
    struct Impl;
    bool Admits(std::string_view input) const;

    std::string pattern_;
    size_t maxInputLength_;
    size_t matchStepBudget_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
