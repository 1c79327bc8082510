// The interstitial interval: the remote tables in their JSON and hand-written forms, the choice
// among overlapping ranges and country tiers, the four modes read fresh on every call, the cache
// of parsed texts, and remote texts too large for the pattern scan.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "ads/rules/AdsIntervalConfigParser.h"
#include "ads/rules/AdsIntervalResolver.h"
#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using P = AdsIntervalConfigParser;
using R = AdsIntervalResolver;
using TierList = std::vector<std::pair<std::string, int32_t>>;
using CountryList = std::vector<std::pair<std::string, std::string>>;

// The success flag is dropped on purpose: a text that yields no row leaves the list empty, so
// callers here judge the parse by the rows alone.
AdsIntervalRanges Ranges(const char* text) {
    AdsIntervalRanges out;
    P::TryParseRanges(std::string(text), out);
    return out;
}

TEST(AdsIntervalConfigParserTest, RangeTextsInBothForms) {
    // An empty expected list stands for failure too, because the loop derives the expected return
    // value from it.
    struct Case {
        const char* name;
        const char* text;
        AdsIntervalRanges expected;
    };
    // A row survives when min is at most max and interval is positive: 10..9 and interval 0 are
    // dropped, while 3..3 stays as a range of one value. Bounds may be negative, as in -5..0. A
    // number that does not fit an int costs the row and is not clamped, so max 99999999999 leaves
    // just the 1..2 row.
    const std::vector<Case> cases = {
        {"JSON",
         R"([{"min":1,"max":10,"interval":60},{"min":11,"max":9999,"interval":45}])",
         {{1, 10, 60}, {11, 9999, 45}}},
        {"hand-written",
         "[{min:1, max:10, interval:60}, {min:11, max:9999, interval:45}]",
         {{1, 10, 60}, {11, 9999, 45}}},
        {"trailing periods with spaces", " [{min:1, max:10, interval:60}] . .. ", {{1, 10, 60}}},
        {"JSON with trailing periods", R"([{"min":-5,"max":0,"interval":7}]..)", {{-5, 0, 7}}},
        {"bad rows dropped, the others kept",
         R"([{"min":10,"max":9,"interval":5},{"min":1,"max":2,"interval":0},{"min":3,"max":3,"interval":8}])",
         {{3, 3, 8}}},
        {"a JSON string reads, a fraction does not",
         R"([{"min":1,"max":5,"interval":"45"},{"min":6,"max":9,"interval":45.5}])",
         {{1, 5, 45}}},
        {"capitalised JSON names go to the pattern form, which ignores case",
         R"([{"Min":1,"Max":5,"Interval":20}])",
         {{1, 5, 20}}},
        {"pattern form: brackets as braces, quotes optional",
         R"(x [min : 2 , "max": 4, interval:9] y)",
         {{2, 4, 9}}},
        {"a number out of int range drops its row",
         "[{min:1, max:99999999999, interval:9}, {min:1, max:2, interval:3}]",
         {{1, 2, 3}}},
        {"JSON rows present but all invalid: the pattern form adds nothing either",
         R"([{"min":5,"max":1,"interval":5}])",
         {}},
        {"unreadable", "sixty seconds", {}},
        {"blank", "   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts with a row that no case expects, so a parse that failed without clearing
        // its output, or that appended to it, would show up in the comparison.
        AdsIntervalRanges out{{9, 9, 9}};
        // The parser reports success exactly when at least one valid row came out; readable JSON
        // whose rows are all invalid counts as failure.
        EXPECT_EQ(P::TryParseRanges(std::string(c.text), out), !c.expected.empty());
        EXPECT_EQ(out, c.expected);
    }
    // An absent text behaves like an unreadable one: it returns false and still clears the seeded
    // row.
    AdsIntervalRanges out{{9, 9, 9}};
    EXPECT_FALSE(P::TryParseRanges(std::nullopt, out));
    EXPECT_TRUE(out.empty());
}

TEST(AdsIntervalConfigParserTest, TextHelpers) {
    struct IntCase {
        const char* text;
        bool ok;
        int32_t value;
    };
    // Blanks around the number and a leading sign are accepted; inner blanks, fractions and a lone
    // or doubled sign are not. The range ends are exact: -2147483648 reads, and 2147483648, one
    // past the int32 maximum, fails.
    for (const IntCase& c : std::vector<IntCase>{{" 30 ", true, 30},
                                                 {"+7", true, 7},
                                                 {"-2147483648", true, INT32_MIN},
                                                 {"2147483648", false, 0},
                                                 {"30.5", false, 0},
                                                 {"3 0", false, 0},
                                                 {"-", false, 0},
                                                 {"", false, 0},
                                                 {"--1", false, 0}}) {
        SCOPED_TRACE(c.text);
        // The -99 start value proves that a failed parse writes 0 and does not leave the caller's
        // old value in place.
        int32_t value = -99;
        EXPECT_EQ(P::TryParseInt(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
    // Periods and blanks are stripped from the end in any mixture, and leading blanks go as well.
    // A period inside the text stays, so 1.5 is unchanged.
    EXPECT_EQ(P::TrimTrailingPeriod("  a. . . "), "a");
    EXPECT_EQ(P::TrimTrailingPeriod("1.5"), "1.5");
    // Inner blanks and tabs are removed as well as outer ones, which lets a tier spelled with a
    // space in one table match the joined spelling in another.
    EXPECT_EQ(P::NormalizeTier(" Tier \t 1 "), "tier1");
    EXPECT_EQ(P::NormalizeTier("  "), "");
    // Blanks are trimmed and case raised before GB is mapped to UK. The mapping needs the whole
    // code: gbr becomes GBR, not a form of UK.
    EXPECT_EQ(P::NormalizeCountryCode(" gb "), "UK");
    EXPECT_EQ(P::NormalizeCountryCode("gbr"), "GBR");
    EXPECT_EQ(P::NormalizeCountryCode(""), "");
}

TEST(AdsIntervalConfigParserTest, TierIntervalsAndCountryTiers) {
    struct TierCase {
        const char* name;
        const char* text;
        TierList expected;
    };
    // Names are normalised before duplicates are judged, so "Tier 1" and "tier1" are one tier and
    // the earlier 30 beats the later 50. The comparison follows the map's iteration order, so
    // expected rows must be written in key order: gold comes before tier1.
    for (const TierCase& c : std::vector<TierCase>{
             {"hand-written, case and spaces",
              "{tier1:30, tier2:45, Tier 3:90}",
              {{"tier1", 30}, {"tier2", 45}, {"tier3", 90}}},
             {"JSON: any name is a tier, first of a tier wins, 0 and negatives ignored",
              R"({"Tier 1":"30","tier1":50,"gold":12,"tier2":0,"tier3":-4})",
              {{"gold", 12}, {"tier1", 30}}},
             {"hand-written: first wins, non-positive ignored",
              "tier1: 20, TIER1: 40, tier2: -1",
              {{"tier1", 20}}},
         }) {
        SCOPED_TRACE(c.name);
        AdsTierIntervals out;
        EXPECT_TRUE(P::TryParseTierIntervals(std::string(c.text), out));
        EXPECT_EQ(TierList(out.begin(), out.end()), c.expected);
    }

    struct CountryCase {
        const char* name;
        const char* text;
        CountryList expected;
    };
    // An empty tier name marks a country claimed by two different tiers. FR goes to tier1, then
    // tier2 turns it into the mark, and the later TIER1 entry cannot restore it. US appears twice
    // under tier1 alone and keeps its tier. In the open hand-written list nothing ends tier1, so
    // the rest of the text is split at commas and "TIER2: DE" is stored as if it were a code.
    for (const CountryCase& c : std::vector<CountryCase>{
             {"JSON arrays and a split string; GB is UK",
              R"({"tier1":["US","gb","CA"],"tier2":"DE, FR"})",
              {{"CA", "tier1"}, {"DE", "tier2"}, {"FR", "tier2"}, {"UK", "tier1"}, {"US", "tier1"}}},
             {"JSON array element is one code, not split", R"({"tier1":["US, CA"]})", {{"US, CA", "tier1"}}},
             {"hand-written closed lists",
              "{tier1:[US, GB, 'CA'], Tier 2:[DE, \"FR\"]}",
              {{"CA", "tier1"}, {"DE", "tier2"}, {"FR", "tier2"}, {"UK", "tier1"}, {"US", "tier1"}}},
             {"quotes and blanks mixed at a code's ends all go",
              "{tier1:['US' ', \" 'CA']}",
              {{"CA", "tier1"}, {"US", "tier1"}}},
             {"hand-written open list runs to the end",
              "tier1: US, tier2: DE",
              {{"TIER2: DE", "tier1"}, {"US", "tier1"}}},
             {"two tiers mark the country, a repeat under one keeps it, and the mark stays",
              R"({"tier1":["US","FR","UK"],"tier2":["gb","FR"],"tier3":["uk"],"TIER1":["fr","us"]})",
              {{"FR", ""}, {"UK", ""}, {"US", "tier1"}}},
         }) {
        SCOPED_TRACE(c.name);
        AdsCountryTiers out;
        EXPECT_TRUE(P::TryParseCountryTiers(std::string(c.text), out));
        EXPECT_EQ(CountryList(out.begin(), out.end()), c.expected);
    }
    AdsCountryTiers out;
    // Valid JSON is not enough: an array has no tier names, and neither form finds a country in
    // it.
    EXPECT_FALSE(P::TryParseCountryTiers(std::string("[1, 2]"), out));
}

TEST(AdsIntervalResolverTest, RangeAndCountryChoice) {
    // Both ranges hold 25, and the one with the greater min, 20..30, wins with 45. At 31 just the
    // outer range is left, giving 60.
    const AdsIntervalRanges nested = Ranges("[{min:1,max:100,interval:60},{min:20,max:30,interval:45}]");
    // With equal mins the greater max wins, so 15 gives 40. This pair rules out a "narrowest range
    // wins" rule, which the nested pair alone would also satisfy.
    const AdsIntervalRanges sameMin = Ranges("[{min:10,max:20,interval:30},{min:10,max:50,interval:40}]");
    // For identical bounds the earlier row wins, so the answer is 11 and the order of rows in the
    // remote text matters.
    const AdsIntervalRanges equal = Ranges("[{min:1,max:9,interval:11},{min:1,max:9,interval:22}]");
    // A value of -1 is matched like any other number, which the active-day mode relies on when no
    // day count is available.
    const AdsIntervalRanges negative = Ranges("[{min:-1,max:-1,interval:5}]");
    const AdsIntervalRanges empty;
    struct Case {
        const AdsIntervalRanges* ranges;
        int32_t value;
        int32_t expected;
    };
    // The fallback 99 differs from each interval in these tables, so it can only mean that no
    // range matched. A null table and an empty one are treated alike.
    for (const Case& c : std::vector<Case>{{&nested, 25, 45},
                                           {&nested, 31, 60},
                                           {&nested, 101, 99},
                                           {&sameMin, 15, 40},
                                           {&equal, 5, 11},
                                           {&negative, -1, 5},
                                           {&negative, 0, 99},
                                           {&empty, 1, 99},
                                           {nullptr, 1, 99}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(R::ResolveRange(c.value, c.ranges, 99), c.expected);
    }

    AdsTierIntervals intervals;
    AdsCountryTiers countries;
    P::TryParseTierIntervals(std::string("{Tier 1:30, tier2:45}"), intervals);
    // US is listed under two tiers, so it carries the conflict mark and gets the fallback. JP has
    // a tier, but tier3 has no interval, so it falls back as well. "TIER 2" meets "tier2" through
    // normalisation, which gives DE 45.
    P::TryParseCountryTiers(std::string(R"({"tier1":["gb","US"],"TIER 2":["US","DE"],"tier3":["JP"]})"),
                            countries);
    struct GeoCase {
        const char* code;
        int32_t expected;
    };
    // The code passed in is normalised just as the listed ones are: "GB" and "uk" both reach the
    // entry written as "gb".
    for (const GeoCase& c : std::vector<GeoCase>{
             {"GB", 30}, {"uk", 30}, {"de", 45}, {"US", 99}, {"JP", 99}, {"FR", 99}, {"", 99}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(R::ResolveGeography(c.code, &intervals, &countries, 99), c.expected);
    }
    // Geography needs both tables; if either is null, the fallback is answered.
    EXPECT_EQ(R::ResolveGeography("GB", nullptr, &countries, 99), 99);
    EXPECT_EQ(R::ResolveGeography("GB", &intervals, nullptr, 99), 99);
}

// An engine whose default table holds the six interval keys, with values written as a fetch would.
class AdsIntervalModesTest : public ::testing::Test {
  protected:
    // The base value 25 differs from the table intervals these tests set, so an answer of 25 shows
    // that the fallback was used. The tests supply the other texts through Set.
    static constexpr const char* kRows =
        R"({"VariableName": "ads_interval", "Type": 0, "DefaultValue": "25"},)"
        R"({"VariableName": "ads_interval_option", "Type": 0, "DefaultValue": "0"},)"
        R"({"VariableName": "ads_interval_level_based", "Type": 2, "DefaultValue": ""},)"
        R"({"VariableName": "ads_interval_geo_based", "Type": 2, "DefaultValue": ""},)"
        R"({"VariableName": "geo_tier_list", "Type": 2, "DefaultValue": ""},)"
        R"({"VariableName": "ads_interval_active_day_based", "Type": 2, "DefaultValue": ""})";

    // The cache is static and outlives a fixture, so without this reset the parsed tables of an
    // earlier test could still be present.
    void SetUp() override { AdsIntervalResolver::ResetCache(); }
    // Members are destroyed only after TearDown returns, so the engine is released by hand here;
    // otherwise the services would be reset while it still existed.
    void TearDown() override {
        AdsIntervalResolver::ResetCache();
        engine.reset();
        platform::Services::Reset();
    }
    void Set(const char* key, const std::string& text) { engine->Store()->SetString(key, text); }
    void SetOption(int32_t option) { engine->Store()->SetInt(AdsIntervalResolver::OptionKey, option); }

    // Declared before the engine because its initializer uses both paths, and because members are
    // destroyed in reverse order, so the directories outlast it.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine = test::EngineWithTable(data.path(), resources.path(), kRows);
};

TEST_F(AdsIntervalModesTest, EachModeReadsItsTableFreshAndFallsBack) {
    Set(R::LevelBasedKey, "[{min:1,max:10,interval:60}]");
    Set(R::GeoBasedKey, "{tier1:90}");
    Set(R::GeoTierListKey, "{tier1:[gb]}");
    Set(R::ActiveDayBasedKey, "[{min:-1,max:-1,interval:7},{min:0,max:3,interval:70}]");
    MediationManager::SetGeoCode("UK");
    struct Case {
        const char* name;
        int32_t option;
        int32_t level;
        int32_t expected;
    };
    // Order matters at the end of this list: the active-day case must run before the analytics
    // instance is obtained below, and it leaves option 3 set for the check that follows the loop.
    // Level 5 lies outside both active-day ranges, so the 7 can only come from the day value -1.
    for (const Case& c : std::vector<Case>{{"base", 0, 5, 25},
                                           {"unknown 4 is base", 4, 5, 25},
                                           {"unknown -1 is base", -1, 5, 25},
                                           {"level in range", 1, 5, 60},
                                           {"level outside every range", 1, 11, 25},
                                           {"geography: stored UK, listed gb", 2, 5, 90},
                                           {"active day without the analytics instance is -1", 3, 5, 7}}) {
        SCOPED_TRACE(c.name);
        SetOption(c.option);
        EXPECT_EQ(R::GetCurrentInterval(c.level), c.expected);
    }

    // The analytics record's count replaces -1 once the service exists.
    ASSERT_NE(Metricove::Instance(), nullptr);
    // Day 2 falls in 0..3, so the same call now gives 70 with no change to the stored text or the
    // option.
    Metricove::Data().ActiveDay = 2;
    EXPECT_EQ(R::GetCurrentInterval(5), 70);

    SetOption(2);
    // With a blank country code no tier can be found, so geography mode answers the base interval.
    MediationManager::SetGeoCode("");
    EXPECT_EQ(R::GetCurrentInterval(5), 25);
    // A fallback of 0 (no spacing) is answered as read.
    engine->Store()->SetInt(R::AdsIntervalKey, 0);
    EXPECT_EQ(R::GetCurrentInterval(5), 0);
}

// A default table that lost the "ads_interval" row must not mean "no spacing": a fixed 30 s,
// whatever the store holds; with the row, a fetched value wins over its default.
TEST(AdsIntervalResolverTest, BaseIntervalWithAndWithoutItsRow) {
    struct Case {
        const char* name;
        const char* rows;
        int beforeFetch;
        int afterFetch;
    };
    // These tables have no option row, and the resolver then works in base mode. Storing 12
    // changes the answer only where the default table declares the key: 45 becomes 12, while the
    // table without the row stays at 30.
    for (const Case& c : std::vector<Case>{
             {"row", R"({"VariableName": "ads_interval", "Type": 0, "DefaultValue": "45"})", 45, 12},
             {"no row", R"({"VariableName": "other", "Type": 0, "DefaultValue": "1"})", 30, 30}}) {
        SCOPED_TRACE(c.name);
        test::TempDir data, resources;
        auto engine = test::EngineWithTable(data.path(), resources.path(), c.rows);
        EXPECT_EQ(R::GetCurrentInterval(7), c.beforeFetch);
        engine->Store()->SetInt(R::AdsIntervalKey, 12);
        EXPECT_EQ(R::GetCurrentInterval(7), c.afterFetch);
        // There is no fixture here, so each pass takes down its own engine and then the services
        // before the next pass builds new ones.
        engine.reset();
        platform::Services::Reset();
    }
}

TEST_F(AdsIntervalModesTest, ParsesOnlyAChangedText) {
    SetOption(1);
    Set(R::LevelBasedKey, "[{min:1,max:10,interval:60}]");
    EXPECT_EQ(R::GetCurrentInterval(5), 60);
    // The counter keeps running across ResetCache, so the checks compare with this starting value
    // and not with fixed totals.
    const uint64_t parsed = R::ParseCount();
    EXPECT_EQ(R::GetCurrentInterval(5), 60);
    EXPECT_EQ(R::ParseCount(), parsed);

    // A newly fetched text takes effect at the next call without a reset.
    Set(R::LevelBasedKey, "[{min:1,max:10,interval:15}]");
    EXPECT_EQ(R::GetCurrentInterval(5), 15);
    EXPECT_EQ(R::ParseCount(), parsed + 1);

    // A bad text is parsed once, leaves an empty table and answers the fallback.
    Set(R::LevelBasedKey, "garbage");
    EXPECT_EQ(R::GetCurrentInterval(5), 25);
    EXPECT_EQ(R::GetCurrentInterval(5), 25);
    EXPECT_EQ(R::ParseCount(), parsed + 2);
    // A non-null empty table means a text was parsed and gave no rows; null, as seen after the
    // reset below, means nothing is cached.
    ASSERT_NE(R::LevelRanges(), nullptr);
    EXPECT_TRUE(R::LevelRanges()->empty());

    R::ResetCache();
    EXPECT_EQ(R::LevelRanges(), nullptr);
    EXPECT_EQ(R::GetCurrentInterval(5), 25);
    // Resetting forgets the text as well as the table, so the unchanged bad text is parsed a third
    // time.
    EXPECT_EQ(R::ParseCount(), parsed + 3);
}

// Remote texts far beyond any real table: the JSON form still reads, the pattern scan is refused
// with an error instead of recursing through the whole text, and the answer is the fallback.
TEST_F(AdsIntervalModesTest, HugeRemoteTextsNeitherCrashNorHang) {
    platform::ScopedLogCapture log;
    std::string json = "[";
    while (json.size() < 100 * 1024) json += R"({"min":1,"max":10,"interval":60},)";
    // The last row's comma is overwritten, which closes the array and keeps the length at 1 + 33 *
    // rows.
    json.back() = ']';
    // Each row with its comma is 33 characters, and the integer division discards the opening
    // bracket: 102400 / 33 gives 3103 rows.
    EXPECT_EQ(Ranges(json.c_str()).size(), json.size() / 33);

    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"hand-written rows",
         [] {
             std::string t;
             while (t.size() < 100 * 1024) t += "{min:1, max:10, interval:60} ";
             return t;
         }()},
        {"one open tier list", "tier1: " + std::string(100 * 1024, 'A')},
        {"deep nesting", std::string(100 * 1024, '[')},
    };
    // Level mode makes GetCurrentInterval parse the level text, which is where the logged error
    // checked below comes from.
    SetOption(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so an error logged for the previous text cannot satisfy this
        // one's check. The text differs from the cached one, which forces a new parse and with it
        // a new log entry.
        log->Clear();
        Set(R::LevelBasedKey, c.text);
        Set(R::GeoTierListKey, c.text);
        EXPECT_EQ(R::GetCurrentInterval(5), 25);
        EXPECT_TRUE(log->Contains(platform::LogType::Error, "over the 8192-byte limit"));
        AdsCountryTiers countries;
        // The country parser is called directly because level mode does not exercise it; it has to
        // refuse the same texts.
        EXPECT_FALSE(P::TryParseCountryTiers(c.text, countries));
    }
    // Just under the limit the hand-written form is still read in full, the longest single run
    // of the country pattern included.
    AdsCountryTiers countries;
    // The prefix "tier1: " is 7 characters, so this text is exactly kMaxPatternTextLength long:
    // the limit itself is still accepted.
    EXPECT_TRUE(
        P::TryParseCountryTiers("tier1: " + std::string(P::kMaxPatternTextLength - 7, 'A'), countries));
    // The run of letters has no comma, so it is stored as one code.
    EXPECT_EQ(countries.size(), 1u);
    std::string text;
    while (text.size() + 30 < P::kMaxPatternTextLength) text += "{min:1, max:10, interval:60} ";
    // Each row with its trailing blank is 29 characters, so the division gives the row count. The
    // loop stops while one more row would still fit: at a limit of 8192 that is 282 rows in 8178
    // characters.
    EXPECT_EQ(Ranges(text.c_str()).size(), text.size() / 29);
}

}  // namespace
