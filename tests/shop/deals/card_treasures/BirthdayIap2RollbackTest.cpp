// The card-treasures offer's side of a clock-rollback reconciliation: which mode a framework notice
// gives, what runtime each mode brings back, the mode kept in the device store until it is applied,
// and the listener's handling when neither the manager nor the player record exists yet.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/rollback/EventCycleRollbackContext.h"
#include "events/rollback/EventCycleRollbackEvents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/GameData.h"
#include "shop/deals/card_treasures/BirthdayIap2Payload.h"
#include "shop/deals/card_treasures/BirthdayIap2RollbackAdapter.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"
#include "support/TempDir.h"

namespace {

using Mode = BirthdayIap2RollbackReconcileMode;
using Plan = BirthdayIap2RollbackRuntimePlan;
using Logic = BirthdayIap2RollbackReconcileLogic;
using Adapter = BirthdayIap2RollbackAdapter;
using S = BirthdayIap2SessionState;
using platform::DateTime;
using platform::DateTimeKind;
using platform::DateTimeOffset;

// The target cycle is exactly one week, from 17:00 UTC on 3 August to 17:00 UTC on 10 August 2026.
// It is half open: kStart belongs to it and kEnd does not, so kEnd doubles as the first moment
// outside.
const DateTime kStart(2026, 8, 3, 17, 0, 0, DateTimeKind::Utc);
const DateTime kEnd(2026, 8, 10, 17, 0, 0, DateTimeKind::Utc);
// The identity carries the window as raw ticks of both ends. The mode table uses an empty identity
// for a notice that names no window.
const EventCycleRollbackCycleIdentity kTarget{kStart.Ticks(), kEnd.Ticks(), 1};

// Resolve works from its three arguments alone. A restored snapshot decides the mode by itself,
// while a fallback counts as fresh only if the target window contains the trusted time.
TEST(BirthdayIap2RollbackLogicTest, RollbackModes) {
    using Result = EventCycleRollbackResult;
    struct Case {
        const char* name;
        Result result;
        EventCycleRollbackCycleIdentity target;
        DateTime trustedNow;
        Mode expected;
    };
    // The first row pairs an empty target with kEnd, a moment outside the window, to show that a
    // restored snapshot skips the window check. The two edges are tested one second apart at the
    // start (16:59:59 gives NoEvent, 17:00:00 gives FreshTarget). The value 7 is no result the
    // table names, and it gives NoEvent even at kStart, where a fallback would be fresh.
    const Case cases[] = {
        {"restored, whatever the window", Result::RestoredSnapshot, {}, kEnd, Mode::RestoredSnapshot},
        {"fresh, at the start", Result::InitializedFallback, kTarget, kStart, Mode::FreshTarget},
        {"fresh, inside", Result::InitializedFallback, kTarget, DateTime(2026, 8, 5, 0, 0, 0, DateTimeKind::Utc),
         Mode::FreshTarget},
        {"fresh, at the end (exclusive)", Result::InitializedFallback, kTarget, kEnd, Mode::NoEvent},
        {"fresh, before the start", Result::InitializedFallback, kTarget,
         DateTime(2026, 8, 3, 16, 59, 59, DateTimeKind::Utc), Mode::NoEvent},
        {"fresh, no target window", Result::InitializedFallback, {}, kStart, Mode::NoEvent},
        {"unknown result", static_cast<Result>(7), kTarget, kStart, Mode::NoEvent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Logic::Resolve(c.result, c.target, DateTimeOffset(c.trustedNow)), c.expected);
    }
}

// The runtime plan depends on the mode first, then on having a payload, then on the session state.
// Any mode other than a restored snapshot yields the empty plan, even with a payload in the Active
// state.
TEST(BirthdayIap2RollbackLogicTest, OnlyARestoredSnapshotBringsTheSessionBack) {
    struct Case {
        const char* name;
        Mode mode;
        bool hasPayload;
        S state;
        Plan expected;
    };
    // A rolled-back clock still brings back the full plan, the same as Active. Expired and Bought
    // lose one flag and keep the other two.
    const Case cases[] = {
        {"restored active", Mode::RestoredSnapshot, true, S::Active, {true, true, true}},
        {"restored, clock behind", Mode::RestoredSnapshot, true, S::InvalidClockRollback, {true, true, true}},
        {"restored expired", Mode::RestoredSnapshot, true, S::Expired, {false, true, true}},
        {"restored bought", Mode::RestoredSnapshot, true, S::Bought, {false, true, true}},
        {"restored without payload", Mode::RestoredSnapshot, false, S::Active, {}},
        {"fresh target", Mode::FreshTarget, true, S::Active, {}},
        {"no event", Mode::NoEvent, true, S::Active, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two inputs are true in each row, so a flag missing from the plan comes from the
        // mode, the payload or the state and not from these inputs.
        const Plan plan = Logic::ResolveRuntimePlan(c.mode, c.hasPayload, c.state, true, true);
        EXPECT_EQ(plan, c.expected);
        // The timer follows the active session: an expired or bought session is restored without
        // starting one.
        EXPECT_EQ(plan.ShouldStartTimer(), c.expected.SessionActive);
    }
    // The second argument is true both times, so the mode alone makes the difference. A fresh
    // cycle must not inherit the old session's just-started flag.
    EXPECT_FALSE(Logic::ShouldRestoreJustStarted(Mode::FreshTarget, true));
    EXPECT_TRUE(Logic::ShouldRestoreJustStarted(Mode::RestoredSnapshot, true));
    // Either of the first two flags is enough for an attempt, even when the state is Finalized or
    // NotStarted. With neither set, an Expired state does not cause one.
    EXPECT_TRUE(Logic::ShouldAttemptSessionRestore(false, true, S::Finalized));
    EXPECT_TRUE(Logic::ShouldAttemptSessionRestore(true, false, S::NotStarted));
    EXPECT_FALSE(Logic::ShouldAttemptSessionRestore(false, false, S::Expired));
}

// Runs the adapter against a real engine whose data and resources live in temporary directories,
// so the pending mode goes through an actual device store.
class BirthdayIap2RollbackAdapterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // Counts are compared with this baseline instead of zero, so listeners registered
        // elsewhere do not disturb the result.
        listenersBefore = EventCycleRollbackEvents::CompletedListenerCount();
    }
    // The listener, the player record and the payload storage are reached through static calls and
    // outlive the fixture, so each is cleared here or it would leak into the next test. The
    // listener goes first, while the things it touches still exist, and the engine is dropped
    // after them.
    void TearDown() override {
        Adapter::Unregister();
        GameData::Install(nullptr);
        EventPayloadStorage::ForgetAll();
        engine.reset();
        platform::Services::Reset();
    }
    // The reference is valid only between SetUp and the engine reset in TearDown.
    platform::DeviceStore& Device() { return *engine->Store(); }
    // The event id defaults to the offer's own and the target is fixed at kTarget, so a test
    // varies just the result, the trusted time and, for the filter test, the id.
    static EventCycleRollbackContext Notice(EventCycleRollbackResult result, DateTime trustedNow,
                                            std::string eventId = BirthdayIap2Service::EventId) {
        EventCycleRollbackContext context;
        context.eventId = std::move(eventId);
        context.targetIdentity = kTarget;
        context.trustedNow = DateTimeOffset(trustedNow);
        context.result = result;
        return context;
    }
    // A payload with a started session, flagged just started, last seen at `lastSeen`.
    static void StoredPayload(int64_t lastSeen) {
        auto payload = std::make_shared<BirthdayIap2Payload>();
        // kStart is in UTC and is converted because the start is stored here as local time.
        // Setting it makes the payload one with a started session.
        payload->SetStartShowPopupTime(kStart.ToLocalTime());
        payload->sessionJustStarted = true;
        payload->lastValidLoginUnixTime = lastSeen;
        BirthdayIap2Service::SavePayload(payload);
    }

    // Declared before the engine so that they are destroyed after it, as members are destroyed in
    // reverse order.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    int listenersBefore = 0;
    platform::ScopedLogCapture log;
};

TEST_F(BirthdayIap2RollbackAdapterTest, PendingModeIsKeptUntilClearedAndBadValuesAreDropped) {
    // Starts at a value other than NoEvent, so the check after the failed peek proves that the out
    // parameter was overwritten.
    Mode mode = Mode::RestoredSnapshot;
    EXPECT_FALSE(Adapter::TryPeekPendingReconcileMode(mode));
    EXPECT_EQ(mode, Mode::NoEvent);

    EXPECT_FALSE(Adapter::PersistPendingReconcileMode(static_cast<Mode>(3)));
    EXPECT_FALSE(Device().HasKey(Adapter::PendingModeKey));
    // There is no clear between rounds, so each persist must replace the previous mode. NoEvent is
    // stored like the others: the peek's return value, not the mode, tells a stored NoEvent from
    // nothing stored.
    for (const Mode stored : {Mode::NoEvent, Mode::FreshTarget, Mode::RestoredSnapshot}) {
        ASSERT_TRUE(Adapter::PersistPendingReconcileMode(stored));
        ASSERT_TRUE(Adapter::TryPeekPendingReconcileMode(mode));
        EXPECT_EQ(mode, stored);
        EXPECT_TRUE(Device().HasKey(Adapter::PendingModeKey)) << "a peek leaves it for the manager";
    }
    Adapter::ClearPendingReconcileMode();
    EXPECT_FALSE(Adapter::TryPeekPendingReconcileMode(mode));

    for (const int32_t bad : {-1, 3, 99}) {
        // Written straight to the store, since PersistPendingReconcileMode would refuse such a
        // value. The failed peek must also erase the key, or the bad value would be met again at
        // the next read.
        Device().SetInt(Adapter::PendingModeKey, bad);
        EXPECT_FALSE(Adapter::TryPeekPendingReconcileMode(mode)) << bad;
        EXPECT_FALSE(Device().HasKey(Adapter::PendingModeKey)) << bad;
    }
}

TEST_F(BirthdayIap2RollbackAdapterTest, RegisteringTwiceListensOnce) {
    Adapter::Register();
    Adapter::Register();
    EXPECT_EQ(EventCycleRollbackEvents::CompletedListenerCount(), listenersBefore + 1);
    // One Unregister undoes both Register calls, so registrations are not counted in pairs.
    Adapter::Unregister();
    EXPECT_EQ(EventCycleRollbackEvents::CompletedListenerCount(), listenersBefore);
}

TEST_F(BirthdayIap2RollbackAdapterTest, NoticeForAnotherEventChangesNothing) {
    Adapter::Register();
    // 100 is far from any trusted time used here, so a rebased guard would be obvious.
    StoredPayload(100);
    EventCycleRollbackEvents::PublishCompleted(
        Notice(EventCycleRollbackResult::RestoredSnapshot, kStart, "purchase_bonus"));
    EXPECT_FALSE(Device().HasKey(Adapter::PendingModeKey));
    EXPECT_EQ(BirthdayIap2Service::FindPayload()->lastValidLoginUnixTime, 100);
}

// Before the manager exists: the mode waits in the store; the guard is rebased to trusted time unless
// the notice gave no event; a loaded record gets its mirrors (never active: the manager decides).
TEST_F(BirthdayIap2RollbackAdapterTest, NoticeBeforeTheManagerPersistsTheModeAndRebasesTheGuard) {
    Adapter::Register();
    const DateTime inside(2026, 8, 5, 0, 0, 0, DateTimeKind::Utc);
    struct Case {
        const char* name;
        EventCycleRollbackResult result;
        DateTime trustedNow;
        bool withRecord;
        Mode mode;
        bool rebased;
        bool justStarted;
    };
    // The inside rows move the guard from 100 to the Unix seconds of 5 August. The kEnd row still
    // stores a mode, NoEvent, but leaves the guard at 100. In the row without a record justStarted
    // is not checked.
    const Case cases[] = {
        {"restored, no record yet", EventCycleRollbackResult::RestoredSnapshot, inside, false, Mode::RestoredSnapshot,
         true, false},
        {"restored, record loaded", EventCycleRollbackResult::RestoredSnapshot, inside, true, Mode::RestoredSnapshot,
         true, true},
        {"fresh, record loaded", EventCycleRollbackResult::InitializedFallback, inside, true, Mode::FreshTarget, true,
         false},
        {"fresh outside the target", EventCycleRollbackResult::InitializedFallback, kEnd, true, Mode::NoEvent, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a clean slate: no mode left by the previous row, a guard back at
        // 100 and no player record.
        Adapter::ClearPendingReconcileMode();
        StoredPayload(100);
        GameData::Install(nullptr);
        if (c.withRecord) {
            GameData::Install(GameData::CreateGameData());
            // Set to true beforehand so that the later false shows the listener wrote the mirror.
            GameData::Instance()->SetIsBirthdayIap2SessionActive(true);
        }
        // The results are read right after this call, so the listener has to do its work before
        // the publish returns.
        EventCycleRollbackEvents::PublishCompleted(Notice(c.result, c.trustedNow));

        Mode mode{};
        ASSERT_TRUE(Adapter::TryPeekPendingReconcileMode(mode));
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(BirthdayIap2Service::FindPayload()->lastValidLoginUnixTime,
                  c.rebased ? c.trustedNow.ToUnixTimeSeconds() : 100);
        if (c.withRecord) {
            EXPECT_FALSE(GameData::Instance()->IsBirthdayIap2SessionActive());
            // The stored payload is flagged just started in each row, so a false here means the
            // mode suppressed the flag, as it does for a fresh target.
            EXPECT_EQ(GameData::Instance()->IsBirthdayIap2SessionJustStarted(), c.justStarted);
        }
    }
}

}  // namespace
