/*
 * Compares the functions that append single JSON values to a string with the text the document
 * writer gives for the same value. The expected text is computed, not written out, so the two
 * writers are held to each other and not to fixed samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/json/CompactJson.h"
#include "platform/json/Json.h"

namespace platform {
namespace {

// Every piece must be the exact bytes the document writer gives for the same value: the journals
// built from the pieces are compared byte for byte with the ones built from documents.
TEST(CompactJson, TextsAreWrittenAsTheDocumentWritesThem) {
    // The text with a nul is built with its length, 10, because a plain literal would end at the
    // nul and the test would miss it.
    const std::string texts[] = {"",
                                 "plain text 123",
                                 "quote \" and backslash \\",
                                 "tab\tline\nreturn\r\b\f",
                                 std::string("nul\0inside", 10),
                                 "\x01\x1f\x7f",
                                 "Không tìm thấy",
                                 "emoji \xF0\x9F\x98\x80",
                                 "bad \xff utf-8 \xC3",
                                 "/slash <tag> {}[]:,"};
    for (const std::string& text : texts) {
        // Starts non-empty to show that the text is added at the end and what was there is kept.
        std::string out = "x";
        AppendJsonText(out, text);
        EXPECT_EQ(out, "x" + CompactText(OrderedJson(text))) << text;
    }
}

TEST(CompactJson, NumbersAreWrittenAsTheDocumentWritesThem) {
    // Includes both ends of the 64-bit range; the smallest value has no positive counterpart,
    // which catches code that negates before printing.
    const int64_t integers[] = {0,
                                1,
                                -1,
                                42,
                                int64_t{1} << 40,
                                std::numeric_limits<int64_t>::max(),
                                std::numeric_limits<int64_t>::min()};
    for (int64_t value : integers) {
        std::string out;
        AppendJsonInteger(out, value);
        EXPECT_EQ(out, CompactText(OrderedJson(value)));
    }
    // Covers signed zero, a float widened to double, changes between plain and exponent form, and
    // the smallest denormal. NaN and infinity have no JSON number form, so both writers must agree
    // on what to put instead.
    const double numbers[] = {0.0,
                              -0.0,
                              1.0,
                              0.1,
                              1.0 / 3,
                              static_cast<double>(0.1f),
                              2.5e-7,
                              1e15,
                              1e16,
                              1.5e300,
                              -42.75,
                              123456.0,
                              5e-324,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    for (double value : numbers) {
        std::string out;
        AppendJsonNumber(out, value);
        EXPECT_EQ(out, CompactText(OrderedJson(value))) << value;
    }
}

}  // namespace
}  // namespace platform
