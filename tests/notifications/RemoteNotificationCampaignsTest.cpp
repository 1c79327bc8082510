// Remote campaigns: the text, the send windows on the local clock (fixed zones east and west and
// one with a daylight-saving change), catalogue lookups, pairing of event starts and ends, and the
// candidates handed to the planner.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "notifications/LocalNotificationOpenTracking.h"
#include "notifications/RemoteNotificationCampaigns.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeZoneInfo.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Campaigns = RemoteNotificationCampaigns;
using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;
using platform::TimeZoneInfo;

constexpr int64_t kHour = TimeSpan::TicksPerHour;
// A free campaign's texts and tier: its windows need no catalogue entry.
const std::string kFree = R"(,"title":"T","body":"B","noti_tier":"liveops")";

// Only tags the figures as local and converts nothing: they mean the wall clock of whichever zone
// the test has set.
DateTime Local(int y, int mo, int d, int h, int mi = 0) {
    return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Local);
}
// Conversions of these values use the zone in force when ToLocalTime is called, so the same
// instant gives different local figures after UseOffset.
DateTime Utc(int y, int mo, int d, int h, int mi = 0) {
    return DateTime(y, mo, d, h, mi, 0, DateTimeKind::Utc);
}

// +01:00, and +02:00 from 2026-03-29 01:00 UTC to 2026-10-25 01:00 UTC (clocks forward at 02:00
// local, back at 03:00 local).
class DaylightZone : public TimeZoneInfo {
  public:
    std::string Id() const override { return "Test/Daylight"; }
    TimeSpan BaseUtcOffset() const override { return TimeSpan(kHour); }
    // The range includes its start and excludes its end. 00:59 UTC on 29 March gives 01:59 local,
    // and 01:00 UTC already gives 03:00.
    TimeSpan GetUtcOffsetFromUtc(int64_t utc) const override {
        return TimeSpan(utc >= DateTime(2026, 3, 29, 1, 0, 0).Ticks() &&
                                utc < DateTime(2026, 10, 25, 1, 0, 0).Ticks()
                            ? 2 * kHour
                            : kHour);
    }
    // Works from wall-clock time, where two hours are special: 02:30 on 29 March does not exist
    // and 02:30 on 25 October occurs twice. Both read as +01:00, so the October one means 01:30
    // UTC.
    TimeSpan GetUtcOffsetFromLocal(int64_t local) const override {
        // The skipped hour and the repeated one take the standard offset.
        return TimeSpan(local >= DateTime(2026, 3, 29, 3, 0, 0).Ticks() &&
                                local < DateTime(2026, 10, 25, 2, 0, 0).Ticks()
                            ? 2 * kHour
                            : kHour);
    }
};

class RemoteNotificationCampaignsTest : public ::testing::Test {
  protected:
    // A fixed +07:00 is the default for each test, so the expected local times do not depend on
    // the machine. Tests that need another zone replace it themselves.
    void SetUp() override { UseOffset(7); }
    // The local zone is global to the process; passing null withdraws the test's choice so that
    // later suites do not inherit it.
    void TearDown() override { TimeZoneInfo::SetLocal(nullptr); }
    static void UseOffset(int hours) {
        TimeZoneInfo::SetLocal(TimeZoneInfo::CreateFixed(TimeSpan(hours * kHour)));
    }

    // One campaign from the members of its JSON object.
    static RemoteNotificationCampaign One(const std::string& members) {
        // The members are pasted between braces as they are. Pieces joined by callers must
        // therefore bring their own commas, which is why some strings below begin or end with one.
        const auto list = Campaigns::Parse("{\"campaigns\":[{" + members + "}]}");
        EXPECT_EQ(list.size(), 1u) << members;
        // EXPECT records a failure but goes on, so an empty list must not be indexed here.
        return list.empty() ? RemoteNotificationCampaign{} : list[0];
    }
    // Runs the whole path from JSON text to planner candidates. The default level of 100 lies
    // above each level_start used with it, and the last parameter holds ids already taken by other
    // sources.
    static std::vector<NotificationCandidate> Candidates(
        const std::string& campaignsJson, DateTime exit, int32_t level = 100,
        const std::unordered_set<std::string>& existing = {}) {
        return Campaigns::ToCandidates(Campaigns::Parse("{\"campaigns\":[" + campaignsJson + "]}"), exit,
                                       existing, level);
    }
    // Builds a campaign with a single fixed window. The extra members go in unchanged and must
    // start with a comma, and nothing is escaped, so a caller wanting a tab has to pass the JSON
    // escape.
    static std::string Once(const std::string& category, const std::string& id, const std::string& from,
                            const std::string& until, const std::string& more = "") {
        return "{\"noti_category\":\"" + category + "\",\"noti_id\":\"" + id + "\",\"send_from_utc\":\"" +
               from + "\",\"send_until_utc\":\"" + until + "\"" + more + "}";
    }

    // Counts cover everything logged since the fixture was built or last cleared, so tests that
    // loop over rows clear it for each row.
    platform::ScopedLogCapture log;
};

TEST_F(RemoteNotificationCampaignsTest, ParseGivesTheCampaignsOrNoneWithOneWarningForBrokenText) {
    struct Case {
        const char* text;
        size_t campaigns;
        bool warns;
    };
    // Empty text and a missing or null list mean no campaigns and are no error. Unknown members
    // are ignored. Text that does not parse, or a root that is an array, gives an empty list and
    // one warning.
    const Case cases[] = {
        {"", 0, false},
        {"{}", 0, false},
        {R"({"version":3,"campaigns":null})", 0, false},
        {R"({"version":3,"extra":1,"campaigns":[{"noti_id":"a"},{"noti_category":"b","level_start":4}]})", 2,
         false},
        {"not json", 0, true},
        {R"({"campaigns":[)", 0, true},
        {"[1,2]", 0, true},
    };
    for (const Case& c : cases) {
        log->Clear();
        EXPECT_EQ(Campaigns::Parse(c.text).size(), c.campaigns) << c.text;
        EXPECT_EQ(log->CountContaining("[LocalNotification] local_push_campaigns is not valid JSON"),
                  c.warns ? 1 : 0)
            << c.text;
    }
    // Sizes alone would pass with default values, so one field is checked for its content.
    EXPECT_EQ(Campaigns::Parse(R"({"campaigns":[{"noti_category":"b","level_start":4}]})")[0].level_start, 4);
}

TEST_F(RemoteNotificationCampaignsTest, ParseRemoteReadsTheRemoteValue) {
    test::TempDir data, resources;
    auto engine =
        test::EngineWithTable(data.path(), resources.path(),
                              R"({"VariableName": "local_push_campaigns", "Type": 2, "DefaultValue": ""})");
    // The table's default is empty text, which must read as no campaigns and not as broken JSON.
    EXPECT_TRUE(Campaigns::ParseRemote().empty());
    // Takes effect at the next call, so the value has to be read from the store each time. The
    // campaign has no id and is still returned: parsing the text does not filter, ParseOne does.
    engine->Store()->SetString(Campaigns::RcKey, R"({"campaigns":[{"noti_category":"Card Album"}]})");
    EXPECT_EQ(Campaigns::ParseRemote().size(), 1u);
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
    // This engine belongs to the test and not to the fixture, so it is closed here, before its
    // temporary directories go out of scope.
    engine.reset();
    platform::Services::Reset();
}

TEST_F(RemoteNotificationCampaignsTest, SplitNotiIdCollapsesWhiteSpaceAndSplitsOnlyTheEventPrefixes) {
    struct Case {
        const char* raw;
        const char* base;
        const char* suffix;
    };
    // White space is trimmed and collapsed before the prefix is looked at. "  Event starts  \t
    // week 2 " becomes "Event starts week 2", and the part after the prefix and its space is "week
    // 2". Other ids keep their full text as the base, even when they end in a number.
    const Case cases[] = {
        {"Event starts ss3", "Event starts", "ss3"},
        {"  Event starts  \t week 2 ", "Event starts", "week 2"},
        {"Event starts", "Event starts", ""},
        {"Event end", "Event end", ""},
        {"Event end ss3", "Event end", "ss3"},
        {"Event startsss3", "Event startsss3", ""},    // no space after the prefix
        {"event starts ss3", "event starts ss3", ""},  // ordinal
        {"Mid-season 2", "Mid-season 2", ""},
        {"First  100   level", "First 100 level", ""},
        {"", "", ""},
        {"   ", "", ""},
    };
    for (const Case& c : cases) {
        const auto [base, suffix] = Campaigns::SplitNotiId(c.raw);
        EXPECT_EQ(base, c.base) << '"' << c.raw << '"';
        EXPECT_EQ(suffix, c.suffix) << '"' << c.raw << '"';
    }
}

TEST_F(RemoteNotificationCampaignsTest, TryParseUtcReadsTheSubsetAsUtcAndGivesLocalTime) {
    struct Case {
        const char* text;
        bool ok;
        DateTime local;  // at UTC+7
    };
    // A written offset is taken off first and the local one added after. 20:30 at -05:00 is 01:30
    // UTC on the next day, which is 08:30 at UTC+7. A fraction of .5 seconds is 5,000,000 ticks of
    // 100 ns. 29 February is accepted in 2024 and refused in 2026, which is no leap year.
    const Case cases[] = {
        {"2026-03-01T10:00:00Z", true, Local(2026, 3, 1, 17)},
        {"2026-03-01T10:00:00", true, Local(2026, 3, 1, 17)},  // no zone: UTC
        {" 2026-03-01 10:00 ", true, Local(2026, 3, 1, 17)},
        {"2026-03-01T10:00:00+07:00", true, Local(2026, 3, 1, 10)},
        {"2026-03-01T10:00:00-05:00", true, Local(2026, 3, 1, 22)},
        {"2026-03-01T20:30:00-05:00", true, Local(2026, 3, 2, 8, 30)},
        {"2026-03-01", true, Local(2026, 3, 1, 7)},
        {"2026-03-01T10:00:00.5z", true, Local(2026, 3, 1, 17) + TimeSpan(5'000'000)},
        {"2024-02-29T00:00Z", true, Local(2024, 2, 29, 7)},
        {"", false, {}},
        {"tomorrow", false, {}},
        {"2026-02-29T10:00:00Z", false, {}},
        {"2026-03-01T24:00:00Z", false, {}},
        {"2026-03-01T10:60Z", false, {}},
        {"2026-03-01T10:00:00+15:00", false, {}},
        {"2026-03-01T10:00:00+0700", false, {}},
        {"2026-3-1T10:00:00Z", false, {}},
        {"2026-03-01T10:00:00.Z", false, {}},
        {"2026-03-01T10:00:00Zjunk", false, {}},
        {"0001-01-01T00:00:00+01:00", false, {}},  // before the calendar
    };
    for (const Case& c : cases) {
        const auto parsed = Campaigns::TryParseUtc(c.text);
        // ASSERT, because the parsed value is dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        // Refused rows carry a default time that means nothing and must not be compared.
        if (!c.ok) continue;
        EXPECT_EQ(parsed->Ticks(), c.local.Ticks()) << c.text << " read " << parsed->ToString("o");
        // The kind matters as much as the ticks: a local time marked as UTC would be shifted a
        // second time by a later conversion.
        EXPECT_EQ(parsed->Kind(), DateTimeKind::Local) << c.text;
    }
}

TEST_F(RemoteNotificationCampaignsTest, TierAndWeekdayWords) {
    // Tier words are trimmed and matched without regard to case. Inner spaces are not collapsed,
    // unlike in SplitNotiId, so "new  level" with two spaces is unknown.
    EXPECT_EQ(Campaigns::TryParseTier(" LiveOps "), NotificationTier::LiveOpsPush);
    EXPECT_EQ(Campaigns::TryParseTier("IAP Deal"), NotificationTier::IapDeal);
    EXPECT_EQ(Campaigns::TryParseTier("new level"), NotificationTier::LevelPush);
    EXPECT_EQ(Campaigns::TryParseTier("new  level"), std::nullopt);
    EXPECT_EQ(Campaigns::TryParseTier("  "), std::nullopt);

    struct Case {
        const char* text;
        std::optional<platform::DayOfWeek> day;
    };
    // Accepts the three-letter form or the full name in any case, with outer spaces trimmed. Forms
    // in between, such as "Thurs", are refused.
    const Case cases[] = {
        {"mon", platform::DayOfWeek::Monday},
        {" Thursday ", platform::DayOfWeek::Thursday},
        {"SUN", platform::DayOfWeek::Sunday},
        {"saturday", platform::DayOfWeek::Saturday},
        {"Mo", std::nullopt},
        {"Thurs", std::nullopt},
        {"", std::nullopt},
        {"Mondays", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Campaigns::TryParseWeekday(c.text), c.day) << c.text;
}

TEST_F(RemoteNotificationCampaignsTest, QuietHoursPushTheLastSendingMomentToTwentyTwo) {
    struct Case {
        DateTime until;
        DateTime sendUntil;
    };
    // The quiet hours include 22:00 and exclude 08:00. A time from 22:00 on moves to 22:00 of the
    // next day, one before 08:00 to 22:00 of the same day, and the rest stay as they are. 23:00 on
    // 28 February shows that the step to the next day crosses the month.
    const Case cases[] = {
        {Local(2026, 3, 1, 23, 30), Local(2026, 3, 2, 22)},
        {Local(2026, 3, 1, 22), Local(2026, 3, 2, 22)},
        {Local(2026, 3, 1, 3), Local(2026, 3, 1, 22)},
        {Local(2026, 3, 1, 0), Local(2026, 3, 1, 22)},
        {Local(2026, 3, 1, 7, 59), Local(2026, 3, 1, 22)},
        {Local(2026, 3, 1, 8), Local(2026, 3, 1, 8)},
        {Local(2026, 3, 1, 21, 59), Local(2026, 3, 1, 21, 59)},
        {Local(2026, 2, 28, 23), Local(2026, 3, 1, 22)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Campaigns::PendQuietHoursEnd(c.until), c.sendUntil) << c.until.ToString("o");
    }
}

TEST_F(RemoteNotificationCampaignsTest, CatalogueCampaignTakesTheEntryItsTierAndTheSuffixedTrackingName) {
    // 03:00Z is 10:00 at UTC+7; 15:00Z is 22:00, sendable until 22:00 the next day.
    const auto parsed = Campaigns::ParseOne(
        One(R"("noti_category":" Card Album ","noti_id":"Event starts ss3","send_from_utc":"2026-03-02T03:00:00Z",)"
            R"("send_until_utc":"2026-03-05T15:00:00Z","level_start":12)"),
        Local(2026, 3, 1, 12));
    // The checks below index the first element, so a wrong count has to stop the test here.
    ASSERT_EQ(parsed.size(), 1u);
    const auto& p = parsed[0];
    ASSERT_NE(p.Entry, nullptr);
    // This suffix has a catalogue entry of its own, which is chosen over the plain "Event starts"
    // entry.
    EXPECT_EQ(p.Id, "card_start_ss3");
    EXPECT_EQ(p.Tier, NotificationTier::LiveOpsPush);
    EXPECT_EQ(p.Category, "Card Album");
    EXPECT_EQ(p.BaseId, "Event starts");
    EXPECT_EQ(p.Suffix, "ss3");
    EXPECT_EQ(p.From, Local(2026, 3, 2, 10));
    EXPECT_EQ(p.Until, Local(2026, 3, 5, 22));
    // The window closes at 22:00, which is already quiet, so the last sending moment moves a day
    // on. Until keeps the real closing time, and the event's end is taken from that.
    EXPECT_EQ(p.SendUntil, Local(2026, 3, 6, 22));
    // Until PairEventWindows has run, the event's span is simply the campaign's own window.
    EXPECT_EQ(p.EventStart, p.From);
    EXPECT_EQ(p.EventEnd, p.Until);
    EXPECT_EQ(p.LevelStart, 12);
    // Category, base and suffix are joined in lower case with underscores for spaces.
    EXPECT_EQ(p.TrackingName, "card_album_event_starts_ss3");
    // Unset texts leave the wording to the catalogue entry.
    EXPECT_FALSE(p.Title.has_value());
    EXPECT_FALSE(p.Body.has_value());
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
}

TEST_F(RemoteNotificationCampaignsTest, CatalogueLookupsTiersAndDrops) {
    // Starts with a comma because it is appended to each row's members.
    const std::string window =
        R"(,"send_from_utc":"2026-03-02T03:00:00Z","send_until_utc":"2026-03-02T10:00:00Z")";
    struct Case {
        const char* members;
        const char* id;  // "" when dropped
        // Checked only for rows that keep their campaign; in dropped rows the value is a filler.
        NotificationTier tier;
        const char* warning;  // "" for none
    };
    // A known noti_tier overrides the entry's tier, and an unknown one falls back to it with a
    // warning. The "New level" row has both texts and a tier and is still dropped: once the
    // catalogue knows the campaign, it is not treated as a free one.
    const Case cases[] = {
        // The suffix has no entry of its own: the base's entry.
        {R"("noti_category":"Card Album","noti_id":"Event starts  week 2")", "card_start",
         NotificationTier::LiveOpsPush, ""},
        {R"("noti_category":"Piggy Bank","noti_id":"Event end")", "piggy_last", NotificationTier::IapDeal,
         ""},
        {R"("noti_category":"Piggy Bank","noti_id":"Event end","noti_tier":"LiveOps")", "piggy_last",
         NotificationTier::LiveOpsPush, ""},
        {R"("noti_category":"Piggy Bank","noti_id":"Event end","noti_tier":"urgent")", "piggy_last",
         NotificationTier::IapDeal, "[LocalNotification] campaign noti_tier 'urgent' unknown, using IapDeal"},
        {R"("noti_category":"Halloween Pass","noti_id":"Mid-season")", "hpass_mid",
         NotificationTier::LiveOpsPush, ""},
        // Entries that are no event start, end or mid-season of a live-ops or deal category.
        {R"("noti_category":"Swamp Quest","noti_id":"Event starts")", "", NotificationTier::ChurnLong, ""},
        {R"("noti_category":"Card Album","noti_id":"1")", "", NotificationTier::ChurnLong, ""},
        {R"("noti_category":"New Level Content Release","noti_id":"New level","title":"t","body":"b","noti_tier":"new level")",
         "", NotificationTier::ChurnLong, ""},
        // Without a category or an id: ignored.
        {R"("noti_id":"Event starts")", "", NotificationTier::ChurnLong, ""},
        {R"("noti_category":"Card Album","noti_id":"  ")", "", NotificationTier::ChurnLong, ""},
        // Case-sensitive category.
        {R"("noti_category":"card album","noti_id":"Event starts")", "", NotificationTier::ChurnLong,
         "[LocalNotification] campaign 'card album' / 'Event starts' not in catalog and missing "
         "title/body/noti_tier"},
    };
    for (const Case& c : cases) {
        log->Clear();
        const auto parsed = Campaigns::ParseOne(One(c.members + window), Local(2026, 3, 1, 12));
        // An empty id stands for a dropped campaign. Some rows are dropped silently and others
        // with a warning, so warnings are checked separately below.
        if (std::string(c.id).empty()) {
            EXPECT_TRUE(parsed.empty()) << c.members;
        } else {
            ASSERT_EQ(parsed.size(), 1u) << c.members;
            EXPECT_EQ(parsed[0].Id, c.id) << c.members;
            EXPECT_EQ(parsed[0].Tier, c.tier) << c.members;
        }
        const auto warnings = log->Count(platform::LogType::Warning);
        if (std::string(c.warning).empty()) {
            EXPECT_EQ(warnings, 0) << c.members;
        } else {
            // Exactly one warning, so a campaign that fails for several reasons at once is still
            // reported a single time.
            EXPECT_EQ(warnings, 1) << c.members;
            EXPECT_TRUE(log->Contains(platform::LogType::Warning, c.warning)) << c.members;
        }
    }
}

TEST_F(RemoteNotificationCampaignsTest, FreeCampaignNeedsBothTextsAndATier) {
    const std::string window =
        R"(,"send_from_utc":"2026-03-02T03:00:00Z","send_until_utc":"2026-03-02T10:00:00Z")";
    const auto parsed = Campaigns::ParseOne(
        One(R"("noti_category":"Spring Sale","noti_id":"Day 1","title":"Sale!","body":"Half off","noti_tier":"iap deal")" +
            window),
        Local(2026, 3, 1, 12));
    ASSERT_EQ(parsed.size(), 1u);
    // No entry marks a free campaign, which has to bring its own texts and tier.
    EXPECT_EQ(parsed[0].Entry, nullptr);
    EXPECT_EQ(parsed[0].TrackingName, "spring_sale_day_1");
    // Free campaigns get their id from the tracking name with "rc_" in front, as there is no entry
    // to supply one.
    EXPECT_EQ(parsed[0].Id, "rc_spring_sale_day_1");
    EXPECT_EQ(parsed[0].Tier, NotificationTier::IapDeal);
    EXPECT_EQ(parsed[0].Title, "Sale!");
    EXPECT_EQ(parsed[0].Body, "Half off");

    // The rows lack the body, the tier, and a tier that can be read. An unknown tier is fatal here
    // because there is no catalogue tier to fall back on.
    const char* missing[] = {
        R"("noti_category":"Spring Sale","noti_id":"Day 1","title":"Sale!","noti_tier":"iap deal")",
        R"("noti_category":"Spring Sale","noti_id":"Day 1","title":"Sale!","body":"Half off")",
        R"("noti_category":"Spring Sale","noti_id":"Day 1","title":"Sale!","body":"Half off","noti_tier":"vip")",
    };
    for (const char* members : missing) {
        log->Clear();
        EXPECT_TRUE(Campaigns::ParseOne(One(members + window), Local(2026, 3, 1, 12)).empty()) << members;
        EXPECT_TRUE(
            log->Contains(platform::LogType::Warning,
                          "[LocalNotification] campaign 'Spring Sale' / 'Day 1' not in catalog and missing "
                          "title/body/noti_tier"))
            << members;
    }

    // A catalogue campaign with one text keeps the catalogue's texts.
    const auto halfText = Campaigns::ParseOne(
        One(R"("noti_category":"Card Album","noti_id":"Event end","title":"Own")" + window),
        Local(2026, 3, 1, 12));
    ASSERT_EQ(halfText.size(), 1u);
    // Own texts apply only as a pair, so a title without a body is left out and does not mix with
    // the catalogue's body.
    EXPECT_FALSE(halfText[0].Title.has_value());
}

TEST_F(RemoteNotificationCampaignsTest, ScheduleTypesAndTheirInvalidForms) {
    // Ends with a comma, so each schedule below is appended without one.
    const std::string head =
        R"("noti_category":"Spring Sale","noti_id":"Day 1","title":"T","body":"B","noti_tier":"liveops",)";
    const char* good = R"({"send_from_utc":"2026-03-02T03:00:00Z","send_until_utc":"2026-03-02T10:00:00Z"})";
    struct Case {
        std::string schedule;
        size_t windows;
        // Counts a warning for each bad send, while the flag below stands for one warning about
        // the schedule as a whole.
        int sendWarnings;
        bool invalid;
    };
    // With "dates" the bad sends are skipped one by one and the good ones stay: the null and the
    // zero-length send give two warnings and leave one window. If no send is left, the schedule is
    // invalid as well. A blank type means the single window, but an unknown type such as "weekly"
    // is refused even with good times. Two equal sends stay two windows.
    const Case cases[] = {
        {R"("schedule_type":" Dates ","sends":[)" + std::string(good) + "," + good + "]", 2, 0, false},
        {R"("schedule_type":"dates","sends":[)" + std::string(good) +
             R"(,null,{"send_from_utc":"2026-03-02T10:00:00Z","send_until_utc":"2026-03-02T10:00:00Z"}])",
         1, 2, false},
        {R"("schedule_type":"dates","sends":[{"send_from_utc":"x","send_until_utc":"y"}])", 0, 1, true},
        {R"("schedule_type":"dates")", 0, 0, true},
        {R"("schedule_type":"weekly","send_from_utc":"2026-03-02T03:00:00Z","send_until_utc":"2026-03-02T10:00:00Z")",
         0, 0, true},
        {R"("schedule_type":" ","send_from_utc":"2026-03-02T03:00:00Z","send_until_utc":"2026-03-02T10:00:00Z")",
         1, 0, false},
        {R"("send_from_utc":"2026-03-02T10:00:00Z","send_until_utc":"2026-03-02T03:00:00Z")", 0, 0, true},
        {R"("send_from_utc":"2026-03-02T10:00:00Z")", 0, 0, true},
    };
    for (const Case& c : cases) {
        log->Clear();
        const auto parsed = Campaigns::ParseOne(One(head + c.schedule), Local(2026, 3, 1, 12));
        EXPECT_EQ(parsed.size(), c.windows) << c.schedule;
        EXPECT_EQ(log->CountContaining(
                      "[LocalNotification] campaign 'Spring Sale' / 'Day 1' has an invalid send window"),
                  c.sendWarnings)
            << c.schedule;
        EXPECT_EQ(log->CountContaining(
                      "[LocalNotification] campaign 'Spring Sale' / 'Day 1' has an invalid schedule"),
                  c.invalid ? 1 : 0)
            << c.schedule;
    }
}

// Mondays and Thursdays at 09:30 UTC, two hours, every second week from the start date's week.
const std::string kRecurring =
    R"("noti_category":"Spring Sale","noti_id":"Weekly","schedule_type":"recurring","weekdays":["mon","Thursday"],)"
    R"("time_utc":"9:30","window_hours":2,"every_weeks":2,"start_date_utc":"2026-03-04")" +
    kFree;

TEST_F(RemoteNotificationCampaignsTest, RecurringWindowsFollowTheWeekdaysTheCadenceAndTheLocalZone) {
    // 2026-03-04 is a Wednesday; its week starts on Monday 03-02.
    const DateTime exit = Local(2026, 3, 10, 12);
    // The hour and minute are what 09:30 UTC reads on that zone's clock: 16:30 at +7 and 04:30 at
    // -5.
    struct Zone {
        int offset;
        int localHour;
        int localMinute;
    };
    for (const Zone zone : {Zone{7, 16, 30}, Zone{-5, 4, 30}}) {
        UseOffset(zone.offset);
        const auto parsed = Campaigns::ParseOne(One(kRecurring), exit);
        std::vector<DateTime> from;
        for (const auto& p : parsed) {
            // Converted back while the same zone is in force, so one list of UTC times serves both
            // zones.
            from.push_back(p.From.ToUniversalTime());
            EXPECT_EQ(p.Until - p.From, TimeSpan(2 * kHour));
            EXPECT_EQ(p.From.Hour(), zone.localHour) << zone.offset;
            EXPECT_EQ(p.From.Minute(), zone.localMinute);
        }
        // The start week's Monday (03-02) is before the start date; then Thursday 03-05 and the
        // Mondays and Thursdays of every second week, to 35 days after the exit's UTC date.
        const std::vector<DateTime> expected = {
            Utc(2026, 3, 5, 9, 30),  Utc(2026, 3, 16, 9, 30), Utc(2026, 3, 19, 9, 30),
            Utc(2026, 3, 30, 9, 30), Utc(2026, 4, 2, 9, 30),  Utc(2026, 4, 13, 9, 30),
        };
        // The exit's UTC date is 10 March in both zones, and 35 days later is 14 April: Monday 13
        // April is in and Thursday 16 April is out. The window of 5 March is listed although it
        // closed before the exit, since ParseOne does not drop past windows; ToCandidates does.
        EXPECT_EQ(from, expected) << "UTC" << zone.offset;
    }
}

TEST_F(RemoteNotificationCampaignsTest, RecurringLooksThirtyFiveDaysBackAndAheadAndStopsAtTheEndDate) {
    UseOffset(-5);
    const std::string weekly =
        R"("noti_category":"Spring Sale","noti_id":"Weekly","schedule_type":"recurring","weekdays":["Wed"],)"
        R"("time_utc":"23:00","window_hours":1.5,"start_date_utc":"2020-01-01")" +
        kFree;
    // 2026-03-10 22:00 at UTC-5 is 03-11 03:00 UTC: back to 02-04, ahead to 04-15 (all Wednesdays).
    const auto parsed = Campaigns::ParseOne(One(weekly), Local(2026, 3, 10, 22));
    // The Wednesdays from 4 February to 15 April, both included, make 11. Counting from the exit's
    // local date of 10 March would move both bounds a day back and lose the last one.
    ASSERT_EQ(parsed.size(), 11u);
    EXPECT_EQ(parsed.front().From.ToUniversalTime(), Utc(2026, 2, 4, 23));
    EXPECT_EQ(parsed.back().From.ToUniversalTime(), Utc(2026, 4, 15, 23));
    // A fractional length is kept to the minute: 1.5 hours are 90 minutes.
    EXPECT_EQ(parsed.front().Until - parsed.front().From, TimeSpan(90 * TimeSpan::TicksPerMinute));

    const auto ended =
        Campaigns::ParseOne(One(weekly + R"(,"end_date_utc":"2026-03-11")"), Local(2026, 3, 10, 22));
    // The end date itself still counts: from 4 February to 11 March there are six Wednesdays, and
    // the last opens at 23:00 on the end date.
    ASSERT_EQ(ended.size(), 6u);
    EXPECT_EQ(ended.back().From.ToUniversalTime(), Utc(2026, 3, 11, 23));

    // A window longer than the calendar closes at its end instead of failing the planning run.
    std::string endless = weekly;
    // Replaces the three characters of "1.5", the only place where the text has them, and leaves
    // the rest of the campaign alone.
    endless.replace(endless.find("1.5"), 3, "1e30");
    const auto huge = Campaigns::ParseOne(One(endless), Local(2026, 3, 10, 22));
    ASSERT_EQ(huge.size(), 11u);
    // The bound is a day short of the calendar's last date because the closing time is shown in
    // local time, five hours behind UTC.
    EXPECT_GT(huge[0].Until, Local(9999, 12, 30, 0));

    // Ended long ago: a valid schedule with no window, and no message.
    log->Clear();
    // No window in range is an ordinary outcome, unlike the broken schedules in the next test,
    // which log a warning.
    EXPECT_TRUE(
        Campaigns::ParseOne(One(weekly + R"(,"end_date_utc":"2020-02-01")"), Local(2026, 3, 10, 22)).empty());
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
}

TEST_F(RemoteNotificationCampaignsTest, InvalidRecurringCampaignsAreDropped) {
    const std::string base =
        R"("noti_category":"Spring Sale","noti_id":"Weekly","schedule_type":"Recurring","start_date_utc":"2026-03-04",)"
        R"("title":"T","body":"B","noti_tier":"liveops",)";
    // Each row breaks one member of a schedule that is otherwise valid. A single unknown weekday
    // spoils the list even beside a good "Mon", and an empty list is no better. The hour may have
    // one digit but the minute needs two, and 24:00 is out of range. The length must be above
    // zero, and the end date may not precede the start or lack its zero padding.
    const char* cases[] = {
        R"("weekdays":["Mo"],"time_utc":"9:30","window_hours":2)",
        R"("weekdays":["Mon","Funday"],"time_utc":"9:30","window_hours":2)",
        R"("weekdays":[],"time_utc":"9:30","window_hours":2)",
        R"("weekdays":["Mon"],"time_utc":"24:00","window_hours":2)",
        R"("weekdays":["Mon"],"time_utc":"9:5","window_hours":2)",
        R"("weekdays":["Mon"],"time_utc":"930","window_hours":2)",
        R"("weekdays":["Mon"],"time_utc":"9:30","window_hours":0)",
        R"("weekdays":["Mon"],"time_utc":"9:30","window_hours":-1)",
        R"("weekdays":["Mon"],"time_utc":"9:30","window_hours":2,"end_date_utc":"2026-03-03")",
        R"("weekdays":["Mon"],"time_utc":"9:30","window_hours":2,"end_date_utc":"2026-3-10")",
    };
    for (const char* members : cases) {
        log->Clear();
        EXPECT_TRUE(Campaigns::ParseOne(One(base + members), Local(2026, 3, 10, 12)).empty()) << members;
        // Checked besides the empty result, because a valid schedule with no window in range is
        // empty too.
        EXPECT_EQ(log->CountContaining("has an invalid schedule"), 1) << members;
    }
    // Built apart from the shared members because those already contain a good start date. Here a
    // time after the date makes it invalid: the start must be a plain date.
    const auto bad =
        One(R"("noti_category":"Spring Sale","noti_id":"Weekly","schedule_type":"recurring",)"
            R"("weekdays":["Mon"],"time_utc":"09:30","window_hours":2,"start_date_utc":"2026-03-04T00:00")" +
            kFree);
    EXPECT_TRUE(Campaigns::ParseOne(bad, Local(2026, 3, 10, 12)).empty());
    // The same with the exact date and a two-digit hour is valid.
    EXPECT_FALSE(
        Campaigns::ParseOne(One(base + R"("weekdays":["Mon"],"time_utc":" 09:30 ","window_hours":2)"),
                            Local(2026, 3, 10, 12))
            .empty());
}

TEST_F(RemoteNotificationCampaignsTest, RecurringWindowsAcrossADaylightSavingChangeConvertEachEndOnItsOwn) {
    TimeZoneInfo::SetLocal(std::make_shared<DaylightZone>());
    const std::string daily =
        R"("noti_category":"Spring Sale","noti_id":"Daily","schedule_type":"recurring",)"
        R"("weekdays":["Sat","Sun","Mon"],"time_utc":"00:30","window_hours":2,"start_date_utc":"2026-03-28",)"
        R"("end_date_utc":"2026-03-30")" +
        kFree;
    // The three days are a Saturday, a Sunday and a Monday, each window running from 00:30 to
    // 02:30 UTC.
    const auto parsed = Campaigns::ParseOne(One(daily), Local(2026, 3, 27, 12));
    ASSERT_EQ(parsed.size(), 3u);
    // Before the change: +01:00.
    EXPECT_EQ(parsed[0].From, Local(2026, 3, 28, 1, 30));
    EXPECT_EQ(parsed[0].Until, Local(2026, 3, 28, 3, 30));
    // The window holds the change: it opens at +01:00 and closes at +02:00.
    EXPECT_EQ(parsed[1].From, Local(2026, 3, 29, 1, 30));
    // 02:30 UTC is 04:30 at the new offset, so the clock shows three hours for a window that lasts
    // two. Adding two hours to the local opening time would give 03:30 and close the window an
    // hour early.
    EXPECT_EQ(parsed[1].Until, Local(2026, 3, 29, 4, 30));
    // After it: +02:00.
    EXPECT_EQ(parsed[2].From, Local(2026, 3, 30, 2, 30));
    EXPECT_EQ(parsed[2].Until, Local(2026, 3, 30, 4, 30));
    // Closing at night: sendable until 22:00 that day.
    EXPECT_EQ(parsed[1].SendUntil, Local(2026, 3, 29, 22));
}

TEST_F(RemoteNotificationCampaignsTest, StartsPairWithTheFirstLaterEndOfTheSameCategoryAndSuffix) {
    const std::string campaigns =
        Once("Spring Sale", "Event starts week 2", "2026-03-05T03:00:00Z", "2026-03-05T05:00:00Z", kFree) +
        "," +
        Once("Spring Sale", "Event starts week 2", "2026-03-02T03:00:00Z", "2026-03-02T05:00:00Z", kFree) +
        "," +
        // Ends before the earlier start opens: never paired.
        Once("Spring Sale", "Event end week 2", "2026-03-01T01:00:00Z", "2026-03-01T02:00:00Z", kFree) + "," +
        Once("Spring Sale", "Event end week 2", "2026-03-09T03:00:00Z", "2026-03-09T05:00:00Z", kFree) + "," +
        // Another suffix and another category: their own groups.
        Once("Spring Sale", "Event end", "2026-03-08T03:00:00Z", "2026-03-08T05:00:00Z", kFree) + "," +
        Once("Autumn Sale", "Event end week 2", "2026-03-07T03:00:00Z", "2026-03-07T05:00:00Z", kFree);
    auto parsed = std::vector<Campaigns::Parsed>();
    // Each campaign here has one window, so positions in the parsed list match the order of the
    // campaigns above. The indexes below rely on that.
    for (const auto& c : Campaigns::Parse("{\"campaigns\":[" + campaigns + "]}")) {
        for (auto& p : Campaigns::ParseOne(c, Local(2026, 3, 1, 6))) parsed.push_back(p);
    }
    ASSERT_EQ(parsed.size(), 6u);
    // Changes only the event spans, in place; From and Until keep each campaign's own window.
    // Starts are matched by time and not by list order, so the start of 2 March takes the end of 9
    // March. One end serves one start, which leaves none for the start of 5 March.
    Campaigns::PairEventWindows(parsed);
    const auto span = [](const Campaigns::Parsed& p) { return std::make_pair(p.EventStart, p.EventEnd); };
    // The earlier start (second in the list) and the end of 03-09.
    EXPECT_EQ(span(parsed[1]), std::make_pair(Local(2026, 3, 2, 10), Local(2026, 3, 9, 12)));
    // Both halves of a pair carry the same span, from the start's opening to the end's closing.
    EXPECT_EQ(span(parsed[3]), span(parsed[1]));
    // The later start keeps its own window; the rest are untouched.
    EXPECT_EQ(span(parsed[0]), std::make_pair(parsed[0].From, parsed[0].Until));
    // These are the end that comes too early, the end without a suffix and the end of the other
    // category.
    for (const size_t i : {2u, 4u, 5u})
        EXPECT_EQ(span(parsed[i]), std::make_pair(parsed[i].From, parsed[i].Until)) << i;
}

TEST_F(RemoteNotificationCampaignsTest, CandidatesSkipPastWindowsOtherSourcesIdsAndLowLevels) {
    const auto name = [](const char* id) {
        return LocalNotificationOpenTracking::NotiName("Spring Sale", id);
    };
    const std::string startName = name("Event starts ss3");
    // Both signs of offset are run because the same UTC window can close by day in one zone and at
    // night in the other.
    for (const int offset : {7, -5}) {
        UseOffset(offset);
        const DateTime exit = Local(2026, 3, 1, 12);
        // The first campaign closes at 21:00, outside the quiet hours, so its last sending moment
        // is not moved. Closing an hour later, it would be sendable until 22:00 on the day of the
        // exit and would still be a candidate.
        const std::string campaigns =
            // Closes at 21:00 local the day before the exit: gone.
            Once("Spring Sale", "Event starts", "2026-02-27T00:00:00",
                 "2026-02-28T21:00:00" + std::string(offset > 0 ? "+07:00" : "-05:00"), kFree) +
            "," +
            // The start of an event whose end comes below; from level 10.
            Once("Spring Sale", "Event starts ss3", "2026-03-02T09:00:00Z", "2026-03-02T11:00:00Z",
                 kFree + R"(,"level_start":10)") +
            "," +
            Once("Spring Sale", "Event end ss3", "2026-03-06T09:00:00Z", "2026-03-07T09:00:00Z", kFree) +
            "," +
            Once("Spring Sale", "Day 1", "2026-03-02T09:00:00Z", "2026-03-03T09:00:00Z",
                 R"(,"title":"T","body":"B","noti_tier":"iap deal")");

        // Level 10 equals the campaign's level_start, so the bound is inclusive.
        const auto all = Candidates(campaigns, exit, 10);
        ASSERT_EQ(all.size(), 3u) << offset;
        const NotificationCandidate& start = all[0];
        EXPECT_EQ(start.Id, "rc_" + startName);
        EXPECT_EQ(start.Tier, NotificationTier::LiveOpsPush);
        EXPECT_EQ(start.EligibleFrom, Utc(2026, 3, 2, 9).ToLocalTime());
        // 11:00Z is 18:00 at UTC+7 (sendable), 06:00 at UTC-5 (quiet: until 22:00).
        EXPECT_EQ(start.EligibleUntil, offset > 0 ? Local(2026, 3, 2, 18) : Local(2026, 3, 2, 22));
        // Comes from the paired end campaign, not from this window, which closes on 2 March.
        EXPECT_EQ(start.EventEnd, Utc(2026, 3, 7, 9).ToLocalTime());
        // From 2 March 09:00 to 7 March 09:00, five days, though the start itself can be sent for
        // a few hours only.
        EXPECT_EQ(start.Duration, Utc(2026, 3, 7, 9) - Utc(2026, 3, 2, 9));
        EXPECT_EQ(start.Order, 0);
        EXPECT_EQ(start.TrackingName, startName);
        // The once key holds the UTC ticks of the window's start, whatever the zone.
        EXPECT_EQ(start.OnceKey, "rc_" + startName + "_" + std::to_string(Utc(2026, 3, 2, 9).Ticks()));
        EXPECT_EQ(start.Title, "T");
        EXPECT_EQ(start.Body, "B");
        EXPECT_EQ(all[1].Id, "rc_" + name("Event end ss3"));
        // The end carries the length of the whole event too, since pairing gives both the same
        // span.
        EXPECT_EQ(all[1].Duration, start.Duration);
        EXPECT_EQ(all[2].Id, "rc_" + name("Day 1"));
        EXPECT_EQ(all[2].Tier, NotificationTier::IapDeal);
        // Without a partner, the event is the campaign's own window of 24 hours.
        EXPECT_EQ(all[2].EventEnd, Utc(2026, 3, 3, 9).ToLocalTime());
        EXPECT_EQ(all[2].Duration, TimeSpan(24 * kHour));

        // One level below the bound removes the start alone; its partner has no level_start and
        // stays.
        const auto lowLevel = Candidates(campaigns, exit, 9);
        ASSERT_EQ(lowLevel.size(), 2u);
        EXPECT_EQ(lowLevel[0].Id, all[1].Id);
        // An id already taken by another source is skipped, here that of "Day 1", so one id is not
        // offered twice.
        const auto taken = Candidates(campaigns, exit, 10, {all[2].Id});
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[1].Id, all[1].Id);
    }
}

TEST_F(RemoteNotificationCampaignsTest, AWindowUsableExactlyUntilTheExitGivesNoCandidate) {
    // Closes at 21:00 local (UTC+7): sendable until then, and the exit is then.
    const std::string campaign =
        Once("Spring Sale", "Day 1", "2026-03-01T10:00:00Z", "2026-03-01T14:00:00Z", kFree);
    // The exit must lie strictly before the last sending moment: at 21:00 nothing is left, while
    // at 20:59 the remaining minute is enough.
    EXPECT_TRUE(Candidates(campaign, Local(2026, 3, 1, 21)).empty());
    EXPECT_EQ(Candidates(campaign, Local(2026, 3, 1, 20, 59)).size(), 1u);
}

TEST_F(RemoteNotificationCampaignsTest, RecurringWindowsOfOneCampaignAreCandidatesWithTheirOwnOnceKeys) {
    const std::string id = "rc_" + LocalNotificationOpenTracking::NotiName("Spring Sale", "Weekly");
    // The taken id belongs to another campaign and must not remove this one. Level 1 is enough
    // because the campaign sets no level_start.
    const auto candidates =
        Campaigns::ToCandidates({One(kRecurring)}, Local(2026, 3, 10, 12), {"card_start"}, 1);
    // Of the six windows found by the cadence test for the same exit, five are left.
    ASSERT_EQ(candidates.size(), 5u);  // the window of 03-05 closed before the exit
    std::unordered_set<std::string> keys;
    for (const auto& c : candidates) {
        EXPECT_EQ(c.Id, id);
        // The key is optional and is dereferenced here, so each recurring window must have one.
        keys.insert(*c.OnceKey);
    }
    // The windows share one id, and only the opening time in the key tells them apart. With equal
    // keys, one window could not be told from the next.
    EXPECT_EQ(keys.size(), candidates.size());
}

// A "|" in a category or an id would make the opens of its notifications undecodable and its once
// keys ambiguous: the campaign is dropped with a warning and the others stay.
TEST_F(RemoteNotificationCampaignsTest, ABarInTheCategoryOrIdDropsThatCampaignOnly) {
    const std::string& more = kFree;
    // Three campaigns carry a bar: in the category, in a plain id and in the suffix of an event
    // id. The third brings no texts, as its base id is in the catalogue. The last is the same as
    // the first two without the bar, so its survival shows that the bar is the reason.
    const std::string campaigns =
        Once("Spring|Sale", "Day 1", "2026-03-02T03:00:00Z", "2026-03-02T10:00:00Z", more) + "," +
        Once("Spring Sale", "Day|1", "2026-03-02T03:00:00Z", "2026-03-02T10:00:00Z", more) + "," +
        Once("Card Album", "Event starts a|b", "2026-03-02T03:00:00Z", "2026-03-02T10:00:00Z") + "," +
        Once("Spring Sale", "Day 1", "2026-03-02T03:00:00Z", "2026-03-02T10:00:00Z", more);
    const auto candidates = Candidates(campaigns, Local(2026, 3, 1, 12));
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].Id, "rc_" + LocalNotificationOpenTracking::NotiName("Spring Sale", "Day 1"));
    // One warning for each dropped campaign.
    EXPECT_EQ(log->CountContaining("has a '|' in its category or id"), 3);
    EXPECT_TRUE(log->Contains(
        platform::LogType::Warning,
        "[LocalNotification] campaign 'Spring|Sale' / 'Day 1' has a '|' in its category or id"));
    for (const auto& c : candidates) {
        // Checks the outcome as well as the drop: neither the name reported on an open nor the
        // once key may contain the separator.
        EXPECT_EQ(c.TrackingName->find('|'), std::string::npos);
        EXPECT_EQ(c.OnceKey->find('|'), std::string::npos);
    }
}

// An open reports only a sendable tracking name: a campaign whose name is too long or holds a
// control character would be shown and never counted, so it is dropped with a warning.
TEST_F(RemoteNotificationCampaignsTest, ACampaignWhoseOpensCouldNeverBeCountedIsDropped) {
    const std::string& more = kFree;
    // The first name comes to 95 + 1 + 11 = 107 characters with the joining underscore, which is
    // too long. In the second, the doubled backslash leaves a JSON escape in the text, which the
    // parser turns into a real tab inside the category.
    const std::string campaigns =
        Once(std::string(95, 'S'), "Day 1 extra", "2026-03-02T03:00:00Z", "2026-03-02T10:00:00Z", more) + "," +
        Once("Spring\\tSale", "Day 1", "2026-03-02T03:00:00Z", "2026-03-02T10:00:00Z", more) + "," +
        Once("Spring Sale", "Day 1", "2026-03-02T03:00:00Z", "2026-03-02T10:00:00Z", more);
    const auto candidates = Candidates(campaigns, Local(2026, 3, 1, 12));
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].Id, "rc_" + LocalNotificationOpenTracking::NotiName("Spring Sale", "Day 1"));
    // Both reasons share one message, so the two dropped campaigns give two matches.
    EXPECT_EQ(log->CountContaining("or with a control character: dropped"), 2);
}

}  // namespace
