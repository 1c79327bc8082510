/*
 * Tests Base64 encoding and decoding in the standard and URL alphabets with fixed texts, round
 * trips and malformed input. The standard pair pads by default and insists on padding when
 * decoding, while the URL pair leaves it out by default and decodes either form. Malformed text is
 * expected to raise FormatException.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Base64.h"

namespace platform {
namespace {

TEST(Base64, Rfc4648VectorsInBothAlphabetsWithAndWithoutPadding) {
    struct Case {
        std::string data, padded, bare;
    };
    // Lengths 0 to 6 meet each remainder by 3: one byte left over gives two characters and "==",
    // two give three characters and "=". No expected text contains a character that differs
    // between the alphabets, so one column serves both encoders.
    const std::vector<Case> cases = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.data), c.padded);
        EXPECT_EQ(Base64Encode(c.data, false), c.bare);
        EXPECT_EQ(Base64UrlEncode(c.data), c.bare);
        EXPECT_EQ(Base64UrlEncode(c.data, true), c.padded);
        EXPECT_EQ(BytesToString(Base64Decode(c.padded)), c.data);
        EXPECT_EQ(BytesToString(Base64UrlDecode(c.padded)), c.data);
        EXPECT_EQ(BytesToString(Base64UrlDecode(c.bare)), c.data);
    }
}

TEST(Base64, TheTwoAlphabetsDifferInTwoCharacters) {
    // The bits split into the six-bit values 62, 63, 62, 63, exactly the two on which the
    // alphabets differ.
    const Bytes data = {0xfb, 0xff, 0xbf};
    EXPECT_EQ(Base64Encode(data), "+/+/");
    EXPECT_EQ(Base64UrlEncode(data), "-_-_");
    EXPECT_EQ(Base64UrlEncode(Bytes{0xfb, 0xff}), "-_8");
    EXPECT_EQ(Base64UrlDecode("-_-_"), data);
    EXPECT_EQ(Base64UrlDecode("+/+/"), data);  // the URL decoder takes the standard form too
    // The tolerance is one-way: the standard decoder refuses the URL characters.
    EXPECT_THROW(Base64Decode("-_-_"), FormatException);
}

TEST(Base64, RoundTripsEveryByteAndLength) {
    Bytes data;
    // Descending values put 0xff first, so even the one-byte prefix encodes to a text with '/' in
    // it ("/w==").
    for (int i = 0; i < 256; ++i) data.push_back(static_cast<uint8_t>(255 - i));
    // Every length up to 8, then steps of 37; as 37 leaves 1 when divided by 3, the remainder
    // keeps changing: 45, 82 and 119 leave 0, 1 and 2.
    for (size_t length = 0; length <= data.size(); length += (length < 8 ? 1 : 37)) {
        const ByteView part(data.data(), length);
        const Bytes expected(part.begin(), part.end());
        EXPECT_EQ(Base64Decode(Base64Encode(part)), expected) << length;
        EXPECT_EQ(Base64UrlDecode(Base64UrlEncode(part)), expected) << length;
        EXPECT_EQ(Base64UrlDecode(Base64UrlEncode(part, true)), expected) << length;
    }
}

TEST(Base64, MalformedTextsAreFormatErrors) {
    // Text, and whether the URL decoder (which pads a short tail itself) takes it.
    struct Case {
        std::string text;
        bool urlDecodes;
    };
    // A lone trailing character holds six bits, less than a byte, so no padding could complete it
    // and both decoders refuse it.
    const std::vector<Case> cases = {
        {"Zg", true},                                               // tail of 2 without padding
        {"Zm8", true},                                              // tail of 3 without padding
        {"Zg=", true},                                              // padding cut short
        {"Z", false},                                               // one character over a block
        {"Zm9vY", false},    {"Zg===", false},                      // too much padding
        {"Zm9v====", false}, {"Zm9v=", false},    {"Z=g=", false},  // data after padding
        {"=Zg=", false},     {"Zm9v!A==", false}, {"Zm9v\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(Base64Decode(c.text), FormatException) << c.text;
        if (c.urlDecodes) {
            EXPECT_NO_THROW(Base64UrlDecode(c.text)) << c.text;
        } else {
            EXPECT_THROW(Base64UrlDecode(c.text), FormatException) << c.text;
        }
    }
}

TEST(Base64, WhiteSpaceIsSkipped) {
    EXPECT_EQ(BytesToString(Base64Decode(" Zm9v\r\nYmFy\n")), "foobar");
    // Seven characters count here, a tail of three; were the blank and the line feed counted, the
    // length would be 9 and the tail a refused single character.
    EXPECT_EQ(BytesToString(Base64UrlDecode("Zm9v YmE\n")), "fooba");
}

}  // namespace
}  // namespace platform
