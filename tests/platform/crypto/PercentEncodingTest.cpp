/*
 * Tests two URL encoders that work byte by byte but keep different characters. PercentEncode keeps
 * letters, digits and - . _ ~, while EscapeUrlComponent keeps * in place of ~ and turns a space
 * into +. A table pins exact outputs, and a sweep over all 256 byte values checks the output
 * sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/PercentEncoding.h"

namespace platform {
namespace {

struct Case {
    std::string text, percentEncoded, urlComponent;
};

TEST(PercentEncoding, Table) {
    const std::vector<Case> cases = {
        {"", "", ""},
        {"AZaz09-._~", "AZaz09-._~", "AZaz09-._%7E"},
        {"a b", "a%20b", "a+b"},
        {"*+", "%2A%2B", "*%2B"},
        {":/?#[]@!$&'(),;=%", "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2C%3B%3D%25",
         "%3A%2F%3F%23%5B%5D%40%21%24%26%27%28%29%2C%3B%3D%25"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"\t\n\x7f", "%09%0A%7F", "%09%0A%7F"},
        // UTF-8 multibyte characters: every byte on its own, upper-case hex.
        {"\xC3\xA9", "%C3%A9", "%C3%A9"},                                          // e acute
        {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC", "%E6%97%A5%E6%9C%AC"},  // two CJK characters
        {"\xF0\x9F\x8E\x81 x", "%F0%9F%8E%81%20x", "%F0%9F%8E%81+x"},              // a 4-byte character
        {"nightmare_2024 s1", "nightmare_2024%20s1", "nightmare_2024+s1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentEncode(c.text), c.percentEncoded) << c.text;
        EXPECT_EQ(EscapeUrlComponent(c.text), c.urlComponent) << c.text;
    }
}

TEST(PercentEncoding, EveryByteOutsideTheKeptSetIsEncoded) {
    for (int b = 0; b < 256; ++b) {
        // Built from a count and a character, so byte 0 gives a string of length 1, not an empty
        // one.
        const std::string one(1, static_cast<char>(b));
        const bool alnum = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
        const bool unreserved = alnum || b == '-' || b == '.' || b == '_' || b == '~';
        EXPECT_EQ(PercentEncode(one).size(), unreserved ? 1u : 3u) << b;
        // The space belongs here though it is replaced, because its '+' is also one character; '~'
        // is missing, so it must grow to three.
        const bool formKept = alnum || b == '-' || b == '.' || b == '_' || b == '*' || b == ' ';
        EXPECT_EQ(EscapeUrlComponent(one).size(), formKept ? 1u : 3u) << b;
    }
}

}  // namespace
}  // namespace platform
