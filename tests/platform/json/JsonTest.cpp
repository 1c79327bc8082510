/*
 * Checks parsing, typed member reads and compact printing of JSON documents, both the kind that
 * sorts members and the kind that keeps their order. Failures come back as empty optionals, with a
 * reason on request, and not as exceptions.
 */
#include <gtest/gtest.h>

#include "platform/json/Json.h"

using namespace platform;

TEST(JsonDocument, ParseFailureAnswersNulloptWithAReason) {
    // Well-formed but 600 levels deep: refused for its depth alone, in both kinds of document.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    for (const std::string& text :
         {std::string(), std::string("{"), std::string("{\"a\":}"), std::string("[1] 2"), deep}) {
        std::string error;
        EXPECT_FALSE(TryParseJson(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_FALSE(TryParseOrderedJson(text).has_value()) << text;
    }
    std::string error;
    TryParseJson("{\"a\":tru}", &error);
    // In {"a":tru} the word breaks off at the closing brace, which is the ninth character. The
    // library's own exception prefix must not show in the reason.
    EXPECT_NE(error.find("line 1, column 9"), std::string::npos) << error;
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;

    // Brackets inside strings do not count toward the depth.
    const std::string inString = "{\"s\":\"" + std::string(600, '[') + "\\\"\"}";
    EXPECT_TRUE(TryParseJson(inString).has_value());
    EXPECT_TRUE(TryParseJson("[]").has_value());
}

TEST(JsonDocument, TypedReadsTellKindsApart) {
    const auto doc = TryParseJson(
        R"({"int":5,"neg":-3,"big":18446744073709551615,"float":1.5,"whole":2.0,"bool":true,"str":"7","nul":null})");
    ASSERT_TRUE(doc.has_value());
    struct Case {
        const char* member;
        std::optional<int64_t> asInt;
        std::optional<double> asDouble;
        std::optional<bool> asBool;
        std::optional<std::string> asString;
    };
    // No read converts between kinds: "7" is no integer, and 2.0 is a double only. The big value
    // is 2^64 - 1, beyond int64_t, so it has no integer answer but can still be read as a double.
    // Null and a missing member both answer nothing.
    const Case cases[] = {
        {"int", 5, 5.0, {}, {}},    {"neg", -3, -3.0, {}, {}},  {"big", {}, 18446744073709551615.0, {}, {}},
        {"float", {}, 1.5, {}, {}}, {"whole", {}, 2.0, {}, {}}, {"bool", {}, {}, true, {}},
        {"str", {}, {}, {}, "7"},   {"nul", {}, {}, {}, {}},    {"missing", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryGetInt64(*doc, c.member), c.asInt) << c.member;
        EXPECT_EQ(TryGetDouble(*doc, c.member), c.asDouble) << c.member;
        EXPECT_EQ(TryGetBool(*doc, c.member), c.asBool) << c.member;
        EXPECT_EQ(TryGetString(*doc, c.member), c.asString) << c.member;
    }
    // Not an object: nothing to read.
    EXPECT_FALSE(TryGetInt64(JsonDocument::array({1}), "0").has_value());
    EXPECT_FALSE(TryGetString(JsonDocument("s"), "s").has_value());
}

// The ordered document prints back the very text it was read from. The sorted one reorders members
// at each level, so a comes before b and, inside it, x before y, while array elements keep their
// places.
TEST(JsonDocument, OrderedKeepsMemberOrderAndCompactTextPrintsSubTrees) {
    const std::string text = R"({"b":1,"a":{"y":[1,2.5,"x"],"x":null}})";
    const auto ordered = TryParseOrderedJson(text);
    ASSERT_TRUE(ordered.has_value());
    EXPECT_EQ(CompactText(*ordered), text);
    EXPECT_EQ(CompactText((*ordered)["a"]), R"({"y":[1,2.5,"x"],"x":null})");
    EXPECT_EQ(TryGetInt64(*ordered, "b"), 1);

    const auto sorted = TryParseJson(text);
    ASSERT_TRUE(sorted.has_value());
    EXPECT_EQ(CompactText(*sorted), R"({"a":{"x":null,"y":[1,2.5,"x"]},"b":1})");

    // Invalid UTF-8 put into a document by code is printed, not thrown.
    EXPECT_EQ(CompactText(JsonDocument("a\xff")), "\"a\xEF\xBF\xBD\"");
}
