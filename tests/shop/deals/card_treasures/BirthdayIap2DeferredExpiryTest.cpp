// The card-treasures deferred-expiry marker: its stored form, what a failed save or a bad stored text
// leaves behind, the decision a marker gets against the persisted and trusted cycles, and the block
// while the rollback journal has work due.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "events/rollback/EventCycleRollbackSnapshotStorage.h"
#include "events/rollback/EventCycleRollbackTypes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "shop/deals/card_treasures/BirthdayIap2DeferredExpiry.h"
#include "shop/deals/card_treasures/BirthdayIap2SessionLogic.h"
#include "support/TempDir.h"

namespace {

using Identity = BirthdayIap2DeferredExpiryCycleIdentity;
using Marker = BirthdayIap2DeferredExpiryMarker;
using Store = BirthdayIap2DeferredExpiryStore;
using R = BirthdayIap2DeferredExpiryResolution;
using S = BirthdayIap2SessionState;

// Start, end and schedule version, which together identify a cycle. The session start below lies
// 100000000000 ticks after the cycle's start and so inside the window, which makes the pair a
// valid marker.
const Identity kCycle{638900000000000000, 638900864000000000, 3};
const int64_t kSessionStart = 638900100000000000;

// Runs the marker store against a real device store in temporary directories, so that no marker is
// carried from one test into the next.
class BirthdayIap2DeferredExpiryStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        // The engine owns the device store, so it goes first; the service registry is reset once
        // nothing of the engine is left.
        engine.reset();
        platform::Services::Reset();
    }
    platform::DeviceStore& Device() { return *engine->Store(); }

    // Declared before the engine, so the directories outlive it when the fixture is destroyed.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
};

TEST_F(BirthdayIap2DeferredExpiryStoreTest, SavedMarkerIsStoredInFieldOrderAndLoadsBack) {
    ASSERT_TRUE(Store::Save(Marker(kCycle, kSessionStart)));
    // The whole text is compared, since markers already on a device must stay readable: a renamed,
    // reordered or dropped field fails here, as does a changed format number.
    EXPECT_EQ(Device().GetString(Store::Key),
              R"({"formatVersion":1,"cycleStartUtcTicks":638900000000000000,"cycleEndUtcTicks":638900864000000000,)"
              R"("scheduleVersion":3,"sessionStartTicks":638900100000000000})");
    std::optional<Marker> loaded;
    ASSERT_TRUE(Store::TryLoad(loaded));
    EXPECT_EQ(loaded->CycleIdentity(), kCycle);
    EXPECT_EQ(loaded->SessionStartTicks(), kSessionStart);

    Store::Clear();
    EXPECT_FALSE(Device().HasKey(Store::Key));
    // The optional still holds the marker loaded above, so this also shows that a failed load
    // empties its output and does not leave a stale marker with the caller.
    EXPECT_FALSE(Store::TryLoad(loaded));
    EXPECT_FALSE(loaded.has_value());
}

// Three ways to be invalid: no marker at all, a session start of zero, and a cycle whose end
// equals its start. The last shows that an empty window is refused even when everything else is
// right.
TEST_F(BirthdayIap2DeferredExpiryStoreTest, InvalidMarkerIsNeverWritten) {
    EXPECT_FALSE(Store::Save(nullptr));
    EXPECT_FALSE(Store::Save(Marker(kCycle, 0)));
    EXPECT_FALSE(Store::Save(Marker(Identity{kCycle.StartUtcTicks, kCycle.StartUtcTicks, 3}, kSessionStart)));
    EXPECT_FALSE(Device().HasKey(Store::Key));
}

// A marker a restart would lose must not stop the session timer: the save answers false, warns, and
// leaves no marker behind in memory either; once the device saves again the retry succeeds.
TEST_F(BirthdayIap2DeferredExpiryStoreTest, FailedFlushAnswersFalseWithWarningAndLeavesNoMarker) {
    Device().FailFlushesForTesting("disk full");
    EXPECT_FALSE(Store::Save(Marker(kCycle, kSessionStart)));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "[BirthdayIap2] Could not persist deferred expiry: disk full"));
    // The value has to be taken back after the failed flush. Otherwise this run would see a marker
    // that a restart does not find.
    EXPECT_FALSE(Store::Has());

    Device().FailFlushesForTesting("");
    EXPECT_TRUE(Store::Save(Marker(kCycle, kSessionStart)));
    EXPECT_TRUE(Store::Has());
}

// Each bad text is a single step away from a valid marker, or not JSON at all. All are deleted, so
// that a bad text is met once and not again at every start; a warning is written only when parsing
// itself fails.
TEST_F(BirthdayIap2DeferredExpiryStoreTest, BadStoredTextIsRemovedAndOnlyUnparsableTextWarns) {
    struct Case {
        const char* name;
        std::string text;
        bool warns;
    };
    const Case cases[] = {
        {"not json", "{oops", true},
        {"other format", R"({"formatVersion":2,"cycleStartUtcTicks":1,"cycleEndUtcTicks":2,"scheduleVersion":1,"sessionStartTicks":1})", false},
        {"no session", R"({"formatVersion":1,"cycleStartUtcTicks":1,"cycleEndUtcTicks":2,"scheduleVersion":1,"sessionStartTicks":0})", false},
        {"no version", R"({"formatVersion":1,"cycleStartUtcTicks":1,"cycleEndUtcTicks":2,"scheduleVersion":0,"sessionStartTicks":1})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the warning from the first case would still be in the log and the quiet
        // cases would fail.
        log->Clear();
        Device().SetString(Store::Key, c.text);
        // Starts filled on purpose: the load must clear it, not merely leave it untouched.
        std::optional<Marker> loaded = Marker(kCycle, kSessionStart);
        EXPECT_FALSE(Store::TryLoad(loaded));
        EXPECT_FALSE(loaded.has_value());
        EXPECT_FALSE(Device().HasKey(Store::Key));
        EXPECT_EQ(log->Contains(platform::LogType::Warning, "[BirthdayIap2] Ignoring invalid deferred expiry: "), c.warns);
    }
}

TEST(BirthdayIap2DeferredExpiryLogicTest, MarkerResolutions) {
    const Marker marker(kCycle, kSessionStart);
    // Same window as the marker's cycle but schedule version 2 instead of 3. The version alone is
    // enough to make it another cycle.
    const Marker otherCycle(Identity{kCycle.StartUtcTicks, kCycle.EndUtcTicks, 2}, kSessionStart);
    // The cycle directly after kCycle: it begins on kCycle's end tick and has the same length.
    const Identity later{kCycle.EndUtcTicks, kCycle.EndUtcTicks + 864000000000, 3};
    struct Case {
        const char* name;
        const Marker* marker;
        Identity current, trusted;
        // Compared with the marker's own session start for equality; one tick more already makes
        // the marker stale.
        int64_t sessionStart;
        S state;
        R expected;
    };
    // "ran out" is the base row, the one that ends the session, and every other row changes one of
    // its inputs. Missing or disagreeing windows wait and keep the marker, because nothing can be
    // decided yet; a marker for another cycle or session, or a session already settled, is
    // discarded.
    const Case cases[] = {
        {"no marker", nullptr, kCycle, kCycle, kSessionStart, S::Expired, R::WaitForTrustedCycle},
        {"no persisted window", &marker, Identity{}, kCycle, kSessionStart, S::Expired, R::WaitForTrustedCycle},
        {"no trusted window", &marker, kCycle, Identity{}, kSessionStart, S::Expired, R::WaitForTrustedCycle},
        {"windows disagree", &marker, kCycle, later, kSessionStart, S::Expired, R::WaitForTrustedCycle},
        {"versions disagree", &marker, kCycle, otherCycle.CycleIdentity(), kSessionStart, S::Expired,
         R::WaitForTrustedCycle},
        {"still active", &marker, kCycle, kCycle, kSessionStart, S::Active, R::ResumeSession},
        {"ran out", &marker, kCycle, kCycle, kSessionStart, S::Expired, R::ExpireSession},
        {"clock behind", &marker, kCycle, kCycle, kSessionStart, S::InvalidClockRollback, R::WaitForTrustedCycle},
        {"bought meanwhile", &marker, kCycle, kCycle, kSessionStart, S::Bought, R::DiscardStaleMarker},
        {"finalized", &marker, kCycle, kCycle, kSessionStart, S::Finalized, R::DiscardStaleMarker},
        {"no session", &marker, kCycle, kCycle, kSessionStart, S::NotStarted, R::DiscardStaleMarker},
        {"newer session", &marker, kCycle, kCycle, kSessionStart + 1, S::Expired, R::DiscardStaleMarker},
        {"marker of another cycle", &otherCycle, kCycle, kCycle, kSessionStart, S::Expired, R::DiscardStaleMarker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BirthdayIap2DeferredExpiryLogic::Resolve(c.marker, c.current, c.trusted, c.sessionStart, c.state),
                  c.expected);
    }
}

TEST(BirthdayIap2DeferredExpiryRollbackGateTest, PendingOnlyForTheEventsOwnDueWork) {
    using Gate = BirthdayIap2DeferredExpiryRollbackGate;
    EventCycleRollbackJournal journal;
    // Neither a null journal nor an empty one blocks anything.
    EXPECT_FALSE(Gate::HasPending(nullptr, "ca2_cardtreasures"));
    EXPECT_FALSE(Gate::HasPending(&journal, "ca2_cardtreasures"));

    EventCycleRollbackJournalEntry other;
    other.eventId = "purchase_bonus";
    other.pendingTrustedReconciliation = true;
    journal.entries.push_back(other);
    EventCycleRollbackJournalEntry own;
    own.eventId = "ca2_cardtreasures";
    journal.entries.push_back(own);
    // Due work is present, but it belongs to the other event; the event's own entry has none. One
    // event's rollback must not hold up another's expiry.
    EXPECT_FALSE(Gate::HasPending(&journal, "ca2_cardtreasures"));
    EXPECT_FALSE(Gate::HasPending(&journal, ""));

    // A transaction interrupted half-way is due work too, without the pending flag.
    EventCycleRollbackTransaction& interrupted = journal.entries[1].transaction;
    // The reference points into the journal's vector, which is not resized after this, so the
    // phase can be changed in place. It is the phase that decides: CoreApplied still has work due,
    // Completed has none.
    interrupted.operationId = "op-1";
    interrupted.eventId = "ca2_cardtreasures";
    interrupted.targetIdentity = {kCycle.StartUtcTicks, kCycle.EndUtcTicks, 3};
    interrupted.result = EventCycleRollbackResult::InitializedFallback;
    interrupted.phase = EventCycleRollbackTransactionPhase::CoreApplied;
    EXPECT_TRUE(Gate::HasPending(&journal, "ca2_cardtreasures"));
    interrupted.phase = EventCycleRollbackTransactionPhase::Completed;
    EXPECT_FALSE(Gate::HasPending(&journal, "ca2_cardtreasures"));

    // The transaction stays completed here, so the flag alone is enough to block. The id is
    // matched with regard to case.
    journal.entries[1].pendingTrustedReconciliation = true;
    EXPECT_TRUE(Gate::HasPending(&journal, "ca2_cardtreasures"));
    EXPECT_FALSE(Gate::HasPending(&journal, "CA2_CARDTREASURES"));
}

TEST_F(BirthdayIap2DeferredExpiryStoreTest, GateReadsTheStoredJournal) {
    EXPECT_FALSE(BirthdayIap2DeferredExpiryRollbackGate::IsPending("ca2_cardtreasures"));
    EventCycleRollbackJournal journal;
    EventCycleRollbackJournalEntry own;
    own.eventId = "ca2_cardtreasures";
    own.pendingTrustedReconciliation = true;
    journal.entries.push_back(own);
    // The journal is handed over through storage alone: IsPending receives just the event id and
    // has to read back what was saved.
    EventCycleRollbackSnapshotStorage().Save(&journal);
    EXPECT_TRUE(BirthdayIap2DeferredExpiryRollbackGate::IsPending("ca2_cardtreasures"));
}

}  // namespace
