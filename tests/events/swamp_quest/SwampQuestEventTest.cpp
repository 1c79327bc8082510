// The live Swamp Quest event over a fake store and a fake clock (observation and saving, run start,
// claim, home entry, trusted time), its trusted time source and payload store over a running
// engine, and the registry that builds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SwampQuestFakes.h"
#include "events/EventPayloadStorage.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/level/LevelExitGate.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/json/Json.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "player_data/record/GameData.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// Monday 2026-10-26, one hour into the first window of the built-in schedule.
const DateTime kMonday(2026, 10, 26, 1, 0, 0, DateTimeKind::Utc);

// A negative count moves the time back; the clock-shift and deadline tests rely on that.
DateTime Plus(DateTime at, int64_t seconds) { return at.AddTicks(seconds * TimeSpan::TicksPerSecond); }
int64_t Unix(DateTime at) { return SwampQuestTime::ToUnix(at); }

using swamp_test_fakes::FakeClock;
using swamp_test_fakes::FakeRemote;
using swamp_test_fakes::MemoryStore;

// Drives a SwampQuestEvent whose time, player level and saved record are plain fields here. A test
// moves the clock, calls the event, then compares three things: the record in the store, the list
// of saves and the count of notifications.
class SwampQuestEventTest : public ::testing::Test {
  public:
    void SetUp() override { Make(); }
    // Rebuilds the event over the same store, so calling it again acts like a new session over an
    // existing record. The old event is destroyed before the new one is built, so the two never
    // listen to the clock together. The level callback reads the field on each call, so a test can
    // change `level` without rebuilding. The clock is left where it was.
    void Make(std::shared_ptr<ISwampQuestRemoteConfig> remote = nullptr) {
        swamp.reset();
        swamp = std::make_unique<SwampQuestEvent>(SwampQuestDefinitions::List()[0], store, std::move(remote), clock,
                                                  [this] { return level; });
        // The listener belongs to the event, so it has to be attached again after every rebuild.
        // `notified` itself is not cleared, which is why the tests compare it with an earlier
        // reading.
        swamp->OnStateChanged.Add(counter);
    }
    void At(DateTime now) { clock->now = now; }
    void After(int64_t seconds) { clock->now = Plus(clock->now, seconds); }
    size_t Saves() const { return store->written.size(); }
    // The store must already hold a record, since the pointer is not checked. The result refers to
    // the store's own object, so a before-and-after comparison needs a copy.
    const SwampQuestState& Record() const { return *store->state; }
    // A run that has been lost and whose loss was shown; the cooldown ends 30 minutes after `at`.
    void LoseRunAt(DateTime at) {
        // An ASSERT that fails in this helper leaves the helper only, and the calling test goes
        // on. Callers therefore check the status they need themselves.
        At(at);
        ASSERT_TRUE(swamp->StartRun());
        // The first milestone is due 120 minutes after the start, so 121 minutes with no level in
        // progress is a loss by one minute.
        After(121 * 60);
        ASSERT_EQ(swamp->Status(), SwampQuestStatus::LoseAnimPending);
        swamp->MarkLoseAnimShown();
    }
    // A stage-1 run won with three winners, its end passed by a minute.
    void StoreWonRun() {
        // The record is filled in by hand instead of being played through. The event is not
        // rebuilt afterwards, so tests using this helper count on it taking its record from the
        // store and not from a copy made earlier.
        auto state = std::make_shared<SwampQuestState>();
        state->runStartUtc = Unix(kMonday);
        state->lastMilestoneUtc = Unix(kMonday);
        state->milestoneIndex = 8;
        state->result = SwampQuestResult::Win;
        state->winners = 3;
        state->tier = 3;
        state->seed = 42;
        state->endUtc = Unix(kMonday) + 600 * 60;
        state->firstRunDone = true;
        store->state = state;
        At(Plus(kMonday, 601 * 60));
    }

    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kMonday);
    int32_t level = 30;
    int notified = 0;
    platform::Delegate<> counter{[this] { ++notified; }};
    // Declared last so that it is destroyed first, while the store, the clock and the counter it
    // uses are still alive.
    std::unique_ptr<SwampQuestEvent> swamp;
};

TEST_F(SwampQuestEventTest, ObservingWritesTheClockBackOncePerThirtySecondsAndAtOnceAfterAShift) {
    // No run: the observed clock is never worth a save.
    for (int i = 0; i < 3; ++i) {
        // Each step is longer than the 30-second interval, so a save would be due every time if a
        // run existed.
        After(40);
        swamp->State();
    }
    EXPECT_EQ(Saves(), 0u);

    At(kMonday);
    ASSERT_TRUE(swamp->StartRun());
    struct Step {
        int64_t seconds;  // moved since the step before
        size_t saves;     // saves made by this step's observation
    };
    // Traced in seconds from the start: 10 and 29 save nothing, 30 saves, 59 does not, 60 saves.
    // The step back to 30 is ignored, so 60 stays the last written clock. The next step lands on
    // -7170, which is 7230 behind 60, and that is the shift applied to the run. The last step, to
    // -7165, is a small move forward again and saves nothing.
    const Step steps[] = {
        {10, 0}, {19, 0}, {1, 1},  // 30 s after the start's observation
        {29, 0}, {1, 1},           // and 30 s after that one
        {-30, 0},                  // a small step back is ignored
        {-2 * 3600, 1},            // a shift is written at once
        {5, 0},
    };
    for (const Step& step : steps) {
        const size_t before = Saves();
        After(step.seconds);
        swamp->State();
        EXPECT_EQ(Saves() - before, step.saves) << "after " << step.seconds << " s";
    }
    // Moved back by the step from the clock last written (60 s after the start) to now.
    EXPECT_EQ(Record().runStartUtc, Unix(kMonday) - 7230);
    // The event's own counter has to agree with the store, so a save that skipped the counter
    // would show up here.
    EXPECT_EQ(swamp->SaveCount(), static_cast<int64_t>(Saves()));
}

TEST_F(SwampQuestEventTest, StartRunIsRefusedOutsideStartAndLeavesTheRecordAlone) {
    struct Case {
        const char* name;
        // The fixture is passed in as an argument, so the table's lambdas need no capture.
        std::function<void(SwampQuestEventTest&)> arrange;
        SwampQuestStatus status;
    };
    const Case cases[] = {
        {"running", [](SwampQuestEventTest& t) { ASSERT_TRUE(t.swamp->StartRun()); }, SwampQuestStatus::Running},
        {"cooldown after a shown loss", [](SwampQuestEventTest& t) { t.LoseRunAt(kMonday); },
         SwampQuestStatus::Finished},
        {"level too low", [](SwampQuestEventTest& t) { t.level = 12; }, SwampQuestStatus::Hidden},
        {"outside a window", [](SwampQuestEventTest& t) { t.At(DateTime(2026, 10, 27, 1, 0, 0, DateTimeKind::Utc)); },
         SwampQuestStatus::Hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Record, save list, level, event and clock are all put back, because the case before may
        // have left a run or a changed level behind. The clock is set after the event is rebuilt.
        store->state.reset();
        store->written.clear();
        level = 30;
        Make();
        At(kMonday);
        c.arrange(*this);
        // The arrangement may itself save and notify, so the baselines below are taken after it
        // and after this status check.
        ASSERT_EQ(swamp->Status(), c.status);
        // Copied by value: comparing against the returned pointer could compare a record with
        // itself.
        const SwampQuestState before = *swamp->State();
        const size_t saves = Saves();
        const int notes = notified;
        EXPECT_FALSE(swamp->StartRun());
        EXPECT_EQ(*swamp->State(), before);
        EXPECT_EQ(Saves(), saves);
        EXPECT_EQ(notified, notes);
    }
}

// The debt is kept as the start time of the run that owes the tutorial; zero means nothing is
// owed.
TEST_F(SwampQuestEventTest, TheFirstRunEverOwesTheIntroTutorialAndLaterRunsDoNot) {
    EXPECT_TRUE(SwampQuestEvent::IsIntroTutorialDue(swamp->State().get())) << "never played";
    EXPECT_FALSE(SwampQuestEvent::IsIntroTutorialDue(nullptr));
    const DateTime start = Plus(kMonday, 7);
    LoseRunAt(start);
    // Seeded from both halves of the start's tick count.
    const auto ticks = static_cast<uint64_t>(start.Ticks());
    // The low 32 bits of the ticks are XORed with the high 32 bits. The casts go through unsigned
    // types so that the shift and the narrowing do not involve a sign.
    EXPECT_EQ(Record().seed, static_cast<int32_t>(static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(ticks >> 32)));
    // The save list holds records by value, so its front still shows the first save after the loss
    // has changed the live record. Finding the tutorial, the participation number and the
    // first-run flag there proves that they were written together with the run.
    EXPECT_EQ(store->written.front().introTutorialRunUtc, Unix(start)) << "saved with the run";
    EXPECT_EQ(store->written.front().participationIndex, 1);
    EXPECT_TRUE(store->written.front().firstRunDone);

    // The loss was seen 121 minutes after the start, so this is minute 152, past the cooldown and
    // still inside the window.
    After(31 * 60);
    ASSERT_EQ(swamp->Status(), SwampQuestStatus::Start);
    ASSERT_TRUE(swamp->StartRun());
    EXPECT_EQ(Record().introTutorialRunUtc, 0);
    EXPECT_EQ(Record().participationIndex, 2);
    EXPECT_FALSE(SwampQuestEvent::IsIntroTutorialDue(&Record()));

    // A player who saw the tutorial marked shown before any run is not shown it on the first run.
    store->state.reset();
    // With the record gone, the new event stands for a player who has never played.
    Make();
    At(kMonday);
    swamp->MarkFirstRunTutorialShown();
    ASSERT_TRUE(swamp->StartRun());
    EXPECT_EQ(Record().introTutorialRunUtc, 0);
}

TEST_F(SwampQuestEventTest, TheClaimIsSavedBeforeItPaysAndPaysOnce) {
    StoreWonRun();
    // Steps back to one minute before the stored end, where the run is already won but cannot be
    // claimed yet.
    At(Plus(kMonday, 599 * 60));
    EXPECT_EQ(swamp->Status(), SwampQuestStatus::WaitingRunEnd);
    EXPECT_EQ(swamp->ClaimReward(), 0) << "the run has not ended";

    At(Plus(kMonday, 601 * 60));
    ASSERT_EQ(swamp->Status(), SwampQuestStatus::RewardPending);
    bool claimedOnRecord = false;
    // Looks at the last saved record from inside the notification. If the event notified before
    // saving, the flag would still read false here.
    platform::Delegate<> check([this, &claimedOnRecord] { claimedOnRecord = store->written.back().rewardClaimed; });
    swamp->OnStateChanged.Add(check);
    EXPECT_EQ(swamp->ClaimReward(), 667);  // 2000 among 3, rounded up
    EXPECT_TRUE(claimedOnRecord);
    // The claimed flag is now on the record, so a second call pays nothing.
    EXPECT_EQ(swamp->ClaimReward(), 0);
    EXPECT_TRUE(swamp->ResultSeenThisSession());
    EXPECT_EQ(swamp->Status(), SwampQuestStatus::Finished);
}

TEST_F(SwampQuestEventTest, HomeEntryAfterTheEndPopupForgetsTheResultAndReloadsTheConfiguration) {
    auto remote = std::make_shared<FakeRemote>();
    Make(remote);
    StoreWonRun();
    ASSERT_GT(swamp->ClaimReward(), 0);
    ASSERT_EQ(swamp->Status(), SwampQuestStatus::Finished);

    // A home entry before the end popup keeps the result seen.
    swamp->HandleHomeEnter();
    EXPECT_EQ(swamp->Status(), SwampQuestStatus::Finished);

    // Changes the remote values while the event is alive; the new unlock level is expected in the
    // rules after the next home entry.
    remote->config.unlockLevel = 40;
    // This call is the difference between the two home entries: the one before it kept the
    // finished result, the one after it forgets it.
    swamp->MarkEndShown();
    const int notes = notified;
    swamp->HandleHomeEnter();
    EXPECT_FALSE(swamp->ResultSeenThisSession());
    EXPECT_EQ(swamp->Status(), SwampQuestStatus::Cooldown);
    EXPECT_FALSE(swamp->IsIconVisible());
    EXPECT_GT(notified, notes);
    EXPECT_EQ(swamp->Rules().Config().unlockLevel, 40);
}

TEST_F(SwampQuestEventTest, HomeEntryDropsAPresentationNoLevelExitTook) {
    ASSERT_TRUE(swamp->StartRun());
    swamp->HandleStartLevel();
    After(60);
    swamp->HandleWin();
    // Confirms that the win left something to present; without this the check after the home entry
    // would pass on an event that never had a presentation.
    ASSERT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::Jump);
    swamp->HandleHomeEnter();
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::None);
}

TEST_F(SwampQuestEventTest, ALateButProtectedWinPassesTheOldDeadline) {
    ASSERT_TRUE(swamp->StartRun());
    const DateTime deadline = Plus(kMonday, 120 * 60);
    EXPECT_FALSE(swamp->PassedMilestoneDeadline);
    // The level begins one second before the deadline, which is enough for it to protect the run.
    At(Plus(deadline, -1));
    swamp->HandleStartLevel();
    At(Plus(deadline, 10 * 60));
    EXPECT_EQ(swamp->Status(), SwampQuestStatus::Running) << "a level in progress protects the run";
    swamp->HandleWin();
    EXPECT_EQ(Record().milestoneIndex, 1);
    ASSERT_TRUE(swamp->PassedMilestoneDeadline);
    // The value is the deadline the win got past, 120 minutes after the start, and not the time of
    // the win, which is minute 130.
    EXPECT_EQ(*swamp->PassedMilestoneDeadline, deadline);
    // Taking returns the presentation and clears it, so it can be played once; the plain getter on
    // the next line then finds none.
    EXPECT_EQ(swamp->TakePendingPresentation(), SwampQuestPresentation::Jump);
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::None);

    // A win after an unprotected deadline eliminates and passes no deadline.
    swamp->PassedMilestoneDeadline.reset();
    // No level has been started since the first win, so nothing protects the run when the next
    // deadline passes.
    After(121 * 60);
    swamp->HandleWin();
    EXPECT_EQ(Record().result, SwampQuestResult::Lose);
    EXPECT_FALSE(swamp->PassedMilestoneDeadline);
}

// A level given up after its deadline eliminates (at the loss: the level protected the run until
// then) and leaves the lose animation for the level's exit; one given up in time changes nothing.
TEST_F(SwampQuestEventTest, ALevelGivenUpPastTheDeadlineEliminatesAndLeavesTheLoseAnimation) {
    ASSERT_TRUE(swamp->StartRun());
    const DateTime deadline = Plus(kMonday, 120 * 60);
    At(Plus(deadline, -60));
    swamp->HandleStartLevel();
    swamp->HandleLose();
    EXPECT_EQ(Record().result, SwampQuestResult::None) << "given up in time";
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::None);

    // The clock has not moved since the first level was given up, so this one also begins a minute
    // before the deadline and protects the run.
    swamp->HandleStartLevel();
    const DateTime lost = Plus(deadline, 5 * 60);
    At(lost);
    swamp->HandleLose();
    EXPECT_EQ(Record().result, SwampQuestResult::Lose);
    // The run ends when the level is lost, at minute 125, and not at the deadline at minute 120.
    EXPECT_EQ(Record().endUtc, Unix(lost));
    EXPECT_TRUE(Record().loseAnimPending);
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::LoseAnim);
}

TEST_F(SwampQuestEventTest, SpendingAndAdsCountOnlyWhileTheRunCollects) {
    // No run exists yet, so neither this amount nor the ad below may turn up in the totals: the
    // record must end with 250 coins and one ad, not 350 and two. Zero and negative amounts are
    // dropped as well.
    swamp->HandleCoinSpent(100);
    swamp->HandleRewarded();
    ASSERT_TRUE(swamp->StartRun());
    swamp->HandleCoinSpent(250);
    swamp->HandleCoinSpent(0);
    swamp->HandleCoinSpent(-5);
    swamp->HandleRewarded();
    EXPECT_EQ(Record().coinSpent, 250);
    EXPECT_EQ(Record().rvCount, 1);
}

TEST_F(SwampQuestEventTest, TrustedTimeFarBehindShiftsTheRunAndNotifiesANearOneDoesNothing) {
    struct Case {
        int64_t behind;
        bool shifts;
    };
    // Two hours behind is treated as a clock shift and moves the run's times; ten seconds is
    // within tolerance and must leave the whole record as it was, the last seen time included.
    for (const Case c : {Case{2 * 3600, true}, Case{10, false}}) {
        SCOPED_TRACE(c.behind);
        store->state.reset();
        Make();
        At(kMonday);
        ASSERT_TRUE(swamp->StartRun());
        const SwampQuestState before = Record();
        const size_t saves = Saves();
        const int notes = notified;
        At(Plus(kMonday, -c.behind));
        // Moving the fake clock does nothing by itself; this signal makes the event compare the
        // new time with the one it saw last.
        clock->trusted.Invoke();
        if (c.shifts) {
            EXPECT_EQ(Record().runStartUtc, before.runStartUtc - c.behind);
            EXPECT_EQ(Record().lastMilestoneUtc, before.lastMilestoneUtc - c.behind);
            EXPECT_EQ(Record().lastSeenNow, Unix(kMonday) - c.behind);
            // Several times on the record move together, yet they cost one save and one
            // notification.
            EXPECT_EQ(Saves(), saves + 1);
            EXPECT_EQ(notified, notes + 1);
        } else {
            EXPECT_EQ(Record(), before);
            EXPECT_EQ(Saves(), saves);
            EXPECT_EQ(notified, notes);
        }
    }
    // A dead event is no longer listening.
    swamp.reset();
    // The loop rebuilt the event several times on this one clock, so zero also shows that each
    // replaced event had unsubscribed.
    EXPECT_EQ(clock->trusted.Count(), 0u);
}

TEST_F(SwampQuestEventTest, DeveloperChangesApplyOnlyInADevelopmentBuild) {
    // The flag is global to the process and is put back on the last line. Checks made after it is
    // changed are EXPECTs, because a failing ASSERT would return early and leave the flag altered
    // for later tests.
    const bool wasDevelopment = platform::Application::isDevelopmentBuild();
    ASSERT_TRUE(swamp->StartRun());
    int runs = 0;
    const SwampQuestEvent::DebugChange change = [&runs](const SwampQuestRules&, SwampQuestState& state, DateTime) {
        ++runs;
        state.coinSpent = 900;
        return true;
    };

    platform::Application::SetDevelopmentBuild(false);
    swamp->HandleStartLevel();
    After(60);
    // The win gives the record a milestone and a pending presentation, so a reset that wrongly
    // went through would be visible below.
    swamp->HandleWin();
    EXPECT_FALSE(swamp->DebugApply(change));
    swamp->DebugReset();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Record().coinSpent, 0);
    EXPECT_EQ(Record().milestoneIndex, 1);
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::Jump);

    platform::Application::SetDevelopmentBuild(true);
    EXPECT_FALSE(swamp->DebugApply(nullptr));
    EXPECT_TRUE(swamp->DebugApply(change));
    EXPECT_EQ(store->written.back().coinSpent, 900);
    // A change that was applied also drops the pending presentation, which belonged to the record
    // as it was before.
    EXPECT_EQ(swamp->PendingPresentation(), SwampQuestPresentation::None);
    swamp->DebugReset();
    EXPECT_EQ(Record(), SwampQuestState{});
    platform::Application::SetDevelopmentBuild(wasDevelopment);
}

// ---------------------------------------------------------------- over a running engine

class SwampQuestEngineTest : public ::testing::Test {
  protected:
    // Network and clock are set before the engine starts, so that nothing started with it sees
    // real time or a reachable network.
    void SetUp() override {
        // No trusted-time request leaves the machine.
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        platform::DeviceClock::SetUtcNow(kMonday);
        // The cases count the registry's events and the exit gate's interceptors: none is left
        // from an earlier case that built the registry.
        SwampQuestRegistry::ResetForTests();
        LevelExitGate::ResetForTests();
        Start();
    }
    // The registry's events go first, while the engine whose store and objects they use still
    // exists. The payload cache and the device clock are static and would otherwise carry over
    // into the next test.
    void TearDown() override {
        SwampQuestRegistry::ResetForTests();
        SwampQuestTimer::ResetForTests();
        LevelExitGate::ResetForTests();
        GameData::Install(nullptr);
        engine.reset();
        EventPayloadStorage::ForgetAll();
        platform::DeviceClock::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // Uses the same two directories each time, so a second call acts as a restart over the data
    // left by the first. A restart must reset `engine` beforehand, since the assignment builds the
    // new engine before it releases the old one.
    void Start() { engine = test::EngineWithTable(data.path(), resources.path(), ""); }
    // Every call creates another provider, so a test calls it once per engine and keeps the
    // reference.
    TrustTimeProvider& Provider() {
        return *platform::GameObject::Create("TrustTimeProvider")->AddComponent<TrustTimeProvider>();
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    static std::string Key() { return EventPayloadStorage::Key("swamp_quest"); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(SwampQuestEngineTest, TrustedTimeFallsBackToTheDeviceWithoutAServiceOrBefore2020) {
    SwampQuestTrustTimeSource source;
    EXPECT_EQ(source.Now(), kMonday) << "no service: device UTC";
    TrustTimeProvider& provider = Provider();
    provider.HandleSuccess(platform::DateTimeOffset(DateTime(2019, 12, 31, 23, 0, 0, DateTimeKind::Utc)));
    // The provider itself accepts the 2019 answer, so the fallback checked next is the source's
    // own decision.
    ASSERT_EQ(provider.Now().UtcDateTime(), DateTime(2019, 12, 31, 23, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(source.Now(), kMonday) << "a trusted answer before 2020 is not believed";
}

TEST_F(SwampQuestEngineTest, TrustedTimeIsRelayedOnceAndTheSourceStopsListeningWhenItGoes) {
    TrustTimeProvider& provider = Provider();
    const DateTime server(2027, 2, 3, 4, 5, 6, DateTimeKind::Utc);
    int raised = 0;
    {
        SwampQuestTrustTimeSource source;
        source.OnTrustedTime().Add(platform::Delegate<>([&raised] { ++raised; }));
        EXPECT_EQ(provider.OnTrustedTime.Count(), 1u) << "a listener subscribes";
        // Neither reading the time nor asking for the event again may add a second subscription,
        // which would relay each answer twice.
        source.Now();
        source.OnTrustedTime();
        EXPECT_EQ(provider.OnTrustedTime.Count(), 1u) << "once";
        provider.HandleSuccess(platform::DateTimeOffset(server));
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(source.Now(), server);
    }
    // The provider outlives the source here, so a subscription left behind would point at a
    // destroyed object.
    EXPECT_EQ(provider.OnTrustedTime.Count(), 0u);
}

TEST_F(SwampQuestEngineTest, ARestartWithTheDeviceTwoHoursBehindShiftsNothing) {
    auto makeEvent = [] {
        return std::make_unique<SwampQuestEvent>(SwampQuestDefinitions::List()[0],
                                                 std::make_shared<EventPayloadStore>("swamp_quest"), nullptr,
                                                 std::make_shared<SwampQuestTrustTimeSource>(), [] { return 30; });
    };
    Provider();
    auto swamp = makeEvent();
    ASSERT_TRUE(swamp->StartRun());
    const int64_t runStart = swamp->State()->runStartUtc;
    ASSERT_EQ(runStart, Unix(kMonday));
    // The event goes before the engine it runs on, and the clock is moved while neither exists, as
    // when a player changes the device time with the game closed.
    swamp.reset();
    engine.reset();

    // The device clock set two hours back; the trusted clock resumes from its mark.
    platform::DeviceClock::SetUtcNow(Plus(kMonday, -2 * 3600));
    Start();
    // The provider has to exist before the event looks at the time; otherwise the source would
    // fall back to the device clock, now at 23:00 on Sunday.
    Provider();
    swamp = makeEvent();
    EXPECT_EQ(swamp->Status(), SwampQuestStatus::Running);
    // Had the two hours been taken for a shift, the start would have moved back by 7200 seconds,
    // and the deadline below with it.
    EXPECT_EQ(swamp->State()->runStartUtc, runStart);
    EXPECT_EQ(swamp->MilestoneDeadline(), Plus(kMonday, 120 * 60));
}

TEST_F(SwampQuestEngineTest, ThePayloadStoreRoundTripsThroughTheDeviceStore) {
    EventPayloadStore payloads("swamp_quest");
    auto fresh = payloads.Load();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(*fresh, SwampQuestState{});
    // Compares pointers, not contents: two loads before the first save give two separate objects.
    EXPECT_NE(payloads.Load(), fresh) << "nothing saved: every load is a new record";
    EXPECT_FALSE(Store().HasKey(Key()));

    fresh->runStartUtc = Unix(kMonday);
    fresh->coinSpent = 250;
    fresh->rewardClaimed = true;
    payloads.Save(fresh);
    EXPECT_EQ(payloads.Load(), fresh) << "kept once saved";
    // Reads the stored text directly, without the payload store. The default of an empty object
    // keeps the parse valid if the key is missing, and the comparisons below then fail cleanly.
    const auto json = nlohmann::json::parse(Store().GetString(Key(), "{}"));
    EXPECT_EQ(json["runStartUtc"], Unix(kMonday));
    EXPECT_EQ(json["rewardClaimed"], true);

    // Dropping the cache forces the next load to read the stored text, so the result is a
    // different object with equal contents.
    EventPayloadStorage::ForgetAll();
    auto reread = payloads.Load();
    EXPECT_NE(reread, fresh);
    EXPECT_EQ(*reread, *fresh);

    // A text that does not read is kept aside before anything can overwrite it.
    Store().SetString(Key(), "{broken");
    // Without this the load would return the cached record and the broken text would not be read.
    EventPayloadStorage::ResetCache("swamp_quest");
    EXPECT_EQ(*payloads.Load(), SwampQuestState{});
    EXPECT_TRUE(log->Contains("Error load event: swamp_quest"));
    EXPECT_TRUE(log->Contains("kept it under"));
    EXPECT_FALSE(Store().HasKey(Key()));
}

TEST_F(SwampQuestEngineTest, TheRegistryBuildsTheOneEventOnFirstUse) {
    // Checked before any registry call, since the first lookup is what builds the event and adds
    // its interceptor to the gate.
    EXPECT_TRUE(LevelExitGate::Interceptors().empty());
    EXPECT_EQ(SwampQuestRegistry::Get("other_quest"), nullptr);
    const auto& all = SwampQuestRegistry::All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->EventId(), "swamp_quest");
    EXPECT_EQ(SwampQuestRegistry::Get("swamp_quest"), all[0].get());
    EXPECT_EQ(SwampQuestRegistry::All().size(), 1u) << "built once";
    EXPECT_EQ(LevelExitGate::Interceptors().size(), 1u);

    EXPECT_EQ(all[0]->CurrentLevel(), 0) << "no player record";
    GameData::Install(GameData::CreateGameData());
    // The level is set after the event was built and is still seen, so the event looks up the
    // player record when asked. Starting the run below depends on it.
    GameData::Instance()->level = 30;
    EXPECT_EQ(all[0]->CurrentLevel(), 30);
    EXPECT_TRUE(all[0]->IsRcEnabled()) << "an undeclared switch is on";

    ASSERT_TRUE(all[0]->StartRun());
    EXPECT_TRUE(Store().HasKey(Key())) << "saved as the event payload";

    // `all` refers to the registry's own list, so it must not be used after this line.
    SwampQuestRegistry::ResetForTests();
    EXPECT_TRUE(LevelExitGate::Interceptors().empty());
}

}  // namespace
