#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "platform/engine/detail/AssetHeadScan.h"

using platform::detail::ScanAssetHead;

namespace {

// What the full parser makes of a text: none when it is no JSON object, else the string its
// top-level "$type" names (none when absent or not a string).
std::optional<std::optional<std::string>> FullRead(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    const auto type = document.find("$type");
    if (type == document.end() || !type->is_string()) return std::optional<std::string>();
    return std::optional<std::string>(type->get<std::string>());
}

// The walk may leave a text undecided; what it decides must be what the full parser reads.
void ExpectAgrees(const std::string& text, const std::string& label) {
    const auto scanned = ScanAssetHead(text);
    if (!scanned.decided) return;
    const auto full = FullRead(text);
    ASSERT_TRUE(full.has_value()) << label << ": the walk vouched for a text the parser refuses";
    EXPECT_EQ(scanned.type, *full) << label;
}

TEST(AssetHeadScanTest, DecidesPlainObjectsAndReadsTheirType) {
    struct Case {
        const char* text;
        std::optional<std::string> type;
    } cases[] = {
        {R"({})", std::nullopt},
        {" \t\r\n{ \"a\" : 1 } \n", std::nullopt},
        {R"({"$type":"GeneralConfig","a":[1,-2.5,0,true,false,null,{"b":"c"}]})", "GeneralConfig"},
        {R"({"$type":"A","x":{"$type":"Inner"},"$type":"B"})", "B"},  // the last top-level one
        {R"({"$type":"A","$type":3})", std::nullopt},                 // the last is no string
        {R"({"$type":{"x":1}})", std::nullopt},
        {R"({"name":"Ch\u00e0o"})", std::nullopt},  // undecided, checked below
        {"{\"t\":\"Xin ch\xC3\xA0o \xE2\x82\xAC \xF0\x9F\x8E\x81\"}", std::nullopt},
        {R"({"s":"a\"b\\c\/d\n\t\r\b\f"})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto scanned = ScanAssetHead(c.text);
        const auto full = FullRead(c.text);
        ASSERT_TRUE(full.has_value()) << c.text;
        if (std::string(c.text).find("\\u") != std::string::npos) {
            EXPECT_FALSE(scanned.decided) << c.text;
            continue;
        }
        ASSERT_TRUE(scanned.decided) << c.text;
        EXPECT_EQ(scanned.type, c.type) << c.text;
        EXPECT_EQ(scanned.type, *full) << c.text;
    }
}

TEST(AssetHeadScanTest, LeavesEverythingDoubtfulToTheFullParser) {
    const std::string cases[] = {
        "",
        "   ",
        "[]",
        "\"text\"",
        "3",
        "{",
        "{\"a\":1",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{\"a\":01}",
        "{\"a\":1.}",
        "{\"a\":-}",
        "{\"a\":.5}",
        "{\"a\":1e400}",  // an exponent: the parser's (this one overflows)
        "{\"a\":1E2}",
        "{\"a\":tru}",
        "{\"a\":truex}",
        "{\"a\":nul}",
        "{\"a\":[1,]}",
        "{\"a\":[1 2]}",
        "{a:1}",
        "{'a':1}",
        "{\"a\":1} x",
        "{\"a\":1}{}",
        "{\"a\":\"unterminated}",
        "{\"a\":\"tab\there\"}",
        std::string("{\"a\":\"nul\0byte\"}", 16),
        "{\"a\":\"\\x\"}",
        "{\"a\":\"\\ud800\"}",            // a lone surrogate
        "{\"\\u0024type\":\"Hidden\"}",  // an escaped key may spell "$type"
        "{\"$type\":\"A\\u0042\"}",
        "{\"$type\":\"A\\nB\"}",
        "{\"a\":\"\xC0\xAF\"}",          // an overlong form
        "{\"a\":\"\xED\xA0\x80\"}",      // an encoded surrogate
        "{\"a\":\"\xF4\x90\x80\x80\"}",  // past U+10FFFF
        "{\"a\":\"\xE2\x82\"}",          // cut short
        "{\"a\":\"\xFF\"}",
        "\xEF\xBB\xBF{\"a\":1}",  // a byte-order mark
        "{\"a\":" + std::string(400, '1') + "}",
        std::string(300, '[') + std::string(300, ']'),
        "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(ScanAssetHead(text).decided) << text.substr(0, 80);
        ExpectAgrees(text, text.substr(0, 80));
    }
}

TEST(AssetHeadScanTest, AgreesWithTheFullParserOnEveryShippedFile) {
    size_t decided = 0, files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TANGLORY_RESOURCE_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ++files;
        if (ScanAssetHead(text.str()).decided) ++decided;
        ExpectAgrees(text.str(), entry.path().string());
    }
    ASSERT_GT(files, 0u);
    // The walk is worth having only if it decides most of what the game loads.
    EXPECT_GT(decided * 10, files * 8) << decided << " of " << files;
}

}  // namespace
