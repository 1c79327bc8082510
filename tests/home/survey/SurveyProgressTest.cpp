#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "player_data/record/SurveyProgress.h"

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
    EXPECT_FALSE(p.CanShowOn(kEvening, "s2"));  // whichever survey: the day is used up
    EXPECT_TRUE(p.CanShowOn(kNextDay, "s1"));

    EXPECT_TRUE(p.MarkLinkClicked("s1"));
    EXPECT_FALSE(p.MarkLinkClicked("s1"));  // nothing changes a second time
    EXPECT_EQ(p.completedSurveyIds, std::vector<std::string>{"s1"});
    EXPECT_TRUE(p.HasPendingReward());
    EXPECT_FALSE(p.CanShowOn(kNextDay, "s1"));
    EXPECT_FALSE(p.CanShowOn(kNextDay, "s2"));  // a pending reward holds every survey back

    EXPECT_TRUE(p.MarkRewardClaimed());
    EXPECT_FALSE(p.MarkRewardClaimed());  // claimed once
    EXPECT_FALSE(p.CanShowOn(kNextDay, "s1"));  // completed for good
    EXPECT_TRUE(p.CanShowOn(kNextDay, "s2"));
}

// A stored date that is not a day number counts as never shown.
TEST(SurveyProgressTest, AnUnreadableShownDateAllowsTheShow) {
    for (const char* stored : {"", "2026039", "2026-3-9", "2026O309", "202603090"}) {
        SurveyProgress p;
        p.surveyId = "s1";
        p.lastShownDate = stored;
        EXPECT_TRUE(p.CanShowOn(kMorning, "s1")) << stored;
    }
    SurveyProgress padded;
    padded.MarkShown(DateTime(987, 1, 2, 0, 0, 0), "s1");
    EXPECT_EQ(padded.lastShownDate, "09870102");  // eight digits always
}

// A pending reward is never lost to a new survey id; after its claim the new survey starts its
// own marks while the shown day and count carry on.
TEST(SurveyProgressTest, SwitchingWaitsForThePendingRewardAndSurvivesTheRecord) {
    SurveyProgress p;
    p.MarkShown(kMorning, "s1");
    p.MarkLinkClicked("s1");

    EXPECT_TRUE(p.MarkShown(kNextDay, "s2"));  // a show always counts as a change
    EXPECT_EQ(p.surveyId, "s1");
    EXPECT_TRUE(p.HasPendingReward());
    EXPECT_FALSE(p.MarkLinkClicked("s2"));
    EXPECT_EQ(p.completedSurveyIds, std::vector<std::string>{"s1"});

    p.MarkRewardClaimed();
    EXPECT_TRUE(p.MarkLinkClicked("s2"));
    EXPECT_EQ(p.surveyId, "s2");
    EXPECT_TRUE(p.HasPendingReward());
    EXPECT_EQ(p.shownCount, 2);
    EXPECT_EQ(p.completedSurveyIds, (std::vector<std::string>{"s1", "s2"}));

    const SurveyProgress back = platform::JsonUtility::FromJson<SurveyProgress>(platform::JsonUtility::ToJson(p));
    EXPECT_EQ(back.surveyId, "s2");
    EXPECT_EQ(back.completedSurveyIds, p.completedSurveyIds);
    EXPECT_EQ(back.lastShownDate, "20260310");
    EXPECT_TRUE(back.HasPendingReward());

    SurveyProgress copy = back;
    EXPECT_TRUE(copy.Reset());
    EXPECT_FALSE(copy.Reset());
    EXPECT_TRUE(copy.CanShowOn(kMorning, "s1"));
}

}  // namespace
