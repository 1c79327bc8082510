// The Thanksgiving analytics: steps and stages follow reached targets (each once, the end stage
// after the last), a new edition is a new participation, the popup's open, one measured show and
// its close with the bounded action sequence, and silence without the analytics layer.
#include "events/seasonal/ThanksGivingTrackingService.h"

#include <functional>
#include <string>
#include <vector>

#include "ThanksGivingFixture.h"

namespace thanksgiving_test {
namespace {

using Tracking = ThanksGivingTrackingService;
using Action = ThanksGivingTrackingService::PopupAction;
using platform::TimeSpan;

// Tests share one player state and one list of sent events, read back by event and parameter name.
// Whether the analytics layer exists is decided by the test itself: the tests that expect events
// call Feature(), and the one that expects silence does not.
class ThanksGivingTrackingTest : public ThanksGivingFixture {
  protected:
    // "stage:step" of every feature_step sent.
    static V Steps() {
        // The two columns come from the same events in sending order, so equal positions belong to
        // one event. Stopping at the shorter column keeps the index in range if an event lacks one
        // of the parameters; the joined list is then shorter and the comparison fails.
        const V stages = Values("feature_step", "stage");
        const V steps = Values("feature_step", "step");
        V joined;
        for (size_t i = 0; i < stages.size() && i < steps.size(); ++i) joined.push_back(stages[i] + ":" + steps[i]);
        return joined;
    }
    // Both arguments are zero-based positions in the configuration, while the reported numbers are
    // one-based: Claim(0, 1) claims the mission whose step is sent as "1:2". The indexes are not
    // checked, so the stages must be configured first. The completion result is dropped because
    // only the events matter here.
    void Claim(int32_t stage, size_t mission) {
        ThanksGivingService::StageCompletion completion;
        ThanksGivingService::ClaimMission(config->stages[stage].GameMission[mission].get(), completion);
    }
};

// The placement takes a zero-based stage and names it one-based, so 3 gives "..._stage_4". A
// reward placement of this event replaces the caller's reason with "liveops_free", while a foreign
// placement hands the reason back unchanged.
TEST(ThanksGivingTrackingRules, PlacementsAndShowSecondsRoundHalvesToEven) {
    EXPECT_EQ(Tracking::StageRewardPlacement(0), "thanksgiving_event_stage_1");
    EXPECT_EQ(Tracking::StageRewardPlacement(3), "thanksgiving_event_stage_4");
    EXPECT_TRUE(Tracking::IsRewardPlacement("thanksgiving_event_end_compensation"));
    EXPECT_FALSE(Tracking::IsRewardPlacement("Thanksgiving_event_stage_1")) << "ordinal comparison";
    EXPECT_FALSE(Tracking::IsRewardPlacement(""));
    EXPECT_EQ(Tracking::CardOpenReason("thanksgiving_event_stage_2", "reward"), "liveops_free");
    EXPECT_EQ(Tracking::CardOpenReason("stamp_card_stage_2", "reward"), "reward");

    const DateTime start(2026, 11, 21, 10, 0, 0, DateTimeKind::Local);
    struct Case {
        const char* what;
        DateTime from;
        double seconds;
        int64_t expected;
    };
    // The three halves tell the rounding modes apart: half-up would give 1, 2 and 3, half-to-even
    // gives 0, 2 and 2. The 2.6 case rules out plain truncation. A negative span and an unset
    // start both give 0, so neither a clock change nor DateTime::MinValue() can produce an absurd
    // duration.
    const Case cases[] = {
        {"0.5 s to even 0", start, 0.5, 0},   {"1.5 s to even 2", start, 1.5, 2},
        {"2.5 s to even 2", start, 2.5, 2},   {"2.6 s", start, 2.6, 3},
        {"a clock moved back", start, -3, 0}, {"no start", DateTime::MinValue(), 90, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tracking::ShowSeconds(c.from, start + TimeSpan::FromMilliseconds(c.seconds * 1000)), c.expected)
            << c.what;
}

TEST_F(ThanksGivingTrackingTest, StepsAndStagesFollowReachedTargetsEachOnceAndTheEndStageAfterTheLast) {
    // The booster counter runs on across stages instead of starting at zero: stage 1 takes two,
    // one more is used before its claims, and stage 2 therefore begins at 3 of 4. A single further
    // booster reaches its target.
    config->stages = {
        Stage(0, {Mission(MissionType::UseBooster, 2), Mission(MissionType::WinHardLevels, 1)}, 100),
        Stage(1, {Mission(MissionType::UseBooster, 4)}, 200)};
    // The returned record is not needed here, but the call is: without it there is no analytics
    // layer and every list below would stay empty.
    Feature();
    ASSERT_TRUE(Enter());
    struct Row {
        const char* what;
        std::function<void()> act;
        V steps;   // every feature_step so far
        V stages;  // every feature_stage so far
    };
    // Rows build on each other, so their order matters and the expected lists are running totals.
    // Reaching a target sends the step, and reaching all targets of a stage sends the stage;
    // claims send nothing. With two stages the end stage is number 3, sent together with stage 2.
    const Row rows[] = {
        {"one booster of two", [] { ThanksGivingService::OnUseBooster(1); }, {}, {}},
        {"the booster target reached", [] { ThanksGivingService::OnUseBooster(1); }, {"1:1"}, {}},
        {"every target reached, nothing claimed", [] { ThanksGivingService::OnCompleteHardLevel(1); },
         {"1:1", "1:2"}, {"1"}},
        {"more of a reached counter", [] { ThanksGivingService::OnUseBooster(1); }, {"1:1", "1:2"}, {"1"}},
        {"a claim", [this] { Claim(0, 0); }, {"1:1", "1:2"}, {"1"}},
        {"the stage finished: 3 of 4 boosters", [this] { Claim(0, 1); }, {"1:1", "1:2"}, {"1"}},
        {"the last stage reached", [] { ThanksGivingService::OnUseBooster(1); }, {"1:1", "1:2", "2:1"},
         {"1", "2", "3"}},
        {"the last stage finished", [this] { Claim(1, 0); }, {"1:1", "1:2", "2:1"}, {"1", "2", "3"}},
        {"a counter after the end", [] { ThanksGivingService::OnCompleteHardLevel(1); }, {"1:1", "1:2", "2:1"},
         {"1", "2", "3"}},
    };
    for (const Row& row : rows) {
        row.act();
        EXPECT_EQ(Steps(), row.steps) << row.what;
        EXPECT_EQ(Values("feature_stage", "stage"), row.stages) << row.what;
    }
    EXPECT_EQ(Feature().Stage, 2) << "the end stage moves the highest stage reported, not the stage";
    EXPECT_EQ(Feature().LastStage, 3);
}

TEST_F(ThanksGivingTrackingTest, TheFirstEditionIsTheFirstParticipationALaterOneANewOne) {
    // One stage with one target makes a single booster reach the whole event, so stage 1 and end
    // stage 2 are both reported and LastStage becomes 2. That leaves non-zero values for the new
    // edition to clear.
    config->stages = {Stage(0, {Mission(MissionType::UseBooster, 1)}, 100)};
    FeatureData& feature = Feature();
    ASSERT_TRUE(Enter());
    EXPECT_EQ(feature.ParticipationIndex, 1);
    ThanksGivingService::OnUseBooster(1);
    ASSERT_EQ(feature.LastStage, 2) << "the stage and the end stage reported";
    ASSERT_EQ(feature.Step, 1);
    feature.SetTimeFirstOpenPopupIfNeeded(Local(11, 21, 9));  // the popup opened in this edition

    // The stored window belongs to an earlier edition; the remote one runs now.
    DateTime start, end;
    int32_t version = 0;
    // The stored version is read so that it can be written back unchanged below. Only the dates
    // then differ, and the new edition is recognised by its window alone.
    ASSERT_TRUE(EventIndexStorage::TryGetCycleWindow(ThanksGivingService::EventId, start, end, version));
    EventIndexStorage::SetCycleWindow(ThanksGivingService::EventId, Local(11, 1, 0), Local(11, 10, 0), version);
    ThanksGivingService::ProcessCycleOnHomeEnter();
    ASSERT_EQ(ThanksGivingService::FindPayLoad()->boosterUsed, 0) << "a fresh edition";
    // The participation counts up by one while the progress fields return to their starting
    // values: LastStage and Step to 0, Stage to 1. The reference taken before the change is still
    // the live record.
    EXPECT_EQ(feature.ParticipationIndex, 2);
    EXPECT_EQ(feature.LastStage, 0);
    EXPECT_EQ(feature.Step, 0);
    EXPECT_EQ(feature.Stage, 1);
    EXPECT_TRUE(FeatureData::IsUnset(feature.TimeFirstOpenPopup)) << "time taken measured afresh";

    Tracking::TrackCycleStarted(nullptr);  // nothing for no record
    EXPECT_EQ(feature.ParticipationIndex, 2);
}

TEST_F(ThanksGivingTrackingTest, TheActionSequenceKeepsWhatFitsInOneHundredCharacters) {
    Feature();
    struct Case {
        int actions;
        size_t length;
    };
    // One-digit actions: n of them take 2n - 1 characters; the 51st would make 101.
    const Case cases[] = {{1, 1}, {40, 79}, {50, 99}, {51, 99}, {70, 99}};
    for (const Case& c : cases) {
        Tracking::TrackFeatureOpen();
        // Even turns send action 2 and odd turns action 6, hence the "2,6" start checked below.
        // Fifty actions take 50 digits and 49 commas, 99 characters; a further one needs a comma
        // and a digit, 101 in all, so it is dropped and the length stays 99 even for 70.
        for (int i = 0; i < c.actions; ++i) Tracking::TrackAction(i % 2 ? Action::MealCooked : Action::MissionCompleted);
        EXPECT_EQ(Tracking::ActionSequence().size(), c.length) << c.actions;
        EXPECT_EQ(Tracking::ActionSequence().substr(0, 3), c.actions == 1 ? "2" : "2,6") << c.actions;
        Tracking::TrackFeatureClose();
        // The event must carry the sequence as it stood before the close cleared it, so the sent
        // value and the emptied state are checked separately.
        EXPECT_EQ(Values("feature_close", "action_sequence").back().size(), c.length) << c.actions;
        EXPECT_TRUE(Tracking::ActionSequence().empty()) << "cleared on close";
    }
    // A popup closed without any action sends the word "none" instead of an empty value. It also
    // shows that nothing is left over from the 70 actions before.
    Tracking::TrackFeatureOpen();
    Tracking::TrackFeatureClose();
    EXPECT_EQ(Values("feature_close", "action_sequence").back(), "none");
}

TEST_F(ThanksGivingTrackingTest, AnAutomaticOpeningMeasuresOneShowUntilItsClose) {
    FeatureData& feature = Feature();
    // The open type has to be set before the opening is tracked, since the opening reports it and
    // an automatic one starts the measured show.
    feature.SetOpenType(FeatureData::OpenTypeEnum::Auto);
    const DateTime opened = Local(11, 21, 10);
    SetNow(opened);
    Tracking::TrackFeatureOpen();
    Tracking::TrackAction(Action::MissionCompleted);
    Tracking::TrackInspect();
    SetNow(opened + TimeSpan::FromMilliseconds(2500));
    Tracking::TrackFeatureClose();
    EXPECT_EQ(Values("feature_open", "open_type"), V{"Auto"});
    EXPECT_EQ(Values("feature_show", "show_index"), V{"1"});
    EXPECT_EQ(Values("feature_show", "time"), V{"2"}) << "2.5 s to the even neighbour";
    EXPECT_EQ(Values("feature_show", "first_action"), V{"proceed"});
    EXPECT_EQ(Values("feature_close", "first_action"), V{"proceed"}) << "the first action, not the close";
    EXPECT_EQ(Values("feature_close", "inspect"), V{"1"});
    EXPECT_EQ(Values("feature_close", "action_sequence"), V{"2"});

    // The show went out once for the player; a later opening, automatic or not, measures none.
    Tracking::TrackFeatureOpen();
    Tracking::TrackFeatureClose();
    feature.SetOpenType(FeatureData::OpenTypeEnum::Click);
    Tracking::TrackFeatureOpen();
    Tracking::TrackFeatureClose();
    EXPECT_EQ(Count("feature_show"), 1u);
    // The open index keeps counting over all three openings, while the first action and the
    // inspect count start afresh with each. An opening without any action reports "close" as its
    // first action.
    EXPECT_EQ(Values("feature_open", "open_index"), (V{"1", "2", "3"}));
    EXPECT_EQ(Values("feature_close", "first_action"), (V{"proceed", "close", "close"}));
    EXPECT_EQ(Values("feature_close", "inspect"), (V{"1", "0", "0"}));
}

TEST_F(ThanksGivingTrackingTest, NothingIsReportedOrMadeWithoutTheAnalyticsLayer) {
    config->stages = {Stage(0, {Mission(MissionType::UseBooster, 1)}, 100)};
    // Feature() is deliberately absent from this test, because calling it would bring the
    // analytics layer into being. The Exists() check after the tracking calls proves that none of
    // them creates it either.
    ASSERT_TRUE(Enter());
    ThanksGivingService::OnUseBooster(1);
    Tracking::TrackFeatureOpen();
    Tracking::TrackAction(Action::MissionCompleted);
    Tracking::TrackFeatureClose();
    Tracking::ResetStageTrackingForDev(1);
    EXPECT_FALSE(Metricove::Exists());
    EXPECT_TRUE(Tracking::ActionSequence().empty());
    for (const char* event : {"feature_step", "feature_stage", "feature_open", "feature_show", "feature_close"})
        EXPECT_EQ(Count(event), 0u) << event;
}

TEST_F(ThanksGivingTrackingTest, TheDeveloperResetReportsTheCurrentStageAgainAboveTheGivenOne) {
    config->stages = {Stage(0, {Mission(MissionType::UseBooster, 1)}, 100),
                      Stage(1, {Mission(MissionType::UseBooster, 2)}, 100)};
    FeatureData& feature = Feature();
    ASSERT_TRUE(Enter());
    // One booster reaches the stage 1 target but not the second stage's 2, and nothing is claimed,
    // so stage 1 is still current when the reset looks for something to report.
    ThanksGivingService::OnUseBooster(1);
    ASSERT_EQ(Steps(), V{"1:1"});
    Tracking::ResetStageTrackingForDev(0);
    EXPECT_EQ(Steps(), (V{"1:1", "1:1"})) << "the step tracking starts again";
    EXPECT_EQ(Values("feature_stage", "stage"), (V{"1", "1"})) << "last stage 0: stage 1 goes out again";
    EXPECT_EQ(feature.Stage, 1);
}

}  // namespace
}  // namespace thanksgiving_test
