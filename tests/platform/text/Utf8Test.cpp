/*
 * Checks UTF-8 decoding, encoding, code point counting and validation against fixed texts, well
 * formed and malformed.
 */
#include <gtest/gtest.h>

#include "platform/text/Utf8.h"

using namespace platform;

TEST(Utf8, DecodesEncodesAndReplacesBadBytes) {
    EXPECT_EQ(Utf8::Decode("a\u00E9\u20AC\U0001F600"), U"a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(Utf8::Encode(U"a\u00E9\u20AC\U0001F600"), "a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(Utf8::CodePointCount("vi\u1EC7t"), 4u);
    EXPECT_TRUE(Utf8::IsValid("vi\u1EC7t"));
    struct Case {
        const char* bytes;
        std::u32string decoded;
    };
    // The expected text holds one U+FFFD per bad byte, not one per broken sequence: the cut
    // three-byte form E2 82 gives two, after the "a" that decodes normally.
    const Case bad[] = {
        {"\xFF", U"\uFFFD"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"a\xE2\x82", U"a\uFFFD\uFFFD"},                    // cut short
    };
    for (const auto& c : bad) {
        EXPECT_EQ(Utf8::Decode(c.bytes), c.decoded);
        EXPECT_FALSE(Utf8::IsValid(c.bytes));
    }
}
