/*
 * Checks the times, durations and once-only marks that FeatureData keeps for a feature's popup.
 * The device clock is frozen and moves only when a case advances it, so times can be compared
 * exactly. An open starts with IncreaseOpenIndex and ends with SetEndOpenPopup, and a
 * participation spans several opens.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "analytics/FeatureData.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"

using platform::DateTime;
using platform::DateTimeKind;
using platform::DeviceClock;
using platform::TimeSpan;

namespace {

// Feature funnel clocks on a frozen local clock (UTC+7, 2026-05-01 12:00 local).
class FeatureDataTest : public ::testing::Test {
  protected:
    // Set in UTC: 05:00 here is 12:00 in the fixture's zone. The clock is shared by the whole
    // process, so TearDown has to put it back.
    void SetUp() override { DeviceClock::SetUtcNow(DateTime(2026, 5, 1, 5, 0, 0, DateTimeKind::Utc)); }
    void TearDown() override { DeviceClock::Reset(); }
    static DateTime Now() { return DateTime::Now(); }

    platform::ScopedLocalTimeZone zone{TimeSpan::FromHours(7)};
};

TEST_F(FeatureDataTest, TimesTakenAreWholeHoursRoundedUp) {
    struct Case {
        double hoursAgo;
        int32_t expected;
    };
    // A started hour counts as a whole one: 0.01 hours, or 36 seconds, gives 1, while exactly 1.0
    // stays 1 and no time at all stays 0.
    const Case cases[] = {{0.0, 0}, {0.01, 1}, {1.0, 1}, {1.5, 2}, {49.99, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hoursAgo);
        FeatureData data(FeatureType::stamp_card);
        data.SetTimeFirstOpenPopupIfNeeded(Now() - TimeSpan::FromHours(c.hoursAgo));
        EXPECT_EQ(data.GetTimeTakenToReward(), c.expected);
        data.SetLastFeatureStepTime(Now() - TimeSpan::FromHours(c.hoursAgo));
        EXPECT_EQ(data.GetTimeTakenToFeatureStep(), c.expected);
    }
    FeatureData unset(FeatureType::stamp_card);
    EXPECT_EQ(unset.GetTimeTakenToReward(), 0);
    EXPECT_EQ(unset.GetTimeTakenToFeatureStep(), 0);
    // A step time after the time asked about is no time taken.
    unset.SetLastFeatureStepTime(Now() + TimeSpan::FromHours(3));
    EXPECT_EQ(unset.GetTimeTakenToFeatureStep(), 0);
}

TEST_F(FeatureDataTest, DurationIsTheLastOpenInMillisecondsOnceItHasEnded) {
    FeatureData data(FeatureType::card_album);
    EXPECT_EQ(data.GetDuration(), 0) << "never opened";
    data.IncreaseOpenIndex();
    // A tick is 100 nanoseconds. The part below a millisecond is cut off, not rounded, so 1500.7
    // reads as 1500.
    DeviceClock::Advance(TimeSpan::FromTicks(15'007'000));  // 1500.7 ms
    EXPECT_EQ(data.GetDuration(), 0) << "not ended: the end is still before the start";
    data.SetEndOpenPopup();
    EXPECT_EQ(data.GetDuration(), 1500);
    // Reopened and not yet closed: the last end is before the new start.
    DeviceClock::Advance(TimeSpan::FromSeconds(5));
    data.IncreaseOpenIndex();
    EXPECT_EQ(data.GetDuration(), 0);
    // An open left for weeks reads as the longest duration, never a wrapped one.
    DeviceClock::Advance(TimeSpan::FromDays(40));
    data.SetEndOpenPopup();
    // 40 days are 3,456,000,000 ms, more than the 2,147,483,647 an int32_t can hold, so the result
    // stops at that limit.
    EXPECT_EQ(data.GetDuration(), std::numeric_limits<int32_t>::max());
}

TEST_F(FeatureDataTest, AnOpenTakesOnlyItsFirstActionAndKeepsTheParticipationsFirstOpen) {
    FeatureData data(FeatureType::win_streak);
    data.IncreaseOpenIndex();
    const DateTime firstOpen = data.TimeFirstOpenPopup;
    EXPECT_EQ(firstOpen, Now());
    data.SetInspect();
    data.SetFirstAction(FeatureAction::proceed);
    data.SetFirstAction(FeatureAction::close);
    EXPECT_EQ(data.FirstAction, FeatureAction::proceed);

    DeviceClock::Advance(TimeSpan::FromHours(2));
    data.IncreaseOpenIndex();
    EXPECT_EQ(data.OpenIndex, 2);
    EXPECT_EQ(data.Inspect, 0);
    EXPECT_EQ(data.StartOpenPopup, Now());
    EXPECT_EQ(data.TimeFirstOpenPopup, firstOpen) << "the participation's first open stays";
    data.SetFirstAction(FeatureAction::close);
    EXPECT_EQ(data.FirstAction, FeatureAction::close) << "a new open takes a first action again";
    // Clearing the time taken forgets the participation's first open, so the next start is stored
    // as a new one.
    data.ResetTimeTaken();
    data.SetStartOpenPopup();
    EXPECT_EQ(data.TimeFirstOpenPopup, Now());
}

TEST_F(FeatureDataTest, AStageIsReportedOncePerParticipation) {
    FeatureData data(FeatureType::master_pass);
    data.SetStage(3);
    // The call both asks and marks: it returns true when the stage is above the last one reported,
    // and remembers it. After stage 3, stage 2 is therefore refused.
    EXPECT_TRUE(data.SetLastStage());
    EXPECT_FALSE(data.SetLastStage());
    data.SetStage(2);
    EXPECT_FALSE(data.SetLastStage()) << "an earlier stage was reported with the later one";
    // A new participation moves the index from 1 to 2 and forgets the reported stage, so a stage
    // can be reported again.
    data.IncreaseParticipationIndex();
    EXPECT_EQ(data.ParticipationIndex, 2);
    EXPECT_TRUE(data.SetLastStage());
}

}  // namespace
