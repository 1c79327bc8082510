#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RollbackJournalFakes.h"
#include "events/rollback/EventCycleRollbackCoordinator.h"
#include "events/rollback/EventCycleRollbackJournalLogic.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"

namespace {

using Activity = EventCycleRollbackActivity;
using Clock = EventCycleRollbackClockSource;
using Hook = EventCycleRollbackHookResult;
using Identity = EventCycleRollbackCycleIdentity;
using Phase = EventCycleRollbackTransactionPhase;
using Result = EventCycleRollbackResult;
using journal_test::FailingJournalStore;

// Ticks are 100 ns units, so a week is 604,800 s * 10,000,000 = 6,048,000,000,000 ticks. The LL
// suffix keeps the product in 64 bits; it would not fit a 32-bit int.
constexpr int64_t kWeek = 7LL * 24 * 3600 * 10'000'000;
constexpr int64_t kStart = 639'080'000'000'000'000;  // in 2026
const std::string kId = "win_streak";

// Consecutive cycles touch: the end of Cycle(0) is the start of Cycle(1), both kStart + kWeek.
// Cycles differ only in their times, since the third field, the version that FormatIdentity prints
// after "/v", stays 1.
Identity Cycle(int n) {
    return Identity{kStart + n * kWeek, kStart + (n + 1) * kWeek, 1};
}
// The midpoint of the cycle, 3.5 days from either edge, so that no test depends on how a time
// exactly on a boundary is classified. Inside(2) is kStart plus 2.5 weeks.
int64_t Inside(int n) {
    return Cycle(n).startUtcTicks + kWeek / 2;
}

// The event's stored window and payload in memory; each operation is logged, and any one can be
// told to throw.
class FakeRuntime : public IEventCycleRollbackRuntime {
  public:
    // The out parameter is overwritten even when the answer is false, with a default identity if
    // no window is stored. Ids other than kId have no window here.
    bool TryGetCurrentWindow(const std::string& id, Identity& identity) override {
        Step("window?");
        identity = window.value_or(Identity{});
        return window.has_value() && window->IsValid() && id == kId;
    }
    // An empty stored string counts as no payload, the same as an unset one.
    bool TryReadRawPayload(const std::string&, std::string& json) override {
        Step("payload?");
        json = payload.value_or("");
        return payload.has_value() && !payload->empty();
    }
    // The time passed in is ignored: the test decides the target through the target field. Left
    // unset, it plays an event for which no window can be calculated.
    bool TryGetTargetWindow(const std::string&, platform::DateTime, Identity& identity) override {
        Step("target?");
        identity = target.value_or(Identity{});
        return target.has_value();
    }
    // Step runs before the assignment, so a fault armed here leaves the old window in place
    // although the call is already in the log.
    void SetWindow(const std::string&, const Identity& identity) override {
        Step("SetWindow");
        window = identity;
    }
    // Refuses empty text by throwing, which is what makes a resume with a missing payload text
    // dangerous: writing it blindly would fail on each retry.
    void WriteRawPayload(const std::string&, const std::string& json) override {
        Step("WriteRawPayload");
        if (json.empty()) throw platform::ArgumentException("Rollback payload JSON cannot be null or empty.");
        payload = json;
    }
    void ResetPayload(const std::string&) override {
        Step("ResetPayload");
        payload.reset();
    }
    // This call and the two after it have no state to change; they exist in the log so that tests
    // can check that they happen and in which order.
    void ResetPayloadCache(const std::string&) override { Step("ResetPayloadCache"); }
    void SavePrefs() override { Step("SavePrefs"); }
    void MarkCycleJustStarted(const std::string&) override { Step("MarkCycleJustStarted"); }

    // Logs first and throws second, so a failing step still shows up in calls. Names of reads end
    // in '?', names of writes do not; Writes() relies on that, so a new operation must follow the
    // same naming.
    void Step(const std::string& name) {
        calls.push_back(name);
        if (name == throwAt) throw std::runtime_error("runtime failed at " + name);
    }
    // Keeps call order and repeats, because the tests compare the whole sequence of writes and not
    // just its members.
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c.back() != '?') out.push_back(c);
        }
        return out;
    }

    std::optional<Identity> window;
    std::optional<std::string> payload;
    std::optional<Identity> target;
    std::vector<std::string> calls;
    // Must equal a logged step name exactly, including the '?' of a read. Empty matches no step
    // and so disarms the fault.
    std::string throwAt;
};

class RecordingPublisher : public IEventCycleRollbackEventPublisher {
  public:
    // A snapshot taken at publish time. The stored text has to be copied then, since later saves
    // of the same pass change the journal and would hide a wrong order of saving and publishing.
    struct Seen {
        std::string kind;
        EventCycleRollbackContext context;
        std::string storedText;  // the journal as stored when the event went out
    };
    void PublishStarted(const EventCycleRollbackContext& context) override { Record("Started", context); }
    void PublishCompleted(const EventCycleRollbackContext& context) override { Record("Completed", context); }
    // The event is recorded before the armed listener failure is thrown, so a failed announcement
    // still counts as sent.
    void Record(const std::string& kind, const EventCycleRollbackContext& context) {
        seen.push_back({kind, context, store ? store->Text() : ""});
        if (kind == throwOn) throw std::runtime_error(kind + " listener failed");
    }
    // Folds the replay flag into the text, for example "Completed(replay)", so that one list
    // comparison checks kind, order and replay together.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& s : seen) out.push_back(s.kind + (s.context.isRecoveryReplay ? "(replay)" : ""));
        return out;
    }
    std::vector<Seen> seen;
    // Not owned. SetUp points it at the fixture's current store, and it has to be set again
    // whenever that store is replaced; while null, the recorded text is empty.
    FailingJournalStore* store = nullptr;
    std::string throwOn;
};

class EventCycleRollbackCoordinatorTest : public ::testing::Test {
  public:  // the tables below arm faults through a reference to the fixture
    // Runs before each test and again from Fresh(). The config object survives Fresh(), so the
    // three fields set here are what undoes a table row's changes to them.
    void SetUp() override {
        config->eventId = kId;
        config->enableRollback = true;
        config->maxStoredSnapshots = 5;
        publisher->store = store.get();
        Rebuild();
    }
    // A clean slate for the next row of a table.
    void Fresh() {
        // New fakes come first and SetUp last, because SetUp wires the publisher to the new store
        // and builds a coordinator on the new objects. Resetting ids makes the first operation of
        // each row "op1" again.
        store = std::make_shared<FailingJournalStore>();
        runtime = std::make_shared<FakeRuntime>();
        publisher = std::make_shared<RecordingPublisher>();
        initRuns = 0;
        ids = 0;
        SetUp();
    }
    // Replaces only the coordinator. What the fakes hold survives, much as stored state survives a
    // restart, and the id counter goes on: after "op1" the next id drawn is "op2".
    void Rebuild() {
        coordinator = std::make_unique<EventCycleRollbackCoordinator>(
            runtime, store, publisher, [this] { return "op" + std::to_string(++ids); });
    }

    // Both times of the request are the same UTC instant, so the clock source is the only thing
    // that tells a device-clock pass from a trusted one.
    EventCycleRollbackHomeRequest Request(Clock clock, int64_t utcTicks) {
        EventCycleRollbackHomeRequest request;
        request.eventId = kId;
        request.rollbackConfig = config;
        request.clockSource = clock;
        request.observedNow =
            platform::DateTimeOffset(platform::DateTime(utcTicks, platform::DateTimeKind::Utc));
        request.resolvedNow = platform::DateTime(utcTicks, platform::DateTimeKind::Utc);
        // Sets the payload directly instead of through WriteRawPayload, so a fresh start adds no
        // write to the call log. initRuns is what shows that the callback ran.
        request.initPayload = [this] {
            ++initRuns;
            runtime->payload = "{\"fresh\":true}";
        };
        return request;
    }
    Hook Pass(Clock clock, int64_t utcTicks) { return coordinator->ProcessHome(Request(clock, utcTicks)); }
    // Works on a copy of the stored journal. If the event has no entry yet, an empty one is
    // created in that copy and not saved, so callers can inspect the result without checking for
    // absence.
    EventCycleRollbackJournalEntry Entry() {
        auto journal = store->Stored();
        return EventCycleRollbackJournalLogic::FindOrCreateEntry(&journal, kId);
    }

    // Cycle 0 played with payload p0 on the device clock; then the device clock moved into cycle 1,
    // the ordinary processing started it with payload p1, and a device-clock pass observed that;
    // trusted time then arrived (pending) and says cycle 0 is running.
    void MovedForwardIntoTheNextCycle() {
        // Each pass follows a change of window and payload, so the journal ends up with a copy of
        // both cycles. The copy of cycle 0 is what a later trusted pass restores.
        runtime->window = Cycle(0);
        runtime->payload = "{\"p\":0}";
        // A fatal assertion here leaves this helper only, not the calling test, which would then
        // go on with a half-built state.
        ASSERT_EQ(Pass(Clock::LegacyLocal, Inside(0)), Hook::ContinueLegacy);
        runtime->window = Cycle(1);
        runtime->payload = "{\"p\":1}";
        ASSERT_EQ(Pass(Clock::LegacyLocal, Inside(1)), Hook::ContinueLegacy);
        auto journal = store->Stored();
        // The flag is edited in a loaded copy, so the journal must be saved back for the
        // coordinator to see it.
        EventCycleRollbackJournalLogic::FindOrCreateEntry(&journal, kId).pendingTrustedReconciliation = true;
        store->storage.Save(&journal);
        // From here the runtime is in cycle 1 while the target is cycle 0, which is the mismatch a
        // trusted pass has to repair.
        runtime->target = Cycle(0);
        runtime->calls.clear();
        // With the call log and save counter cleared, Writes() and failFromSave count from the
        // trusted pass on. Without this, the device-clock passes above would shift the save
        // numbers of the crash matrix.
        store->saves = 0;
    }

    // Declared before config, since members are initialized in declaration order and config takes
    // its pointer from this one.
    std::unique_ptr<EventCycleRollbackConfigSO> ownedConfig = std::make_unique<EventCycleRollbackConfigSO>();
    EventCycleRollbackConfigSO* config = ownedConfig.get();
    std::shared_ptr<FakeRuntime> runtime = std::make_shared<FakeRuntime>();
    std::shared_ptr<FailingJournalStore> store = std::make_shared<FailingJournalStore>();
    std::shared_ptr<RecordingPublisher> publisher = std::make_shared<RecordingPublisher>();
    std::unique_ptr<EventCycleRollbackCoordinator> coordinator;
    int ids = 0;
    int initRuns = 0;
};

TEST_F(EventCycleRollbackCoordinatorTest, ConstructorNamesTheMissingServiceInOrder) {
    // Turns the exception into its text, which is just the parameter name. A constructor that does
    // not throw yields "<no error>" and so fails the comparison instead of passing unnoticed.
    auto message = [](auto make) {
        try {
            make();
        } catch (const platform::ArgumentNullException& e) {
            return std::string(e.what());
        }
        return std::string("<no error>");
    };
    // With all three services missing the first one must be named; each following line supplies
    // one more service and expects the next name.
    EXPECT_EQ(message([] { EventCycleRollbackCoordinator(nullptr, nullptr, nullptr); }), "runtime");
    EXPECT_EQ(message([&] { EventCycleRollbackCoordinator(runtime, nullptr, nullptr); }), "journalStore");
    EXPECT_EQ(message([&] { EventCycleRollbackCoordinator(runtime, store, nullptr); }), "eventPublisher");
}

TEST_F(EventCycleRollbackCoordinatorTest, ARequestNotEnabledTouchesNothing) {
    // Window and target differ on purpose: an enabled trusted request would have a rewrite to do,
    // so an untouched runtime shows that the request was turned away early.
    runtime->window = Cycle(0);
    runtime->target = Cycle(1);
    struct Case {
        const char* name;
        std::function<void(EventCycleRollbackHomeRequest&)> change;
    };
    // "Win_streak" differs from the configured id only in case, so ids must be compared exactly.
    // The blank row changes both ids, so that blankness and not a mismatch is what gets refused.
    const Case cases[] = {
        {"no configuration", [](auto& r) { r.rollbackConfig = nullptr; }},
        {"rollback off", [this](auto&) { config->enableRollback = false; }},
        {"another event's configuration", [](auto& r) { r.eventId = "Win_streak"; }},
        {"blank event id",
         [this](auto& r) {
             r.eventId = "  ";
             config->eventId = "  ";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = Request(Clock::TrustedServer, Inside(1));
        c.change(request);
        EXPECT_EQ(coordinator->ProcessHome(request), Hook::ContinueLegacy);
        EXPECT_EQ(store->loads, 0);
        EXPECT_TRUE(runtime->calls.empty());
        // The config is shared by the rows and Fresh() is not used here, so each row's change has
        // to be undone by hand.
        config->enableRollback = true;
        config->eventId = kId;
    }
}

TEST_F(EventCycleRollbackCoordinatorTest, DeviceClockPassesRecordTheCycleAndNeverRewrite) {
    runtime->window = Cycle(0);
    runtime->payload = "{\"p\":0}";
    // A bait: cycle 5 is far from the stored window, yet a device-clock pass must not even ask for
    // the target, as the count of "target?" calls checks below.
    runtime->target = Cycle(5);
    EXPECT_EQ(Pass(Clock::TrustFallback, Inside(0)), Hook::ContinueLegacy);

    auto entry = Entry();
    ASSERT_EQ(entry.snapshots.size(), 1u);
    EXPECT_EQ(entry.snapshots[0].identity, Cycle(0));
    EXPECT_EQ(entry.snapshots[0].payloadJson, "{\"p\":0}");
    // The snapshot and the observation carry separate clock sources. On this first pass the
    // snapshot says LegacyLocal although the request came with TrustFallback, while
    // lastObservedClockSource does take the request's value.
    EXPECT_EQ(entry.snapshots[0].clockSource, Clock::LegacyLocal)
        << "a first observation is the device clock's";
    EXPECT_EQ(entry.lastObservedIdentity, Cycle(0));
    EXPECT_EQ(entry.lastObservedActivity, Activity::Active);
    EXPECT_EQ(entry.lastObservedClockSource, Clock::TrustFallback);
    EXPECT_FALSE(entry.HasTransaction());
    EXPECT_TRUE(publisher->seen.empty());
    EXPECT_TRUE(runtime->Writes().empty());
    EXPECT_EQ(std::count(runtime->calls.begin(), runtime->calls.end(), "target?"), 0);

    // Later passes copy with the request's clock; without a window the last state stays.
    runtime->payload = "{\"p\":2}";
    Pass(Clock::TrustFallback, Inside(0));
    EXPECT_EQ(Entry().snapshots[0].clockSource, Clock::TrustFallback);
    // With no window to observe, the identity stays at cycle 0 but the clock source still moves on
    // to that of the latest pass.
    runtime->window.reset();
    Pass(Clock::LegacyLocal, Inside(3));
    entry = Entry();
    EXPECT_EQ(entry.lastObservedIdentity, Cycle(0));
    EXPECT_EQ(entry.lastObservedClockSource, Clock::LegacyLocal);
}

TEST_F(EventCycleRollbackCoordinatorTest, TrustedPassThatMatchesOnlyConfirms) {
    runtime->window = Cycle(0);
    runtime->payload = "{\"p\":0}";
    // The target equals the stored window, so the pass only notes that trusted time agrees: no
    // transaction, no events, no writes.
    runtime->target = Cycle(0);
    EXPECT_EQ(Pass(Clock::TrustedServer, Inside(0)), Hook::ContinueLegacy);
    const auto entry = Entry();
    EXPECT_EQ(entry.lastObservedClockSource, Clock::TrustedServer);
    EXPECT_EQ(entry.lastObservedIdentity, Cycle(0));
    EXPECT_FALSE(entry.pendingTrustedReconciliation);
    EXPECT_FALSE(entry.HasTransaction());
    EXPECT_TRUE(publisher->seen.empty());
    EXPECT_TRUE(runtime->Writes().empty());
}

TEST_F(EventCycleRollbackCoordinatorTest, MovedForwardRestoresTheTargetCopyAndKeepsTheOutgoingOne) {
    MovedForwardIntoTheNextCycle();
    // Started after the preparation, so the capture sees only the trusted pass. The expected "op1"
    // also shows that the device-clock passes drew no operation id.
    platform::ScopedLogCapture log;
    EXPECT_EQ(Pass(Clock::TrustedServer, Inside(0)), Hook::ContinueLegacy);
    const std::string target = EventCycleRollbackCoordinator::FormatIdentity(Cycle(0));
    const std::string source = EventCycleRollbackCoordinator::FormatIdentity(Cycle(1));
    EXPECT_TRUE(
        log->Contains(platform::LogType::Warning,
                      "[WinStreakRollbackDiag][Coordinator] Preparing WinStreak rollback. operationId=op1; "
                      "result=RestoredSnapshot; source=" +
                          source + "/Active; target=" + target + "/Active; targetSnapshotFound=True"));
    EXPECT_TRUE(
        log->Contains(platform::LogType::Warning,
                      "[WinStreakRollbackDiag][Coordinator] WinStreak rollback completed. operationId=op1; "
                      "result=RestoredSnapshot; source=" +
                          source + "; target=" + target + "; targetActivity=Active; recoveryReplay=False"));

    EXPECT_EQ(runtime->window, Cycle(0));
    EXPECT_EQ(runtime->payload, "{\"p\":0}");
    // The flush must come last: it follows the window, the payload and the cache reset, so that
    // the saved state holds the complete rewrite.
    EXPECT_EQ(runtime->Writes(),
              (std::vector<std::string>{"SetWindow", "WriteRawPayload", "ResetPayloadCache", "SavePrefs"}));
    ASSERT_EQ(publisher->Kinds(), (std::vector<std::string>{"Started", "Completed"}));
    const auto& started = publisher->seen[0];
    EXPECT_EQ(started.context.operationId, "op1");
    EXPECT_EQ(started.context.result, Result::RestoredSnapshot);
    EXPECT_EQ(started.context.sourceIdentity, Cycle(1));
    EXPECT_EQ(started.context.targetIdentity, Cycle(0));
    EXPECT_EQ(started.context.trustedNow.UtcTicks(), Inside(0));
    // The publisher copied the journal text at the moment Started went out. Finding the operation
    // id there proves the save came first, which is what lets an interrupted rollback be resumed
    // after listeners have heard of it.
    EXPECT_NE(started.storedText.find("\"operationId\":\"op1\""), std::string::npos)
        << "Started went out before the prepared transaction was saved";

    const auto entry = Entry();
    EXPECT_EQ(entry.transaction.phase, Phase::Completed);
    EXPECT_EQ(entry.lastObservedIdentity, Cycle(0));
    EXPECT_EQ(entry.lastObservedClockSource, Clock::TrustedServer);
    EXPECT_FALSE(entry.pendingTrustedReconciliation);
    // The journal is kept in a local because stored and outgoing point into it; Entry() would
    // return a copy without its journal.
    auto journal = store->Stored();
    auto& stored = EventCycleRollbackJournalLogic::FindOrCreateEntry(&journal, kId);
    const auto* outgoing = EventCycleRollbackJournalLogic::FindSnapshot(&stored, Cycle(1));
    ASSERT_NE(outgoing, nullptr) << "the later cycle's payload was lost";
    EXPECT_EQ(outgoing->payloadJson, "{\"p\":1}");

    // The next trusted pass finds everything in place.
    publisher->seen.clear();
    EXPECT_EQ(Pass(Clock::TrustedServer, Inside(0)), Hook::ContinueLegacy);
    EXPECT_TRUE(publisher->seen.empty());
}

TEST_F(EventCycleRollbackCoordinatorTest, FallbackStartsTheTargetCycleOnlyWhenItRuns) {
    struct Case {
        const char* name;
        Identity target;
        bool starts;
    };
    // A target without a copy: running now (cycle 2), or a configured window that has not begun (a gap).
    const Case cases[] = {{"active target", Cycle(2), true}, {"target not yet running", Cycle(3), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        runtime->window = Cycle(0);
        runtime->payload = "{\"p\":0}";
        runtime->target = c.target;
        EXPECT_EQ(Pass(Clock::TrustedServer, Inside(2)), Hook::ContinueLegacy);

        EXPECT_EQ(runtime->window, c.target);
        EXPECT_EQ(initRuns, c.starts ? 1 : 0);
        // No WriteRawPayload is expected even when the cycle starts, because the fresh payload
        // comes from the request's callback, which bypasses the call log.
        std::vector<std::string> writes{"SetWindow", "ResetPayload"};
        if (c.starts) writes.push_back("MarkCycleJustStarted");
        writes.insert(writes.end(), {"ResetPayloadCache", "SavePrefs"});
        EXPECT_EQ(runtime->Writes(), writes);
        const auto t = Entry().transaction;
        EXPECT_EQ(t.result, Result::InitializedFallback);
        EXPECT_EQ(t.hasPayload, c.starts);
        EXPECT_EQ(t.payloadJson, c.starts ? "{\"fresh\":true}" : "")
            << "the fresh payload is what a resume writes";
        EXPECT_EQ(t.targetActivity, c.starts ? Activity::Active : Activity::Inactive);
    }
}

// The store dies at its N-th save of the trusted pass (saves: capture, prepared, core applied,
// completed). Whatever N, a second pass on a healthy store ends in the same state as an
// uninterrupted one, and Started is announced again only when the core was not saved.
TEST_F(EventCycleRollbackCoordinatorTest, CrashMatrixResumesToTheSameEnd) {
    struct Case {
        int failAt;
        Hook first;
        std::vector<std::string> events;  // over both passes
    };
    // Save 1 fails before there is a transaction, so the second pass starts anew. Save 2 fails
    // before Started goes out, so nothing is replayed. Save 3 leaves the stored phase at prepared,
    // so both events are replayed or sent late with the replay flag. Save 4 comes after Completed
    // was published, so only Completed repeats.
    const Case cases[] = {
        {1, Hook::ContinueLegacy, {"Started", "Completed"}},
        {2, Hook::BlockLegacyForRetry, {"Started", "Completed"}},
        {3, Hook::BlockLegacyForRetry, {"Started", "Started(replay)", "Completed(replay)"}},
        {4, Hook::BlockLegacyForRetry, {"Started", "Completed", "Completed(replay)"}},
        {0, Hook::ContinueLegacy, {"Started", "Completed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("store fails at save " + std::to_string(c.failAt));
        Fresh();
        MovedForwardIntoTheNextCycle();

        store->failFromSave = c.failAt;
        platform::ScopedLogCapture log;
        EXPECT_EQ(Pass(Clock::TrustedServer, Inside(0)), c.first);
        if (c.failAt > 0) {
            EXPECT_TRUE(log->Contains(
                platform::LogType::Error,
                "EventCycleRollbackCoordinator failed for eventId=win_streak. error=store died"));
        }

        // Zero turns the fault off, as in the last row of the table. The same coordinator
        // continues, so the second pass has to work from what the store kept.
        store->failFromSave = 0;
        // The device clock is back in cycle 0 too by now; what matters is the stored state.
        EXPECT_EQ(Pass(Clock::TrustedServer, Inside(0)), Hook::ContinueLegacy);
        EXPECT_EQ(publisher->Kinds(), c.events);
        EXPECT_EQ(runtime->window, Cycle(0));
        EXPECT_EQ(runtime->payload, "{\"p\":0}");
        const auto entry = Entry();
        EXPECT_EQ(entry.transaction.phase, Phase::Completed);
        EXPECT_EQ(entry.transaction.result, Result::RestoredSnapshot);
        EXPECT_EQ(entry.lastObservedIdentity, Cycle(0));
        EXPECT_EQ(entry.lastObservedClockSource, Clock::TrustedServer);
        EXPECT_FALSE(entry.pendingTrustedReconciliation);
        // A resumed pass rewrites, persists and completes; it does nothing else that pass.
        publisher->seen.clear();
        EXPECT_EQ(Pass(Clock::TrustedServer, Inside(0)), Hook::ContinueLegacy);
        EXPECT_TRUE(publisher->seen.empty());
    }
}

TEST_F(EventCycleRollbackCoordinatorTest, ErrorsBeforeTheTransactionContinueAndAfterItBlock) {
    struct Case {
        const char* name;
        std::function<void(EventCycleRollbackCoordinatorTest&)> arm;
        Hook result;
        bool transactionStored;
    };
    // The first two rows fail before a transaction is stored, so ordinary processing may go on.
    // The others fail with one stored and a rewrite possibly half done, so ordinary processing has
    // to wait for a retry.
    const Case cases[] = {
        {"window read fails", [](auto& t) { t.runtime->throwAt = "window?"; }, Hook::ContinueLegacy, false},
        {"factory gives a blank id",
         [](auto& t) {
             t.coordinator = std::make_unique<EventCycleRollbackCoordinator>(t.runtime, t.store, t.publisher,
                                                                             [] { return std::string(" "); });
         },
         Hook::ContinueLegacy, false},
        {"Started listener fails", [](auto& t) { t.publisher->throwOn = "Started"; },
         Hook::BlockLegacyForRetry, true},
        {"window write fails", [](auto& t) { t.runtime->throwAt = "SetWindow"; }, Hook::BlockLegacyForRetry,
         true},
        {"flush fails", [](auto& t) { t.runtime->throwAt = "SavePrefs"; }, Hook::BlockLegacyForRetry, true},
        {"Completed listener fails", [](auto& t) { t.publisher->throwOn = "Completed"; },
         Hook::BlockLegacyForRetry, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        MovedForwardIntoTheNextCycle();
        // Armed only after the preparation, whose device-clock passes must succeed.
        c.arm(*this);
        platform::ScopedLogCapture log;
        EXPECT_EQ(Pass(Clock::TrustedServer, Inside(0)), c.result);
        EXPECT_TRUE(log->Contains(platform::LogType::Error,
                                  "EventCycleRollbackCoordinator failed for eventId=win_streak. error="));
        EXPECT_EQ(Entry().HasTransaction(), c.transactionStored);
        // Healed, the next pass finishes the rewrite.
        runtime->throwAt.clear();
        publisher->throwOn.clear();
        // Needed for the blank-id row, whose coordinator would keep its useless factory; the
        // runtime, store and publisher stay as the failed pass left them.
        Rebuild();
        EXPECT_EQ(Pass(Clock::TrustedServer, Inside(0)), Hook::ContinueLegacy);
        EXPECT_EQ(runtime->window, Cycle(0));
        EXPECT_EQ(Entry().transaction.phase, Phase::Completed);
    }
}

TEST_F(EventCycleRollbackCoordinatorTest, NoTargetWindowWarnsAndOnlyCaptures) {
    runtime->window = Cycle(1);
    runtime->payload = "{\"p\":1}";
    // The runtime's target was never set, so the target lookup reports false for this trusted
    // pass.
    platform::ScopedLogCapture log;
    EXPECT_EQ(Pass(Clock::TrustedServer, Inside(1)), Hook::ContinueLegacy);
    EXPECT_TRUE(log->Contains(
        platform::LogType::Warning,
        "EventCycleRollback target calculation failed. eventId=win_streak; source=TrustedServer; "
        "trustedNow="));
    EXPECT_TRUE(log->Contains("; reason=no valid target window."));
    EXPECT_TRUE(runtime->Writes().empty());
    const auto entry = Entry();
    EXPECT_EQ(entry.snapshots.size(), 1u);
    EXPECT_FALSE(entry.lastObservedIdentity.IsValid())
        << "a trusted pass recorded a state it did not reconcile";
}

// A damaged journal can hold a fallback at CoreApplied that claims a payload but has no text;
// resuming it must not fail for good (which would block the event's cycle processing forever).
TEST_F(EventCycleRollbackCoordinatorTest, ResumeOfAFallbackWithAnEmptyStoredPayloadResets) {
    // Built by hand, with hasPayload true and payloadJson left empty. Writing that text would
    // throw in the fake runtime, and a retry would meet the same stored state again.
    EventCycleRollbackJournal journal;
    auto& entry = EventCycleRollbackJournalLogic::FindOrCreateEntry(&journal, kId);
    entry.transaction.operationId = "op";
    entry.transaction.eventId = kId;
    entry.transaction.targetIdentity = Cycle(0);
    entry.transaction.result = Result::InitializedFallback;
    entry.transaction.phase = Phase::CoreApplied;
    entry.transaction.hasPayload = true;
    entry.transaction.trustedNowUtcTicks = Inside(0);
    store->storage.Save(&journal);
    runtime->payload = "{\"old\":1}";

    // A device-clock pass is enough to finish a stored transaction, although such a pass never
    // begins one in these tests.
    EXPECT_EQ(Pass(Clock::LegacyLocal, Inside(0)), Hook::ContinueLegacy);
    EXPECT_EQ(runtime->window, Cycle(0));
    EXPECT_FALSE(runtime->payload.has_value());
    EXPECT_EQ(Entry().transaction.phase, Phase::Completed);
    EXPECT_EQ(Entry().transaction.targetActivity, Activity::Active) << "the target activity is filled in";
}

TEST(EventCycleRollbackCoordinatorTextTest, IdentityStateContextAndIdTexts) {
    using C = EventCycleRollbackCoordinator;
    const Identity week{platform::DateTime(2026, 3, 2, 1, 0, 0, platform::DateTimeKind::Utc).Ticks(),
                        platform::DateTime(2026, 3, 9, 1, 0, 0, platform::DateTimeKind::Utc).Ticks(), 4};
    EXPECT_EQ(C::FormatIdentity(week), "2026-03-02T01:00:00.0000000Z..2026-03-09T01:00:00.0000000Z/v4");
    EXPECT_EQ(C::FormatState({Identity{}, Activity::Inactive}), "<invalid>/Inactive");

    EventCycleRollbackTransaction t;
    // One tick past the largest accepted time: the context falls back to tick 0 instead of failing
    // on a damaged value.
    t.trustedNowUtcTicks = kEventCycleRollbackMaxUtcTicks + 1;
    EXPECT_EQ(C::CreateContext(t).trustedNow.UtcTicks(), 0);
    t.trustedNowUtcTicks = week.startUtcTicks;
    EXPECT_EQ(C::CreateContext(t).trustedNow.UtcTicks(), week.startUtcTicks);
    EXPECT_EQ(C::CreateContext(t).trustedNow.Offset().Ticks(), 0);

    const std::string id = C::NewOperationId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_NE(id, C::NewOperationId());

    // Seeded, the ids repeat for the seed (and still differ from one another); unseeded, random again.
    auto draw = [](uint64_t seed) {
        C::SeedOperationIds(seed);
        std::vector<std::string> ids{C::NewOperationId(), C::NewOperationId()};
        C::SeedOperationIds(std::nullopt);
        return ids;
    };
    const std::vector<std::string> seeded = draw(7);
    EXPECT_EQ(seeded, draw(7));
    EXPECT_NE(seeded, draw(8));
    EXPECT_NE(seeded[0], seeded[1]);
    EXPECT_EQ(seeded[0].size(), 32u);
    EXPECT_EQ(seeded[0].find_first_not_of("0123456789abcdef"), std::string::npos) << seeded[0];
    // Written without dashes, an identifier's groups of 8, 4, 4, 4 and 12 digits put the version
    // digit right after the first 8 + 4 = 12, at index 12.
    EXPECT_EQ(seeded[0][12], '4') << seeded[0];  // a version-4 identifier
    EXPECT_NE(C::NewOperationId(), seeded[0]);
}

}  // namespace
