// GCC 12 reports a false "may be used uninitialized" inside its own <regex> when it
// inlines the matcher at -O1 and above.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "platform/text/Regex.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/text/Utf8.h"

namespace platform {

static_assert(sizeof(wchar_t) == 4, "the regex helper matches code points held in a 32-bit wchar_t");

namespace {

bool InRanges(char32_t c, const char32_t (*ranges)[2], size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (c < ranges[i][0]) return false;
        if (c <= ranges[i][1]) return true;
    }
    return false;
}

bool IsUnicodeSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// First code point of each block of ten decimal digits.
constexpr char32_t kDigitZeros[] = {
    0x0030, 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
    0x0DE6, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50,
    0x1BB0, 0x1C40, 0x1C50, 0xA620, 0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10};

bool IsUnicodeDigit(char32_t c) {
    for (char32_t zero : kDigitZeros) {
        if (c >= zero && c < zero + 10) return true;
    }
    return c >= 0x1D7CE && c <= 0x1D7FF;
}

// Letters, combining marks and connector punctuation beyond ASCII, sorted.
constexpr char32_t kWordRanges[][2] = {
    {0x00AA, 0x00AA},   {0x00B5, 0x00B5}, {0x00BA, 0x00BA}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6},
    {0x00F8, 0x02C1},   {0x02C6, 0x02D1}, {0x02E0, 0x02E4}, {0x02EC, 0x02EC}, {0x02EE, 0x02EE},
    {0x0300, 0x0374},   {0x0376, 0x0377}, {0x037A, 0x037D}, {0x037F, 0x037F}, {0x0386, 0x0386},
    {0x0388, 0x03F5},   {0x03F7, 0x0481}, {0x0483, 0x052F}, {0x0531, 0x0556}, {0x0559, 0x0559},
    {0x0560, 0x0588},   {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7},   {0x05D0, 0x05EA}, {0x05EF, 0x05F2}, {0x0610, 0x061A}, {0x0620, 0x0669},
    {0x066E, 0x06D3},   {0x06D5, 0x06DC}, {0x06DF, 0x06E8}, {0x06EA, 0x06FC}, {0x06FF, 0x06FF},
    {0x0900, 0x0963},   {0x0966, 0x096F}, {0x0971, 0x0DF3}, {0x0E01, 0x0E3A}, {0x0E40, 0x0E4E},
    {0x0E50, 0x0E59},   {0x0E81, 0x0EDF}, {0x1000, 0x1049}, {0x1050, 0x109D}, {0x10A0, 0x10FF},
    {0x1100, 0x11FF},   {0x1E00, 0x1FBC}, {0x1FBE, 0x1FBE}, {0x1FC2, 0x1FCC}, {0x1FD0, 0x1FDB},
    {0x1FE0, 0x1FEC},   {0x1FF2, 0x1FFC}, {0x203F, 0x2040}, {0x2054, 0x2054}, {0x3005, 0x3006},
    {0x3041, 0x3096},   {0x3099, 0x309A}, {0x309D, 0x309F}, {0x30A1, 0x30FA}, {0x30FC, 0x30FF},
    {0x3131, 0x318E},   {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA620, 0xA629}, {0xA8D0, 0xA8D9},
    {0xA900, 0xA909},   {0xA9D0, 0xA9D9}, {0xA9F0, 0xA9F9}, {0xAA50, 0xAA59}, {0xABF0, 0xABF9},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF}, {0xFE33, 0xFE34}, {0xFE4D, 0xFE4F}, {0xFF10, 0xFF19},
    {0xFF21, 0xFF3A},   {0xFF3F, 0xFF3F}, {0xFF41, 0xFF5A}, {0xFF66, 0xFFDC}, {0x1D7CE, 0x1D7FF},
    {0x20000, 0x2FFFF},
};

bool IsUnicodeWord(char32_t c) {
    return IsUnicodeDigit(c) || InRanges(c, kWordRanges, sizeof(kWordRanges) / sizeof(kWordRanges[0]));
}

// Simple lower-case folding of one character.
char32_t FoldCase(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) ||
        (c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF) || (c >= 0x0460 && c <= 0x0481) ||
        (c >= 0x048A && c <= 0x04BF)) {
        return c | 1;
    }
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return (c & 1) ? c + 1 : c;
    if (c == 0x0178) return 0xFF;
    if (c == 0x01A0 || c == 0x01AF) return c + 1;  // Vietnamese horn letters
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) return c + 0x20;
    if (c == 0x0386) return 0x03AC;
    if (c >= 0x0388 && c <= 0x038A) return c + 37;
    if (c == 0x038C) return 0x03CC;
    if (c == 0x038E || c == 0x038F) return c + 63;
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
    return c;
}

// The standard traits for 32-bit characters, with Unicode classes and case
// folding in place of the C locale's ASCII-only ones.
class UnicodeRegexTraits : public std::regex_traits<wchar_t> {
  public:
    using Base = std::regex_traits<wchar_t>;

    UnicodeRegexTraits() {
        const wchar_t s[] = L"s", d[] = L"d", w[] = L"w";
        space_ = lookup_classname(s, s + 1);
        digit_ = lookup_classname(d, d + 1);
        word_ = lookup_classname(w, w + 1);
    }

    wchar_t translate_nocase(wchar_t c) const {
        return static_cast<wchar_t>(FoldCase(static_cast<char32_t>(c)));
    }

    bool isctype(wchar_t c, char_class_type f) const {
        if (c >= 0 && c < 0x80) return Base::isctype(c, f);
        const auto code = static_cast<char32_t>(c);
        if ((f & word_) == word_ && IsUnicodeWord(code)) return true;
        if ((f & space_) == space_ && IsUnicodeSpace(code)) return true;
        if ((f & digit_) == digit_ && IsUnicodeDigit(code)) return true;
        return false;
    }

  private:
    char_class_type space_{};
    char_class_type digit_{};
    char_class_type word_{};
};

using WideRegex = std::basic_regex<wchar_t, UnicodeRegexTraits>;
using WideIterator = std::wstring::const_iterator;

// The input as code points, with the byte offset of each (and of the end).
struct DecodedInput {
    std::wstring text;
    std::vector<size_t> offsets;

    explicit DecodedInput(std::string_view input) {
        text.reserve(input.size());
        offsets.reserve(input.size() + 1);
        for (size_t pos = 0; pos < input.size();) {
            offsets.push_back(pos);
            text.push_back(static_cast<wchar_t>(Utf8::Next(input, pos)));
        }
        offsets.push_back(input.size());
    }

    // Index of the first code point at or after a byte offset.
    size_t IndexAt(size_t byteOffset) const {
        size_t i = 0;
        while (i < text.size() && offsets[i] < byteOffset) ++i;
        return i;
    }
};

// Thrown from inside the engine when a match has used up its budget of steps.
struct StepBudgetExhausted {};

// Steps left to one public call (IsMatch, Match, Matches): every read of a
// character and every comparison of positions by the engine spends one (each
// move past a character comes with both), so a pattern that backtracks
// exponentially stops after a bounded amount of work.
struct StepBudget {
    size_t remaining;

    void Spend() {
        if (remaining == 0) throw StepBudgetExhausted{};
        --remaining;
    }
};

// A position in the decoded input that charges the budget as the engine uses it.
class CountingIterator {
  public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = const wchar_t&;

    CountingIterator() = default;
    CountingIterator(std::wstring::const_iterator at, StepBudget* budget) : at_(at), budget_(budget) {}

    reference operator*() const {
        if (budget_) budget_->Spend();
        return *at_;
    }
    pointer operator->() const { return &**this; }
    CountingIterator& operator++() {
        ++at_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    CountingIterator& operator--() {
        --at_;
        return *this;
    }
    CountingIterator operator--(int) {
        CountingIterator before = *this;
        --*this;
        return before;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) {
        if (a.budget_) a.budget_->Spend();
        return a.at_ == b.at_;
    }
    std::wstring::const_iterator base() const { return at_; }

  private:
    std::wstring::const_iterator at_{};
    StepBudget* budget_ = nullptr;
};

using CountingMatch = std::match_results<CountingIterator>;

std::string ShortPattern(const std::string& pattern) {
    return pattern.size() > 64 ? pattern.substr(0, 64) + "..." : pattern;
}

}  // namespace

struct Regex::Impl {
    WideRegex regex;

    static RegexMatch Convert(const CountingMatch& m, const DecodedInput& decoded, std::string_view input);
};

RegexMatch Regex::Impl::Convert(const CountingMatch& m, const DecodedInput& decoded, std::string_view input) {
    RegexMatch match;
    match.groups_.resize(m.size());
    const WideIterator begin = decoded.text.begin();
    for (size_t i = 0; i < m.size(); ++i) {
        RegexGroup& group = match.groups_[i];
        if (!m[i].matched) continue;
        const auto first = static_cast<size_t>(m[i].first.base() - begin);
        const auto last = static_cast<size_t>(m[i].second.base() - begin);
        group.success = true;
        group.index = decoded.offsets[first];
        group.length = decoded.offsets[last] - group.index;
        group.value = std::string(input.substr(group.index, group.length));
    }
    return match;
}

const RegexGroup& RegexMatch::Group(size_t number) const {
    static const RegexGroup kNone;
    return number < groups_.size() ? groups_[number] : kNone;
}

namespace {

// std::regex recurses per character when matching and per nesting level when
// compiling; both get a stack of their own, deep enough for every input under
// the caps, so no remote text or pattern can overflow the caller's stack.
constexpr size_t kMatchStackBytes = size_t(256) << 20;

void* RunBody(void* body) {
    (*static_cast<std::function<void()>*>(body))();
    return nullptr;
}

// Work on texts this short (the pattern and the input both) recurses a few hundred frames at
// most, well within any thread's own stack (the process's threads have the system's default of
// megabytes): it runs in place, as a thread of its own would cost more than the match itself.
// Price labels and the like are most of the matches made.
constexpr size_t kInPlaceBytes = 64;

bool FitsInPlace(std::string_view pattern, std::string_view input = {}) {
    return pattern.size() <= kInPlaceBytes && input.size() <= kInPlaceBytes;
}

template <class F>
auto OnDeepStack(F&& work, bool inPlace = false) -> decltype(work()) {
    using Result = decltype(work());
    if (inPlace) return work();
    std::optional<Result> result;
    std::exception_ptr error;
    std::function<void()> body = [&] {
        try {
            result.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
    };
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kMatchStackBytes);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, &RunBody, &body) == 0) {
        pthread_join(thread, nullptr);
    } else {
        body();  // no thread to be had: run here, within the ordinary stack
    }
    pthread_attr_destroy(&attributes);
    if (error) std::rethrow_exception(error);
    return std::move(*result);
}

// Reads the run of digits at pattern[i] and leaves i on its last digit. The value saturates just
// past `cap`, so a run of any length never overflows.
uint64_t ReadCount(std::string_view pattern, size_t& i, uint64_t cap) {
    uint64_t value = 0;
    for (; i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9'; ++i)
        if (value <= cap) value = value * 10 + static_cast<uint64_t>(pattern[i] - '0');
    --i;
    return value;
}

// What the standard engine would read into integers without a bound, taken from the text first:
// the counts of "{n}", "{n,}" and "{n,m}" quantifiers and the numbers of back references ("\1",
// "\12"), with the capturing groups they may name. Escapes and classes hold neither.
struct PatternNumbers {
    bool countOverCap = false;
    uint64_t groups = 0;
    uint64_t largestReference = 0;  // saturates past the pattern length, more than it has groups
};

PatternNumbers ReadPatternNumbers(std::string_view pattern, uint64_t countCap) {
    PatternNumbers numbers;
    bool inClass = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            if (++i < pattern.size() && !inClass && pattern[i] >= '1' && pattern[i] <= '9')
                numbers.largestReference =
                    std::max(numbers.largestReference, ReadCount(pattern, i, pattern.size()));
        } else if (inClass) {
            if (c == ']') inClass = false;
        } else if (c == '[') {
            inClass = true;  // "[]" is an empty class here, so a "]" right after "[" closes it
        } else if (c == '(') {
            if (i + 1 >= pattern.size() || pattern[i + 1] != '?') ++numbers.groups;
        } else if (c == '{') {
            for (size_t k = i + 1; k < pattern.size(); ++k) {
                const char d = pattern[k];
                if (d < '0' || d > '9') {
                    if (d != ',') break;
                    continue;
                }
                if (ReadCount(pattern, k, countCap) > countCap) numbers.countOverCap = true;
            }
        }
    }
    return numbers;
}

// Runs one search on the deep stack with a fresh budget. When the budget runs
// out the search counts as no match, with an error logged: a pattern that
// backtracks without end must not hold up the frame that waits for it.
template <class F>
auto WithinBudget(const std::string& pattern, size_t steps, std::string_view input, F&& search)
    -> decltype(search(std::declval<const DecodedInput&>(), std::declval<StepBudget&>())) {
    using Result = decltype(search(std::declval<const DecodedInput&>(), std::declval<StepBudget&>()));
    std::optional<Result> result = OnDeepStack(
        [&]() -> std::optional<Result> {
            const DecodedInput decoded(input);
            StepBudget budget{steps};
            try {
                return search(decoded, budget);
            } catch (const StepBudgetExhausted&) {
                return std::nullopt;
            }
        },
        FitsInPlace(pattern, input));
    if (result) return std::move(*result);
    Debug::LogError("[Regex] Matching /" + ShortPattern(pattern) + "/ against " +
                    std::to_string(input.size()) + " bytes took over " + std::to_string(steps) +
                    " steps; treated as no match");
    return Result{};
}

}  // namespace

Regex::Regex(std::string_view pattern, RegexOptions options, size_t maxInputLength, size_t matchStepBudget)
    : pattern_(pattern),
      maxInputLength_(maxInputLength),
      matchStepBudget_(matchStepBudget),
      impl_(std::make_unique<Impl>()) {
    if (pattern.size() > kMaxPatternLength) {
        throw ArgumentException("Invalid pattern '" + ShortPattern(pattern_) +
                                "': " + std::to_string(pattern.size()) + " bytes is over the cap of " +
                                std::to_string(kMaxPatternLength));
    }
    // The standard engine wraps counts that do not fit its integer and would silently compile
    // another pattern (large counts also expand to as many states); a reference's digits
    // overflow its integer. A reference to a group the pattern lacks is refused, as it would
    // be by the engine if it could read the number.
    const PatternNumbers numbers = ReadPatternNumbers(pattern, kMaxRepeatCount);
    if (numbers.countOverCap) {
        throw ArgumentException("Invalid pattern '" + ShortPattern(pattern_) +
                                "': a quantifier count is over the cap of " +
                                std::to_string(kMaxRepeatCount));
    }
    if (numbers.largestReference > numbers.groups) {
        throw ArgumentException("Invalid pattern '" + ShortPattern(pattern_) +
                                "': a back reference to an undefined group number");
    }
    auto flags = std::regex_constants::ECMAScript;
    const auto bits = static_cast<uint32_t>(options);
    if (bits & static_cast<uint32_t>(RegexOptions::IgnoreCase)) flags |= std::regex_constants::icase;
    if (bits & static_cast<uint32_t>(RegexOptions::Multiline)) flags |= std::regex_constants::multiline;
    const DecodedInput decoded(pattern);
    try {
        OnDeepStack(
            [&] {
                impl_->regex.assign(decoded.text, flags);
                return true;
            },
            FitsInPlace(pattern));
    } catch (const std::regex_error& error) {
        throw ArgumentException("Invalid pattern '" + ShortPattern(pattern_) + "': " + error.what());
    }
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::Admits(std::string_view input) const {
    if (input.size() <= maxInputLength_) return true;
    Debug::LogWarning("[Regex] Input of " + std::to_string(input.size()) + " bytes is over the cap of " +
                      std::to_string(maxInputLength_) + "; not matched against /" + ShortPattern(pattern_) +
                      "/");
    return false;
}

bool Regex::IsMatch(std::string_view input) const {
    if (!Admits(input)) return false;
    return WithinBudget(pattern_, matchStepBudget_, input,
                        [&](const DecodedInput& decoded, StepBudget& budget) {
                            const CountingIterator begin(decoded.text.begin(), &budget);
                            const CountingIterator end(decoded.text.end(), &budget);
                            return std::regex_search(begin, end, impl_->regex);
                        });
}

RegexMatch Regex::Match(std::string_view input, size_t startAt) const {
    if (!Admits(input) || startAt > input.size()) return {};
    return WithinBudget(pattern_, matchStepBudget_, input,
                        [&](const DecodedInput& decoded, StepBudget& budget) -> RegexMatch {
                            const auto first = static_cast<std::ptrdiff_t>(decoded.IndexAt(startAt));
                            const CountingIterator begin(decoded.text.begin() + first, &budget);
                            const CountingIterator end(decoded.text.end(), &budget);
                            auto flags = std::regex_constants::match_default;
                            if (first != 0) flags |= std::regex_constants::match_prev_avail;
                            CountingMatch m;
                            if (!std::regex_search(begin, end, m, impl_->regex, flags)) return {};
                            return Impl::Convert(m, decoded, input);
                        });
}

std::vector<RegexMatch> Regex::Matches(std::string_view input) const {
    if (!Admits(input)) return {};
    // One budget for the whole list: a partial list is never handed back as complete.
    return WithinBudget(
        pattern_, matchStepBudget_, input, [&](const DecodedInput& decoded, StepBudget& budget) {
            std::vector<RegexMatch> matches;
            using Iterator = std::regex_iterator<CountingIterator, wchar_t, UnicodeRegexTraits>;
            const CountingIterator begin(decoded.text.begin(), &budget);
            const CountingIterator end(decoded.text.end(), &budget);
            for (Iterator it(begin, end, impl_->regex), last; it != last; ++it) {
                matches.push_back(Impl::Convert(*it, decoded, input));
            }
            return matches;
        });
}

std::string Regex::Replace(std::string_view input,
                           const std::function<std::string(const RegexMatch&)>& evaluator, int count) const {
    if (count == 0 || !Admits(input)) return std::string(input);
    std::string out;
    size_t copied = 0;
    int done = 0;
    // Found on the matching stack; the evaluator runs here, on the caller's thread.
    for (const RegexMatch& match : Matches(input)) {
        out.append(input.substr(copied, match.Index() - copied));
        out += evaluator(match);
        copied = match.Index() + match.Length();
        if (count > 0 && ++done == count) break;
    }
    out.append(input.substr(copied));
    return out;
}

std::string Regex::Replace(std::string_view input, std::string_view replacement, int count) const {
    return Replace(
        input,
        [replacement](const RegexMatch& match) {
            std::string out;
            for (size_t i = 0; i < replacement.size(); ++i) {
                const char c = replacement[i];
                if (c != '$' || i + 1 >= replacement.size()) {
                    out.push_back(c);
                    continue;
                }
                const char next = replacement[i + 1];
                if (next == '$') {
                    out.push_back('$');
                    ++i;
                } else if (next == '&') {
                    out += match.Value();
                    ++i;
                } else if (next >= '0' && next <= '9') {
                    // The longest run of digits that names a group of the pattern.
                    size_t end = i + 1;
                    size_t number = 0;
                    size_t best = std::string::npos;
                    size_t bestEnd = end;
                    while (end < replacement.size() && replacement[end] >= '0' && replacement[end] <= '9') {
                        number = number * 10 + static_cast<size_t>(replacement[end] - '0');
                        ++end;
                        if (number < match.GroupCount()) {
                            best = number;
                            bestEnd = end;
                        }
                        if (number >= match.GroupCount()) break;
                    }
                    if (best == std::string::npos) {
                        out.push_back(c);
                    } else {
                        out += match.Group(best).value;
                        i = bestEnd - 1;
                    }
                } else if (next == '{') {
                    const size_t close = replacement.find('}', i + 2);
                    size_t number = 0;
                    bool digits = close != std::string_view::npos && close > i + 2;
                    for (size_t k = i + 2; digits && k < close; ++k) {
                        digits = replacement[k] >= '0' && replacement[k] <= '9';
                        number = number * 10 + static_cast<size_t>(replacement[k] - '0');
                        if (number > match.GroupCount()) digits = false;
                    }
                    if (digits && number < match.GroupCount()) {
                        out += match.Group(number).value;
                        i = close;
                    } else {
                        out.push_back(c);
                    }
                } else {
                    out.push_back(c);
                }
            }
            return out;
        },
        count);
}

std::string Regex::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
            case '\\':
            case '*':
            case '+':
            case '?':
            case '|':
            case '{':
            case '[':
            case '(':
            case ')':
            case '^':
            case '$':
            case '.':
            case '#':
            case ' ':
                out.push_back('\\');
                out.push_back(c);
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

bool Regex::IsMatch(std::string_view input, std::string_view pattern, RegexOptions options) {
    return Regex(pattern, options).IsMatch(input);
}

}  // namespace platform
