// The stamp card's analytics: the events of a joined cycle and its stamps (one stage per cycle),
// the popup's open, close and one-time show, the placements and the hour counts.
#include "events/cards/stamp_card/StampCardTrackingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/time/DeviceClock.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace test {
namespace {

using Tracking = StampCardTrackingService;
using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// The clock starts here in each fixture case, and the expected hours below are measured by
// advancing it from this moment.
const DateTime kJoinedAt(2026, 10, 3, 8, 0, 0, DateTimeKind::Utc);

// Returns the vector by value, because the config it is read from is gone when the function ends.
std::vector<StampCardMilestoneConfig> MilestonesOf(StampCardTier tier) {
    StampCardConfig config;
    config.PopulateGddDefaults();
    return config.GetMilestones(tier);
}

class StampCardTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is fixed before the engine starts, so whatever startup reads from it is the
        // same in every run.
        platform::DeviceClock::SetUtcNow(kJoinedAt);
        engine = EngineWithTable(data.path(), resources.path(), "");
        backend_test::RunUntilReady(*engine);
        // Startup may send events of its own. They are dropped once the engine is ready, so that
        // the counts below cover only what a case sends.
        platform::Services::EmbeddedAnalytics().ClearRecords();
        // The tracking calls are static and their session state outlives a case, so it is cleared
        // both before and after each one.
        Tracking::ResetSessionState();
    }
    void TearDown() override {
        Tracking::ResetSessionState();
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
    }
    // One parameter of every sent event of that name, as text.
    static std::vector<std::string> Values(const char* event, const char* name) {
        std::vector<std::string> values;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events(event))
            for (const auto& p : e.parameters)
                if (p.name == name) {
                    // Text is taken as it stands and an integer is written in decimal, so 3
                    // becomes "3". A value of another type adds no entry, which shows up as a
                    // shorter list in the comparison.
                    if (const auto* text = std::get_if<std::string>(&p.value))
                        values.push_back(*text);
                    else if (const auto* number = std::get_if<int64_t>(&p.value))
                        values.push_back(std::to_string(*number));
                }
        return values;
    }
    static size_t Count(const char* event) { return platform::Services::EmbeddedAnalytics().Events(event).size(); }
    // Calling Instance() first makes sure the analytics layer exists before its data is read. The
    // case that needs the layer absent must not call this helper. The result is a reference to the
    // live record, so a case can hold it and see what later tracking calls change.
    FeatureData& Feature() {
        Metricove::Instance();
        return *Metricove::Data().GetFeatureData(FeatureType::stamp_card);
    }
    using V = std::vector<std::string>;

    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(StampCardTrackingTest, StampsOfACycleSendStepsAndOneStage) {
    FeatureData& feature = Feature();
    // The arguments are the previous cycle's id, the new one, a time and the tier. The empty
    // previous id stands for a player who has not joined before.
    ASSERT_TRUE(Tracking::TryTrackCycleJoined("", "c1", kJoinedAt, StampCardTier::Tier2));
    EXPECT_EQ(feature.ParticipationIndex, 1);  // the first cycle is the first participation
    EXPECT_EQ(feature.Stage, 2);
    EXPECT_EQ(feature.TimeFirstOpenPopup, kJoinedAt);

    // Two stamps at once, 2 -> 4 on a Tier2 card, half an hour after joining.
    platform::DeviceClock::Advance(TimeSpan::FromMinutes(30));
    // Each stamp sends its own resource and step event with amount 1, instead of one event with
    // amount 2. The step is the count after that stamp: 2 + 1 = 3, then 2 + 2 = 4. The fourth
    // fills the Tier2 card and so brings the stage event. The thirty minutes since joining are
    // reported as 1 because hours round up.
    Tracking::TrackStampsEarned(2, 2, MilestonesOf(StampCardTier::Tier2), StampCardTier::Tier2);
    EXPECT_EQ(Values("resource_earn", "resource_name"), (V{"stamp_card", "stamp_card"}));
    EXPECT_EQ(Values("resource_earn", "placement"), (V{"stamp_card_stage_2", "stamp_card_stage_2"}));
    EXPECT_EQ(Values("resource_earn", "reason"), (V{"reward", "reward"}));
    EXPECT_EQ(Values("resource_earn", "resource_amount"), (V{"1", "1"}));
    EXPECT_EQ(Values("feature_step", "step"), (V{"3", "4"}));
    EXPECT_EQ(Values("feature_step", "time_taken"), (V{"1", "1"}));
    EXPECT_EQ(Values("feature_stage", "stage"), V{"2"});
    EXPECT_EQ(Values("feature_stage", "time_taken"), V{"1"});
    // Holds the stage just sent; the next join below sets it back to 0.
    EXPECT_EQ(feature.LastStage, 2);
    EXPECT_EQ(feature.TimeLastFeatureStep, kJoinedAt.AddMinutes(30));

    // A later grant in the same cycle: steps, no second stage; nothing for no stamps.
    Tracking::TrackStampsEarned(4, 1, MilestonesOf(StampCardTier::Tier2), StampCardTier::Tier2);
    Tracking::TrackStampsEarned(5, 0, MilestonesOf(StampCardTier::Tier2), StampCardTier::Tier2);
    // Stamp 5 lies beyond the four a Tier2 card needs and still sends its step, while the call
    // with no stamps adds nothing.
    EXPECT_EQ(Values("feature_step", "step"), (V{"3", "4", "5"}));
    EXPECT_EQ(Count("feature_stage"), 1u);

    // The next cycle is a new participation and may send its own stage.
    platform::DeviceClock::Advance(TimeSpan::FromDays(14));
    // The time passed is still the first join's, although the clock is now two weeks on. The stage
    // below reports 2 hours, so its time runs from the clock at this join and not from the
    // argument.
    ASSERT_TRUE(Tracking::TryTrackCycleJoined("c1", "c2", kJoinedAt, StampCardTier::Tier3));
    EXPECT_EQ(feature.ParticipationIndex, 2);
    EXPECT_EQ(feature.LastStage, 0);
    EXPECT_EQ(feature.Step, 0);
    platform::DeviceClock::Advance(TimeSpan::FromHours(2));
    // Six stamps at once pass both Tier3 milestones, at 3 and at 6, yet only one stage event goes
    // out, numbered after the tier.
    Tracking::TrackStampsEarned(0, 6, MilestonesOf(StampCardTier::Tier3), StampCardTier::Tier3);
    EXPECT_EQ(Values("feature_stage", "stage"), (V{"2", "3"}));
    EXPECT_EQ(Values("feature_stage", "time_taken"), (V{"1", "2"}));
    EXPECT_EQ(Values("feature_stage", "participation_index"), (V{"1", "2"}));
    // An empty new cycle id is refused, even with the analytics layer present.
    EXPECT_FALSE(Tracking::TryTrackCycleJoined("c2", "", kJoinedAt, StampCardTier::Tier1));
}

TEST_F(StampCardTrackingTest, AStageWithoutABaselineStartsOneAtTheStamp) {
    FeatureData& feature = Feature();
    // Clears the start time that the hour count is measured from, as if no join had been tracked.
    feature.ResetTimeTaken();
    Tracking::TrackStampsEarned(2, 1, MilestonesOf(StampCardTier::Tier1), StampCardTier::Tier1);
    // The third stamp fills the Tier1 card. With no start to measure from, the stamp's own moment
    // becomes the baseline, so the time taken is 0 and that moment is stored for later.
    EXPECT_EQ(Values("feature_stage", "time_taken"), V{"0"});
    EXPECT_EQ(feature.TimeFirstOpenPopup, kJoinedAt);
}

TEST_F(StampCardTrackingTest, PopupShowingsSendOneShowPerRecordAndOneClosePerShowing) {
    FeatureData& feature = Feature();
    // Manual: a click with a new open index, no show event.
    Tracking::TrackPopupShown(StampCardPresentationReason::Manual);
    Tracking::TrackPopupClosed(false);
    Tracking::TrackPopupClosed(false);  // closing twice: one close
    EXPECT_EQ(Values("feature_open", "open_type"), V{"Click"});
    EXPECT_EQ(Values("feature_open", "open_index"), V{"1"});
    EXPECT_EQ(Count("feature_close"), 1u);
    EXPECT_EQ(Count("feature_show"), 0u);

    // The first automatic showing sends its show at close, with the seconds shown.
    Tracking::TrackPopupShown(StampCardPresentationReason::ColdLaunch);
    platform::DeviceClock::Advance(TimeSpan::FromMilliseconds(2500));
    // Has to come between the showing and its close, since the close event carries the inspect
    // mark.
    Tracking::TrackInspect();
    Tracking::TrackPopupClosed(false);
    EXPECT_EQ(Values("feature_open", "open_type"), (V{"Click", "Auto"}));
    EXPECT_EQ(Values("feature_show", "show_index"), V{"1"});
    EXPECT_EQ(Values("feature_show", "time"), V{"2"});  // 2.5 s: halves go to the even neighbour
    // The second close was passed false like the first, but the inspection before it makes its
    // first action "proceed". The last two closes below get there by passing true, without an
    // inspection.
    EXPECT_EQ(Values("feature_close", "first_action"), (V{"close", "proceed"}));
    EXPECT_EQ(Values("feature_close", "inspect"), (V{"0", "1"}));
    // This mark sits in the feature record and not in the session state, which is why the reset
    // further down does not allow a second show event.
    EXPECT_TRUE(feature.IsPushFeatureShow);

    // Once the record carries the mark, no showing sends another.
    Tracking::TrackPopupShown(StampCardPresentationReason::QualifyingPack);
    Tracking::TrackPopupClosed(true);
    Tracking::ResetSessionState();  // not even in a new process
    Tracking::TrackPopupShown(StampCardPresentationReason::DayThreeHomeReturn);
    Tracking::TrackPopupClosed(true);
    EXPECT_EQ(Count("feature_show"), 1u);
    // One manual and three automatic showings, each closed once; the repeated close of the first
    // adds nothing.
    EXPECT_EQ(Count("feature_close"), 4u);
    EXPECT_EQ(Values("feature_close", "first_action"), (V{"close", "proceed", "proceed", "proceed"}));
}

TEST_F(StampCardTrackingTest, NothingIsSentWithoutTheAnalyticsLayer) {
    // Guards the premise of the case: if the layer already existed, the calls below would be
    // allowed to send and the empty record list would prove nothing.
    ASSERT_FALSE(Metricove::Exists());
    EXPECT_FALSE(Tracking::TryTrackCycleJoined("", "c1", kJoinedAt, StampCardTier::Tier1));
    Tracking::TrackStampsEarned(0, 3, MilestonesOf(StampCardTier::Tier1), StampCardTier::Tier1);
    Tracking::TrackPopupShown(StampCardPresentationReason::ColdLaunch);
    Tracking::TrackPopupClosed(true);
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Records().empty());
}

TEST(StampCardTrackingNames, PlacementsAndStages) {
    // A tier value below Tier1 falls back to the first stage's placement.
    EXPECT_EQ(Tracking::GetPlacementForTier(static_cast<StampCardTier>(0)), "stamp_card_stage_1");
    EXPECT_EQ(Tracking::GetPlacementForTier(StampCardTier::Tier1), "stamp_card_stage_1");
    EXPECT_EQ(Tracking::GetPlacementForTier(StampCardTier::Tier3), "stamp_card_stage_3");
    struct Case {
        const char* placement;
        bool stampCard;
    };
    // Case is ignored. A placement matches if it is exactly "stamp_card" or begins with
    // "stamp_card_stage_", even with nothing after the last underscore. So "stamp_cardx" and
    // "stamp_card_stage" fail, and so does the name found further inside "shop_stamp_card".
    const Case cases[] = {{"stamp_card_stage_2", true}, {"STAMP_CARD_STAGE_3", true}, {"Stamp_Card", true},
                          {"stamp_card_stage_", true}, {"stamp_cardx", false},       {"stamp_card_stage", false},
                          {"", false},                   {"shop_stamp_card", false}, {"stamp", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(Tracking::IsStampCardPlacement(c.placement), c.stampCard);
    }
    EXPECT_EQ(Tracking::GetTierRequiredStamps({}), 0);
    // Tier3 has milestones at 3 and 6; the result is the highest requirement, not their sum of 9.
    EXPECT_EQ(Tracking::GetTierRequiredStamps(MilestonesOf(StampCardTier::Tier3)), 6);
}

TEST(StampCardTrackingNames, HoursBetween) {
    const DateTime from(2026, 10, 3, 8, 0, 0, DateTimeKind::Utc);
    struct Case {
        const char* what;
        DateTime from, to;
        int32_t hours;
        bool unusable;
    };
    // Any started hour counts in full: 30 minutes give 1 and 61 minutes give 2, while exactly two
    // hours stay 2. An empty span is a valid 0. A reversed span or a missing start also gives 0,
    // but is flagged unusable.
    const Case cases[] = {
        {"half an hour is one", from, from.AddMinutes(30), 1, false},
        {"exactly two hours", from, from.AddHours(2), 2, false},
        {"a minute past an hour is two", from, from.AddMinutes(61), 2, false},
        {"no time at all", from, from, 0, false},
        {"the end before the start", from, from.AddMinutes(-1), 0, true},
        {"no baseline", DateTime::MinValue(), from, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so the check passes only if the call
        // writes the flag in both outcomes.
        bool unusable = !c.unusable;
        EXPECT_EQ(Tracking::HoursBetween(c.from, c.to, unusable), c.hours);
        EXPECT_EQ(unusable, c.unusable);
        // The form without the flag returns the same hours, so its caller cannot tell a real 0
        // from an unusable span.
        EXPECT_EQ(Tracking::HoursBetween(c.from, c.to), c.hours);
    }
}

}  // namespace
}  // namespace test
