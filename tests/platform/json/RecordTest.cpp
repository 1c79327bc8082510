/*
 * Checks how records registered with PLATFORM_RECORD become JSON text and are read back through
 * JsonUtility. The structs at the top list their fields to the macro; the tests then write them,
 * read texts into default or prefilled instances, and compare fields or the rewritten text. Exact
 * text is compared in many places, so key order, number format and spacing are part of the
 * contract. A text that cannot be parsed throws ArgumentException, while a value that does not fit
 * its field leaves the field alone and logs a warning, observed through ScopedLogCapture. The
 * checked read and the cached write come last, and both are held equal to their plain
 * counterparts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Record.h"

using namespace platform;

namespace records {

// The uint8_t underlying type sets what a read accepts: 256 is refused with the range 0 to 255,
// while 77 is taken although no enumerator has it. Blue at 200 lies above the int8_t range, so
// treating it as a signed byte would show up as -56.
enum class Color : uint8_t { Red = 1, Green = 2, Blue = 200 };
// An unscoped enum without a stated underlying type. The negative enumerator forces that type to
// be signed, so -5 has to appear in the text as -5.
enum Legacy { kZero, kOne, kMinus = -5 };

struct Inner {
    int32_t count = 0;
    std::string label;
};
PLATFORM_RECORD(Inner, count, label)

struct Everything {
    bool flag = false;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    Color color = Color::Red;
    Legacy legacy = kZero;
    float f = 0.0f;
    double d = 0.0;
    std::string text;
    Inner inner;
    std::vector<int32_t> numbers;
    std::vector<std::string> names;
    // std::vector<bool> packs its elements and hands out proxies, so generic code that binds a
    // bool& to an element does not compile for it. This field keeps that case covered.
    std::vector<bool> bits;
    std::vector<Color> colors;
    std::vector<Inner> inners;
    std::vector<std::vector<int32_t>> grid;
    int32_t renamed = 0;
};
// The order of this list is the order of the keys in the written text. A plain entry uses the
// member name as its key; a pair in parentheses gives the key separately, so renamed is stored
// under "re-named". A new field also has to go into Sample, kSampleText and the default text in
// WritesEveryFieldKindExactly.
PLATFORM_RECORD(Everything, flag, i8, u8, i16, u16, i32, u32, i64, u64, color, legacy, f, d, text, inner,
                numbers, names, bits, colors, inners, grid, (renamed, "re-named"))

// Defaults that differ from zero, to see which fields a read touched.
struct Settings {
    bool isShowReview = true;
    int32_t level = 7;
    float volume = 0.5f;
    std::string lastTimeSpin = "never";
    // These defaults differ from Inner's own 0 and "". That tells two outcomes apart: a partial
    // read keeps the 3, while a null resets count to 0.
    Inner inner{3, "three"};
    std::vector<int32_t> unlocked{1, 2};
};
PLATFORM_RECORD(Settings, isShowReview, level, volume, lastTimeSpin, inner, unlocked)

struct Number {
    float f = 0.0f;
    double d = 0.0;
};
PLATFORM_RECORD(Number, f, d)

struct Text {
    std::string s;
};
PLATFORM_RECORD(Text, s)

struct Integers {
    // The defaults are nonzero and distinct, so a refused value shows as its default surviving,
    // not as a zero that a failed conversion could also leave behind.
    int8_t i8 = 11;
    uint16_t u16 = 12;
    int32_t i32 = 13;
    uint32_t u32 = 14;
    int64_t i64 = 15;
    uint64_t u64 = 16;
    Color color = Color::Green;
};
PLATFORM_RECORD(Integers, i8, u16, i32, u32, i64, u64, color)

// More than sixteen keys, so duplicate detection takes its sorting path.
struct Wide {
    int32_t a0 = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, a6 = 0, a7 = 0, a8 = 0, a9 = 0;
    int32_t b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0, b7 = 0, b8 = 0, b9 = 0;
};
PLATFORM_RECORD(Wide, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, b0, b1, b2, b3, b4, b5, b6, b7, b8, b9)

class Private {
  public:
    Private() = default;
    Private(int32_t id, std::string name) : id_(id), name_(std::move(name)) {}
    int32_t id() const { return id_; }
    const std::string& name() const { return name_; }

  private:
    int32_t id_ = 0;
    std::string name_;
    // This form sits inside the class so that the generated code can reach the private members.
    // The pairs keep the trailing underscore out of the text: id_ is written as "id".
    PLATFORM_RECORD_FRIEND(Private, (id_, "id"), (name_, "name"))
};

struct Empty {};
PLATFORM_RECORD(Empty)

}  // namespace records

using namespace records;

namespace {

// Sets each integer field to an end of its type's range and puts an empty string and an empty row
// inside lists, where a writer or reader could drop them. The values mirror kSampleText one for
// one, so a change here needs the same change there.
Everything Sample() {
    Everything e;
    e.flag = true;
    e.i8 = -128;
    e.u8 = 255;
    e.i16 = -32768;
    e.u16 = 65535;
    // The literal 2147483648 does not fit a 32-bit int, so the minimum is reached by subtracting
    // one from -2147483647.
    e.i32 = -2147483647 - 1;
    e.u32 = 4294967295u;
    e.i64 = std::numeric_limits<int64_t>::min();
    e.u64 = std::numeric_limits<uint64_t>::max();
    e.color = records::Color::Blue;
    e.legacy = kMinus;
    e.f = 0.1f;
    e.d = 0.1;
    e.text = "a\"b";
    e.inner = {4, "four"};
    e.numbers = {1, -2, 3};
    e.names = {"x", ""};
    e.bits = {true, false};
    e.colors = {records::Color::Green, records::Color::Red};
    e.inners = {{1, "one"}, {2, "two"}};
    e.grid = {{1, 2}, {}, {3}};
    e.renamed = 9;
    return e;
}

// The exact compact form of Sample(), without spaces. Enums appear as numbers (Blue as 200, kMinus
// as -5), and the float 0.1f appears as 0.1, the short text that reads back to the same float, not
// as its longer double expansion. Adjacent literals are joined, so the line breaks here are not in
// the text.
constexpr const char* kSampleText =
    R"({"flag":true,"i8":-128,"u8":255,"i16":-32768,"u16":65535,"i32":-2147483648,"u32":4294967295,)"
    R"("i64":-9223372036854775808,"u64":18446744073709551615,"color":200,"legacy":-5,"f":0.1,"d":0.1,)"
    R"("text":"a\"b","inner":{"count":4,"label":"four"},"numbers":[1,-2,3],"names":["x",""],)"
    R"("bits":[true,false],"colors":[2,1],"inners":[{"count":1,"label":"one"},{"count":2,"label":"two"}],)"
    R"("grid":[[1,2],[],[3]],"re-named":9})";

}  // namespace

TEST(JsonRecord, WritesEveryFieldKindExactly) {
    EXPECT_EQ(JsonUtility::ToJson(Sample()), kSampleText);
    // A default record pins the empty forms: lists as [], strings as "", and whole floats with
    // ".0". The color is 1 and not 0 because its default is Red.
    EXPECT_EQ(
        JsonUtility::ToJson(Everything{}),
        R"({"flag":false,"i8":0,"u8":0,"i16":0,"u16":0,"i32":0,"u32":0,"i64":0,"u64":0,"color":1,)"
        R"("legacy":0,"f":0.0,"d":0.0,"text":"","inner":{"count":0,"label":""},"numbers":[],"names":[],)"
        R"("bits":[],"colors":[],"inners":[],"grid":[],"re-named":0})");
    EXPECT_EQ(JsonUtility::ToJson(Empty{}), "{}");
}

// Compares with Sample() field by field, since a round trip alone would miss a mistake made the
// same way in both directions. The float is compared exactly, so "0.1" has to parse to the very
// value of 0.1f.
TEST(JsonRecord, ReadsEveryFieldKind) {
    const Everything e = JsonUtility::FromJson<Everything>(kSampleText);
    const Everything x = Sample();
    EXPECT_EQ(e.flag, x.flag);
    EXPECT_EQ(e.i8, x.i8);
    EXPECT_EQ(e.u8, x.u8);
    EXPECT_EQ(e.i16, x.i16);
    EXPECT_EQ(e.u16, x.u16);
    EXPECT_EQ(e.i32, x.i32);
    EXPECT_EQ(e.u32, x.u32);
    EXPECT_EQ(e.i64, x.i64);
    EXPECT_EQ(e.u64, x.u64);
    EXPECT_EQ(e.color, x.color);
    EXPECT_EQ(e.legacy, x.legacy);
    EXPECT_EQ(e.f, x.f);
    EXPECT_EQ(e.d, x.d);
    EXPECT_EQ(e.text, x.text);
    EXPECT_EQ(e.inner.count, 4);
    EXPECT_EQ(e.inner.label, "four");
    EXPECT_EQ(e.numbers, x.numbers);
    EXPECT_EQ(e.names, x.names);
    EXPECT_EQ(e.bits, x.bits);
    EXPECT_EQ(e.colors, x.colors);
    // Stops the test on a wrong size, because the next check indexes element 1.
    ASSERT_EQ(e.inners.size(), 2u);
    EXPECT_EQ(e.inners[1].label, "two");
    EXPECT_EQ(e.grid, x.grid);
    EXPECT_EQ(e.renamed, 9);
}

// Goes from text to record to text. The pretty pass also shows that the reader accepts the line
// breaks and indentation the writer adds.
TEST(JsonRecord, RoundTripIsByteExact) {
    for (bool pretty : {false, true}) {
        const std::string text = JsonUtility::ToJson(Sample(), pretty);
        EXPECT_EQ(JsonUtility::ToJson(JsonUtility::FromJson<Everything>(text), pretty), text) << text;
    }
}

TEST(JsonRecord, PrettyPrintIndentsFourSpaces) {
    Settings s;
    // With the list cleared, the last field shows that an empty list stays "[]" on its own line
    // instead of opening an indented block.
    s.unlocked.clear();
    EXPECT_EQ(JsonUtility::ToJson(s, true),
              "{\n"
              "    \"isShowReview\": true,\n"
              "    \"level\": 7,\n"
              "    \"volume\": 0.5,\n"
              "    \"lastTimeSpin\": \"never\",\n"
              "    \"inner\": {\n"
              "        \"count\": 3,\n"
              "        \"label\": \"three\"\n"
              "    },\n"
              "    \"unlocked\": []\n"
              "}");
    Everything e;
    // Each list level indents by four more spaces, so the 1 in {{1}, {}} stands twelve spaces in.
    // Only this fragment is searched for, which spares spelling out the rest of a default
    // Everything.
    e.grid = {{1}, {}};
    const std::string text = JsonUtility::ToJson(e, true);
    EXPECT_NE(text.find("    \"grid\": [\n        [\n            1\n        ],\n        []\n    ],\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(JsonUtility::ToJson(Empty{}, true), "{}");
}

// A read starts from a default record and touches just the keys present, so {"level":42} changes
// level and leaves volume at 0.5 and the list at {1, 2}.
TEST(JsonRecord, MissingKeysKeepDefaults) {
    // An older text, written before most fields existed.
    const Settings s = JsonUtility::FromJson<Settings>(R"({"level":42})");
    EXPECT_EQ(s.level, 42);
    EXPECT_TRUE(s.isShowReview);
    EXPECT_EQ(s.volume, 0.5f);
    EXPECT_EQ(s.lastTimeSpin, "never");
    EXPECT_EQ(s.inner.count, 3);
    EXPECT_EQ(s.unlocked, (std::vector<int32_t>{1, 2}));

    // A nested record given in part keeps the rest of its defaults.
    const Settings partial = JsonUtility::FromJson<Settings>(R"({"inner":{"label":"x"}})");
    // The 3 comes from the initializer in Settings, not from Inner. The read therefore went into
    // the existing nested record instead of replacing it with a new one.
    EXPECT_EQ(partial.inner.count, 3);
    EXPECT_EQ(partial.inner.label, "x");
    EXPECT_EQ(JsonUtility::FromJson<Settings>("{}").lastTimeSpin, "never");
}

// The writer has no notion of an absent key: inner was not in the text read, yet it is written out
// in full. Text written back holds the registered keys whatever the source left out.
TEST(JsonRecord, NestedRecordAbsentIsWrittenWithDefaults) {
    const Everything e = JsonUtility::FromJson<Everything>(R"({"flag":true})");
    EXPECT_EQ(e.inner.count, 0);
    const std::string text = JsonUtility::ToJson(e);
    EXPECT_NE(text.find(R"("inner":{"count":0,"label":""})"), std::string::npos) << text;
}

// Nested records merge and lists replace. With count 6 in the text, inner goes from {5, "five"} to
// {6, "five"}, while the three nines give way to the single 4. The 1 for volume also shows that an
// integer text is accepted for a float.
TEST(JsonRecord, OverwriteKeepsWhatTheTextLeavesOut) {
    Settings s;
    s.level = 100;
    s.inner = {5, "five"};
    s.unlocked = {9, 9, 9};
    JsonUtility::FromJsonOverwrite(R"({"volume":1,"inner":{"count":6},"unlocked":[4]})", s);
    EXPECT_EQ(s.level, 100);
    EXPECT_EQ(s.volume, 1.0f);
    EXPECT_EQ(s.inner.count, 6);
    EXPECT_EQ(s.inner.label, "five");
    EXPECT_EQ(s.unlocked, std::vector<int32_t>{4});  // a list is replaced as a whole
}

// Keys with no matching field are passed over in silence, even when they hold nested data. The
// empty log is part of the rule, so a warning added for unknown keys would fail here.
TEST(JsonRecord, UnknownKeysAndOrderDoNotMatter) {
    ScopedLogCapture log;
    const Settings s = JsonUtility::FromJson<Settings>(
        R"({"extra":{"deep":[1,{"x":null}]},"unlocked":[5],"level":3,"gone":"x","isShowReview":false})");
    EXPECT_EQ(s.level, 3);
    EXPECT_FALSE(s.isShowReview);
    EXPECT_EQ(s.unlocked, std::vector<int32_t>{5});
    EXPECT_EQ(log->Entries().size(), 0u);
}

// The first text has three keys. The second has twenty, with a0 given as 1 and later as 100, so a
// sort that lost the text order of equal keys could return the 1. Checking a9, b8 and b9 shows
// that keys given out of order are still matched to their own fields.
TEST(JsonRecord, DuplicateKeysReadTheLastOne) {
    EXPECT_EQ(JsonUtility::FromJson<Settings>(R"({"level":1,"volume":2,"level":3})").level, 3);
    const Wide w = JsonUtility::FromJson<Wide>(
        R"({"b9":19,"b8":18,"a0":1,"a1":2,"a2":3,"a3":4,"a4":5,"a5":6,"a6":7,"a7":8,"a8":9,"a9":10,)"
        R"("b0":11,"b1":12,"b2":13,"b3":14,"b4":15,"b5":16,"b6":17,"a0":100})");
    EXPECT_EQ(w.a0, 100);
    EXPECT_EQ(w.a9, 10);
    EXPECT_EQ(w.b8, 18);
    EXPECT_EQ(w.b9, 19);
}

// A bad element costs only itself: the 7 still takes up position 3, the null row becomes an empty
// list, and [2,"x"] reads as {2, 0}. Warnings give the zero-based path down to the value.
TEST(JsonRecord, ListsOfRecords) {
    ScopedLogCapture log;
    const Everything e = JsonUtility::FromJson<Everything>(
        R"({"inners":[{"count":1},{},{"label":"c","count":3},7],"grid":[[1],null,[2,"x"]]})");
    ASSERT_EQ(e.inners.size(), 4u);
    EXPECT_EQ(e.inners[0].count, 1);
    EXPECT_EQ(e.inners[0].label, "");
    EXPECT_EQ(e.inners[1].count, 0);
    EXPECT_EQ(e.inners[2].label, "c");
    EXPECT_EQ(e.inners[3].count, 0);  // an element that does not fit stays default, keeping positions
    EXPECT_EQ(e.grid, (std::vector<std::vector<int32_t>>{{1}, {}, {2, 0}}));
    EXPECT_TRUE(log->Contains(LogType::Warning, "'inners[3]' expects an object, got 7"));
    EXPECT_TRUE(log->Contains(LogType::Warning, "'grid[2][1]' expects an integer, got \"x\""));
}

// Null resets a nested record to its own type's defaults, so inner ends as {0, ""} and not as the
// {3, "three"} that Settings starts with.
TEST(JsonRecord, NullEmptiesStringsListsAndRecords) {
    Settings s;
    JsonUtility::FromJsonOverwrite(R"({"lastTimeSpin":null,"unlocked":null,"inner":null,"level":null})", s);
    EXPECT_EQ(s.lastTimeSpin, "");
    EXPECT_TRUE(s.unlocked.empty());
    EXPECT_EQ(s.inner.count, 0);
    EXPECT_EQ(s.inner.label, "");
    EXPECT_EQ(s.level, 7);  // a number has no empty value: null is a mismatch
}

TEST(JsonRecord, StringEscaping) {
    struct Case {
        std::string value;
        std::string json;
    };
    // The value holding a NUL is built with an explicit length of 3; from a bare literal,
    // std::string would stop at the first byte and the case would test an empty string.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"q\"q", R"("q\"q")"},
        {"back\\slash", R"("back\\slash")"},
        {"a/b", R"("a/b")"},
        {"\n\t\r\b\f", R"("\n\t\r\b\f")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x7f", "\"\x7f\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"", R"("")"},
    };
    for (const Case& c : cases) {
        const std::string text = JsonUtility::ToJson(Text{c.value});
        EXPECT_EQ(text, R"({"s":)" + c.json + "}");
        EXPECT_EQ(JsonUtility::FromJson<Text>(text).s, c.value) << c.json;
    }
    EXPECT_EQ(JsonUtility::FromJson<Text>(R"({"s":"\u00e9\ud83d\ude00\/\u0041"})").s,
              "\xC3\xA9\xF0\x9F\x98\x80/A");
}

TEST(JsonRecord, BrokenCharactersInTextReadAsReplacement) {
    // A name cut in the middle of a character must not cost the whole record.
    struct Case {
        std::string json;
        std::string value;
    };
    const Case cases[] = {
        {R"({"s":"a\ud83d"})", "a\xEF\xBF\xBD"},
        {R"({"s":"\ude00b"})",
         "\xEF\xBF\xBD"
         "b"},
        {R"({"s":"\ud83d\u0041"})",
         "\xEF\xBF\xBD"
         "A"},
        {"{\"s\":\"a\xF0\x9F\"}", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"{\"s\":\"\xC3\xA9\\n\xFF\"}", "\xC3\xA9\n\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonUtility::FromJson<Text>(c.json).s, c.value) << c.json;
}

// Each bad byte becomes one U+FFFD: one for the stray 80, two for E2 82, two for C0 AF and three
// for ED A0 80. The replacements are valid UTF-8 themselves, so reading the text and writing it
// again changes nothing.
TEST(JsonRecord, InvalidUtf8IsReplacedSoTheTextReadsBack) {
    ScopedLogCapture log;
    // A stray continuation byte, a truncated sequence, an overlong '/', and an encoded surrogate.
    const std::string text = JsonUtility::ToJson(Text{"a\x80z\xE2\x82 \xC0\xAF \xED\xA0\x80"});
    EXPECT_EQ(text,
              "{\"s\":\"a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD "
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_TRUE(log->Contains(LogType::Warning, "'s' is not valid UTF-8"));
    EXPECT_EQ(JsonUtility::ToJson(JsonUtility::FromJson<Text>(text)), text);
}

TEST(JsonRecord, FloatTexts) {
    struct Case {
        float value;
        const char* text;
    };
    // The texts carry just enough digits to read back to the same float, and whole numbers in
    // plain notation get ".0". Notation follows length: 100000 becomes "1e+05", which is shorter,
    // while 123456 stays plain.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-2.0f, "-2.0"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {-0.0f, "-0.0"},
        {100000.0f, "1e+05"},
        {123456.0f, "123456.0"},
        {1e-45f, "1e-45"},  // smallest subnormal
        // Rounding the text to double first and then to float lands on the wrong float here.
        {7.038531e-26f, "7.038531e-26"},
    };
    for (const Case& c : cases) {
        const std::string text = JsonUtility::ToJson(Number{c.value, 0.0});
        EXPECT_EQ(text, std::string(R"({"f":)") + c.text + R"(,"d":0.0})");
        const float back = JsonUtility::FromJson<Number>(text).f;
        // Compares bits because == treats 0.0 and -0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(c.value)) << c.text;
    }
}

TEST(JsonRecord, DoubleTexts) {
    struct Case {
        double value;
        const char* text;
    };
    // Covers both ends of the double range. The maximum needs seventeen significant digits to read
    // back exactly, while the smallest subnormal needs just one.
    const Case cases[] = {
        {0.1, "0.1"},
        {2.0, "2.0"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e300, "1e+300"},
        {-0.0, "-0.0"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const Case& c : cases) {
        const std::string text = JsonUtility::ToJson(Number{0.0f, c.value});
        EXPECT_EQ(text, std::string(R"({"f":0.0,"d":)") + c.text + "}");
        const double back = JsonUtility::FromJson<Number>(text).d;
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(c.value)) << c.text;
    }
}

// JSON has no notation for NaN or infinity, so 0.0 stands in and the text stays readable. The
// value itself is lost, which is why the warning names both the record type and the field.
TEST(JsonRecord, NanAndInfinityAreWrittenAsZeroWithAWarning) {
    ScopedLogCapture log;
    const Number n{std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<double>::infinity()};
    EXPECT_EQ(JsonUtility::ToJson(n), R"({"f":0.0,"d":0.0})");
    EXPECT_TRUE(log->Contains(LogType::Warning, "JsonUtility.ToJson(Number): 'f' is NaN, written as 0.0"));
    EXPECT_TRUE(log->Contains(LogType::Warning, "'d' is infinite"));
    EXPECT_EQ(JsonUtility::FromJson<Number>(JsonUtility::ToJson(n)).f, 0.0f);

    // Warnings name the field by its path.
    Everything e;
    e.inners.resize(2);
    e.inners[1].label = "\xff";
    JsonUtility::ToJson(e);
    EXPECT_TRUE(log->Contains(LogType::Warning,
                              "JsonUtility.ToJson(Everything): 'inners[1].label' is not valid UTF-8"));
}

// Integers must not pass through a double on the way in or out: 9007199254740993 would come back
// as 9007199254740992.
TEST(JsonRecord, IntegerExtremesAreExact) {
    struct Case {
        const char* text;
        int64_t i64;
        uint64_t u64;
    };
    const Case cases[] = {
        {R"({"i64":-9223372036854775808,"u64":18446744073709551615})", std::numeric_limits<int64_t>::min(),
         std::numeric_limits<uint64_t>::max()},
        {R"({"i64":9223372036854775807,"u64":9007199254740993})", std::numeric_limits<int64_t>::max(),
         9007199254740993u},  // 2^53 + 1: not a double
    };
    for (const Case& c : cases) {
        const Integers v = JsonUtility::FromJson<Integers>(c.text);
        EXPECT_EQ(v.i64, c.i64);
        EXPECT_EQ(v.u64, c.u64);
        const std::string text = JsonUtility::ToJson(v);
        EXPECT_NE(text.find(std::to_string(c.i64)), std::string::npos);
        EXPECT_NE(text.find(std::to_string(c.u64)), std::string::npos);
    }
}

// The whole text has to parse before a field is changed. In {"level":1,} the level comes before
// the fault, yet it stays 55. A well-formed text whose top level is not an object, such as 42 or
// null, is refused the same way.
TEST(JsonRecord, MalformedTextThrowsAndLeavesTheRecordAlone) {
    // The brackets balance, so this text is refused for its depth of 600 and not for its syntax.
    // It sits under a key that Settings does not have, which shows that skipped values are parsed
    // too.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    const std::string cases[] = {
        "",
        "  \n ",
        "{",
        R"({"level":1,})",
        "{'level':1}",
        R"({"level":1} x)",
        R"({"level":01})",
        R"({"s":"\x"})",
        "{\"s\":\"a\nb\"}",
        R"({"s":"abc)",
        R"({"a" 1})",
        R"({"a":-})",
        R"({"a":1.})",
        R"({"a":.5})",
        R"({"a":1e})",
        R"({"a":tru})",
        R"({"a":[1 2]})",
        R"({"a":[1,]})",
        "[1]",
        "42",
        "null",
        R"("text")",
        R"({"deep":)" + deep + "}",
    };
    for (const std::string& text : cases) {
        Settings s;
        s.level = 55;
        // A try block instead of EXPECT_THROW, so that the message can be checked as well. The
        // overwrite call reports under the same "JsonUtility.FromJson(Settings)" prefix as the
        // plain read.
        try {
            JsonUtility::FromJsonOverwrite(text, s);
            ADD_FAILURE() << "no exception for: " << text;
        } catch (const ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find("JsonUtility.FromJson(Settings)"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(s.level, 55);
        EXPECT_THROW(JsonUtility::FromJson<Settings>(text), ArgumentException);
    }
    auto message = [](std::string_view text) {
        try {
            JsonUtility::FromJson<Settings>(text);
        } catch (const ArgumentException& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message("[]"), "JsonUtility.FromJson(Settings): the text is a list, not an object");
    EXPECT_EQ(message(""), "JsonUtility.FromJson(Settings): empty text");
    // Lines and columns count from one. On the third line two spaces, the eight characters of
    // "volume" with its quotes and one more space fill columns 1 to 11, which puts the 2 at column
    // 12.
    EXPECT_EQ(
        message("{\n  \"level\": 1,\n  \"volume\" 2}"),
        "JsonUtility.FromJson(Settings): malformed JSON text at line 3, column 12: expected ':', found '2'");
}

TEST(JsonRecord, MismatchedTypesKeepTheFieldValue) {
    struct Case {
        const char* text;
        const char* warning;
    };
    // The range in a warning follows the field's type. 9223372036854775808 is one above the
    // int64_t maximum, and -1.5 for u64 is refused because its whole part, -1, is still negative.
    const Case cases[] = {
        {R"({"i32":"13"})", "'i32' expects an integer, got \"13\""},
        {R"({"i32":true})", "'i32' expects an integer, got true"},
        {R"({"i32":[1]})", "'i32' expects an integer, got a list"},
        {R"({"i32":1e300})", "'i32' expects an integer from -2147483648 to 2147483647, got 1e300"},
        {R"({"i8":128})", "'i8' expects an integer from -128 to 127, got 128"},
        {R"({"i8":-129})", "'i8' expects an integer from -128 to 127"},
        {R"({"u16":65536})", "'u16' expects an integer from 0 to 65535"},
        {R"({"u32":-1})", "'u32' expects an integer from 0 to 4294967295, got -1"},
        {R"({"u64":-1.5})", "'u64' expects an integer from 0"},
        {R"({"i64":9223372036854775808})", "'i64' expects an integer from -9223372036854775808"},
        {R"({"i64":1e19})", "'i64' expects an integer from -9223372036854775808"},
        {R"({"color":256})", "'color' expects an integer from 0 to 255"},
        {R"({"color":"Blue"})", "'color' expects an integer"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a warning from an earlier case cannot satisfy a
        // later check. The records are compared through their text, as Integers has no operator==.
        ScopedLogCapture log;
        const Integers v = JsonUtility::FromJson<Integers>(c.text);
        EXPECT_EQ(JsonUtility::ToJson(v), JsonUtility::ToJson(Integers{})) << c.text;
        EXPECT_TRUE(log->Contains(LogType::Warning, c.warning)) << c.text;
        EXPECT_TRUE(log->Contains(LogType::Warning, "keeping the current value")) << c.text;
    }

    ScopedLogCapture log;
    Settings s;
    // Five of the six fields get a value of the wrong kind and level is left out, hence exactly
    // five warnings. The 1 for isShowReview is among them: numbers do not count as booleans.
    JsonUtility::FromJsonOverwrite(
        R"({"isShowReview":1,"volume":"loud","lastTimeSpin":5,"inner":[1],"unlocked":{"a":1}})", s);
    EXPECT_EQ(JsonUtility::ToJson(s), JsonUtility::ToJson(Settings{}));
    EXPECT_EQ(log->Count(LogType::Warning), 5);

    // 3.5e38 lies above the float maximum of about 3.4028e38. An overflowing number keeps the
    // field's value and does not become infinity.
    const Number tooBig = JsonUtility::FromJson<Number>(R"({"f":3.5e38,"d":-1e400})");
    EXPECT_EQ(tooBig.f, 0.0f);
    EXPECT_EQ(tooBig.d, 0.0);
    EXPECT_TRUE(log->Contains(LogType::Warning, "'f' expects a number in float range, got 3.5e38"));
    EXPECT_TRUE(log->Contains(LogType::Warning, "'d' expects a number in double range, got -1e400"));

    // Too small is not out of range: it reads as zero, keeping the sign.
    Number tiny{1.0f, 1.0};
    JsonUtility::FromJsonOverwrite(R"({"f":-1e-50,"d":0.00001e-400})", tiny);
    EXPECT_EQ(std::bit_cast<uint32_t>(tiny.f), std::bit_cast<uint32_t>(-0.0f));
    EXPECT_EQ(std::bit_cast<uint64_t>(tiny.d), 0u);
    // "-0" looks like an integer, and reading it as one would lose the sign that a float field has
    // to keep.
    EXPECT_TRUE(std::signbit(JsonUtility::FromJson<Number>(R"({"f":-0})").f));
}

// Dropping the fraction turns -2.9 into -2, where rounding down would give -3. An integer field
// also accepts exponent form, so 1e3 reads as 1000.
TEST(JsonRecord, FractionsForIntegersTruncateTowardZero) {
    const Integers v = JsonUtility::FromJson<Integers>(
        R"({"i8":-2.9,"u16":2.9,"i32":1e3,"u32":0.5,"i64":-0.5,"color":2.5})");
    EXPECT_EQ(v.i8, -2);
    EXPECT_EQ(v.u16, 2);
    EXPECT_EQ(v.i32, 1000);
    EXPECT_EQ(v.u32, 0u);
    EXPECT_EQ(v.i64, 0);
    EXPECT_EQ(v.color, records::Color::Green);
    // Integers and floats both read as numbers for float fields.
    const Number n = JsonUtility::FromJson<Number>(R"({"f":16777217,"d":-3})");
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, and it rounds to the even
    // neighbour.
    EXPECT_EQ(n.f, 16777216.0f);
    EXPECT_EQ(n.d, -3.0);
}

// A number that fits the underlying type is kept as it is, so a record can be read and rewritten
// without losing a value that Color has no name for.
TEST(JsonRecord, EnumsKeepValuesOutsideTheirEnumerators) {
    const Integers v = JsonUtility::FromJson<Integers>(R"({"color":77})");
    EXPECT_EQ(static_cast<int>(v.color), 77);
    EXPECT_NE(JsonUtility::ToJson(v).find(R"("color":77)"), std::string::npos);
}

TEST(JsonRecord, FriendFormReachesPrivateFields) {
    const std::string text = JsonUtility::ToJson(Private(5, "five"));
    EXPECT_EQ(text, R"({"id":5,"name":"five"})");
    const Private back = JsonUtility::FromJson<Private>(text);
    EXPECT_EQ(back.id(), 5);
    EXPECT_EQ(back.name(), "five");
}

// The checked read takes the same values as the plain one and names a value that did not fit.
TEST(JsonRecord, CheckedReadNamesTheValueThatDidNotFit) {
    struct Case {
        std::string text;
        // The path to the misfit, with slashes and zero-based indexes: the "x" in
        // {"grid":[[1],[2,"x"]]} is /grid/1/1. An empty path means that nothing was reported.
        const char* misfit;
        // Concerns the whole text, not just the misfit: -1e400 under an unknown key sets it
        // although no field takes that value. The underflowing 1e-400 does not.
        bool forgiven;
    };
    const Case cases[] = {
        {R"({"i32":1,"f":2,"text":"a","inner":{"count":3},"other":"any"})", "", false},
        // Nulls, truncated fractions and floats beyond their range lose nothing a save relies on.
        {R"({"i32":null,"flag":null,"inner":null,"numbers":[1,null],"f":3.5e38,"u8":2e0,"i16":-3.9})", "",
         false},
        {R"({"i32":"13"})", "/i32", false},
        {R"({"flag":1})", "/flag", false},
        {R"({"i8":128})", "/i8", false},
        {R"({"u64":-1})", "/u64", false},
        {R"({"inner":{"count":"x"}})", "/inner/count", false},
        {R"({"inner":[1]})", "/inner", false},
        {R"({"inners":[{"count":1},{"label":5}]})", "/inners/1/label", false},
        {R"({"grid":[[1],[2,"x"]]})", "/grid/1/1", false},
        {R"({"re-named":true})", "/re-named", false},
        // Several: the first in key order, not in the order the fields are declared.
        {R"({"text":5,"inner":7})", "/inner", false},
        {R"({"inners":[{"count":"a"},{"count":"b"}],"grid":[[],[true]]})", "/grid/1/0", false},
        // A key given twice reads the last one.
        {R"({"i32":"x","i32":4})", "", false},
        {R"({"i32":4,"i32":"x"})", "/i32", false},
        // What strict JSON refuses and the reader mends is told apart, wherever it is.
        {std::string(R"({"i32":"x","text":")") + "\xff" + R"("})", "/i32", true},
        {R"({"i32":"x","names":["\ud800"]})", "/i32", true},
        {R"({"i32":"x","unknown":-1e400})", "/i32", true},
        {R"({"i32":"x","d":1e-400})", "/i32", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScopedLogCapture log;
        // Both records start equal and read the same text, so equal output shows that checking
        // does not change what is read.
        Everything checked, plain;
        const RecordReadCheck check = JsonUtility::FromJsonOverwriteChecked(c.text, checked);
        JsonUtility::FromJsonOverwrite(c.text, plain);
        EXPECT_EQ(check.misfit, c.misfit);
        EXPECT_EQ(check.forgiven, c.forgiven);
        EXPECT_EQ(JsonUtility::ToJson(checked), JsonUtility::ToJson(plain));
    }
    Everything untouched;
    // Malformed text still throws here and is not reported as a misfit.
    EXPECT_THROW(JsonUtility::FromJsonOverwriteChecked("{\"i32\":", untouched), ArgumentException);
}

// The cached writer must give the plain writer's text after any change, for any field kind, and
// repeat the warnings of a field that has one each time it writes.
TEST(JsonRecord, CachedWritesMatchPlainWritesAfterEveryChange) {
    using Change = std::function<void(Everything&)>;
    // The order matters. The changes build on one another in a single record: bits[1] and
    // inners[1] exist only because the step before created them. The two zero steps follow each
    // other because 0.0 == -0.0 although their texts differ, so a cache that compared by value
    // would return stale text.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"nothing", [](Everything&) {}},
        {"an int", [](Everything& e) { ++e.i32; }},
        {"an enum", [](Everything& e) { e.color = records::Color::Blue; }},
        {"0.0 to -0.0", [](Everything& e) { e.f = -0.0f; }},
        {"-0.0 back to 0.0", [](Everything& e) { e.f = 0.0f; }},
        {"a double", [](Everything& e) { e.d = 0.1; }},
        {"a text", [](Everything& e) { e.text = "caf\xC3\xA9 \"q\""; }},
        {"a nested field", [](Everything& e) { e.inner.label = "x"; }},
        {"a list grows", [](Everything& e) { e.numbers.push_back(4); }},
        {"a bit flips", [](Everything& e) { e.bits = {true, false}; }},
        {"a bit flips again", [](Everything& e) { e.bits[1] = true; }},
        {"an element's field", [](Everything& e) { e.inners = {{1, "a"}, {2, "b"}}; }},
        {"the same element's field", [](Everything& e) { e.inners[1].count = 3; }},
        {"a nested list", [](Everything& e) { e.grid = {{1}, {2, 3}}; }},
        {"a renamed key", [](Everything& e) { e.renamed = 9; }},
        {"a list empties", [](Everything& e) { e.inners.clear(); }},
    };
    // One cache serves the whole loop, so each write meets the text kept from the state before the
    // change.
    RecordTextCache cache;
    Everything e;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(e);
        EXPECT_EQ(JsonUtility::ToJson(e, cache), JsonUtility::ToJson(e));
    }
    // A copy of the record written with the same cache, and a copied cache, start from nothing.
    Everything other = e;
    other.i64 = -1;
    EXPECT_EQ(JsonUtility::ToJson(other, cache), JsonUtility::ToJson(other));
    RecordTextCache copied = cache;
    EXPECT_EQ(JsonUtility::ToJson(e, copied), JsonUtility::ToJson(e));

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ScopedLogCapture log;
        Everything odd;
        odd.f = std::numeric_limits<float>::quiet_NaN();
        odd.text = "\xff";
        EXPECT_EQ(JsonUtility::ToJson(odd, cache), JsonUtility::ToJson(odd));
        // Four is two writers times two fields: the cached and the plain write each warn about f
        // and text. The capture is new in each pass, so warnings dropped on the second pass would
        // lower the count.
        EXPECT_EQ(log->Count(LogType::Warning), 4) << "each write warns about both fields";
    }
}
