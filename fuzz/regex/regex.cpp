// The regex wrapper with a pattern and a subject from outside (remote config validation
// patterns, store price texts). The first byte picks the options; the rest is the pattern, a
// line feed, and the subject. A pattern is refused with ArgumentException or compiles; a
// compiled pattern's matches lie inside the subject and say what they matched, IsMatch agrees
// with Match, a match that runs out of steps is no match, and replacing every match by itself
// gives the subject back. Counts beyond the
// wrapper's bound are refused, never handed on to wrap. Any subject, escaped, matches itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/text/Regex.h"
#include "platform/text/Utf8.h"
#include "support/FuzzCheck.h"

namespace {

using platform::Regex;
using platform::RegexMatch;
using platform::RegexOptions;

constexpr RegexOptions kOptions[] = {RegexOptions::None, RegexOptions::IgnoreCase, RegexOptions::Multiline,
                                     RegexOptions::IgnoreCase | RegexOptions::Multiline};

// The largest count of a "{n}", "{n,}" or "{n,m}" outside a class and not escaped, saturated.
uint64_t LargestCount(std::string_view pattern) {
    uint64_t largest = 0;
    bool inClass = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            ++i;
        } else if (inClass) {
            inClass = c != ']';
        } else if (c == '[') {
            inClass = true;
        } else if (c == '{') {
            // "{n}", "{n,}" or "{n,m}"; anything else is no count.
            uint64_t counts[2] = {0, 0};
            size_t j = i + 1;
            bool ok = true;
            for (int part = 0; part < 2 && ok; ++part) {
                const size_t start = j;
                while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
                    const auto digit = static_cast<uint64_t>(pattern[j] - '0');
                    counts[part] = counts[part] > (UINT64_MAX - digit) / 10 ? UINT64_MAX : counts[part] * 10 + digit;
                    ++j;
                }
                if (part == 0 && j == start) ok = false;
                if (part == 0 && j < pattern.size() && pattern[j] == ',') {
                    ++j;
                } else {
                    break;
                }
            }
            if (ok && j < pattern.size() && pattern[j] == '}') largest = std::max({largest, counts[0], counts[1]});
        }
    }
    return largest;
}

// Counts the errors logged: a match that runs out of its budget of steps logs one.
class ErrorCounter : public platform::ILogSink {
  public:
    void Write(platform::LogType type, std::string_view) override {
        if (type == platform::LogType::Error) ++errors;
    }
    int errors = 0;
};

std::shared_ptr<ErrorCounter> g_errors;

void CheckMatch(const RegexMatch& match, std::string_view subject) {
    if (!match.Success()) return;
    for (size_t g = 0; g < match.GroupCount(); ++g) {
        const auto& group = match.Group(g);
        if (!group.success) continue;
        FUZZ_CHECK_MSG(group.index <= subject.size() && group.length <= subject.size() - group.index,
                       "group %zu at %zu+%zu is outside a subject of %zu bytes", g, group.index, group.length,
                       subject.size());
        FUZZ_CHECK(group.value == subject.substr(group.index, group.length));
    }
}

void CheckPattern(std::string_view pattern, RegexOptions options, std::string_view subject) {
    std::optional<Regex> regex;
    try {
        regex.emplace(pattern, options);
    } catch (const platform::ArgumentException&) {
        return;  // refused: the answer for a malformed or unsupported pattern
    }
    FUZZ_CHECK_MSG(LargestCount(pattern) <= Regex::kMaxRepeatCount, "a count above %llu compiled: \"%.*s\"",
                   static_cast<unsigned long long>(Regex::kMaxRepeatCount), static_cast<int>(pattern.size()),
                   pattern.data());
    const int errorsBefore = g_errors->errors;
    const RegexMatch first = regex->Match(subject);
    CheckMatch(first, subject);
    FUZZ_CHECK(regex->IsMatch(subject) == first.Success());
    if (g_errors->errors != errorsBefore) {
        // Out of steps (logged): no match, and the other calls would only spend their budgets too.
        FUZZ_CHECK(!first.Success());
        return;
    }

    size_t end = 0;
    const auto matches = regex->Matches(subject);
    for (const auto& match : matches) {
        FUZZ_CHECK(match.Success());
        CheckMatch(match, subject);
        FUZZ_CHECK_MSG(match.Index() >= end, "a match at %zu overlaps the one before, ending at %zu", match.Index(),
                       end);
        end = match.Index() + match.Length();
    }
    if (!matches.empty()) FUZZ_CHECK(first.Success() && first.Index() == matches[0].Index());
    FUZZ_CHECK(regex->Replace(subject, "$0") == subject);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Spent budgets log errors: counted, not printed.
    platform::Debug::ClearSinks();
    g_errors = std::make_shared<ErrorCounter>();
    platform::Debug::AddSink(g_errors);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 6 * 1024) return 0;
    if (!g_errors) LLVMFuzzerInitialize(nullptr, nullptr);
    const RegexOptions options = kOptions[data[0] % std::size(kOptions)];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = body.find('\n');
    const std::string_view pattern = body.substr(0, split);
    const std::string_view subject = split == std::string_view::npos ? std::string_view{} : body.substr(split + 1);
    CheckPattern(pattern, options, subject);

    // Escaped, any text of valid UTF-8 within the cap matches itself, whole.
    if (platform::Utf8::IsValid(subject) && subject.size() <= Regex::kDefaultMaxInputLength) {
        const std::string anchored = "^(?:" + Regex::Escape(subject) + ")$";
        try {
            const Regex literal(anchored, options);
            const RegexMatch match = literal.Match(subject);
            FUZZ_CHECK_MSG(match.Success() && match.Index() == 0 && match.Length() == subject.size(),
                           "\"%.*s\" escaped does not match itself", static_cast<int>(subject.size()), subject.data());
        } catch (const platform::ArgumentException& e) {
            // Only the pattern length cap may refuse an escaped text (escaping can double it).
            FUZZ_CHECK_MSG(anchored.size() > Regex::kMaxPatternLength, "escaped \"%.*s\" refused: %s",
                           static_cast<int>(subject.size()), subject.data(), e.what());
        }
    }
    return 0;
}
