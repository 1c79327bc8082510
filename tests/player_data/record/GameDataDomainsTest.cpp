/*
 * Checks what loading a stored player record does with values outside their allowed ranges, and
 * with values right at the edges. Each test runs under a frozen clock and a fixed local zone,
 * writes a record as JSON straight into the device store, loads it, and then compares the record,
 * the captured log and the text left in the store. The text must be stored and the log capture
 * opened before the load, because the mending, its warning and its save all happen during it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/json/Json.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;

class GameDataDomainsTest : public test::GameDataTest {
  protected:
    // Local time becomes 2026-03-10 16:00 at +07:00. The expected "now" texts come from this same
    // frozen clock, so they can match a mended start time to the last digit.
    void SetUp() override {
        GameDataTest::SetUp();
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 10, 9, 0, 0, platform::DateTimeKind::Utc));
    }
    void TearDown() override {
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
        GameDataTest::TearDown();
    }
    // The value of one key in a record text, as compact JSON.
    static std::string ValueIn(const std::string& text, const std::string& key) {
        auto doc = platform::TryParseOrderedJson(text);
        // An unreadable text or an absent key yields a marker that no case expects, so a lost
        // field fails the comparison.
        if (!doc || !doc->contains(key)) return "<none>";
        return (*doc)[key].dump();
    }
};

// Values no operation of the record writes, as a hand-edited or cheated save holds them: each is
// brought back into its domain on load, with one warning naming its key, and the mended record
// is saved so the next start is quiet.
TEST_F(GameDataDomainsTest, AnAbsurdStoredValueIsBroughtBackWithOneWarningNamingItsKey) {
    const std::string now = DateTime::Now().ToString("o");
    struct Case {
        const char* key;
        std::string stored;    // JSON
        std::string expected;  // JSON
        std::string warning;
    };
    // Numbers go to the nearest bound: a "_heart" of 1000000000 becomes 8 and one of -3 becomes 0.
    // A start time far in the future becomes now, and a text that is no date becomes empty.
    // Warnings print values as JSON, so strings keep their quotes, and a list entry is named by
    // its zero-based index.
    const std::vector<Case> cases = {
        {"level", "-5", "1", R"(GameData: "level" was -5, now 1)"},
        {"level", "0", "1", R"(GameData: "level" was 0, now 1)"},
        {"coin", "-1000", "0", R"(GameData: "coin" was -1000, now 0)"},
        {"_heart", "1000000000", "8", R"(GameData: "_heart" was 1000000000, now 8)"},
        {"_heart", "-3", "0", R"(GameData: "_heart" was -3, now 0)"},
        {"_heartTimeCheatBank", "40", "3", R"(GameData: "_heartTimeCheatBank" was 40, now 3)"},
        {"_infiHeartDuration", "-60", "0", R"(GameData: "_infiHeartDuration" was -60, now 0)"},
        {"rvTicket", "-2", "0", R"(GameData: "rvTicket" was -2, now 0)"},
        {"boosters", R"([{"type":2,"count":3},{"type":4,"count":-7}])",
         R"([{"type":2,"count":3},{"type":4,"count":0}])", R"(GameData: "boosters[1].count" was -7, now 0)"},
        {"_heartTimeStart", R"("2031-06-01T10:00:00.0000000+07:00")", "\"" + now + "\"",
         R"(GameData: "_heartTimeStart" was "2031-06-01T10:00:00.0000000+07:00", now ")" + now + "\""},
        {"_heartTimeStart", R"("9999-12-31T23:59:59.9999999")", "\"" + now + "\"",
         R"(GameData: "_heartTimeStart" was "9999-12-31T23:59:59.9999999", now ")" + now + "\""},
        {"_heartTimeStart", R"("half past ten")", R"("")",
         R"(GameData: "_heartTimeStart" was "half past ten", now "")"},
        {"_infiHeartTimeStart", R"("2099-01-01T00:00:00.0000000Z")", "\"" + now + "\"",
         R"(GameData: "_infiHeartTimeStart" was "2099-01-01T00:00:00.0000000Z", now ")" + now + "\""},
        {"hardLevelKitEndTime", R"("not a date")", R"("")",
         R"(GameData: "hardLevelKitEndTime" was "not a date", now "")"},
        {"timeUserStartGame", R"("soon")", R"("")", R"(GameData: "timeUserStartGame" was "soon", now "")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        // In the "level" cases the key stands twice in this text, first with 12; the later value
        // is the one loaded, as the expected warnings show.
        Store().SetString(GameData::Key,
                          R"({"isNewUser":false,"level":12,")" + std::string(c.key) + "\":" + c.stored + "}");
        {
            // This capture ends with its block, before the next one opens, so the second load is
            // counted by itself.
            platform::ScopedLogCapture log;
            GameData& data = Loaded();
            EXPECT_FALSE(data.isNewUser);
            EXPECT_EQ(ValueIn(data.ToJson(), c.key), c.expected);
            EXPECT_EQ(log->Count(platform::LogType::Warning), 1);
            EXPECT_TRUE(log->Contains(platform::LogType::Warning, c.warning));
            EXPECT_EQ(log->Count(platform::LogType::Error), 0);
        }
        // Saved at once, without counting as progress for the cloud comparison.
        EXPECT_EQ(ValueIn(StoredText(), c.key), c.expected);
        EXPECT_EQ(LocalSaveClock::Get(), 0);
        platform::ScopedLogCapture again;
        // The second load reads the mended text back from the store.
        GameData::Load();
        EXPECT_EQ(again->Count(platform::LogType::Warning), 0);
    }
}

// Values at the edges of their domains are the player's own: no warning, and nothing is written.
TEST_F(GameDataDomainsTest, ValuesInsideTheirDomainsLoadQuietlyAndUnsaved) {
    const std::string soon = (DateTime::Now() + TimeSpan::FromMinutes(4)).ToString("o");
    const std::string text =
        R"({"coin":0,"level":1,"boosters":[{"type":1,"count":0}],"_heart":8,)"
        R"("_heartTimeStart":")" +
        soon +
        R"(","_heartTimeCheatBank":3,)"
        R"("hardLevelKitEndTime":"2026-03-01T00:00:00.0000000Z","timeUserStartGame":""})";
    Store().SetString(GameData::Key, text);
    platform::ScopedLogCapture log;
    GameData& data = Loaded();
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
    EXPECT_EQ(data.Heart(), 8);
    EXPECT_EQ(data._heartTimeStart, soon);  // a clock a few minutes behind is no cheat
    // A save would write further fields, such as "_infiHeartDuration", so an identical text proves
    // that none took place.
    EXPECT_EQ(StoredText(), text);
}

}  // namespace
