/*
 * Checks the daily no-ads offer that follows ordinary interstitials, at two levels. The schedule
 * and progress records are first tested alone, with the date and thresholds passed in. The
 * services are then tested with the day taken from the device clock, the schedule from the store
 * and the player from the installed GameData, so those cases set zone and clock before they report
 * interstitials. Saving is observed through the GameData::Key entry, which is deleted beforehand
 * where a new save must be told from an older one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "ads/RuzIRE.h"
#include "ads/rules/DailyNoAdsService.h"
#include "ads/rules/NoAdsPromptService.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/DailyNoAdsProgress.h"
#include "player_data/record/DailyNoAdsSchedule.h"

namespace {

using test::AdsTest;

TEST(DailyNoAdsSchedule, AnythingButTwoPositiveNumbersGivesTheDefault) {
    struct Case {
        std::optional<std::string> text;
        int32_t first;
        int32_t repeat;
    };
    // Spaces and a plus sign are accepted, so " 4 , +3 " gives 4 and 3. One bad half rejects the
    // pair: "4,-1" gives 3 and 2, not 4 and 2. The value 99999999999 does not fit int32_t and
    // leads to the default instead of wrapping.
    const Case cases[] = {
        {"4,3", 4, 3},   {" 4 , +3 ", 4, 3}, {"1,1", 1, 1}, {std::nullopt, 3, 2},    {"", 3, 2},
        {"  ", 3, 2},    {"5", 3, 2},        {"0,2", 3, 2}, {"4,-1", 3, 2},          {"a,b", 3, 2},
        {"4,3,1", 3, 2}, {"4.5,2", 3, 2},    {",", 3, 2},   {"99999999999,2", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        // Both branches need one common type, hence the spelled-out optional. The view borrows the
        // text held by the case, which outlives the call.
        const auto schedule = DailyNoAdsSchedule::ParseOrDefault(
            c.text ? std::optional<std::string_view>(*c.text) : std::nullopt);
        EXPECT_EQ(schedule.FirstThreshold, c.first);
        EXPECT_EQ(schedule.RepeatInterval, c.repeat);
    }
}

TEST(DailyNoAdsProgress, EnsureDateStartsANewDayOrRepairsTheCountersOfToday) {
    const auto now = platform::DateTime(2025, 3, 14, 10, 0, 0);
    const DailyNoAdsSchedule schedule(3, 2);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        DailyNoAdsProgress before;
        DailyNoAdsProgress after;
        bool changed;
    };
    // The braces hold layout number, device date, count, next threshold, pending, and whether an
    // offer was already shown today. Another date, earlier or later, or another layout number
    // wipes the day. On the same date only wrong counters are repaired: a negative count becomes
    // 0, the threshold follows the shown flag (3 without it, 2 with it), and pending survives only
    // when the count has reached the threshold, so 1 of 3 drops it and 3 of 3 keeps it. At the
    // largest count the threshold is raised to that value too.
    const Case cases[] = {
        {"another day", {1, "20250313", 5, 2, true, true}, {1, "20250314", 0, 3, false, false}, true},
        {"a day set back", {1, "20250315", 1, 3, false, false}, {1, "20250314", 0, 3, false, false}, true},
        {"old layout", {0, "20250314", 1, 3, false, false}, {1, "20250314", 0, 3, false, false}, true},
        {"consistent", {1, "20250314", 2, 3, false, false}, {1, "20250314", 2, 3, false, false}, false},
        {"negative count", {1, "20250314", -4, 3, true, false}, {1, "20250314", 0, 3, false, false}, true},
        {"pending too early", {1, "20250314", 1, 3, true, false}, {1, "20250314", 1, 3, false, false}, true},
        {"pending reached", {1, "20250314", 3, 3, true, false}, {1, "20250314", 3, 3, true, false}, false},
        {"repeat threshold", {1, "20250314", 1, 3, false, true}, {1, "20250314", 1, 2, false, true}, true},
        {"saturated", {1, "20250314", kMax, 3, true, false}, {1, "20250314", kMax, kMax, true, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyNoAdsProgress progress = c.before;
        EXPECT_EQ(progress.EnsureDate(now, schedule), c.changed);
        // Comparing the JSON text checks all serialized fields in one step, including those a case
        // expects to stay untouched.
        EXPECT_EQ(platform::JsonUtility::ToJson(progress), platform::JsonUtility::ToJson(c.after));
    }
}

TEST(DailyNoAdsProgress, ADayOfInterstitialsMakesOffersPendingByTheSchedule) {
    const auto morning = platform::DateTime(2025, 3, 14, 8, 0, 0);
    const DailyNoAdsSchedule schedule;  // 3, then every 2
    DailyNoAdsProgress progress;
    std::string trail;
    // Reports one interstitial on the same morning and notes whether an offer is pending
    // afterwards, so the trail shows at which report the threshold was reached.
    const auto see = [&] {
        EXPECT_TRUE(progress.RecordSuccessfulInterstitial(morning, schedule));
        trail += progress.Pending() ? 'P' : '.';
    };
    see(), see(), see(), see();
    EXPECT_EQ(trail, "..PP") << "pending from the third; a fourth keeps it pending";
    EXPECT_EQ(progress.DeviceDate(), "20250314");

    // Consuming sets the count back to 0 and moves the threshold from 3 to the repeat interval 2,
    // which is why the next two reports give '.' and then 'P'.
    EXPECT_TRUE(progress.ConsumePending(schedule));
    EXPECT_FALSE(progress.ConsumePending(schedule)) << "nothing pending any more";
    EXPECT_EQ(progress.Count(), 0);
    EXPECT_EQ(progress.NextThreshold(), 2);
    trail.clear();
    see(), see();
    EXPECT_EQ(trail, ".P") << "the repeat interval once an offer was shown today";

    // The last report left an offer pending, so the first call has something to drop and the
    // second has not.
    EXPECT_TRUE(progress.ClearPending());
    EXPECT_FALSE(progress.ClearPending());

    // The next device day starts over, in first-threshold mode.
    trail.clear();
    // An offer was shown on the day before. If that flag outlived the date change, the threshold
    // would still be 2 and the trail would read ".PP" instead of "..P".
    const auto nextDay = platform::DateTime(2025, 3, 15, 8, 0, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(progress.RecordSuccessfulInterstitial(nextDay, schedule));
        trail += progress.Pending() ? 'P' : '.';
    }
    EXPECT_EQ(trail, "..P");
}

TEST(DailyNoAdsProgress, ResetAnswersWhetherAnythingChangedAndTheCountNeverWraps) {
    const auto now = platform::DateTime(2025, 3, 14, 10, 0, 0);
    const DailyNoAdsSchedule schedule(4, 2);
    // The count of 2 and the shown flag both differ from a fresh day, while date and threshold
    // already match, so the first reset has a change to report and the second has none.
    DailyNoAdsProgress progress{1, "20250314", 2, 4, false, true};
    EXPECT_TRUE(progress.Reset(now, schedule));
    EXPECT_EQ(platform::JsonUtility::ToJson(progress),
              platform::JsonUtility::ToJson(DailyNoAdsProgress{1, "20250314", 0, 4, false, false}));
    EXPECT_FALSE(progress.Reset(now, schedule)) << "already the fresh day";

    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // This is already the repaired form of a saturated record, threshold included, so nothing is
    // left to change. Counting one more would overflow int32_t; the record answers false and keeps
    // its count.
    DailyNoAdsProgress saturated{1, "20250314", kMax, kMax, true, false};
    EXPECT_FALSE(saturated.RecordSuccessfulInterstitial(now, schedule)) << "at the largest count nothing moves";
    EXPECT_EQ(saturated.Count(), kMax);
}

TEST_F(AdsTest, SynchronizingTheDeviceDateSavesTheRecordOnlyWhenItChanged) {
    DailyNoAdsService::SynchronizeDeviceDate();  // no record: nothing, no failure
    GameData& record = InstallPlayer();
    // With UTC as the local zone, the device date does not depend on the machine that runs the
    // test.
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::Utc());
    platform::DeviceClock::SetUtcNow(
        platform::DateTime::FromUnixTimeSeconds(1'741'946'400));  // 2025-03-14 10:00 UTC
    Store().SetString("inter_no_ads_daily_count", "4,3");

    DailyNoAdsService::SynchronizeDeviceDate();
    EXPECT_EQ(record.dailyNoAdsProgress.deviceDate, "20250314");
    EXPECT_EQ(record.dailyNoAdsProgress.nextThreshold, 4);
    const std::string saved = Store().GetString(GameData::Key, "");
    EXPECT_NE(saved.find("\"deviceDate\":\"20250314\""), std::string::npos);

    // With the key gone, its return would prove a second save. Date and threshold already match
    // the clock and the schedule, so it must stay absent.
    Store().DeleteKey(GameData::Key);
    DailyNoAdsService::SynchronizeDeviceDate();
    EXPECT_FALSE(Store().HasKey(GameData::Key)) << "nothing changed, nothing saved";
}

TEST_F(AdsTest, LegacyPromptFlagsBecomeTheFirstNoAdsPrompt) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        bool triggered;
        int32_t interstitialsSeen;
        std::vector<std::string> flagsAfter;
        bool triggeredAfter;
        bool saved;
    };
    // NoAdsBundle and AdChoice are taken out and FirstNoAdsPrompt stands in for them, without a
    // duplicate: the three flags of the second case shrink to one. Without those old flags, one
    // interstitial seen earlier marks the prompt as triggered but forces no popup. Cases in which
    // neither the flags nor the mark change must not save.
    const Case cases[] = {
        {"ad choice", {"DailyReward", "AdChoice"}, false, 0, {"DailyReward", "FirstNoAdsPrompt"}, true, true},
        {"both, already marked",
         {"NoAdsBundle", "FirstNoAdsPrompt", "AdChoice"},
         true,
         4,
         {"FirstNoAdsPrompt"},
         true,
         true},
        {"seen interstitials before", {}, false, 1, {}, true, true},
        {"never saw one", {"WinStreak"}, false, 0, {"WinStreak"}, false, false},
        {"already triggered", {}, true, 9, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& record = InstallPlayer();
        record._forcedPopupFlags = c.flags;
        record.hasTriggeredFirstNoAdsPrompt = c.triggered;
        record.countInterAdsShowed = c.interstitialsSeen;
        // Earlier cases may have saved the player; only after this delete does the key's presence
        // tell what this migration did.
        Store().DeleteKey(GameData::Key);

        NoAdsPromptService::MigrateLegacyFlags();
        EXPECT_EQ(record._forcedPopupFlags, c.flagsAfter);
        EXPECT_EQ(record.hasTriggeredFirstNoAdsPrompt, c.triggeredAfter);
        EXPECT_EQ(Store().HasKey(GameData::Key), c.saved);
    }
}

TEST_F(AdsTest, OrdinaryInterstitialsArmTheFirstPromptOnceAndCountTowardTheDailyOffer) {
    NoAdsPromptService::RecordNormalInterstitialDisplayed();  // no record: nothing, no failure
    GameData& record = InstallPlayer();
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::Utc());
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1'741'946'400));  // 2025-03-14

    // The very first report both counts the interstitial and arms the prompt; the triggered mark
    // set here is what outlasts ClearForced below.
    NoAdsPromptService::RecordNormalInterstitialDisplayed();
    EXPECT_EQ(record.CountInterAdsShowed(), 1);
    EXPECT_TRUE(record.HasTriggeredFirstNoAdsPrompt());
    EXPECT_TRUE(record.HasForced(Feature::FirstNoAdsPrompt));

    // A step showed the prompt; later interstitials never arm it again.
    record.ClearForced(Feature::FirstNoAdsPrompt);
    // Together with the first report these two bring the day's count to 3, the first threshold of
    // the default schedule.
    NoAdsPromptService::RecordNormalInterstitialDisplayed();
    NoAdsPromptService::RecordNormalInterstitialDisplayed();
    EXPECT_FALSE(record.HasForced(Feature::FirstNoAdsPrompt));
    EXPECT_EQ(record.CountInterAdsShowed(), 3);
    EXPECT_TRUE(record.dailyNoAdsProgress.Pending()) << "the third of the day";
    EXPECT_NE(Store().GetString(GameData::Key, "").find("\"pending\":true"), std::string::npos) << "saved";

    // With the daily rule off they still count as seen, but not toward the offer.
    SetRemoteBool("inter_no_ads_option", false);
    // Dropping the pending offer leaves the day's count at 3, so a report wrongly counted with the
    // rule off would show as 4 below.
    record.dailyNoAdsProgress.ClearPending();
    NoAdsPromptService::RecordNormalInterstitialDisplayed();
    EXPECT_EQ(record.CountInterAdsShowed(), 4);
    EXPECT_EQ(record.dailyNoAdsProgress.Count(), 3);

    // Owning the permanent no-ads only drops a pending offer.
    SetRemoteBool("inter_no_ads_option", true);
    // The flag can be set by hand because the count still stands at 3, the threshold. The record
    // is consistent, so a mere repair of the day would keep the offer and its loss must come from
    // the ownership.
    record.dailyNoAdsProgress.pending = true;
    RuzIRE::SetIsNoAds(true);
    NoAdsPromptService::RecordNormalInterstitialDisplayed();
    EXPECT_FALSE(record.dailyNoAdsProgress.Pending());
    // Owning no-ads stops the overall count of seen interstitials as well: it stays at 4, unlike
    // the report made with only the daily rule off.
    EXPECT_EQ(record.CountInterAdsShowed(), 4);
}

// Days of a player as the services see them. Steps: 'i' an ordinary interstitial reported
// (trail: 'P' an offer is pending after it, '.' none), 'c' the home flow's show check (trail 'Y'
// or 'n'), 'u' the offer consumed, '+' / '-' the device clock a day on / back, 'o' / 'O' the daily
// rule off / on, 'x' the permanent no-ads bought.
TEST_F(AdsTest, DailyOfferSequences) {
    struct Case {
        const char* name;
        const char* schedule;
        const char* steps;
        const char* trail;
    };
    // Only 'i' and 'c' add to the trail. In the first case three reports give "..P", the check
    // 'Y', the consumption nothing, and two more reports with a check ".PY", as the threshold is
    // now 2. After "iiiu+" the threshold is 3 again, so two reports are not enough and the check
    // gives 'n'.
    const Case cases[] = {
        {"first threshold, then the repeat interval", "3,2", "iiicuiic", "..PY.PY"},
        {"an offer after every interstitial", "1,1", "icuicu", "PYPY"},
        {"a bad schedule is the default", "0,1", "iiic", "..PY"},
        {"a consumed offer does not come back by itself", "3,2", "iiiucc", "..Pnn"},
        {"a new day starts in first-threshold mode", "3,2", "iiiu+iic", "..P..n"},
        {"a day set back starts over", "3,2", "ii-ic", "...n"},
        {"the rule off does not count", "3,2", "oiiiOc", "...n"},
        {"the rule off drops a pending offer", "3,2", "iiiocOc", "..Pnn"},
        {"owned no-ads drops it at the check", "3,2", "iiixc", "..Pn"},
        {"owned no-ads drops it at the next report", "3,2", "iiixi", "..P."},
    };
    // The first number is midnight of that day, and the product moves it to 08:00.
    const int64_t morning = 1'741'939'200 + 8 * 3600;  // 2025-03-14 08:00 UTC
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::Utc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& record = InstallPlayer();
        // The purchase and the rule switch are not part of the new player record, so they are put
        // back for each case. Otherwise an 'x' step would leave the next case owning no-ads and
        // its reports would make nothing pending.
        Store().SetInt(RuzIRE::NoAdKey, 0);
        Store().SetString("inter_no_ads_daily_count", c.schedule);
        SetRemoteBool("inter_no_ads_option", true);
        int64_t now = morning;
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(now));
        std::string trail;
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
                case 'i':
                    NoAdsPromptService::RecordNormalInterstitialDisplayed();
                    trail += record.HasPendingDailyNoAdsOffer() ? 'P' : '.';
                    break;
                // The check is not a pure query: it drops an offer that may no longer be shown. In
                // "iiiocOc" the check with the rule off answers 'n', and the second one still does
                // after the rule is back on.
                case 'c': trail += DailyNoAdsService::CanShowPendingOffer() ? 'Y' : 'n'; break;
                case 'u': DailyNoAdsService::ConsumePendingOffer(); break;
                case '+':
                case '-':
                    // UTC has no daylight-saving shifts, so 86,400 seconds move the date by
                    // exactly one day and leave the time at 08:00.
                    now += (*step == '+' ? 1 : -1) * 86'400;
                    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(now));
                    break;
                case 'o': SetRemoteBool("inter_no_ads_option", false); break;
                case 'O': SetRemoteBool("inter_no_ads_option", true); break;
                case 'x': RuzIRE::SetIsNoAds(true); break;
            }
        }
        EXPECT_EQ(trail, c.trail) << c.steps;
    }
}

TEST_F(AdsTest, DeveloperPanelCountsWithTheRuleOffAndResetsTheDay) {
    EXPECT_FALSE(DailyNoAdsService::RecordSuccessfulInterstitialsForDev(3)) << "no record";
    EXPECT_FALSE(DailyNoAdsService::ResetProgressForDev());
    GameData& record = InstallPlayer();
    platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::Utc());
    platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(1'741'946'400));  // 2025-03-14
    // The developer calls below must count although this switch would keep ordinary reports from
    // counting toward the offer.
    SetRemoteBool("inter_no_ads_option", false);

    // Zero and negative amounts are refused with false and leave the count alone.
    EXPECT_FALSE(DailyNoAdsService::RecordSuccessfulInterstitialsForDev(0));
    EXPECT_FALSE(DailyNoAdsService::RecordSuccessfulInterstitialsForDev(-2));
    EXPECT_EQ(record.DailyNoAdsInterstitialCount(), 0);

    // Removing the key first ties the text found below to the save made by this call.
    Store().DeleteKey(GameData::Key);
    EXPECT_TRUE(DailyNoAdsService::RecordSuccessfulInterstitialsForDev(3));
    EXPECT_EQ(record.DailyNoAdsInterstitialCount(), 3);
    EXPECT_TRUE(record.HasPendingDailyNoAdsOffer());
    EXPECT_NE(Store().GetString(GameData::Key, "").find("\"count\":3"), std::string::npos) << "saved";

    // The reset also drops the pending offer and leaves the record dated by the device clock.
    EXPECT_TRUE(DailyNoAdsService::ResetProgressForDev());
    EXPECT_EQ(record.DailyNoAdsInterstitialCount(), 0);
    EXPECT_FALSE(record.HasPendingDailyNoAdsOffer());
    EXPECT_EQ(record.dailyNoAdsProgress.DeviceDate(), "20250314");

    // Any amount ends: the count stops at the largest value.
    EXPECT_TRUE(DailyNoAdsService::RecordSuccessfulInterstitialsForDev(std::numeric_limits<int32_t>::max()));
    // The reset left the count at 0, so this amount lands exactly on the largest value. The offer
    // stays pending there, as in the saturated case of the progress record.
    EXPECT_EQ(record.DailyNoAdsInterstitialCount(), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(record.HasPendingDailyNoAdsOffer());
}

}  // namespace
