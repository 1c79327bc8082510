// Swamp Quest's analytics: the hour roundings and the tap sequence as pure rules, then the start
// popup's show and close, the main screen's open, taps and close, and the progress reports on the
// embedded analytics backend, with and without the analytics layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SwampQuestFakes.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/SwampQuestTracking.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "remote_config/BackendTestSupport.h"
#include "support/TempDir.h"

namespace {

using Tracking = SwampQuestTracking;
using Action = SwampQuestTracking::MainAction;
using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

constexpr int64_t kT = 1'793'000'000;  // a time in late October 2026, Unix seconds
constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 3600;

// Both functions take Unix seconds and give 0 for an unset or later start, but round differently:
// 89 minutes are 2 hours for HoursBetween and 1 for FeatureShowTimeHours, and from 90 minutes both
// say 2.
TEST(SwampQuestTrackingRulesTest, HoursRoundUpForProgressAndToNearestForTheShowTime) {
    const struct {
        int64_t from, to;
        int32_t between, showTime;
    } cases[] = {
        {0, kT, 0, 0},                  // unset start
        {kT, kT, 0, 0},                 // the same second
        {kT + 5, kT, 0, 0},             // start after the end
        {kT, kT + 1, 1, 0},             // one second
        {kT, kT + 30 * kMinute, 1, 1},  // half an hour: a whole hour / half up
        {kT, kT + 30 * kMinute - 1, 1, 0},
        {kT, kT + kHour, 1, 1},
        {kT, kT + 89 * kMinute, 2, 1},
        {kT, kT + 90 * kMinute, 2, 2},
        {kT, kT + 2 * kHour + 10 * kMinute, 3, 2},  // a run cleared in 2 h 10 min
        {1, std::numeric_limits<int64_t>::max(), std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
    };
    // The last row spans nearly the whole int64_t range: the hours must stop at the int32_t
    // maximum, and adding 3599 before dividing, the usual way to round up, would overflow.
    for (const auto& c : cases) {
        EXPECT_EQ(Tracking::HoursBetween(c.from, c.to), c.between) << c.from << " " << c.to;
        EXPECT_EQ(Tracking::FeatureShowTimeHours(c.from, c.to), c.showTime) << c.from << " " << c.to;
    }
}

TEST(SwampQuestTrackingRulesTest, PlacementParticipationAndTheTapSequence) {
    // Index 0 reads as 1, so a record that has not reached its first stage still reports a valid
    // placement.
    EXPECT_EQ(Tracking::Placement(0), "swamp_quest_1");
    EXPECT_EQ(Tracking::Placement(2), "swamp_quest_2");
    SwampQuestState state;
    // A missing record and a fresh one both count as the first participation.
    EXPECT_EQ(Tracking::ParticipationIndex(nullptr), 1);
    EXPECT_EQ(Tracking::ParticipationIndex(&state), 1);
    state.participationIndex = 4;
    EXPECT_EQ(Tracking::ParticipationIndex(&state), 4);

    std::string sequence;
    // AppendAction returns the longer text and keeps nothing itself, so the result has to be
    // assigned back. Repeated taps are kept: Info is 3 and Milestone 2, which gives 3,2,2.
    for (Action a : {Action::Info, Action::Milestone, Action::Milestone})
        sequence = Tracking::AppendAction(sequence, a);
    EXPECT_EQ(sequence, "3,2,2");
    // 50 single taps make 99 characters; the 51st would pass 100 and is left out.
    std::string full;
    for (int i = 0; i < 50; ++i) full = Tracking::AppendAction(full, Action::RewardArea);
    ASSERT_EQ(full.size(), 99u);
    EXPECT_EQ(Tracking::AppendAction(full, Action::Info), full);
}

// The analytics layer on a fresh engine and frozen device clock, nothing sent yet.
class SwampQuestTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is frozen before the engine is built, so that whatever reads the time during
        // start-up already sees this instant.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 10, 28, 9, 0, 0, DateTimeKind::Utc));
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        backend_test::RunUntilReady(*engine);
    }
    void TearDown() override {
        // The tracker is called through static functions and remembers an open screen or a shown
        // popup between calls. Without this reset, a test that ends with one pending would hand it
        // to the next. The engine then goes before the services and the clock it ran on.
        Tracking::ResetForTests();
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
    }
    // Asking for the instance brings the analytics layer into being; SetUp leaves this out so that
    // a test can also run without the layer. The records are cleared afterwards, so anything sent
    // while it starts is not counted.
    static void StartAnalytics() {
        Metricove::Instance();
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // The result is a copy of what was sent so far, so tests call this again after further
    // reports.
    static std::vector<platform::AnalyticsRecord> Sent(const char* event) {
        return platform::Services::EmbeddedAnalytics().Events(event);
    }
    // The records come grouped by event name and not in the order sent, which is enough for the
    // checks that nothing was sent.
    static std::vector<platform::AnalyticsRecord> SentFeatureEvents() {
        std::vector<platform::AnalyticsRecord> out;
        for (const char* name :
             {"feature_show", "feature_open", "feature_close", "feature_step", "feature_stage"})
            for (auto& r : Sent(name)) out.push_back(r);
        return out;
    }
    // A sent parameter as text: texts quoted, numbers in decimal; "-" when absent.
    static std::string Param(const platform::AnalyticsRecord& event, const char* name) {
        // The quotes keep text and numbers apart: a stage sent as text reads '2', a step sent as a
        // number reads 2. A double would show decimals, as in 1.000000, so an expected 1 also pins
        // the integer type.
        const platform::AnalyticsParameter* p = event.Find(name);
        if (!p) return "-";
        if (p->IsText()) return "'" + p->Text() + "'";
        return p->IsLong() ? std::to_string(p->Long()) : std::to_string(p->Double());
    }
    // The feature's stored record is dereferenced without a check, so call StartAnalytics first.
    static FeatureData& Record() { return *Metricove::Data().GetFeatureData(FeatureType::swamp_quest); }

    // Declared before the engine, so the directories are destroyed after it.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(SwampQuestTrackingTest, AStartPopupShowIsSentOnceOnItsClose) {
    StartAnalytics();
    // With no event to ask for the first show, the reported time is 0. The flag is kept until the
    // close and comes out as the open_type.
    Tracking::TrackStartPopupShown(nullptr, true);
    // The close is what sends the event, because first_action is not known earlier: true becomes
    // proceed, false becomes close.
    Tracking::TrackStartPopupClosed(true);
    Tracking::TrackStartPopupClosed(false);  // no second show: nothing
    auto shows = Sent("feature_show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(Param(shows[0], "name"), "'swamp_quest'");
    EXPECT_EQ(Param(shows[0], "first_action"), "'proceed'");
    EXPECT_EQ(Param(shows[0], "show_index"), "1");
    EXPECT_EQ(Param(shows[0], "open_type"), "'click'");
    EXPECT_EQ(Param(shows[0], "time"), "0");

    // A second show before its close overwrites the first; closing without proceeding.
    Tracking::TrackStartPopupShown(nullptr, true);
    // This show replaces the pending one, so the close reports its auto and not the earlier click.
    // The index is then 2 although three shows were begun: the overwritten one does not use up a
    // number.
    Tracking::TrackStartPopupShown(nullptr, false);
    Tracking::TrackStartPopupClosed(false);
    shows = Sent("feature_show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(Param(shows[1], "first_action"), "'close'");
    EXPECT_EQ(Param(shows[1], "show_index"), "2");
    EXPECT_EQ(Param(shows[1], "open_type"), "'auto'");
}

TEST_F(SwampQuestTrackingTest, TheMainScreenReportsItsOpenAndItsCloseWithTheTaps) {
    StartAnalytics();
    // Closes and taps without an open send and record nothing.
    Tracking::TrackMainAction(Action::Info);
    // A close needs an open before it, and so does a tap; otherwise the stray calls would add to
    // the next session's sequence.
    Tracking::TrackMainClosed();
    EXPECT_TRUE(Tracking::ActionSequence().empty());
    EXPECT_TRUE(SentFeatureEvents().empty());

    // The main screen writes its open_type with a capital, Auto or Click, unlike the start popup's
    // auto and click.
    Tracking::TrackMainOpened(false);
    auto opens = Sent("feature_open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(Param(opens[0], "open_type"), "'Auto'");
    EXPECT_EQ(Param(opens[0], "placement"), "'home_screen'");
    EXPECT_EQ(Param(opens[0], "open_index"), "1");
    // Opening leaves the stored inspection flag at 0; the taps that follow make the close report
    // 1.
    EXPECT_EQ(Record().Inspect, 0);

    for (Action a : {Action::Info, Action::Milestone, Action::Milestone}) Tracking::TrackMainAction(a);
    EXPECT_EQ(Tracking::ActionSequence(), "3,2,2");
    Tracking::TrackMainClosed();
    // The first close ended the session, so this one has nothing to send and the count below stays
    // at 1.
    Tracking::TrackMainClosed();  // already closed
    auto closes = Sent("feature_close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(Param(closes[0], "action_sequence"), "'3,2,2'");
    EXPECT_EQ(Param(closes[0], "inspect"), "1");
    EXPECT_EQ(Param(closes[0], "first_action"), "'proceed'");
    // The sequence is emptied by the close itself, not by the next open.
    EXPECT_TRUE(Tracking::ActionSequence().empty());

    // The next open starts afresh: no inspection, first action close, an empty sequence.
    Tracking::TrackMainOpened(true);
    Tracking::TrackMainClosed();
    closes = Sent("feature_close");
    ASSERT_EQ(closes.size(), 2u);
    // An empty sequence is still sent, as empty text; a parameter left out would read as a dash.
    EXPECT_EQ(Param(closes[1], "action_sequence"), "''");
    EXPECT_EQ(Param(closes[1], "inspect"), "0");
    EXPECT_EQ(Param(closes[1], "first_action"), "'close'");
    EXPECT_EQ(Param(closes[1], "open_type"), "'Click'");
    EXPECT_EQ(Param(closes[1], "open_index"), "2");
}

TEST_F(SwampQuestTrackingTest, ALongTapSequenceStopsGrowingButIsStillSent) {
    StartAnalytics();
    Tracking::TrackMainOpened(true);
    // Just the first 50 of these 70 taps fit, since 50 digits and 49 commas make 99 characters.
    // The rest are dropped without ending the session.
    for (int i = 0; i < 70; ++i) Tracking::TrackMainAction(Action::Milestone);
    Tracking::TrackMainClosed();
    const auto closes = Sent("feature_close");
    ASSERT_EQ(closes.size(), 1u);
    const platform::AnalyticsParameter* sequence = closes[0].Find("action_sequence");
    ASSERT_NE(sequence, nullptr);
    // The length is read from the parameter itself, because Param would add two quotes to it.
    EXPECT_EQ(sequence->Text().size(), 99u);
}

// A step measures from the time passed in, a stage from the run's start in the record. Both read
// the stage and participation from the record, and a null record sends nothing.
TEST_F(SwampQuestTrackingTest, ProgressReportsCarryStageStepHoursAndParticipation) {
    StartAnalytics();
    SwampQuestState state;
    state.stage = 2;
    state.milestoneIndex = 3;
    state.participationIndex = 4;
    state.runStartUtc = kT;
    // From the given start this is 30 minutes, rounded up to 1 hour. Counted from runStartUtc it
    // would be 90 minutes and report 2.
    Tracking::TrackStep(&state, kT + kHour, kT + kHour + 30 * kMinute);
    Tracking::TrackStep(&state, kT + kHour, kT + kHour);  // the same second
    Tracking::TrackStep(nullptr, kT, kT + kHour);         // no record: nothing
    const auto steps = Sent("feature_step");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(Param(steps[0], "stage"), "'2'");
    EXPECT_EQ(Param(steps[0], "step"), "3");
    EXPECT_EQ(Param(steps[0], "time_taken"), "1");
    EXPECT_EQ(Param(steps[0], "participation_index"), "4");
    EXPECT_EQ(Param(steps[1], "time_taken"), "0");
    // The report also leaves the participation index in the feature's stored record.
    EXPECT_EQ(Record().ParticipationIndex, 4);

    state.stage = 0;  // read as stage 1
    state.participationIndex = 0;
    state.milestoneIndex = 8;
    // 2 hours 10 minutes after runStartUtc round up to 3.
    Tracking::TrackStage(&state, kT + 2 * kHour + 10 * kMinute);
    Tracking::TrackStage(nullptr, kT);
    const auto stages = Sent("feature_stage");
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(Param(stages[0], "stage"), "'1'");
    EXPECT_EQ(Param(stages[0], "time_taken"), "3");
    // The record's 0 is reported as the first participation.
    EXPECT_EQ(Param(stages[0], "participation_index"), "1");
}

// The event's side of the reports: the start popup's show time and a cleared milestone.
using swamp_test_fakes::FakeClock;
using swamp_test_fakes::MemoryStore;

class SwampQuestTrackingEventTest : public SwampQuestTrackingTest {
  protected:
    // The base set-up comes first because the event is built on a running engine. Analytics starts
    // last, so its clearing also covers anything sent while the event was made.
    void SetUp() override {
        SwampQuestTrackingTest::SetUp();
        swamp = std::make_unique<SwampQuestEvent>(SwampQuestDefinitions::List().front(), store, nullptr, time,
                                                  [] { return 30; });
        StartAnalytics();
    }
    void TearDown() override {
        // The event goes before the base tears down the engine and the services.
        swamp.reset();
        SwampQuestTrackingTest::TearDown();
    }
    // Shows and closes the start popup at the clock's time; the "time" it reported.
    std::string ShowAndClose() {
        // Passing the event lets the tracker reach the stored time of the first show; the other
        // popup tests pass null and get 0.
        Tracking::TrackStartPopupShown(swamp.get(), true);
        Tracking::TrackStartPopupClosed(false);
        const auto shows = Sent("feature_show");
        // The last record is this call's show, as earlier ones stay in the backend. The word none
        // tells a show that was not sent from one without a time, which would read as a dash.
        return shows.empty() ? "none" : Param(shows.back(), "time");
    }

    // This is the event's own clock, apart from the device clock frozen in the base at the same
    // instant. Tests move it through now, which the event sees because both hold the same object.
    std::shared_ptr<FakeClock> time =
        std::make_shared<FakeClock>(DateTime{2026, 10, 28, 9, 0, 0, DateTimeKind::Utc});
    // Shared with the event, so a test can read the saved record or set a load failure behind its
    // back.
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::unique_ptr<SwampQuestEvent> swamp;
};

TEST_F(SwampQuestTrackingEventTest, TheShowTimeCountsRoundedHoursSinceTheFirstShowEver) {
    const DateTime first = time->now;
    // The first show writes its own time into the record and so reports 0 hours.
    EXPECT_EQ(ShowAndClose(), "0");
    ASSERT_TRUE(store->state);
    EXPECT_EQ(store->state->firstFeatureShowUtc, SwampQuestTime::ToUnix(first));
    time->now = first + TimeSpan::FromMinutes(90);
    EXPECT_EQ(ShowAndClose(), "2");
    // The clock is set back by a minute to try the other side of the half hour: 89 minutes round
    // down to 1.
    time->now = first + TimeSpan::FromMinutes(89);
    EXPECT_EQ(ShowAndClose(), "1");
    // Later shows must leave the saved time alone, or each would measure from the one before it.
    EXPECT_EQ(store->state->firstFeatureShowUtc, SwampQuestTime::ToUnix(first));
}

TEST_F(SwampQuestTrackingEventTest, AFailingShowTimeIsLoggedAndTheShowStillSent) {
    store->loadFailure = "disk gone";
    // The capture has to exist before the show, since the warning is logged while the time is
    // being worked out.
    platform::ScopedLogCapture log;
    EXPECT_EQ(ShowAndClose(), "0");
    EXPECT_TRUE(log->Contains(platform::LogType::Warning,
                              "[SwampQuestTracking] feature_show time failed: disk gone"));
}

TEST_F(SwampQuestTrackingEventTest, AWonMilestoneIsReportedAsAStep) {
    ASSERT_TRUE(swamp->StartRun());
    // 30 minutes after the run's start round up to the 1 hour expected below.
    time->now = time->now + TimeSpan::FromMinutes(30);
    swamp->HandleWin();
    const auto steps = Sent("feature_step");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(Param(steps[0], "stage"), "'1'");
    EXPECT_EQ(Param(steps[0], "step"), "1");
    EXPECT_EQ(Param(steps[0], "time_taken"), "1");
    EXPECT_EQ(Param(steps[0], "participation_index"), "1");
    // One milestone does not finish the run, so there is no stage report yet.
    EXPECT_TRUE(Sent("feature_stage").empty());
}

// The eighth cleared milestone reports the finished run as well, with the hours since its start.
TEST_F(SwampQuestTrackingEventTest, TheEighthMilestoneReportsTheStage) {
    ASSERT_TRUE(swamp->StartRun());
    const DateTime start = time->now;
    for (int win = 1; win <= 8; ++win) {
        // Each win falls 16 minutes after the last, counted from the fixed start, which puts the
        // eighth at 128 minutes.
        time->now = start + TimeSpan::FromMinutes(16 * win);
        swamp->HandleWin();
        EXPECT_EQ(Sent("feature_stage").size(), win == 8 ? 1u : 0u) << "after win " << win;
    }
    // The eighth win sends its step as well as the stage, so the steps number eight and not seven.
    EXPECT_EQ(Sent("feature_step").size(), 8u);
    const auto stages = Sent("feature_stage");
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(Param(stages[0], "stage"), "'1'");
    EXPECT_EQ(Param(stages[0], "time_taken"), "3") << "128 minutes, rounded up";
}

TEST_F(SwampQuestTrackingTest, WithoutTheAnalyticsLayerEverythingIsSilent) {
    // The whole test rests on this: the fixture starts the engine but not the layer, and
    // StartAnalytics is not called.
    ASSERT_FALSE(Metricove::Exists());
    platform::Services::EmbeddedAnalytics().ClearRecords();
    platform::ScopedLogCapture log;
    SwampQuestState state;
    state.runStartUtc = kT;
    Tracking::TrackStartPopupShown(nullptr, true);
    Tracking::TrackStartPopupClosed(true);
    Tracking::TrackMainOpened(true);
    Tracking::TrackMainAction(Action::Info);
    Tracking::TrackMainInspect();
    Tracking::TrackMainClosed();
    Tracking::TrackStep(&state, kT, kT + kHour);
    Tracking::TrackStage(&state, kT + kHour);
    EXPECT_TRUE(SentFeatureEvents().empty());
    // The open was never recorded, so the taps were not either.
    EXPECT_TRUE(Tracking::ActionSequence().empty());
    // Running without the layer is a normal state, so the calls must not log about it either.
    EXPECT_EQ(log->Count(platform::LogType::Warning), 0);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    // None of the calls above may create the layer as a side effect, which asking for its instance
    // would do.
    EXPECT_FALSE(Metricove::Exists());
}

}  // namespace
