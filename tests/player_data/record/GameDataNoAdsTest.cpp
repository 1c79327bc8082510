/*
 * Checks the record's no-ads state: permanent removal, timed grants and their clamp, the daily
 * offer, and the prompt, forced-popup and survey marks. A flush observer and two event
 * subscriptions append to one trace, so a test can check how often the record was saved and, where
 * it compares the whole trace, in what order saves and announcements came. Tests that set fields
 * by hand clear the trace before the call they measure. Time is passed in as an argument, so no
 * test here depends on the device clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "ads/RuzIRE.h"
#include "framework/events/GameConst.h"
#include "platform/time/DateTime.h"

namespace {

using platform::DateTime;

// Fixed current time in seconds: a grant of 30 minutes adds 1800 to it.
constexpr int64_t kNow = 1'780'000'000;

// A fresh record; every save and every no-ads announcement lands in one trace, in order.
class GameDataNoAdsTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        // Attached after Install, so a save made while the record is put in place would not show
        // up in the trace.
        Store().SetFlushObserver([this](bool, const std::string&) { trace.push_back("save"); });
    }
    void TearDown() override {
        // The observer captures this fixture, so it is detached before the base class tears down
        // and the fixture goes away.
        Store().SetFlushObserver(nullptr);
        GameDataTest::TearDown();
    }
    GameData& Data() { return *GameData::Instance(); }

    std::vector<std::string> trace;
    // Declared after trace, so the subscriptions are destroyed before the vector their callbacks
    // append to.
    test::Subscription<platform::AtomicEvent<RemoveAdsArgs>, platform::Delegate<RemoveAdsArgs>> onRemoveAds{
        GameConst::OnRemoveAds, [this](RemoveAdsArgs) { trace.push_back("remove_ads"); }};
    test::Subscription<platform::AtomicEvent<NoAdsTimeChangedArgs>, platform::Delegate<NoAdsTimeChangedArgs>>
        onNoAdsTime{GameConst::OnNoAdsTimeChanged,
                    [this](NoAdsTimeChangedArgs) { trace.push_back("no_ads_time"); }};
};

// The banner and the ad paths listen for the removal: inside the purchase's reward transaction
// they must hear of it at once, not after the rest of the grant.
TEST_F(GameDataNoAdsTest, RemovingAdsIsAnnouncedAtOnceEvenInsideARewardTransaction) {
    // The result is noted inside the callback, because after the transaction an immediate
    // announcement and a delayed one would look the same. The count of 1 then shows that the
    // commit does not announce the removal a second time.
    GameData& d = Data();
    bool heardInside = false;
    d.CommitRewardMutation([&] {
        d.RemoveAds();
        heardInside = !trace.empty() && trace.back() == "remove_ads";
        EXPECT_TRUE(RuzIRE::IsNoAds());
        // The record itself is still written once, at the transaction's end.
        EXPECT_EQ(StoredText().find(R"("isRemoveAds":true)"), std::string::npos);
    });
    EXPECT_TRUE(heardInside);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "remove_ads"), 1);
    EXPECT_NE(StoredText().find(R"("isRemoveAds":true)"), std::string::npos);
}

// The new expiry is the later of the old expiry and now, plus the minutes in seconds. With 600
// seconds still running, 30 minutes gives now + 600 + 1800 = now + 2400. The recorded grant is
// that whole remaining span, not just the 1800 added, because the clamp later measures against it.
// Zero minutes changes nothing and leaves no trace.
TEST_F(GameDataNoAdsTest, TimedNoAdsGrantsAddToTheLaterOfExpiryAndNow) {
    const struct {
        const char* name;
        int64_t expiry;  // before the grant
        int32_t minutes;
        int64_t wantExpiry, wantGrant;
    } cases[] = {
        {"an expiry in the past", kNow - 100, 30, kNow + 1800, 1800},
        {"a running grant", kNow + 600, 30, kNow + 2400, 2400},
        {"nothing granted", kNow + 600, 0, kNow + 600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& d = Data();
        d.noAdTimeExpiryUtc = c.expiry;
        d.noAdTimeLastGrantSeconds = 0;
        trace.clear();
        d.AddNoAdTime(c.minutes, kNow);
        EXPECT_EQ(d.NoAdTimeExpiryUtc(), c.wantExpiry);
        EXPECT_EQ(d.NoAdTimeLastGrantSeconds(), c.wantGrant);
        // A real grant leaves two entries, one save and one announcement; their order is not
        // checked here.
        EXPECT_EQ(trace.size(), c.minutes > 0 ? 2u : 0u);
    }
}

// A grant made while the device clock ran ahead of trusted time cannot last longer than the
// grant itself, counted from trusted now.
TEST_F(GameDataNoAdsTest, TheClampKeepsNoMoreThanTheLastGrantFromTrustedNow) {
    // The limit is now plus the last grant. An expiry 5000 seconds ahead with a grant of 1800 is
    // cut to now + 1800, while 1000 ahead is under the limit and stays. A grant of 0 means there
    // is nothing to measure against, so the expiry is left alone.
    const struct {
        const char* name;
        int64_t expiry, grant;
        bool clamped;
        int64_t wantExpiry;
    } cases[] = {
        {"a clock that ran ahead", kNow + 5000, 1800, true, kNow + 1800},
        {"within the grant", kNow + 1000, 1800, false, kNow + 1000},
        {"no grant recorded", kNow + 5000, 0, false, kNow + 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& d = Data();
        d.noAdTimeExpiryUtc = c.expiry;
        d.noAdTimeLastGrantSeconds = c.grant;
        trace.clear();
        EXPECT_EQ(d.ClampNoAdTime(kNow), c.clamped);
        EXPECT_EQ(d.NoAdTimeExpiryUtc(), c.wantExpiry);
        // The save comes before the event, so listeners hear of the new expiry once it is stored.
        // Without a clamp there is neither.
        const std::vector<std::string> expected =
            c.clamped ? std::vector<std::string>{"save", "no_ads_time"} : std::vector<std::string>{};
        EXPECT_EQ(trace, expected);
    }

    // The developer's clear announces at once, even inside a transaction.
    GameData& d = Data();
    trace.clear();
    // Comparing the whole trace inside the callback also shows that the save has not happened yet:
    // it waits for the transaction to end.
    d.CommitRewardMutation([&] {
        d.DebugClearNoAdTime();
        EXPECT_EQ(trace, (std::vector<std::string>{"no_ads_time"}));
    });
    EXPECT_EQ(d.NoAdTimeExpiryUtc(), 0);
    EXPECT_EQ(d.NoAdTimeLastGrantSeconds(), 0);
}

TEST_F(GameDataNoAdsTest, TheDailyProgressIsSavedOnlyWhenItChanges) {
    GameData& d = Data();
    const DailyNoAdsSchedule schedule = DailyNoAdsSchedule::Default();
    const DateTime day(2026, 3, 10, 9, 0, 0);
    // Only the first refresh of the day changes the state. The repeat, and the clear and consume
    // calls with no offer pending, return false and add no save, so the trace stays at one entry.
    EXPECT_TRUE(d.RefreshDailyNoAdsState(day, schedule));  // a fresh day
    EXPECT_FALSE(d.RefreshDailyNoAdsState(day, schedule));
    EXPECT_FALSE(d.ClearPendingDailyNoAdsOffer());
    EXPECT_FALSE(d.ConsumePendingDailyNoAdsOffer(schedule));
    EXPECT_EQ(trace.size(), 1u);
    // Each recorded interstitial saves once, and reaching FirstThreshold makes the offer pending.
    // Consuming it adds the last save, hence 1 + FirstThreshold + 1.
    for (int i = 0; i < schedule.FirstThreshold; ++i) d.RecordDailyNoAdsInterstitial(day, schedule);
    EXPECT_EQ(d.DailyNoAdsInterstitialCount(), schedule.FirstThreshold);
    EXPECT_TRUE(d.HasPendingDailyNoAdsOffer());
    EXPECT_TRUE(d.ConsumePendingDailyNoAdsOffer(schedule));
    EXPECT_FALSE(d.HasPendingDailyNoAdsOffer());
    EXPECT_EQ(trace.size(), 1u + schedule.FirstThreshold + 1u);
}

// The call returns true only when it sets the mark, so a caller can use the result to act once.
// The second call saves nothing.
TEST_F(GameDataNoAdsTest, TheFirstPromptIsMarkedOnce) {
    GameData& d = Data();
    EXPECT_TRUE(d.TryMarkFirstNoAdsPromptTriggered());
    EXPECT_FALSE(d.TryMarkFirstNoAdsPromptTriggered());
    EXPECT_EQ(trace, (std::vector<std::string>{"save"}));
}

TEST_F(GameDataNoAdsTest, TheOlderPromptFlagsMigrateToTheFirstNoAdsPrompt) {
    // AdChoice and NoAdsBundle are dropped, FirstNoAdsPrompt is appended unless already in the
    // list, and other flags keep their place. An interstitial seen sets the trigger without adding
    // a flag. A save happens when either the list or the trigger changes, so the already migrated
    // row still saves for removing AdChoice.
    const struct {
        const char* name;
        std::vector<std::string> forced;
        int32_t interstitials;
        bool triggered;  // before
        std::vector<std::string> wantForced;
        bool wantTriggered;
        bool saves;
    } cases[] = {
        {"ad choice forced", {"AdChoice"}, 0, false, {"FirstNoAdsPrompt"}, true, true},
        {"both forced among others",
         {"NoAdsBundle", "Ratings", "AdChoice"},
         0,
         false,
         {"Ratings", "FirstNoAdsPrompt"},
         true,
         true},
        {"already migrated once",
         {"AdChoice", "FirstNoAdsPrompt"},
         0,
         true,
         {"FirstNoAdsPrompt"},
         true,
         true},
        {"an interstitial seen", {}, 1, false, {}, true, true},
        {"nothing to migrate", {"Ratings"}, 0, false, {"Ratings"}, false, false},
        {"already triggered", {}, 4, true, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& d = Data();
        d._forcedPopupFlags = c.forced;
        d.countInterAdsShowed = c.interstitials;
        d.hasTriggeredFirstNoAdsPrompt = c.triggered;
        trace.clear();
        d.MigrateFirstNoAdsPromptFlag();
        EXPECT_EQ(d._forcedPopupFlags, c.wantForced);
        EXPECT_EQ(d.HasTriggeredFirstNoAdsPrompt(), c.wantTriggered);
        EXPECT_EQ(trace.size(), c.saves ? 1u : 0u);
    }
}

TEST_F(GameDataNoAdsTest, ForcedFlagsAndSurveyMarksSaveOnlyWhenTheyChange) {
    GameData& d = Data();
    // Two saves in all: the first mark and the clear that removes it. Clearing an unmarked feature
    // and marking it again write nothing.
    d.ClearForced(Feature::Ratings);  // not marked
    d.MarkForced(Feature::Ratings);
    d.MarkForced(Feature::Ratings);
    EXPECT_TRUE(d.HasForced(Feature::Ratings));
    d.ClearForced(Feature::Ratings);
    EXPECT_FALSE(d.HasForced(Feature::Ratings));
    EXPECT_EQ(trace.size(), 2u);

    trace.clear();
    // Three saves follow: the first click on s1, the claim, and the showing of s2. The early claim
    // and the second click change nothing.
    d.MarkSurveyRewardClaimed();  // nothing clicked: nothing to claim
    d.MarkSurveyLinkClicked("s1");
    d.MarkSurveyLinkClicked("s1");
    EXPECT_TRUE(d.HasPendingSurveyReward());
    EXPECT_FALSE(d.CanShowSurveyOn(DateTime(2026, 3, 10), "s2"));  // a reward waits
    d.MarkSurveyRewardClaimed();
    EXPECT_FALSE(d.HasPendingSurveyReward());
    // With the reward claimed, it is now the showing itself that blocks s2 for the same day.
    d.MarkSurveyShown(DateTime(2026, 3, 10), "s2");
    EXPECT_EQ(d.SurveyShownCount(), 1);
    EXPECT_FALSE(d.CanShowSurveyOn(DateTime(2026, 3, 10), "s2"));
    EXPECT_EQ(trace.size(), 3u);
}

}  // namespace
