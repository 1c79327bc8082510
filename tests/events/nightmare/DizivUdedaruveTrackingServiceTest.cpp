// The Nightmare analytics on a recording analytics backend: progress reports of confirmed tokens,
// the one-time feature show, the paired open, inspect and close of the leaderboard, rank stages,
// the level information of nightmare runs, and the guard every report runs in.
#include "events/nightmare/DizivUdedaruveTrackingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using Tracking = DizivUdedaruveTrackingService;
using Progress = Tracking::ProgressEvent;

// 7 November 2026, 10:00 UTC: inside the built-in lifecycle (6 to 13 November 2026).
const platform::DateTime kNow{2026, 11, 7, 10, 0, 0, platform::DateTimeKind::Utc};

// The false flag marks a step report, the true one a stage report. A stage report carries step 0,
// so Stage(2) expects the service to leave the step at 0 as well.
Progress Step(int32_t stage, int32_t step) { return {false, stage, step}; }
Progress Stage(int32_t stage) { return {true, stage, 0}; }

// A sent parameter as text: texts as they are, numbers in decimal; "-" when absent.
std::string Param(const platform::AnalyticsRecord& event, const char* name) {
    const platform::AnalyticsParameter* p = event.Find(name);
    if (!p) return "-";
    // The quotes keep a text '1' apart from a number 1. The expectations rely on this: stage and
    // step are sent as texts, amounts and hours as numbers.
    if (p->IsText()) return "'" + p->Text() + "'";
    // A double prints with six decimals, so 2.0 would read 2.000000. An expected "2" therefore
    // also requires that the parameter was sent as a whole number.
    return p->IsLong() ? std::to_string(p->Long()) : std::to_string(p->Double());
}

// Returns the records by value, so a vector taken earlier does not grow with later reports. Tests
// call this again after each further report.
std::vector<platform::AnalyticsRecord> Sent(const char* event) {
    return platform::Services::EmbeddedAnalytics().Events(event);
}

// Runs each test on a real engine with a held clock and the built-in event window, and with three
// milestones of its own. Analytics are not started here, because the last test needs the state
// before they exist.
class DizivUdedaruveTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is set before the engine starts and the backend answers, so everything that
        // reads the time during start-up already sees a moment inside the event window.
        platform::DeviceClock::SetUtcNow(kNow);
        // The event clock runs on the tick count from the server's answer: held still, so a
        // loaded machine's millisecond between the answer and the reading does not show.
        platform::DeviceClock::SetTickCount64(3'600'000);
        engine = test::EngineWithTable(data.path(), resources.path(),
                                       R"({"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""},
                                          {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""})");
        backend_test::RunUntilReady(*engine);
        // The service keeps its config and server state in statics that outlive a test. They are
        // dropped here and again in TearDown, so no test starts with the window or clock of
        // another.
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        rewards = platform::ScriptableObject::CreateInstance<DizivUdedaruveRewardConfig>();
        // Thresholds 100, 300 and 600 with no rewards attached: a total of 120 has passed one of
        // them, 330 has passed two.
        rewards->milestones = {{100, {}}, {300, {}}, {600, {}}};
        DizivUdedaruveRewardConfig::SetOverride(rewards);
    }
    void TearDown() override {
        // Statics of the tracking, config and event code are dropped while the engine still
        // exists. The engine goes next, and the process-wide services and clock go last.
        Tracking::ResetForTests();
        DizivUdedaruveRewardConfig::SetOverride(nullptr);
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        EventPayloadStorage::ForgetAll();
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
    }
    // The analytics layer, with nothing recorded yet.
    static void StartAnalytics() {
        // Asking for the instance creates the layer. Until this call Metricove::Exists() is false,
        // which the last test depends on.
        Metricove::Instance();
        // Drops whatever the start of the layer recorded, so the counts in the tests cover only
        // their own reports.
        platform::Services::EmbeddedAnalytics().ClearRecords();
    }
    // A payload of the current event, joined and confirmed an hour before kNow, as the cache holds it.
    static std::shared_ptr<DizivUdedaruvePayload> Joined() {
        auto payload = std::make_shared<DizivUdedaruvePayload>();
        payload->lbEventId = DizivUdedaruveService::LbEventId;
        payload->joined = true;
        payload->joinConfirmed = true;
        // At kNow the join lies exactly one hour back, which is reported as 1. Half an hour later
        // it lies 1 h 30 back and is reported as 2.
        payload->joinUtcUnix = (kNow - platform::TimeSpan::FromHours(1)).ToUnixTimeSeconds();
        // The cache keeps this same object, not a copy. A test that later sets joined or
        // joinConfirmed on the returned payload changes what the tracking calls find.
        EventPayloadStorage::SaveNow(DizivUdedaruveService::EventId, payload);
        return payload;
    }
    // A reference to the live record: a test can bind it once and read the counters after each
    // call. Call it after StartAnalytics, as the record belongs to the analytics layer.
    static FeatureData& Record(FeatureType type) { return *Metricove::Data().GetFeatureData(type); }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    DizivUdedaruveRewardConfig* rewards = nullptr;
};

// Each positive amount gives one step report, numbered by the stage the running total is in before
// the amount is added. Each threshold then passed gives one stage report. The payload remembers
// the last reported stage and step, which keeps later calls from repeating them.
TEST(DizivUdedaruveTrackingRulesTest, ProgressReportsEachStageOnceAndCountStepsWithinAStage) {
    const std::vector<int32_t> thresholds{100, 300, 600};
    // All rows share this payload, so their order matters: the third row expects step 2 of stage 3
    // only because the second row has reported step 1.
    DizivUdedaruvePayload payload;
    struct Row {
        const char* what;
        std::vector<int32_t> awarded;
        int32_t oldTotal;
        std::vector<Progress> reports;
        // The marks expected on the payload after the row. A row without reports repeats the
        // numbers of the row before it, since nothing may move.
        int32_t milestoneStage, stepStage, stepCount;
    };
    // One payload through an event's wins, in order.
    const Row rows[] = {
        {"80 + 250 passes two thresholds", {250}, 80, {Step(1, 1), Stage(1), Stage(2)}, 2, 1, 1},
        {"330 + 20 opens stage 3", {20}, 330, {Step(3, 1)}, 2, 3, 1},
        {"350 + 10 is the next step of stage 3", {10}, 350, {Step(3, 2)}, 2, 3, 2},
        {"nothing awarded reports nothing", {0, -5}, 360, {}, 2, 3, 2},
        {"two amounts in one call, each its step", {100, 200}, 360, {Step(3, 3), Step(3, 4), Stage(3)}, 3, 3, 4},
        {"past the last threshold", {50}, 660, {Step(4, 1)}, 3, 4, 1},
    };
    for (const Row& r : rows) {
        int32_t newTotal = r.oldTotal;
        // Zero and negative amounts do not count towards the total, so {0, -5} from 360 ends at
        // 360, where 355 would be the plain sum.
        for (int32_t a : r.awarded) newTotal += a > 0 ? a : 0;
        EXPECT_EQ(Tracking::BuildProgressEvents(&payload, r.awarded, r.oldTotal, newTotal, thresholds), r.reports)
            << r.what;
        EXPECT_EQ(payload.trackedMilestoneStage, r.milestoneStage) << r.what;
        EXPECT_EQ(payload.trackedStepStage, r.stepStage) << r.what;
        EXPECT_EQ(payload.trackedStepCount, r.stepCount) << r.what;
    }

    // Several amounts passing thresholds on the way: each stage right after the step that reached it.
    DizivUdedaruvePayload fresh;
    // From 80 the first amount gives 130 and passes 100, the second gives 330 and passes 300. The
    // second step therefore already belongs to stage 2, although both amounts came in one call.
    EXPECT_EQ(Tracking::BuildProgressEvents(&fresh, {50, 200}, 80, 330, thresholds),
              (std::vector<Progress>{Step(1, 1), Stage(1), Step(2, 1), Stage(2)}));
    // Without thresholds there is no stage to number a step by, so even a positive award reports
    // nothing. The same holds without a payload to keep the marks on.
    EXPECT_TRUE(Tracking::BuildProgressEvents(&fresh, {50}, 330, 380, {}).empty());
    EXPECT_TRUE(Tracking::BuildProgressEvents(nullptr, {50}, 330, 380, thresholds).empty());
}

TEST(DizivUdedaruveTrackingRulesTest, LevelInfoHoursAndCounts) {
    struct Level {
        int32_t runIndex, level, loopBy;
    };
    // The level is the run index plus 1. Loop by is 0 for the first 50 runs, then the place within
    // the pool counted from 1: 75 % 50 + 1 = 26, and 100 % 50 + 1 = 1. A negative index counts as
    // 0.
    const Level levels[] = {{0, 1, 0}, {49, 50, 0}, {50, 51, 1}, {75, 76, 26}, {100, 101, 1}, {-3, 1, 0}};
    for (const Level& l : levels) {
        const NightmareLevelInfo info = Tracking::BuildLevelInfo(l.runIndex);
        EXPECT_EQ(info.Level, l.level) << l.runIndex;
        EXPECT_EQ(info.LoopBy, l.loopBy) << l.runIndex;
    }
    EXPECT_EQ(Tracking::GetTrackingLoopBy(75, 0), 0) << "no pool, no loop";

    const platform::DateTime from = kNow;
    const std::pair<platform::TimeSpan, int32_t> spans[] = {
        {platform::TimeSpan::FromSeconds(-30), 0}, {platform::TimeSpan(), 0},
        {platform::TimeSpan::FromSeconds(1), 1},   {platform::TimeSpan::FromHours(1), 1},
        {platform::TimeSpan::FromMinutes(61), 2},  {platform::TimeSpan::FromDays(2), 48},
    };
    // Every started hour counts in full, so 1 second gives 1 and 61 minutes give 2, while exactly
    // 1 hour stays 1. A span that runs backwards gives 0 and not a negative time.
    for (const auto& [span, hours] : spans) EXPECT_EQ(Tracking::HoursCeil(from, from + span), hours) << span.Ticks();

    EXPECT_EQ(Tracking::CountReachedMilestones({100, 300, 600}, 299), 1);
    // Counting ends at 600, the first threshold above 400, so the 300 behind it is not counted.
    // The count is right only for thresholds in ascending order.
    EXPECT_EQ(Tracking::CountReachedMilestones({100, 600, 300}, 400), 1) << "stops at the first above";
    EXPECT_EQ(Tracking::CountReachedMilestones({}, 400), 0);
}

TEST_F(DizivUdedaruveTrackingTest, ConfirmedTokensSendTheEarnThenStepsAndStagesTimedInWholeHours) {
    StartAnalytics();
    const auto payload = Joined();
    platform::DeviceClock::SetUtcNow(kNow + platform::TimeSpan::FromMinutes(30));  // 1 h 30 after the join
    // The payload already holds the new total when the report is made: the 250 awarded on top of
    // 80 give these 330.
    payload->confirmedTokens = 330;
    Tracking::OnTokensConfirmed(payload.get(), 250, 80);

    const auto earns = Sent("resource_earn");
    // One earn event covers the whole award, however many thresholds it passes.
    ASSERT_EQ(earns.size(), 1u);
    EXPECT_EQ(Param(earns[0], "resource_type"), "'item'");
    EXPECT_EQ(Param(earns[0], "resource_name"), "'token_nightmare'");
    EXPECT_EQ(Param(earns[0], "resource_amount"), "250");
    EXPECT_EQ(Param(earns[0], "reason"), "'liveops_free'");
    EXPECT_EQ(Param(earns[0], "placement"), "'level_win'");

    auto steps = Sent("feature_step");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(Param(steps[0], "name"), "'nightmare_event'");
    EXPECT_EQ(Param(steps[0], "stage"), "'1'");
    EXPECT_EQ(Param(steps[0], "step"), "'1'");
    EXPECT_EQ(Param(steps[0], "time_taken"), "2") << "from the join, every started hour";
    // The time of this step is kept on the payload, because the next step is timed from it and no
    // longer from the join.
    EXPECT_EQ(payload->trackedLastStepUtcUnix, (kNow + platform::TimeSpan::FromMinutes(30)).ToUnixTimeSeconds());
    const auto stages = Sent("feature_stage");
    // The way from 80 to 330 passes 100 and 300, so one award sends two stages. Both are timed
    // from the join, 1 h 30 back, hence 2 hours.
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(Param(stages[0], "stage"), "'1'");
    EXPECT_EQ(Param(stages[1], "stage"), "'2'");
    EXPECT_EQ(Param(stages[1], "name"), "'nightmare_event'");
    EXPECT_EQ(Param(stages[1], "time_taken"), "2");

    // The next step is timed from the last one.
    platform::DeviceClock::SetUtcNow(kNow + platform::TimeSpan::FromMinutes(50));
    payload->confirmedTokens = 350;
    Tracking::OnTokensConfirmed(payload.get(), 20, 330);
    steps = Sent("feature_step");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(Param(steps[1], "stage"), "'3'");
    // 20 minutes after the last step gives 1. Timed from the join, 1 h 50 back, it would be 2, so
    // the value tells the two starting points apart.
    EXPECT_EQ(Param(steps[1], "time_taken"), "1");
    EXPECT_EQ(Sent("feature_stage").size(), 2u);

    // The total is 350 in both calls, but the first awards nothing and the second has no payload.
    // The earn count must stay at the two real awards.
    Tracking::OnTokensConfirmed(payload.get(), 0, 350);
    Tracking::OnTokensConfirmed(nullptr, 20, 350);
    EXPECT_EQ(Sent("resource_earn").size(), 2u) << "nothing awarded, or no payload: nothing sent";
}

TEST_F(DizivUdedaruveTrackingTest, WithoutAJoinTimeStagesAreTimedFromTheWindowStart) {
    StartAnalytics();
    const auto payload = Joined();
    // Zero means that no join time is known, so the timing needs another starting point.
    payload->joinUtcUnix = 0;
    // The built-in window opened on 6 November 00:00, 34 hours before kNow.
    payload->confirmedTokens = 120;
    Tracking::OnTokensConfirmed(payload.get(), 120, 0);
    const auto stages = Sent("feature_stage");
    // 120 passes only the threshold of 100, so a single stage is sent.
    ASSERT_EQ(stages.size(), 1u);
    // The join time set by Joined() would give 1 here, so 34 can only come from the start of the
    // window.
    EXPECT_EQ(Param(stages[0], "time_taken"), "34");
}

TEST_F(DizivUdedaruveTrackingTest, TheFeatureShowIsSentOncePerEventAndOnlyToAJoinedPlayer) {
    StartAnalytics();
    // The index is read first and compared relatively, so the test does not depend on the value
    // the record starts with.
    const int32_t shows = Record(FeatureType::nightmare_event).ShowIndex;
    const auto payload = Joined();
    // The refused show must not use up the one-time mark: the same payload still sends its show
    // once the player has joined.
    payload->joined = false;
    Tracking::TrackStartPopupShown();
    EXPECT_TRUE(Sent("feature_show").empty());

    payload->joined = true;
    Tracking::TrackStartPopupShown();
    // The second call finds the mark set by the first and sends nothing, which the size check
    // below confirms.
    Tracking::TrackStartPopupShown();
    const auto sent = Sent("feature_show");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Param(sent[0], "name"), "'nightmare_event'");
    // The parameter is sent as the text null. If it were left out, Param would return "-" instead.
    EXPECT_EQ(Param(sent[0], "first_action"), "'null'");
    EXPECT_EQ(Param(sent[0], "show_index"), std::to_string(shows + 1));
    EXPECT_EQ(Param(sent[0], "open_type"), "'auto'");
    EXPECT_EQ(Param(sent[0], "time"), "0");
    EXPECT_TRUE(payload->trackedFeatureShow);
    EXPECT_TRUE(Record(FeatureType::nightmare_event).IsPushFeatureShow);
    // The mark is saved: after a relaunch the same event is not shown again.
    EventPayloadStorage::ForgetAll();
    // The cache was emptied just before, so this payload has to come from storage. The older
    // pointer is no longer the object the service uses.
    const auto reloaded = DizivUdedaruveService::FindPayload();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->trackedFeatureShow);
    Tracking::TrackStartPopupShown();
    EXPECT_EQ(Sent("feature_show").size(), 1u);
}

TEST_F(DizivUdedaruveTrackingTest, LeaderboardOpenInspectAndCloseArePaired) {
    StartAnalytics();
    FeatureData& record = Record(FeatureType::leaderboard_nightmare);
    // Neither call has an open to belong to. The inspect must leave the record alone and the close
    // must send nothing, or closes would outnumber opens.
    Tracking::TrackLeaderboardInspect();
    Tracking::TrackLeaderboardClosed(true);
    EXPECT_EQ(record.Inspect, 0);
    EXPECT_TRUE(Sent("feature_close").empty()) << "no open was reported";

    const int32_t opens = record.OpenIndex;
    Tracking::MarkNextLeaderboardOpenByClick();
    Tracking::TrackLeaderboardOpened();
    EXPECT_EQ(record.OpenIndex, opens + 1);
    // Each open starts with close as the first action. An inspect, or a close that proceeds, turns
    // it into proceed.
    EXPECT_EQ(record.FirstAction, FeatureAction::close);
    Tracking::TrackLeaderboardInspect();
    EXPECT_EQ(record.Inspect, 1);
    EXPECT_EQ(record.FirstAction, FeatureAction::proceed);
    Tracking::TrackLeaderboardClosed(false);
    // The first close ended the pair, so this one is dropped. Two opens and three closes must give
    // two feature_close events.
    Tracking::TrackLeaderboardClosed(false);

    // The tap was used up: the next open is automatic and starts without the inspect mark.
    Tracking::TrackLeaderboardOpened();
    // Only an open by click raises the index. The automatic open leaves it where the first open
    // put it.
    EXPECT_EQ(record.OpenIndex, opens + 1);
    EXPECT_EQ(record.Inspect, 0);
    // The argument says that the player proceeded. Without an inspect, this alone makes the first
    // action proceed.
    Tracking::TrackLeaderboardClosed(true);

    const auto opened = Sent("feature_open");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(Param(opened[0], "name"), "'leaderboard_nightmare'");
    // Leaderboard opens write the type with a capital letter, while the feature show sends 'auto'
    // in lower case. The exact text is part of what is checked.
    EXPECT_EQ(Param(opened[0], "open_type"), "'Click'");
    EXPECT_EQ(Param(opened[0], "placement"), "'home_screen'");
    EXPECT_EQ(Param(opened[1], "open_type"), "'Auto'");
    const auto closed = Sent("feature_close");
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(Param(closed[0], "inspect"), "1");
    EXPECT_EQ(Param(closed[0], "first_action"), "'proceed'");
    EXPECT_EQ(Param(closed[0], "action_sequence"), "'null'");
    EXPECT_EQ(Param(closed[1], "inspect"), "0");
    EXPECT_EQ(Param(closed[1], "first_action"), "'proceed'") << "the close proceeded";
}

TEST_F(DizivUdedaruveTrackingTest, ARankIsReportedOncePerNewRankWithTokens) {
    StartAnalytics();
    const auto payload = Joined();
    // The rival at rank 1 leads the list and is not marked as the player, so the tracking has to
    // find the player's own row and may not take the first one.
    const auto board = [](int32_t rank, int32_t tokens) {
        DizivUdedaruveLeaderboardEntry rival;
        rival.Rank = 1;
        rival.Name = "Rival";
        rival.Tokens = 900;
        DizivUdedaruveLeaderboardEntry me;
        me.Rank = rank;
        me.Name = "Me";
        me.Tokens = tokens;
        me.IsPlayer = true;
        return std::vector<DizivUdedaruveLeaderboardEntry>{rival, me};
    };
    const auto atTwelveEmpty = board(12, 0), atTwelve = board(12, 40), atNine = board(9, 90);
    // A rank without tokens is not sent and not remembered either: the next call has the same rank
    // 12, now with tokens, and must still report it.
    Tracking::TrackRank(&atTwelveEmpty);
    EXPECT_TRUE(Sent("feature_stage").empty()) << "no tokens yet";
    Tracking::TrackRank(&atTwelve);
    Tracking::TrackRank(&atTwelve);
    Tracking::TrackRank(nullptr);
    // While the join is unconfirmed, rank 9 is held back without being stored. It goes out after
    // the confirmation below.
    payload->joinConfirmed = false;
    Tracking::TrackRank(&atNine);
    EXPECT_EQ(Sent("feature_stage").size(), 1u) << "the same rank again, no board, or a join not confirmed";
    payload->joinConfirmed = true;
    Tracking::TrackRank(&atNine);

    const auto stages = Sent("feature_stage");
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(Param(stages[0], "name"), "'leaderboard_nightmare'");
    EXPECT_EQ(Param(stages[0], "stage"), "'12'");
    // The join lies one hour before kNow and the clock does not move, so the rank stage is timed
    // as 1.
    EXPECT_EQ(Param(stages[0], "time_taken"), "1");
    EXPECT_EQ(Param(stages[1], "stage"), "'9'");
    EXPECT_EQ(payload->trackedRank, 9);
    // The rank is saved: after a relaunch the same rank is not reported again.
    EventPayloadStorage::ForgetAll();
    const auto reloaded = DizivUdedaruveService::FindPayload();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->trackedRank, 9);
    Tracking::TrackRank(&atNine);
    EXPECT_EQ(Sent("feature_stage").size(), 2u);
}

TEST_F(DizivUdedaruveTrackingTest, LevelEventsCarryTheRunOfThePayload) {
    StartAnalytics();
    Tracking::TrackLevelStart();
    const auto payload = Joined();
    // Index 75 is the 76th run. It lies 25 runs into the second round of 50, so loop by is 26.
    payload->inProgressNightmareIndex = 75;
    Tracking::TrackLevelStart();
    const auto starts = Sent("level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(Param(starts[0], "level"), "1") << "no payload: the first run";
    EXPECT_EQ(Param(starts[0], "loop_by"), "0");
    EXPECT_EQ(Param(starts[1], "level"), "76");
    EXPECT_EQ(Param(starts[1], "loop_by"), "26");
    EXPECT_EQ(Param(starts[1], "play_type"), "'level_nightmare'");
    // The end takes its level from the payload as the start does, so the run index must still be
    // set when the end is reported.
    Tracking::TrackLevelEnd(30, 0, ResultType::win, LoseType::other);
    const auto ends = Sent("level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(Param(ends[0], "level"), "76");
    EXPECT_EQ(Param(ends[0], "result"), "'win'");
}

TEST_F(DizivUdedaruveTrackingTest, TrackingTimeIsTrustedTimeWhenKnownElseTheEventClock) {
    // Three clocks are tried in order: the trust time provider, the event clock, the device clock.
    // Each part of the test adds the next stronger one, with a different time, so the result shows
    // which was used.
    EXPECT_EQ(Tracking::TrackingNowUtc(), kNow) << "no trusted-time service: the device clock";
    // A server state moves the event clock away from the device's: tracking follows it.
    const platform::DateTime server = kNow + platform::TimeSpan::FromHours(7);
    DizivUdedaruveLbState state;
    state.ServerNowMs = server.ToUnixTimeMilliseconds();
    state.StartAtMs = (kNow - platform::TimeSpan::FromDays(1)).ToUnixTimeMilliseconds();
    state.EndAtMs = (kNow + platform::TimeSpan::FromDays(1)).ToUnixTimeMilliseconds();
    DizivUdedaruveService::ApplyServerState(state);
    EXPECT_EQ(Tracking::TrackingNowUtc(), server) << "the event clock, not the device's";
    const platform::DateTime trusted = kNow + platform::TimeSpan::FromHours(3);
    TrustTimeProvider::Instance()->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(trusted.ToUnixTimeSeconds()));
    const platform::DateTime now = Tracking::TrackingNowUtc();
    // The provider's time is 3 hours ahead and the event clock 7, so this range cannot be met by
    // the weaker clock. The minute allows for time that passes after the answer was handled.
    EXPECT_GE(now, trusted);
    EXPECT_LT(now, trusted + platform::TimeSpan::FromMinutes(1));
}

TEST_F(DizivUdedaruveTrackingTest, PlacementsNameTheMilestoneNumberOrRankAndTheTokens) {
    // The text ends with the milestone's place among the thresholds and the token total: 100 is
    // the first of the three, 600 the third.
    EXPECT_EQ(Tracking::GetMilestoneRewardPlacement(Tracking::GetMilestoneIndex(100), 450),
              "nightmare_milestone_reward_1_450");
    EXPECT_EQ(Tracking::GetMilestoneRewardPlacement(Tracking::GetMilestoneIndex(600), 1200),
              "nightmare_milestone_reward_3_1200");
    // 200 is not one of the thresholds, so the lookup gives 0 and does not fall back to the
    // milestone below it.
    EXPECT_EQ(Tracking::GetMilestoneIndex(200), 0);
    EXPECT_EQ(Tracking::GetRankingRewardPlacement(3, 1200), "nightmare_ranking_reward_3_1200");
}

TEST_F(DizivUdedaruveTrackingTest, ReportsNeedTheAnalyticsLayerAndSwallowWhatFails) {
    // Analytics are deliberately not started here. Everything up to the next StartAnalytics runs
    // without the layer.
    const auto payload = Joined();
    payload->confirmedTokens = 330;
    Tracking::OnTokensConfirmed(payload.get(), 250, 80);
    Tracking::TrackStartPopupShown();
    Tracking::MarkNextLeaderboardOpenByClick();
    Tracking::TrackLeaderboardOpened();
    bool ran = false;
    Tracking::Run("probe", [&] { ran = true; });
    EXPECT_FALSE(ran);
    // The reports check for the layer and must not create it themselves. One that did would show
    // up here.
    EXPECT_FALSE(Metricove::Exists());
    EXPECT_EQ(payload->trackedMilestoneStage, 0) << "no counter moves without the analytics layer";
    EXPECT_FALSE(payload->trackedFeatureShow);
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Events().empty());

    StartAnalytics();
    platform::ScopedLogCapture log;
    // Run catches what its body throws and logs the report's name with the message, so a failing
    // report cannot interrupt the game code that called it.
    Tracking::Run("rank_stage", [] { throw std::runtime_error("board gone"); });
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[DizivUdedaruveTracking] rank_stage failed: board gone"));
    // The tap mark was taken by the open that could not be reported.
    Tracking::TrackLeaderboardOpened();
    EXPECT_EQ(Param(Sent("feature_open").at(0), "open_type"), "'Auto'");
}

}  // namespace
