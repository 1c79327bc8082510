// The win streak across the framework's clock-rollback transaction: the two decisions as truth
// tables, and the adapter driven through the real notifications (started, a stand-in for the
// core's reset, completed) for the capture, keep, clear and rebase cases, the stale popups and
// the identity log form.
#include <gtest/gtest.h>

#include <string>

#include "events/EventService.h"
#include "events/rollback/EventCycleRollbackContext.h"
#include "events/rollback/EventCycleRollbackEvents.h"
#include "events/streaks/win_streak/WinStreakEditorClock.h"
#include "events/streaks/win_streak/WinStreakRollbackAdapter.h"
#include "events/streaks/win_streak/WinStreakRollbackReconcileLogic.h"
#include "events/streaks/win_streak/WinStreakTestSupport.h"
#include "events/streaks/win_streak/ui/WinStreakPopup.h"
#include "events/streaks/win_streak/ui/WinStreakUnlockPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/time/TimeSpan.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

using Identity = EventCycleRollbackCycleIdentity;
using platform::DateTimeOffset;

// A day is 864,000,000,000 ticks of 100 ns, too large for 32 bits, so the window arithmetic has to
// stay in int64_t.
constexpr int64_t kDay = platform::TimeSpan::TicksPerDay;

// Three weekly cycles from Friday 2026-02-27 08:00 UTC: A (older), B (the source), C (the target).
int64_t Friday() { return DateTimeOffset(2026, 2, 27, 8, 0, 0, platform::TimeSpan::Zero()).UtcTicks(); }
// Each week ends on the very tick the next one starts: Week(0) runs from 27 February 08:00 to 6
// March 08:00, where Week(1) begins. The boundary cases below rely on this. The version is part of
// the identity, so the same dates with another version are another cycle.
Identity Week(int n, int32_t version = 1) { return {Friday() + 7 * n * kDay, Friday() + 7 * (n + 1) * kDay, version}; }
// These globals are initialised from top to bottom, and kInC further down is built from kC, so
// their order matters.
const Identity kA = Week(-1);
const Identity kB = Week(0);
const Identity kC = Week(1);
// Takes raw UTC ticks, which lets a case sit exactly one tick before a boundary.
DateTimeOffset At(int64_t ticks) { return DateTimeOffset(ticks, platform::TimeSpan::Zero()); }
// Inside C.
const DateTimeOffset kInC = At(kC.startUtcTicks + 3 * kDay);

TEST(WinStreakRollbackLogicTest, IsTargetActiveIsStartInclusiveEndExclusive) {
    struct Case {
        const char* name;
        Identity target;
        DateTimeOffset now;
        bool active;
    };
    // The window is half-open: the start tick is active and the end tick is not, so two adjoining
    // cycles are never active together. An invalid identity or a zero clock counts as inactive,
    // whatever the other value is.
    const Case cases[] = {
        {"invalid identity", {}, kInC, false},
        {"version 0 is invalid", Week(1, 0), kInC, false},
        {"before start", kC, At(kC.startUtcTicks - 1), false},
        {"at start", kC, At(kC.startUtcTicks), true},
        {"inside", kC, kInC, true},
        {"at end", kC, At(kC.endUtcTicks), false},
        {"zero trusted now", kC, DateTimeOffset(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinStreakRollbackReconcileLogic::IsTargetActive(c.target, c.now), c.active) << c.name;
}

TEST(WinStreakRollbackLogicTest, ShouldPreserveOldPayloadTruthTable) {
    struct Case {
        const char* name;
        bool hasCached;
        Identity cached, source, target;
        DateTimeOffset now;
        bool preserve;
    };
    // The two accepted rows meet every condition: a copy is held, its identity equals the source,
    // the source is over and the target has begun no earlier than the source's end. The refused
    // rows break these. Because C starts where B ends, one tick before B's end is also one tick
    // before C begins, so that row breaks two at once.
    const Case cases[] = {
        {"copy of the finished source, later begun target", true, kB, kB, kC, kInC, true},
        {"target starting exactly at now and at the source end", true, kB, kB, kC, At(kC.startUtcTicks), true},
        {"no copy cached", false, kB, kB, kC, kInC, false},
        {"cached identity invalid", true, {}, kB, kC, kInC, false},
        {"source invalid", true, kB, {}, kC, kInC, false},
        {"target invalid", true, kB, kB, {}, kInC, false},
        {"copy of an older cycle", true, kA, kB, kC, kInC, false},
        {"copy differs only in version", true, Week(0, 2), kB, kC, kInC, false},
        {"source not over by trusted time", true, kB, kB, kC, At(kB.endUtcTicks - 1), false},
        {"target not begun", true, kB, kB, Week(2), kInC, false},
        {"rollback back to an earlier cycle", true, kB, kB, kA, kInC, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinStreakRollbackReconcileLogic::ShouldPreserveOldPayload(c.hasCached, c.cached, c.source, c.target,
                                                                            c.now),
                  c.preserve)
            << c.name;
}

TEST(WinStreakRollbackLogicTest, ShouldCaptureFinishedCycleTruthTable) {
    struct Case {
        const char* name;
        bool hasCached;
        Identity cached, source, target;
        DateTimeOffset now;
        bool capture;
    };
    // Capture and keep treat a held copy differently. A copy of the source blocks a new capture,
    // so the first one survives, while a copy of another cycle, or one with no valid identity,
    // does not block it and gets replaced. The timing conditions match those for keeping, so a
    // captured copy is not thrown away by the completion that follows at the same trusted time.
    const Case cases[] = {
        {"nothing cached, finished source, begun later target", false, {}, kB, kC, kInC, true},
        {"a copy of the source itself is held", true, kB, kB, kC, kInC, false},
        {"a copy of an older cycle is stale", true, kA, kB, kC, kInC, true},
        {"a copy without identity is stale", true, {}, kB, kC, kInC, true},
        {"source equals target", false, {}, kB, kB, kInC, false},
        {"source invalid", false, {}, {}, kC, kInC, false},
        {"target before the source ends", false, {}, kB, kA, kInC, false},
        {"target not begun", false, {}, kB, Week(2), kInC, false},
        {"source still running", false, {}, kB, kC, At(kB.endUtcTicks - 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinStreakRollbackCaptureLogic::ShouldCaptureFinishedCycle(c.hasCached, c.cached, c.source, c.target,
                                                                            c.now),
                  c.capture)
            << c.name;
}

TEST(WinStreakRollbackLogicTest, IdentityLogFormAndTheEditorClockIsOff) {
    // An invalid identity has a fixed text instead of meaningless dates. A valid one prints start,
    // end and version, with all seven fraction digits so that cycles one tick apart stay distinct
    // in the log.
    EXPECT_EQ(WinStreakService::FormatCycleIdentity({}), "<invalid>");
    EXPECT_EQ(WinStreakService::FormatCycleIdentity(kB),
              "2026-02-27T08:00:00.0000000Z..2026-03-06T08:00:00.0000000Z/v1");
    EXPECT_EQ(WinStreakRollbackAdapter::FormatIdentity(Week(0, 3)),
              "2026-02-27T08:00:00.0000000Z..2026-03-06T08:00:00.0000000Z/v3");

    EXPECT_FALSE(WinStreakEditorClock::IsEnabled());
    EXPECT_FALSE(WinStreakEditorClock::IsEnabledFor("win_streak"));
    // Both clocks are filled with a nonzero time first, so the zero expected afterwards shows that
    // a failed call resets its output rather than leaving the old value there.
    platform::DateTime local(12345, platform::DateTimeKind::Utc);
    EXPECT_FALSE(WinStreakEditorClock::TryGetNow(true, local));
    EXPECT_EQ(local.Ticks(), 0);
    DateTimeOffset offsetNow = kInC;
    EXPECT_FALSE(WinStreakEditorClock::TryGetNow(offsetNow));
    EXPECT_EQ(offsetNow.UtcTicks(), 0);
}

class WinStreakRollbackAdapterTest : public test::WinStreakTest {
  protected:
    // The base fixture goes first, then the listener counts are read, then the adapter registers.
    // Counting before registration lets a test measure only what this adapter adds.
    void SetUp() override {
        WinStreakTest::SetUp();
        startedBefore = EventCycleRollbackEvents::StartedListenerCount();
        completedBefore = EventCycleRollbackEvents::CompletedListenerCount();
        WinStreakRollbackAdapter::Register();
    }
    void TearDown() override {
        // The handlers come off before the base fixture is torn down, in reverse order of SetUp,
        // so no later notification can reach them.
        WinStreakRollbackAdapter::Unregister();
        WinStreakTest::TearDown();
    }

    // The trusted time travels in the context and is separate from the fixture's clockUnix, so a
    // test can place the rollback at a time of its own without moving the login clock.
    static EventCycleRollbackContext Context(Identity source, Identity target, DateTimeOffset now,
                                             std::string eventId = "win_streak") {
        EventCycleRollbackContext context;
        context.operationId = "op1";
        context.eventId = std::move(eventId);
        context.sourceIdentity = source;
        context.targetIdentity = target;
        context.trustedNow = now;
        context.result = EventCycleRollbackResult::InitializedFallback;
        return context;
    }
    // The live payload of the source cycle: a streak of 5 with one reward claimable.
    void StoreSourcePayload() {
        // Streak 5 and reward b2 mark this payload. Held copies use streak 9 and no rewards, so a
        // test can tell which of the two survived.
        WinStreakService::PayloadPtr live = StorePayload(kNowUnix);
        live->currentStreak = 5;
        live->claimableRewards = {"b2"};
        WinStreakService::SavePayLoad(live);
    }
    // A copy of another cycle, held in this run and stored.
    void HoldCopy(const Identity& identity, int32_t streak) {
        auto copy = std::make_shared<WinStreakPayLoad>();
        copy->currentStreak = streak;
        // The copy and its identity are saved by separate calls, and both are needed: a copy
        // without a valid identity counts as stale.
        EventService::SavePayload<WinStreakPayLoad>(WinStreakService::PendingEndPayloadEventId, copy);
        WinStreakService::SavePendingEndIdentity(identity);
    }
    // What the transaction does between the two notifications: the payload of the target cycle.
    void Transaction(const EventCycleRollbackContext& context) {
        // The started notification must come before the reset, since that is when the live payload
        // of the source can still be copied. The completed one comes last, with the target's
        // payload in place, and decides whether the copy stays.
        EventCycleRollbackEvents::PublishStarted(context);
        EventService::ResetPayload(WinStreakService::EventId);
        StorePayload(kNowUnix);
        EventCycleRollbackEvents::PublishCompleted(context);
    }
    // The copy as the device store holds it (-1: none).
    int32_t StoredCopyStreak() {
        // The fallback text tells a missing key apart from a stored payload whose streak is 0.
        const std::string text = Store().GetString("event_win_streak_pending_end", "<none>");
        if (text == "<none>") return -1;
        WinStreakPayLoad p;
        platform::JsonUtility::FromJsonOverwrite(text, p);
        return p.currentStreak;
    }
    // No copy stored, and the service as a new run starts it (the test's clock kept).
    void NewRun() {
        // The stored copy is cleared before the run state is reset. The reset leaves the service
        // without the test's clock, so it is installed again below; the lambda reads the fixture's
        // fields on each call and follows later changes to them.
        WinStreakService::ClearOldPayloadCache();
        WinStreakService::ResetRunState();
        WinStreakService::SetLoginClockSource([this](platform::DateTimeOffset& now, bool& trusted) {
            now = platform::DateTimeOffset::FromUnixTimeSeconds(clockUnix);
            trusted = clockTrusted;
        });
    }

    int startedBefore = 0;
    int completedBefore = 0;
    // As a member it exists before SetUp runs, so the message logged by the first registration is
    // captured too.
    platform::ScopedLogCapture log;
};

TEST_F(WinStreakRollbackAdapterTest, RegisteringTwiceSubscribesEachHandlerOnce) {
    // SetUp has already registered once. The counts stay one above their starting values, as a
    // doubled handler would run the capture and the completion twice for one rollback.
    WinStreakRollbackAdapter::Register();
    EXPECT_EQ(EventCycleRollbackEvents::StartedListenerCount(), startedBefore + 1);
    EXPECT_EQ(EventCycleRollbackEvents::CompletedListenerCount(), completedBefore + 1);
    EXPECT_TRUE(log->Contains("[WinStreakRollbackDiag][Adapter] WinStreak rollback listener registered."));
}

// The copy after one transaction, by what was held before it and where the rollback went.
TEST_F(WinStreakRollbackAdapterTest, TheFinishedSourceIsKeptAndOtherCopiesCleared) {
    struct Case {
        const char* name;
        bool holdCopy;
        Identity held;
        Identity target;
        int32_t copyStreakAfter;  // -1: no copy
        Identity identityAfter;
    };
    // Tracing the third row: the held copy belongs to A and has streak 9, so at the start B's live
    // payload with streak 5 replaces it; at completion the copy's identity equals the source B and
    // C has begun, so it stays. In the last row the target A lies before B's end, so nothing is
    // captured and the completion clears the held copy.
    const Case cases[] = {
        {"nothing held: the source is captured and kept", false, {}, kC, 5, kB},
        {"a copy of the source itself: not captured again, kept", true, kB, kC, 9, kB},
        // The regression: the stale copy used to block the capture, then the completion cleared
        // it, and neither cycle was left.
        {"a stale copy of an older cycle: replaced by the source", true, kA, kC, 5, kB},
        {"back to an earlier cycle: nothing captured, the held copy cleared", true, kB, kA, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so each must begin without the copy left by the row before.
        // HoldCopy has to come after this, or its copy would be wiped.
        NewRun();
        StoreSourcePayload();
        if (c.holdCopy) HoldCopy(c.held, 9);

        Transaction(Context(kB, c.target, kInC));

        EXPECT_EQ(StoredCopyStreak(), c.copyStreakAfter);
        WinStreakService::PayloadPtr copy;
        // Returns false and leaves the pointer null when no copy exists, hence the check before
        // the streak is read.
        EXPECT_EQ(WinStreakService::TryGetOldPayload(copy), c.copyStreakAfter >= 0);
        if (copy) { EXPECT_EQ(copy->currentStreak, c.copyStreakAfter); }
        EXPECT_EQ(WinStreakService::CachedOldCycleIdentity(), c.identityAfter);
        // Only a captured source has streak 5, and its unclaimed reward must have come along,
        // otherwise the player would lose it with the reset.
        if (c.copyStreakAfter == 5) { EXPECT_EQ(copy->claimableRewards, (std::vector<std::string>{"b2"})); }
        // A new run reads the same copy and identity back.
        Identity stored;
        // Reads the identity from the store. When loading fails the output is a default identity,
        // which equals the empty one expected in the last row, so both checks hold for every row.
        EXPECT_EQ(WinStreakService::TryLoadPendingEndIdentity(stored), c.identityAfter.IsValid());
        EXPECT_EQ(stored, c.identityAfter);
    }
}

TEST_F(WinStreakRollbackAdapterTest, CompletionBumpsTheGenerationSoAnOpenClaimAllGrantsNothing) {
    WinStreakManager& manager = MakeManager();
    WinStreakService::PayloadPtr live = StorePayload(kNowUnix);
    live->currentStreak = 2;
    live->claimableRewards = {"b2"};
    WinStreakService::SavePayLoad(live);
    // The grants are prepared before the rollback, as they would be for a claim that is still open
    // on screen when the cycle changes.
    const std::vector<WinStreakService::MilestoneGrant> grants = {
        {0, manager.GetMilestone(0), manager.GetMilestone(0).GetRewardsAsModel()}};
    const int32_t opened = WinStreakService::RollbackGeneration();
    const int32_t coins = GameData::Instance()->Coin();

    // Only the completion is published, with no reset, so b2 is still in the live payload and the
    // refusal below comes from the generation alone.
    EventCycleRollbackEvents::PublishCompleted(Context(kB, kC, kInC));

    EXPECT_EQ(WinStreakService::RollbackGeneration(), opened + 1);
    // The generation taken at opening no longer matches the current one, so the call returns false
    // before it pays coins or records a claim.
    EXPECT_FALSE(WinStreakService::ClaimAndGrantRewardsInAllMilestones(grants, nullptr, opened));
    EXPECT_EQ(GameData::Instance()->Coin(), coins);
    EXPECT_TRUE(Stored().claimedRewards.empty());
}

TEST_F(WinStreakRollbackAdapterTest, BaselineRebasedOnlyInsideTheTargetWindow) {
    const int64_t inC = kInC.ToUnixTimeSeconds();
    struct Case {
        const char* name;
        DateTimeOffset now;
        int64_t baselineAfter;
    };
    // The trusted time becomes the new baseline only while the target is active. At the end tick,
    // or a day before the start, the old baseline stays, the same half-open window as in
    // IsTargetActive.
    const Case cases[] = {
        {"inside the target", kInC, inC},
        {"at the target's end", At(kC.endUtcTicks), kNowUnix},
        {"before the target began", At(kC.startUtcTicks - kDay), kNowUnix},
    };
    for (const Case& c : cases) {
        // Puts the old baseline back for each row, as the first row has moved it.
        StorePayload(kNowUnix);
        EventCycleRollbackEvents::PublishCompleted(Context(kB, kC, c.now));
        EXPECT_EQ(Stored().lastValidLoginUnixTime, c.baselineAfter) << c.name;
    }

    EventService::ResetPayload(WinStreakService::EventId);
    EventCycleRollbackEvents::PublishCompleted(Context(kB, kC, kInC));
    EXPECT_FALSE(Store().HasKey("event_win_streak")) << "no payload is made for the rebase";
}

TEST_F(WinStreakRollbackAdapterTest, OtherEventsAndEmptyContextsAreIgnored) {
    StoreSourcePayload();
    EventCycleRollbackEvents::PublishStarted(Context(kB, kC, kInC, "chain_offer"));
    // The pending-end copy is stored under an event id of its own, and a rollback naming that id
    // must not be taken for one of the win streak itself.
    EventCycleRollbackEvents::PublishCompleted(Context(kB, kC, kInC, "win_streak_pending_end"));
    EventCycleRollbackEvents::PublishStarted(nullptr);
    EventCycleRollbackEvents::PublishCompleted(nullptr);
    WinStreakService::ReconcileOldPayloadAfterRollback(nullptr);
    EXPECT_EQ(WinStreakService::RollbackGeneration(), 0);
    EXPECT_FALSE(WinStreakService::HasCachedOldPayload());
    // The trusted time was inside C, so a handled completion would have moved the baseline; the
    // unchanged value shows that the event id was checked first.
    EXPECT_EQ(Stored().lastValidLoginUnixTime, kNowUnix);
}

TEST_F(WinStreakRollbackAdapterTest, StaleBoardAndUnlockPopupAreHiddenAndTheManagerReset) {
    WinStreakManager& manager = MakeManager();
    manager.RaiseShowFirstTimePopupFlag();
    FrameManager* frames = FrameManager::Instance();
    ASSERT_NE(frames, nullptr);
    int hidden = 0;
    // The frames are created directly instead of through the frame manager, so they are added to
    // its list by hand below for the adapter to find them as open.
    auto* board = platform::GameObject::Create("WinStreakPopup")->AddComponent<WinStreakPopup>();
    auto* unlock = platform::GameObject::Create("WinStreakUnlockPopup")->AddComponent<WinStreakUnlockPopup>();
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (FrameBase* frame : {static_cast<FrameBase*>(board), static_cast<FrameBase*>(unlock)}) {
        frames->lstFrameReleases.emplace_back(frame);
        frame->SetActionHide([&hidden](FrameBase*) { ++hidden; });
    }

    EventCycleRollbackEvents::PublishCompleted(Context(kB, kC, kInC));

    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_FALSE(unlock->gameObject().activeSelf());
    EXPECT_EQ(hidden, 2) << "the hide callbacks are not held";
    // The manager has to drop the flag raised above, or the first-time popup of the old cycle
    // could still show in the new one.
    EXPECT_FALSE(manager.IsShowFirstTimePopupFlag());
    EXPECT_EQ(manager.State(), WinStreakState::None);

    // Nothing showing: nothing hidden again.
    EventCycleRollbackEvents::PublishCompleted(Context(kB, kC, kInC));
    // Both frames are inactive by now, so a second completion must not run their hide callbacks
    // again.
    EXPECT_EQ(hidden, 2);
}

}  // namespace
