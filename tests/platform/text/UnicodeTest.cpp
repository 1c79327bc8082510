#include <gtest/gtest.h>

#include "platform/text/Unicode.h"

using namespace platform;

// Letters of every script count; currency signs that sit inside letter blocks do not.
TEST(Unicode, IsLetterFollowsTheLetterCategoriesNotTheBlocks) {
    struct Case {
        char32_t codePoint;
        bool letter;
    };
    const Case cases[] = {
        {U'A', true},      {U'z', true},      {U'\u00E9', true},  {U'\u1EC7', true},   // Latin, Vietnamese
        {U'\u0432', true}, {U'\u045E', true},                                          // Cyrillic в, ў
        {U'\u0625', true}, {U'\u0644', true},                                          // Arabic إ, ل
        {U'\u05D0', true}, {U'\u0E01', true}, {U'\uAC00', true},  {U'\u4E2D', true},   // Hebrew, Thai, Hangul, CJK
        {U'\u3042', true}, {U'\U00020000', true},                                      // kana, CJK extension B
        {U'$', false},     {U'1', false},     {U' ', false},      {U'.', false},    {U'/', false},
        {U'\u20AC', false}, {U'\u20A8', false},                                        // € ₨
        {U'\u0E3F', false}, {U'\u09F3', false}, {U'\u17DB', false},                    // ฿ ৳ ៛ in letter blocks
        {U'\uFDFC', false}, {U'\u060B', false}, {U'\u058F', false},                    // ﷼ ؋ ֏
        {U'\u0661', false}, {U'\uFFFD', false}, {U'\U0010FFFF', false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Unicode::IsLetter(c.codePoint), c.letter) << std::hex << static_cast<uint32_t>(c.codePoint);
    }
}

TEST(Unicode, EndsWithLetterReadsTheLastCodePoint) {
    EXPECT_TRUE(Unicode::EndsWithLetter("CHF"));
    EXPECT_TRUE(Unicode::EndsWithLetter("\u043B\u0432"));          // лв
    EXPECT_TRUE(Unicode::EndsWithLetter("\u062F.\u0625"));         // د.إ
    EXPECT_FALSE(Unicode::EndsWithLetter("\u062F.\u0645."));       // د.م.
    EXPECT_FALSE(Unicode::EndsWithLetter("B/."));
    EXPECT_FALSE(Unicode::EndsWithLetter("Bds$"));
    EXPECT_FALSE(Unicode::EndsWithLetter(""));
    EXPECT_FALSE(Unicode::EndsWithLetter("a\xE2\x82"));             // cut-short tail is no letter
    EXPECT_TRUE(Unicode::EndsWithLetter("\xFF" "a"));                // a bad byte earlier does not hide it
}

TEST(Unicode, TrimsUnicodeWhiteSpaceAndCountsUtf16) {
    EXPECT_EQ(Unicode::Trim("\u00A0 4,99\u202F\u20AC\u00A0\t"), "4,99\u202F\u20AC");
    EXPECT_EQ(Unicode::Trim("\u3000\u2009"), "");
    EXPECT_EQ(Unicode::Trim("x"), "x");
    EXPECT_TRUE(Unicode::IsNullOrWhiteSpace(""));
    EXPECT_TRUE(Unicode::IsNullOrWhiteSpace(" \u00A0\u202F\n"));
    EXPECT_FALSE(Unicode::IsNullOrWhiteSpace(" \u200B "));  // zero-width space is not white space
    EXPECT_EQ(Unicode::Utf16Length("$4.99"), 5u);
    EXPECT_EQ(Unicode::Utf16Length("\u20AC\U0001F600"), 3u);
}
