/*
 * Checks composite formatting: how placeholders are parsed, how each argument type turns into
 * text, and how width, culture and the output limit apply. The plain Format call always uses
 * invariant rules; a culture counts only when it is passed in. Bad patterns, missing arguments and
 * oversized results all end in the same FormatException.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/text/Culture.h"
#include "platform/text/Decimal.h"
#include "platform/text/Format.h"

using namespace platform;

namespace {

// Formattable through its own ToString(format).
struct Stage {
    int number;
    // A placeholder without a format falls to the short form, so {0} gives s3 and {0:long} gives
    // stage 3.
    std::string ToString(std::string_view format) const {
        return format == "long" ? "stage " + std::to_string(number) : "s" + std::to_string(number);
    }
};

// Only a plain ToString(): a placeholder's format is ignored.
struct Tag {
    std::string ToString() const { return "tag"; }
};

}  // namespace

TEST(Format, PlaceholdersAlignmentAndEscapes) {
    EXPECT_EQ(Format("{0} of {1:D2}", 3, 7), "3 of 07");
    EXPECT_EQ(Format("{0:00}:{1:00}", 5, 9), "05:09");
    EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    // A positive width pads on the left and a negative one on the right. Width is a minimum, so ab
    // in width 1 is not cut.
    EXPECT_EQ(Format("[{0,5}][{0,-5}][{0,1}]", "ab"), "[   ab][ab   ][ab]");
    EXPECT_EQ(Format("[{0,6:F2}]", 2.5), "[  2.50]");
    // Spaces are accepted after the index and around the width, but not before the index: "{ 0}"
    // is malformed.
    EXPECT_EQ(Format("[{0 , 3 :D2}]", 7), "[ 07]");
    // Width counts characters, not bytes.
    EXPECT_EQ(Format("[{0,4}]", "\u1EC5"), "[   \u1EC5]");
    // Read from the left, {{{0}}} is an escaped brace, the item, then an escaped closing brace.
    EXPECT_EQ(Format("{{}} {{{0}}}", 1), "{} {1}");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
    EXPECT_EQ(Format("{0}d {1}h", 2, 0), "2d 0h");
    EXPECT_EQ(Format("{0:d}H {1:d2}M ", 1, 2), "1H 02M ");
    EXPECT_EQ(Format("<color=#{0:X2}{1:X2}{2:X2}>{3}</color>", 255, 0, 127, "x"), "<color=#FF007F>x</color>");
}

TEST(Format, ArgumentsByType) {
    const Decimal revenue = Decimal::Parse("1.50");
    const std::optional<int> none;
    const std::optional<int> some = 4;
    const std::string text = "str";
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}", true, false, 'c', text), "True|False|c|str");
    // A null pointer and an empty optional both give empty text, not an error.
    EXPECT_EQ(Format("{0}|{1}|{2}", nullptr, none, some), "||4");
    EXPECT_EQ(Format("{0}|{0:G29}|{0:F3}", revenue), "1.50|1.5|1.500");
    EXPECT_EQ(Format("{0}|{1}", 0.1f, 0.1), "0.1|0.1");
    // The default float text is the short 0.1; nine digits show the binary value behind it.
    EXPECT_EQ(Format("{0:G9}", 0.1f), "0.100000001");
    // Hex uses the argument's own width: -1 as int8_t is FF, not FFFFFFFF.
    EXPECT_EQ(Format("{0:X}|{1:X}|{2}", int8_t{-1}, uint8_t{200}, uint64_t{18446744073709551615u}),
              "FF|C8|18446744073709551615");
    EXPECT_EQ(Format("{0}|{0:long}|{1:ignored}", Stage{3}, Tag{}), "s3|stage 3|tag");
    EXPECT_EQ(Format("{0:0.##} / {1:N0}", 2.345, 12345), "2.35 / 12,345");
}

TEST(Format, MalformedTextOrMissingArgumentThrows) {
    // Each entry must fail for its shape alone, since argument 0 is supplied. In "{0}}" the item
    // is complete and the single closing brace after it is the error.
    const char* malformed[] = {"{",     "}",     "a}b",    "{0",      "{a}",   "{}",   "{ 0}", "{0,}",
                               "{0,-}", "{0,x}", "{0:abc", "{0:{x}}", "{0 x}", "{-1}", "{0,5", "{0}}"};
    for (const char* format : malformed) {
        EXPECT_THROW(Format(format, 1), FormatException) << format;
    }
    try {
        // The pattern is well formed, but index 1 needs a second argument.
        Format("{0} {1}", 1);
        FAIL() << "expected a FormatException";
    } catch (const FormatException& error) {
        EXPECT_NE(std::string(error.what()).find("less than the size of the argument list"),
                  std::string::npos);
    }
    // An item format the argument's type does not know.
    EXPECT_THROW(Format("{0:Q}", 1), FormatException);
    // D takes integers only, so a double is refused even though the format itself is known.
    EXPECT_THROW(Format("{0:D2}", 1.5), FormatException);
}

TEST(Format, RuntimeArgumentList) {
    const std::vector<std::string> values{"a", "b"};
    std::vector<FormatArg> args(values.begin(), values.end());
    EXPECT_EQ(FormatList(CultureInfo::InvariantCulture(), "{1}{0}", args), "ba");
    // With one argument left, index 1 is out of range, and the list form throws as the plain one
    // does.
    args.pop_back();
    EXPECT_THROW(FormatList(CultureInfo::InvariantCulture(), "{1}{0}", args), FormatException);
}

TEST(Format, DeviceCultureIsSettable) {
    EXPECT_EQ(CultureInfo::CurrentCulture().Name(), "en-US");
    EXPECT_EQ(Format(CultureInfo::CurrentCulture(), "{0:N0} / {1:N0}", 1234, 5000), "1,234 / 5,000");

    // Lookup ignores case, and Name() gives the table's spelling.
    EXPECT_TRUE(CultureInfo::SetCurrentCulture("VI-vn"));
    EXPECT_EQ(CultureInfo::CurrentCulture().Name(), "vi-VN");
    EXPECT_EQ(Format(CultureInfo::CurrentCulture(), "{0:N0} / {1:N2}", 1234, 0.5), "1.234 / 0,50");
    // The plain form stays invariant whatever the device culture.
    EXPECT_EQ(Format("{0:N2}", 1234.5), "1,234.50");

    // The capture must exist before the failing call, or the warning would be missed.
    ScopedLogCapture log;
    EXPECT_FALSE(CultureInfo::SetCurrentCulture("xx-YY"));
    EXPECT_EQ(CultureInfo::CurrentCulture().Name(), "vi-VN");
    EXPECT_TRUE(log->Contains(LogType::Warning, "xx-YY"));
    EXPECT_EQ(CultureInfo::Find("xx-YY"), nullptr);
    EXPECT_EQ(CultureInfo::Find("")->Name(), "");
    EXPECT_EQ(CultureInfo::Find("de-de")->IsoCurrencySymbol(), "EUR");
    // The current culture is process-wide and this test starts by expecting en-US, so it is put
    // back here.
    EXPECT_TRUE(CultureInfo::SetCurrentCulture("en-US"));
}

TEST(Format, AlignmentCountsUtf16Units) {
    struct Row {
        const char* format;
        const char* text;
        const char* expected;  // the managed runtime's answer
    };
    // The emoji counts as two units, so width 4 leaves two spaces; with a letter before it, three
    // units leave one. Text that already fills the width gets no padding.
    const Row rows[] = {
        {"[{0,4}]", "ab", "[  ab]"},
        {"[{0,4}]", "\u1EC5", "[   \u1EC5]"},         // one unit in the basic plane
        {"[{0,4}]", "\U0001F600", "[  \U0001F600]"},  // an emoji is a surrogate pair
        {"[{0,-4}]", "a\U0001F600", "[a\U0001F600 ]"},
        {"[{0,2}]", "\U0001F600", "[\U0001F600]"},
        {"[{0,1}]", "\U0001F600\U0001F600", "[\U0001F600\U0001F600]"},
        {"[{0,3}]", "\xFF", "[  \xFF]"},  // invalid UTF-8 reads as one replacement
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Format(row.format, row.text), row.expected) << row.format << " " << row.text;
    }
}

TEST(Format, OutputOverTheCapThrowsBeforeAllocating) {
    std::string repeated;
    // A pattern of about 3 KB asks for nearly three billion characters, so the size has to be
    // refused before memory is taken.
    for (int i = 0; i < 300; ++i) repeated += "{0,9999999}";
    EXPECT_THROW(Format(repeated, 1), FormatException);
    EXPECT_THROW(Format("{0,9999999}", "x"), FormatException);
    // Just over half the cap: one copy fits, two do not, so the limit applies to the whole result
    // and not to a single item.
    const std::string big(kMaxFormatOutputBytes / 2 + 1, 'a');
    EXPECT_THROW(Format("{0}{0}", big), FormatException);

    // Up to the cap the text is written whole.
    EXPECT_EQ(Format("{0,999999}", "x").size(), 999999u);
    EXPECT_EQ(Format("{0}", big).size(), big.size());
    // One byte short of the cap: the literal c fills it exactly and is accepted, and cd goes one
    // over. Literal text counts too, and the cap itself is allowed.
    const std::string exact(kMaxFormatOutputBytes - 1, 'b');
    EXPECT_EQ(Format("{0}c", exact).size(), kMaxFormatOutputBytes);
    EXPECT_THROW(Format("{0}cd", exact), FormatException);
}
