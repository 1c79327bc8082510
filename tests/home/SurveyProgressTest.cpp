#include <gtest/gtest.h>

#include "home/SurveyProgress.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

namespace {

using platform::DateTime;

const DateTime kMorning(2026, 3, 9, 8, 0, 0);
const DateTime kEvening(2026, 3, 9, 23, 59, 0);
const DateTime kNextDay(2026, 3, 10, 0, 1, 0);

// Whether the popup may show, across the states a player goes through.
TEST(SurveyProgressTest, CanShowOnFollowsShownDayClickAndCompletion) {
    SurveyProgress p;
    EXPECT_FALSE(p.CanShowOn(kMorning, ""));
    EXPECT_TRUE(p.CanShowOn(kMorning, "s1"));

    EXPECT_TRUE(p.MarkShown(kMorning, "s1"));
    EXPECT_EQ(p.lastShownDate, "20260309");
    EXPECT_EQ(p.shownCount, 1);
    EXPECT_FALSE(p.CanShowOn(kEvening, "s1"));  // once per local day
    EXPECT_TRUE(p.CanShowOn(kNextDay, "s1"));
    EXPECT_TRUE(p.CanShowOn(kEvening, "s2"));  // another survey was not shown today

    EXPECT_TRUE(p.MarkLinkClicked("s1"));
    EXPECT_FALSE(p.MarkLinkClicked("s1"));  // nothing changes a second time
    EXPECT_TRUE(p.HasPendingReward());
    EXPECT_FALSE(p.CanShowOn(kNextDay, "s1"));
    EXPECT_FALSE(p.CanShowOn(kNextDay, "s2"));  // a pending reward holds every survey back

    EXPECT_TRUE(p.MarkRewardClaimed());
    EXPECT_FALSE(p.MarkRewardClaimed());  // claimed once
    EXPECT_FALSE(p.HasPendingReward());
    EXPECT_FALSE(p.CanShowOn(kNextDay, "s1"));  // completed for good
    EXPECT_TRUE(p.CanShowOn(kNextDay, "s2"));
}

// A new survey starts with its own marks; the completed list and the record's text keep the rest.
TEST(SurveyProgressTest, SwitchingSurveyStartsItsOwnMarksAndSurvivesTheRecord) {
    SurveyProgress p;
    p.MarkShown(kMorning, "s1");
    p.MarkShown(kNextDay, "s1");
    p.MarkLinkClicked("s1");
    p.MarkRewardClaimed();
    EXPECT_FALSE(SurveyProgress{}.MarkRewardClaimed());  // nothing clicked: nothing to claim

    p.MarkShown(kNextDay, "s2");
    EXPECT_EQ(p.surveyId, "s2");
    EXPECT_EQ(p.shownCount, 1);
    EXPECT_FALSE(p.linkClicked);
    EXPECT_FALSE(p.rewardClaimed);
    EXPECT_FALSE(p.CanShowOn(kNextDay, "s1"));

    const SurveyProgress back = platform::JsonUtility::FromJson<SurveyProgress>(platform::JsonUtility::ToJson(p));
    EXPECT_EQ(back.surveyId, "s2");
    EXPECT_EQ(back.completedSurveyIds, std::vector<std::string>{"s1"});
    EXPECT_EQ(back.lastShownDate, "20260310");
    EXPECT_FALSE(back.CanShowOn(kNextDay, "s2"));
}

}  // namespace
