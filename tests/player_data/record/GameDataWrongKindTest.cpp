// A stored record with a value of the wrong JSON kind keeps the rest of the player's progress.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "GameDataTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/time/DeviceClock.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

using test::GameDataTest;

// One stored text with a misfit and what loading it must give. The check runs twice per case,
// first on the load of the bad text and then on the next load of the saved record, so it may only
// ask for values that survive a save.
struct WrongKindCase {
    const char* name;
    const char* text;
    const char* place;                           // what the error names
    std::function<void(const GameData&)> check;  // the rest loaded, the misfit at its default
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const WrongKindCase& c, std::ostream* os) {
    *os << c.name;
}

class WrongKindRecord : public GameDataTest, public ::testing::WithParamInterface<WrongKindCase> {
  protected:
    // The test pins the device clock, so the clock is released here, before the base class cleans
    // up and the next test starts.
    void TearDown() override {
        platform::DeviceClock::Reset();
        GameDataTest::TearDown();
    }
};

TEST_P(WrongKindRecord, LoadsTheRestKeepsTheTextAsideAndSavesTheMendedRecord) {
    const std::string text = GetParam().text;
    Store().SetString(GameData::Key, text);
    // 1234 is a mark. The save that a load makes for a mended record must leave this clock alone,
    // which is checked further down.
    LocalSaveClock::Set(1234);
    // The side key ends in the device's Unix seconds, so a pinned clock makes it predictable: the
    // prefix followed by 1790000000.
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1790000000));
    const std::string sideKey = std::string(GameData::CorruptKeyPrefix) + "1790000000";

    {
        platform::ScopedLogCapture log;
        GameData& data = Loaded();
        EXPECT_FALSE(data.isNewUser);  // a returning player, not a first start
        GetParam().check(data);
        // One error per load, even when the text holds two misfits as in TwoWrongValues.
        EXPECT_EQ(log->Count(platform::LogType::Error), 1);
        EXPECT_TRUE(log->Contains(platform::LogType::Error,
                                  std::string("[GameData] The stored record \"new_game_data\" holds a value "
                                              "of the wrong type at ") +
                                      GetParam().place + "; kept the text under \"" + sideKey + "\""));
    }
    // The side copy is the stored text character for character, with the misfit still in it.
    EXPECT_EQ(Store().GetString(sideKey, "<none>"), text);
    // The mended record replaced the text, without counting as progress.
    EXPECT_EQ(StoredText(), GameData::Instance()->ToJson());
    EXPECT_EQ(LocalSaveClock::Get(), 1234);

    // The next start reads it cleanly and keeps nothing more aside.
    platform::ScopedLogCapture again;
    GetParam().check(Loaded());
    EXPECT_EQ(again->Count(platform::LogType::Error), 0);
    // The clock still stands at the same second, so a second copy is looked for under the first
    // key with "_1" added.
    EXPECT_EQ(Store().GetString(sideKey + "_1", "<none>"), "<none>");
}

// The lambda at the end makes the case name part of the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, WrongKindRecord,
    ::testing::Values(
        WrongKindCase{"TextForTheCoins", R"({"coin":"200","level":40,"star":3})", "/coin",
                      [](const GameData& d) {
                          EXPECT_EQ(d.Coin(), 200);
                          EXPECT_EQ(d.Level(), 40);
                          EXPECT_EQ(d.Star(), 3);
                      }},
        WrongKindCase{"NumberForAFlag", R"({"level":40,"isRemoveAds":1,"coin":900})", "/isRemoveAds",
                      [](const GameData& d) {
                          // A number is not turned into a flag: 1 does not count as true, and the
                          // flag stays at its default.
                          EXPECT_FALSE(d.IsRemoveAds());
                          EXPECT_EQ(d.Coin(), 900);
                      }},
        WrongKindCase{"WrongNestedRecord", R"({"level":40,"welcomeBack":5,"coin":900})", "/welcomeBack",
                      [](const GameData& d) {
                          // With 5 in place of the nested object there is nothing to read inside
                          // it, so the block must match a freshly built one.
                          EXPECT_EQ(d.welcomeBack.version, WelcomeBackState{}.version);
                          EXPECT_EQ(d.Level(), 40);
                      }},
        WrongKindCase{"WrongListElementField",
                      R"({"level":40,"boosters":[{"type":"MagicBox","count":4},{"type":3,"count":2}]})",
                      "/boosters/0/type",
                      [](const GameData& d) {
                          ASSERT_EQ(d.boosters.size(), 2u);  // positions are kept
                          // The misfit costs element 0 its type and nothing else: its count of 4
                          // still loads, and the 3 in element 1 still reads as KnitPicker.
                          EXPECT_EQ(d.boosters[0].count, 4);
                          EXPECT_EQ(d.boosters[1].type, BoosterType::KnitPicker);
                      }},
        // The counters are read again: beyond the range clamps, a whole number as text is taken.
        WrongKindCase{"OutOfRange", R"({"level":4000000000,"coin":900})", "/level",
                      [](const GameData& d) {
                          // 4000000000 lies above the int32 limit of 2147483647, so the level
                          // stops at that limit instead of wrapping to a negative number.
                          EXPECT_EQ(d.Level(), std::numeric_limits<int32_t>::max());
                          EXPECT_EQ(d.Coin(), 900);
                      }},
        WrongKindCase{"CoinsBeyondTheLargestLong", R"({"level":40,"coin":9223372036854775807})", "/coin",
                      [](const GameData& d) {
                          // The text holds the largest int64 value, which must be clamped to the
                          // int32 limit and not cut down to its low 32 bits, which would give -1.
                          EXPECT_EQ(d.Coin(), std::numeric_limits<int32_t>::max());
                          EXPECT_EQ(d.Level(), 40);
                      }},
        WrongKindCase{"CoinsFarBelowTheRange", R"({"level":40,"coin":-1e30})", "/coin",
                      [](const GameData& d) { EXPECT_EQ(d.Coin(), 0); }},
        WrongKindCase{"LevelAsText", R"({"level":"13","coin":900})", "/level",
                      [](const GameData& d) {
                          EXPECT_EQ(d.Level(), 13);
                          EXPECT_EQ(d.Coin(), 900);
                      }},
        WrongKindCase{"LevelAsWords", R"({"level":"thirteen","coin":900})", "/level",
                      [](const GameData& d) {
                          // "thirteen" is no whole number, so unlike "13" above it falls back to
                          // the starting level.
                          EXPECT_EQ(d.Level(), 1);
                          EXPECT_EQ(d.Coin(), 900);
                      }},
        WrongKindCase{"LevelAsAFlag", R"({"level":true,"coin":900})", "/level",
                      [](const GameData& d) { EXPECT_EQ(d.Level(), 1); }},
        WrongKindCase{"TwoWrongValues", R"({"uid":7,"coin":"many","level":40})", "/coin",
                      [](const GameData& d) {
                          // The error names /coin although uid stands first in the text, so the
                          // place reported does not follow the order of the text. Both values fall
                          // back: uid to empty, since 7 is not turned into text, and the coins to
                          // the starting 200.
                          EXPECT_EQ(d.uid, "");
                          EXPECT_EQ(d.Coin(), 200);
                          EXPECT_EQ(d.Level(), 40);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// A record without its level has lost the player's progress: it is kept aside and told, as a
// value of the wrong type is, and the rest still loads.
TEST_F(GameDataTest, ARecordWithoutALevelIsKeptAsideAndLogged) {
    // A level that is absent and one that is null must be treated alike.
    for (const char* text : {R"({"coin":900,"star":3})", R"({"level":null,"coin":900,"star":3})"}) {
        SCOPED_TRACE(text);
        Store().SetString(GameData::Key, text);
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1790000000));
        const std::string sideKey = std::string(GameData::CorruptKeyPrefix) + "1790000000";
        // Both passes use the same second and so the same side key; deleting it makes sure that
        // the copy checked below comes from this pass.
        Store().DeleteKey(sideKey);
        {
            platform::ScopedLogCapture log;
            GameData& data = Loaded();
            EXPECT_EQ(data.Level(), 1);
            EXPECT_EQ(data.Coin(), 900);
            EXPECT_EQ(data.Star(), 3);
            EXPECT_EQ(log->Count(platform::LogType::Error), 1);
            EXPECT_TRUE(log->Contains(platform::LogType::Error,
                                      "[GameData] The stored record \"new_game_data\" holds no level; kept the text "
                                      "under \"" + sideKey + "\""));
        }
        EXPECT_EQ(Store().GetString(sideKey, "<none>"), text);
        // The first load saved the record with its level filled in, so the second finds nothing to
        // report.
        platform::ScopedLogCapture again;
        EXPECT_EQ(Loaded().Coin(), 900);
        EXPECT_EQ(again->Count(platform::LogType::Error), 0);
    }
    // This test runs on GameDataTest itself and not on WrongKindRecord, whose TearDown resets the
    // clock, so it does that here.
    platform::DeviceClock::Reset();
}

}  // namespace
