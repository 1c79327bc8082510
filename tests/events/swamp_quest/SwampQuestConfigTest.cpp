// Swamp Quest's configuration: the remote JSON read field by field over the built-in values, and
// the remote reader that logs each broken text once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/swamp_quest/SwampQuestConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "remote_config/CV_RemoteConfig.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Parser = SwampQuestConfigParser;
using platform::DayOfWeek;
using platform::TimeSpan;
using platform::TimeZoneInfo;

constexpr const char* kType = "timed_swamp_quest";
constexpr int64_t kDefaultStart = 1'792'972'800;  // 2026-10-26 00:00:00 UTC

// Keeps the two kinds of message apart: a warning means that something could not be read, a notice
// that a value was applied but deserves a remark.
struct Parsed {
    SwampQuestConfig config;
    std::vector<std::string> warnings;
    std::vector<std::string> notices;
};

Parsed ParseText(const std::string& json) {
    Parsed out;
    // The null third argument stands for the defaults, so parsing starts from the built-in
    // configuration.
    out.config = Parser::Parse(json, kType, nullptr, &out.warnings, &out.notices);
    return out;
}

// One event object of the right type with the given members.
Parsed ParseEvent(const std::string& members) {
    // The comma is added only when members follow, so an event without members is still valid
    // JSON.
    return ParseText(R"({"eventType":"timed_swamp_quest")" + (members.empty() ? "" : "," + members) + "}");
}

class SwampQuestZoneTest : public ::testing::Test {
  protected:
    // The local zone is shared by the whole process. Left in place, it would change how later
    // tests read times without an offset.
    void TearDown() override { TimeZoneInfo::SetLocal(nullptr); }
    static void UseOffset(int hours) {
        // A fixed offset has no daylight saving, so the expected times are plain sums of hours.
        TimeZoneInfo::SetLocal(TimeZoneInfo::CreateFixed(TimeSpan(hours * TimeSpan::TicksPerHour)));
    }
};

TEST(SwampQuestConfigTest, DefaultsAndTheOneDefinition) {
    const SwampQuestConfig config;
    EXPECT_EQ(config.realStartTimeUtc, kDefaultStart);
    EXPECT_EQ(platform::DateTime::FromUnixTimeSeconds(config.realStartTimeUtc).DayOfWeek(), DayOfWeek::Monday);
    const auto& list = SwampQuestDefinitions::List();
    // ASSERT, because the lines below index the first entry.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].eventId, "swamp_quest");
    EXPECT_EQ(list[0].rcToggleKey, "timed_swamp_quest_option");
    EXPECT_EQ(list[0].rcConfigKey, "swamp_quest");
    EXPECT_EQ(list[0].rcEventType, "timed_swamp_quest");
    EXPECT_EQ(list[0].defaultConfig, SwampQuestConfig{});
    EXPECT_EQ(list[0].popupTemplateNames.main, "SwampQuestMainScreen");
}

TEST(SwampQuestConfigTest, RootShapesSelectTheEventOrSayWhy) {
    // Each row sets unlockLevel to a value of its own, so the level read back tells which object
    // was chosen. Blank texts keep 12 without a warning; texts holding no matching event keep 12
    // with one.
    struct Case {
        const char* json;
        int32_t unlockLevel;    // 12: nothing applied
        const char* warning;    // the start of the one warning, or none
    };
    const Case cases[] = {
        {"", 12, nullptr},
        {" \n\t ", 12, nullptr},
        {"{", 12, "invalid json: "},
        {R"({"swamp_quest_events":[1,{"eventType":"other","unlockLevel":3},{"eventType":"timed_swamp_quest","unlockLevel":20}]})", 20, nullptr},
        {R"([{"eventType":"other","unlockLevel":3},{"eventType":"TIMED_Swamp_Quest","unlockLevel":21}])", 21, nullptr},
        {R"({"eventType":"Timed_Swamp_Quest","unlockLevel":22})", 22, nullptr},
        // The events array decides alone: the root's own type is not tried.
        {R"({"eventType":"timed_swamp_quest","unlockLevel":23,"swamp_quest_events":[{"eventType":"other"}]})", 12,
         "event timed_swamp_quest not found"},
        {R"({"eventType":"timed_swamp_questx","unlockLevel":24})", 12, "event timed_swamp_quest not found"},
        {R"([{"eventType":1},"timed_swamp_quest"])", 12, "event timed_swamp_quest not found"},
        {"5", 12, "event timed_swamp_quest not found"},
    };
    for (const Case& c : cases) {
        const Parsed p = ParseText(c.json);
        EXPECT_EQ(p.config.unlockLevel, c.unlockLevel) << c.json;
        if (!c.warning) {
            EXPECT_TRUE(p.warnings.empty()) << c.json;
        } else {
            ASSERT_EQ(p.warnings.size(), 1u) << c.json;
            // rfind with position 0 is a prefix test. For broken JSON the parser's own wording
            // follows the prefix and is left open; the other message is compared whole below.
            EXPECT_EQ(p.warnings[0].rfind(c.warning, 0), 0u) << p.warnings[0];
            if (std::string(c.warning) != "invalid json: ") {
                EXPECT_EQ(p.warnings[0], c.warning);
            }
        }
    }
    // A text selecting nothing is the whole built-in configuration, and the given defaults are cloned.
    SwampQuestConfig custom;
    custom.unlockLevel = 40;
    // The list of warnings may be null too: the message for the event that was not found is then
    // dropped.
    EXPECT_EQ(Parser::Parse("[]", kType, &custom, nullptr).unlockLevel, 40);
}

TEST(SwampQuestConfigTest, ReadersApplyWhatTheyRead) {
    {
        // One event that exercises the readers together: values as text or number, a nested
        // challenge that competes with the event, and milestone entries that do not count.
        const Parsed p = ParseEvent(
            R"("schedule":{"daysOfWeek":["mon"," Fri ","sunday",3],"startTime":"10:30"},"realDuration":{"days":0},)"
            R"("challengeConfig":{"unlockLevel":"15","rewardConfig":{"totalRewardStage1":900}},"unlockLevel":40,)"
            R"("rewardConfig":{"totalRewardStage2":1},)"
            R"("milestones1":[{"step":3,"deadlineMinutes":15},{"deadlineMinutes":20},{"step":9,"deadlineMinutes":5},)"
            R"({"step":1,"deadlineMinutes":0},{"step":0,"deadlineMinutes":7},{"step":5}])");
        // googletest evaluates the streamed part only on failure, so front() is not called on an
        // empty list.
        EXPECT_TRUE(p.warnings.empty()) << p.warnings.front();
        // Days keep the order of the text and are not sorted. Case and surrounding spaces do not
        // matter, and the bare number 3 is Wednesday.
        EXPECT_EQ(p.config.scheduleDays, (std::vector<DayOfWeek>{DayOfWeek::Monday, DayOfWeek::Friday,
                                                                 DayOfWeek::Sunday, DayOfWeek::Wednesday}));
        // Minutes after midnight: 10 * 60 + 30 = 630.
        EXPECT_EQ(p.config.scheduleStartMinutes, 630);
        // A duration of 0 days is raised to 1, so a window cannot be empty.
        EXPECT_EQ(p.config.realDurationDays, 1);
        EXPECT_EQ(p.config.unlockLevel, 15);  // the challenge's wins over the event's
        // The challenge's reward object is the one read, whole: the event's is not merged in.
        EXPECT_EQ(p.config.totalRewardStage1, 900);
        // The event's own reward object says 1 for stage 2, but the challenge's object was chosen
        // and lacks that field, so the built-in 4000 stays.
        EXPECT_EQ(p.config.totalRewardStage2, 4000);
        // Milestones come from the event object when the challenge lacks them.
        EXPECT_EQ(p.config.milestones1, (std::vector<int32_t>{120, 20, 15, 60, 60, 45, 45, 30}));
        EXPECT_EQ(p.config.milestones2, SwampQuestConfig{}.milestones2);
    }
    struct Case {
        const char* members;
        int32_t minutes;
        int32_t days;
    };
    // The start time is read as a time span: a bare "2" is two days, 2 * 1440 = 2880 minutes.
    // "1.02:03:04.5" is 1440 + 120 + 3 = 1563, with the seconds dropped.
    const Case cases[] = {
        {R"("schedule":{"startTime":"2"})", 2880, 1},
        {R"("schedule":{"startTime":"1.02:03:04.5"})", 1563, 1},
        {R"("schedule":{"startTime":""},"realDuration":{"days":3})", 0, 3},
        {R"("schedule":"MON","realDuration":{})", 0, 1},  // a non-object schedule is ignored
    };
    for (const Case& c : cases) {
        const Parsed p = ParseEvent(c.members);
        EXPECT_TRUE(p.warnings.empty()) << c.members;
        EXPECT_EQ(p.config.scheduleStartMinutes, c.minutes) << c.members;
        EXPECT_EQ(p.config.realDurationDays, c.days) << c.members;
    }
    // A challengeConfig that is no object is passed over.
    EXPECT_EQ(ParseEvent(R"("challengeConfig":[1],"unlockLevel":30)").config.unlockLevel, 30);
    // An empty day array leaves the days.
    EXPECT_EQ(ParseEvent(R"("schedule":{"daysOfWeek":[]})").config.scheduleDays, SwampQuestConfig{}.scheduleDays);
}

// Every reader fails alone: its warning names it, what it assigned before failing stays, and the
// readers after it still run.
TEST(SwampQuestConfigTest, EachReaderFailsAloneInOrder) {
    // Seven readers get input here and six of them fail; milestones2 is the sound one, placed
    // between two failing ones to show that reading goes on.
    const Parsed p = ParseEvent(
        R"("realStartTime":"soon","schedule":{"daysOfWeek":["FRI"],"startTime":"25:99"},"realDuration":5,)"
        R"("unlockLevel":"twelve","milestones1":[{"step":2,"deadlineMinutes":11},7],)"
        R"("milestones2":[{"step":2,"deadlineMinutes":11}],)"
        R"("rewardConfig":{"totalRewardStage1":5,"totalRewardStage2":"lots"})");
    ASSERT_EQ(p.warnings.size(), 6u);
    const char* fields[] = {"realStartTime: ", "schedule: ", "realDuration: ", "unlockLevel: ", "milestones1: ",
                            "rewardConfig: "};
    // The warnings come in the order in which the readers run, and each begins with its field's
    // name.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p.warnings[i].rfind(fields[i], 0), 0u) << p.warnings[i];
    EXPECT_EQ(p.config.realStartTimeUtc, kDefaultStart);
    EXPECT_EQ(p.config.scheduleDays, std::vector<DayOfWeek>{DayOfWeek::Friday});  // assigned before the time failed
    EXPECT_EQ(p.config.scheduleStartMinutes, 0);
    EXPECT_EQ(p.config.unlockLevel, 12);
    // The first entry, step 2 with 11 minutes, is sound, but the 7 after it is no object, so the
    // whole list is dropped. The same entry alone in milestones2 is applied.
    EXPECT_EQ(p.config.milestones1, SwampQuestConfig{}.milestones1);  // all or nothing
    EXPECT_EQ(p.config.milestones2[1], 11);
    // Rewards are assigned one by one, unlike milestones: stage 1 already holds 5 when the text
    // for stage 2 fails.
    EXPECT_EQ(p.config.totalRewardStage1, 5);
    EXPECT_EQ(p.config.totalRewardStage2, 4000);

    // A bad day fails before anything of the schedule is assigned.
    const Parsed day = ParseEvent(R"("schedule":{"daysOfWeek":["MON","Someday"],"startTime":"10:30"})");
    ASSERT_EQ(day.warnings.size(), 1u);
    EXPECT_EQ(day.warnings[0], "schedule: 'Someday' is not a day of the week");
    // All days are parsed before the list is assigned, so the valid MON does not replace the
    // built-in days, and the valid start time after it is not reached.
    EXPECT_EQ(day.config.scheduleDays, SwampQuestConfig{}.scheduleDays);
    EXPECT_EQ(day.config.scheduleStartMinutes, 0);
}

TEST(SwampQuestConfigTest, ParseDayReadsShortLongAndNumberedDays) {
    struct Case {
        const char* raw;
        DayOfWeek day;
    };
    // Numbers run from 0 for Sunday to 6 for Saturday. Names match in full or as three letters, in
    // any case and with spaces around them.
    const Case cases[] = {
        {"SUN", DayOfWeek::Sunday},     {"mon", DayOfWeek::Monday},        {" tue\t", DayOfWeek::Tuesday},
        {"Wednesday", DayOfWeek::Wednesday}, {"THURSDAY", DayOfWeek::Thursday}, {"fRiDaY", DayOfWeek::Friday},
        {"6", DayOfWeek::Saturday},     {" 0 ", DayOfWeek::Sunday},        {"1", DayOfWeek::Monday},
    };
    for (const Case& c : cases) EXPECT_EQ(Parser::ParseDay(c.raw), c.day) << c.raw;
    // Neither a shorter piece of a name nor a longer word passes, and a number must be a plain
    // digit in range. The exception is what the schedule reader turns into its warning.
    for (const char* bad : {"", "  ", "MO", "Mondays", "7", "-1", "1.0", "Lundi"})
        EXPECT_THROW(Parser::ParseDay(bad), platform::FormatException) << bad;
}

// The space form is UTC on every device; a "T" text is at its offset, or on the device's clock.
TEST_F(SwampQuestZoneTest, StartTimesAtTwoZones) {
    struct Case {
        const char* text;
        int64_t atPlus7;
        int64_t atMinus5;
        bool notice;
    };
    const int64_t h = 3600;
    // Only the "T" text without an offset depends on the device: midnight at +7 is seven hours
    // earlier in UTC, at -5 five hours later. It is also the only row that gives a notice.
    const Case cases[] = {
        {"2026-10-26 00:00:00", kDefaultStart, kDefaultStart, false},
        {"2026-10-26 10:30", kDefaultStart + 10 * h + 1800, kDefaultStart + 10 * h + 1800, false},
        {"2026-10-26 00:00:00+02:00", kDefaultStart - 2 * h, kDefaultStart - 2 * h, false},
        {"2026-10-26T00:00:00", kDefaultStart - 7 * h, kDefaultStart + 5 * h, true},
        {"2026-10-26T00:00:00Z", kDefaultStart, kDefaultStart, false},
        {"2026-10-26T03:00:00+03:00", kDefaultStart, kDefaultStart, false},
        {"2026-10-26T00:00:00-01:00", kDefaultStart + h, kDefaultStart + h, false},
    };
    for (const Case& c : cases) {
        for (int zone : {7, -5}) {
            UseOffset(zone);
            const Parsed p = ParseEvent(std::string(R"("realStartTime":")") + c.text + "\"");
            EXPECT_TRUE(p.warnings.empty()) << c.text;
            EXPECT_EQ(p.config.realStartTimeUtc, zone == 7 ? c.atPlus7 : c.atMinus5) << c.text << " at " << zone;
            EXPECT_EQ(p.notices.size(), c.notice ? 1u : 0u) << c.text;
        }
    }
    // The number is the right start in Unix seconds, yet it is refused: the field has to be text.
    EXPECT_EQ(ParseEvent(R"("realStartTime":1792972800)").warnings.size(), 1u);
}

class SwampQuestRemoteConfigTest : public SwampQuestZoneTest {
  protected:
    void TearDown() override {
        // The engine goes first, then the services, then the base class restores the zone. The
        // base call must be written out, since this override replaces it.
        engine.reset();
        platform::Services::Reset();
        SwampQuestZoneTest::TearDown();
    }
    void Start(const std::string& rows) { engine = test::EngineWithTable(data.path(), resources.path(), rows); }
    // Writes to the device store under the configuration key, which stands in for a value fetched
    // from remote.
    void Remote(const std::string& json) { engine->Store()->SetString("swamp_quest", json); }

    static constexpr const char* kBothRows =
        R"({"VariableName": "timed_swamp_quest_option", "Type": 1, "DefaultValue": "true"},)"
        R"({"VariableName": "swamp_quest", "Type": 2, "DefaultValue": ""})";

    // The folders are declared before the engine and so are destroyed after it.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(SwampQuestRemoteConfigTest, TheSwitchIsOnUnlessADeclaredSwitchSaysOff) {
    Start(R"({"VariableName": "other", "Type": 1, "DefaultValue": "false"})");
    CvDataRemoteConfig remote(SwampQuestDefinitions::List()[0]);
    EXPECT_TRUE(remote.IsEnabled());
    EXPECT_EQ(remote.Load(), SwampQuestConfig{});  // an undeclared JSON key: the built-in configuration
    engine->Store()->SetString("swamp_quest", R"({"eventType":"timed_swamp_quest","unlockLevel":3})");
    // The stored text is sound, but the table has no row for its key, so the value is not used and
    // the level stays 12.
    EXPECT_EQ(remote.Load().unlockLevel, 12);
    // The first engine and its services must be gone before Start builds the second one in the
    // same folders.
    engine.reset();
    platform::Services::Reset();

    Start(kBothRows);
    CvDataRemoteConfig declared(SwampQuestDefinitions::List()[0]);
    EXPECT_TRUE(declared.IsEnabled());
    // The reader made before this change answers differently after it, so the switch is looked up
    // at each call and not remembered.
    engine->Store()->SetInt("timed_swamp_quest_option", 0);
    EXPECT_FALSE(declared.IsEnabled());
    Remote(R"({"eventType":"timed_swamp_quest","unlockLevel":3})");
    // The switch is off at this point and the configuration still loads: IsEnabled and Load are
    // independent, so callers have to ask both.
    EXPECT_EQ(declared.Load().unlockLevel, 3);
}

TEST_F(SwampQuestRemoteConfigTest, EachBrokenTextIsLoggedOnce) {
    Start(kBothRows);
    CvDataRemoteConfig remote(SwampQuestDefinitions::List()[0]);
    // unlockLevel stands before realDuration in the text, while the expected warning names
    // realDuration first. That shows the order comes from the readers.
    const std::string broken = R"({"eventType":"timed_swamp_quest","unlockLevel":"x","realDuration":2})";
    Remote(broken);
    EXPECT_EQ(remote.Load(), SwampQuestConfig{});
    EXPECT_EQ(log->CountContaining("[SwampQuest] RC swamp_quest fallback to default: realDuration: "), 1);
    EXPECT_EQ(log->CountContaining("; unlockLevel: "), 1);  // joined in reader order
    remote.Load();
    // Both failures share one log line, and loading the same text again adds none.
    EXPECT_EQ(log->Count(platform::LogType::Warning), 1);

    Remote("{");
    remote.Load();
    EXPECT_EQ(log->CountContaining("[SwampQuest] RC swamp_quest fallback to default: invalid json: "), 1);
    // Only the last text warned about is remembered. The "{" in between replaced it, so this one
    // is logged a second time.
    Remote(broken);  // changed back: a different text from the last one warned about
    remote.Load();
    EXPECT_EQ(log->CountContaining("fallback to default: realDuration: "), 2);

    // A zone-less "T" start is applied, and said once per text.
    log->Clear();
    UseOffset(2);
    Remote(R"({"eventType":"timed_swamp_quest","realStartTime":"2026-10-26T00:00:00"})");
    // Midnight at +2 is 22:00 UTC the day before, hence 7200 seconds less.
    EXPECT_EQ(remote.Load().realStartTimeUtc, kDefaultStart - 7200);
    remote.Load();
    EXPECT_EQ(log->CountContaining("[SwampQuest] RC swamp_quest: realStartTime 2026-10-26T00:00:00 has no offset"), 1);
    // The value was applied, so the message must not claim a fallback to the defaults.
    EXPECT_EQ(log->CountContaining("fallback to default"), 0);
}

// The shipped row is the built-in configuration written out, in the zone-free form.
TEST_F(SwampQuestRemoteConfigTest, TheShippedRowsAreTheBuiltInConfiguration) {
    std::string shipped;
    bool toggleOn = false;
    for (const auto& row : CV_RemoteConfig::BuiltInData()) {
        if (row.VariableName == "swamp_quest") shipped = row.DefaultValue;
        if (row.VariableName == "timed_swamp_quest_option")
            toggleOn = row.Type == RemoteConfigData::DATA_TYPE::BOOLEAN && row.DefaultValue == "true";
    }
    EXPECT_TRUE(toggleOn);
    ASSERT_FALSE(shipped.empty());
    // A start time that depended on the device's zone would give two different results here and
    // leave a notice.
    for (int zone : {9, -8}) {
        UseOffset(zone);
        const Parsed p = ParseText(shipped);
        EXPECT_TRUE(p.warnings.empty());
        EXPECT_TRUE(p.notices.empty());
        EXPECT_EQ(p.config, SwampQuestConfig{}) << zone;
    }
    // A changed default must show: the row really sets each remote field.
    SwampQuestConfig other;
    // Each value must differ from the built-in one. A field missing from the shipped row would
    // then keep the value set here and break the comparison below, whereas parsing over the
    // built-in values would hide the gap.
    other.realStartTimeUtc = 1;
    other.scheduleDays = {DayOfWeek::Tuesday};
    other.scheduleStartMinutes = 5;
    other.realDurationDays = 4;
    other.unlockLevel = 1;
    // Eight entries, one per milestone, so each position has to be overwritten by the row.
    other.milestones1.assign(8, 1);
    other.milestones2.assign(8, 1);
    other.totalRewardStage1 = other.totalRewardStage2 = 1;
    EXPECT_EQ(Parser::Parse(shipped, kType, &other, nullptr), SwampQuestConfig{});
}

}  // namespace
