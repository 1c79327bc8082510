/*
 * Moves an event's stored window and payload to the cycle that trusted time selects, with a
 * journal that lets an interrupted rewrite be finished on a later pass. ProcessHome wraps Run,
 * which resumes an incomplete transaction or else observes the runtime, captures a snapshot and,
 * on a trusted clock, compares source with target. A rewrite passes through Prepared, CoreApplied
 * and Completed, and the journal is saved at each phase, the first time before the runtime is
 * changed. Stage travels by reference, so that ProcessHome knows after an error whether ordinary
 * processing must wait.
 */
#include "events/rollback/EventCycleRollbackCoordinator.h"

#include <exception>
#include <mutex>
#include <optional>
#include <random>
#include <typeinfo>
#include <utility>

#include "events/rollback/EventCycleRollbackJournalLogic.h"
#include "events/rollback/EventCycleRollbackText.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Random.h"
#include "platform/time/DateTime.h"

namespace {

constexpr const char* kDiagEventId = "win_streak";
constexpr const char* kDiag = "[WinStreakRollbackDiag][Coordinator] ";

const char* Bool(bool value) {
    return EventCycleRollbackText::Bool(value);
}

std::string UtcText(int64_t ticks) {
    return platform::DateTime(ticks, platform::DateTimeKind::Utc).ToString("O");
}

// Diagnostics never change the outcome of a pass.
template <class Build>
void Diag(const std::string& eventId, bool warning, Build build) {
    // The text is built after this check and inside the try, so other events pay nothing for it
    // and an exception while formatting is swallowed too. Build callbacks must therefore have no
    // effects the pass relies on.
    if (eventId != kDiagEventId) return;
    try {
        const std::string line = std::string(kDiag) + build();
        if (warning) {
            platform::Debug::LogWarning(line);
        } else {
            platform::Debug::Log(line);
        }
    } catch (...) {
    }
}

// Falls back from the message to the platform type name and then to the runtime type, so an
// exception with an empty message still leaves something to search for in the log.
std::string ErrorText(const std::exception& error) {
    const char* what = error.what();
    if (what && *what) return what;
    if (const auto* own = dynamic_cast<const platform::Exception*>(&error)) return own->TypeName();
    return typeid(error).name();
}

// Fills in the activity only while it is Unknown, and judges it at the time stored in the
// transaction. A replay hours later thus gets the answer that belongs to the original pass.
void EnsureTargetActivity(EventCycleRollbackTransaction& transaction) {
    if (transaction.targetActivity == EventCycleRollbackActivity::Unknown) {
        transaction.targetActivity = EventCycleRollbackCoordinator::GetActivity(
            transaction.targetIdentity, transaction.trustedNowUtcTicks);
    }
}

}  // namespace

// How far a pass got, which decides the result of an error.
enum class EventCycleRollbackCoordinator::Stage {
    // Nothing attached yet: the ordinary processing may run.
    Observing,
    // A transaction is (being) stored or resumed: the ordinary processing waits for the retry.
    Committing,
};

EventCycleRollbackCoordinator::EventCycleRollbackCoordinator(
    std::shared_ptr<IEventCycleRollbackRuntime> runtime,
    std::shared_ptr<IEventCycleRollbackJournalStore> journalStore,
    std::shared_ptr<IEventCycleRollbackEventPublisher> eventPublisher, OperationIdFactory operationIdFactory)
    : runtime_(std::move(runtime)),
      journalStore_(std::move(journalStore)),
      eventPublisher_(std::move(eventPublisher)),
      operationIdFactory_(std::move(operationIdFactory)) {
    // The checks read the members because the parameters have already been moved from.
    if (!runtime_) throw platform::ArgumentNullException("runtime");
    if (!journalStore_) throw platform::ArgumentNullException("journalStore");
    if (!eventPublisher_) throw platform::ArgumentNullException("eventPublisher");
    if (!operationIdFactory_) operationIdFactory_ = &EventCycleRollbackCoordinator::NewOperationId;
}

namespace {

std::mutex& SeededIdsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers must hold SeededIdsMutex for as long as they use the returned reference. An empty
// optional means that ids come from the platform's generator.
std::optional<std::mt19937_64>& SeededIds() {
    static std::optional<std::mt19937_64> engine;
    return engine;
}

}  // namespace

// Seeding restarts the sequence, even with the seed already in use, so the same seed yields the
// same ids in the same order. Passing no value goes back to random ids.
void EventCycleRollbackCoordinator::SeedOperationIds(std::optional<uint64_t> seed) {
    std::lock_guard lock(SeededIdsMutex());
    if (seed)
        SeededIds().emplace(*seed);
    else
        SeededIds().reset();
}

std::string EventCycleRollbackCoordinator::NewOperationId() {
    {
        std::lock_guard lock(SeededIdsMutex());
        if (auto& engine = SeededIds()) {
            platform::Guid id;
            for (int i = 0; i < 16; i += 8) {
                // Two draws fill the sixteen bytes, the lowest byte of each draw first. Changing
                // the order or the number of draws changes the ids that a given seed produces.
                const uint64_t v = (*engine)();
                for (int k = 0; k < 8; ++k) id.bytes[i + k] = static_cast<uint8_t>(v >> (8 * k));
            }
            // The masks keep the random low bits and force the marker bits: 0xA7 in byte 6 becomes
            // 0x47, and 0xFF in byte 8 becomes 0xBF.
            id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
            id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
            return id.ToString("N");
        }
    }
    return platform::Guid::NewGuid().ToString("N");
}

// Run dereferences rollbackConfig right after this test, so the null check here is what protects
// it. The id must also match the config's own, which keeps one event from being processed under
// another's settings.
bool EventCycleRollbackCoordinator::IsEnabledRequest(const EventCycleRollbackHomeRequest& request) {
    const auto* config = request.rollbackConfig;
    return config && config->enableRollback && !EventCycleRollbackText::IsBlank(request.eventId) &&
           request.eventId == config->eventId;
}

// The start belongs to the window and the end does not: with a valid window from tick 100 to 200,
// ticks 100 and 199 are Active and 200 is Inactive. Unknown is kept apart from Inactive for times
// out of range and invalid identities, where no judgement is possible.
EventCycleRollbackActivity EventCycleRollbackCoordinator::GetActivity(
    const EventCycleRollbackCycleIdentity& identity, int64_t utcTicks) {
    if (utcTicks < 1 || utcTicks > kEventCycleRollbackMaxUtcTicks || !identity.IsValid()) {
        return EventCycleRollbackActivity::Unknown;
    }
    if (utcTicks < identity.startUtcTicks || utcTicks >= identity.endUtcTicks) {
        return EventCycleRollbackActivity::Inactive;
    }
    return EventCycleRollbackActivity::Active;
}

// Takes the activity as given instead of deriving it from a time, which Run needs when it files
// the outgoing payload as Active.
EventCycleRollbackWindowState EventCycleRollbackCoordinator::CreateWindowState(
    const EventCycleRollbackCycleIdentity& identity, EventCycleRollbackActivity activity) {
    return EventCycleRollbackWindowState{identity, activity};
}

EventCycleRollbackWindowState EventCycleRollbackCoordinator::CreateWindowState(
    const EventCycleRollbackCycleIdentity& identity, int64_t utcTicks) {
    return EventCycleRollbackWindowState{identity, GetActivity(identity, utcTicks)};
}

// Leaves lastObservedClockSource alone. Callers set it themselves, because an untrusted pass
// without a window still records its clock.
void EventCycleRollbackCoordinator::SetLastObservedState(EventCycleRollbackJournalEntry& entry,
                                                         const EventCycleRollbackWindowState& state) {
    entry.lastObservedIdentity = state.identity;
    entry.lastObservedActivity = state.activity;
}

std::string EventCycleRollbackCoordinator::FormatIdentity(const EventCycleRollbackCycleIdentity& identity) {
    if (!identity.IsValid()) return "<invalid>";
    return UtcText(identity.startUtcTicks) + ".." + UtcText(identity.endUtcTicks) + "/v" +
           std::to_string(identity.scheduleVersion);
}

std::string EventCycleRollbackCoordinator::FormatState(const EventCycleRollbackWindowState& state) {
    return FormatIdentity(state.identity) + "/" + ToString(state.activity);
}

// Uses the same bounds as GetActivity, so a time that counts as Unknown there reaches listeners as
// the zero value.
platform::DateTimeOffset EventCycleRollbackCoordinator::FromUtcTicks(int64_t ticks) {
    if (ticks < 1 || ticks > kEventCycleRollbackMaxUtcTicks) return platform::DateTimeOffset();
    return platform::DateTimeOffset(platform::DateTime(ticks, platform::DateTimeKind::Utc));
}

// Copies the values, so a listener may keep the context after the pass has ended and its journal
// is gone.
EventCycleRollbackContext EventCycleRollbackCoordinator::CreateContext(
    const EventCycleRollbackTransaction& transaction) {
    EventCycleRollbackContext context;
    context.operationId = transaction.operationId;
    context.eventId = transaction.eventId;
    context.sourceIdentity = transaction.sourceIdentity;
    context.targetIdentity = transaction.targetIdentity;
    context.trustedNow = FromUtcTicks(transaction.trustedNowUtcTicks);
    context.result = transaction.result;
    context.isRecoveryReplay = transaction.isRecoveryReplay;
    return context;
}

EventCycleRollbackHookResult EventCycleRollbackCoordinator::ProcessHome(
    const EventCycleRollbackHomeRequest& request) {
    Stage stage = Stage::Observing;
    std::string errorText;
    try {
        // Run raises the stage as it goes, and the value it had at the moment of a throw is what
        // the return below reads.
        return Run(request, stage);
    } catch (const std::exception& error) {
        errorText = ErrorText(error);
    } catch (...) {
        errorText = "<unknown>";
    }
    // Nothing is undone: the journal keeps the last saved phase and the next home entry resumes it.
    try {
        // Building or writing the log line may itself throw, and that must not replace the result
        // chosen below.
        platform::Debug::LogError("EventCycleRollbackCoordinator failed for eventId=" +
                                  (request.eventId.empty() ? std::string("<unknown>") : request.eventId) +
                                  ". error=" + errorText);
    } catch (...) {
    }
    // Before Committing no rewrite has begun in this pass, so ordinary processing can go on. From
    // Committing on, the window and payload may be half changed, and ordinary processing would
    // work on that mixture.
    return stage == Stage::Committing ? EventCycleRollbackHookResult::BlockLegacyForRetry
                                      : EventCycleRollbackHookResult::ContinueLegacy;
}

// Each normal return is ContinueLegacy, also after a completed rewrite. Blocking comes about only
// through an exception that ProcessHome catches in the Committing stage.
EventCycleRollbackHookResult EventCycleRollbackCoordinator::Run(const EventCycleRollbackHomeRequest& request,
                                                                Stage& stage) {
    using Activity = EventCycleRollbackActivity;
    using Clock = EventCycleRollbackClockSource;
    if (!IsEnabledRequest(request)) return EventCycleRollbackHookResult::ContinueLegacy;
    const std::string& eventId = request.eventId;
    // The observed time decides activity, stamps snapshots and is stored in the transaction, while
    // resolvedNow serves to pick the target window.
    const int64_t tObs = request.observedNow.UtcTicks();
    const int32_t maximum = request.rollbackConfig->EffectiveMaxStoredSnapshots();
    Diag(eventId, false, [&] {
        return "ProcessHome started. clockSource=" + ToString(request.clockSource) +
               "; observedNow=" + request.observedNow.ToString("O") +
               "; resolvedNow=" + request.resolvedNow.ToString("O");
    });

    std::unique_ptr<EventCycleRollbackJournal> journal = journalStore_->Load();
    // A journal that was not there starts out empty. The entry below is a reference used for the
    // whole pass, so its changes are written whenever the journal is saved.
    if (!journal) journal = std::make_unique<EventCycleRollbackJournal>();
    EventCycleRollbackJournalEntry& entry =
        EventCycleRollbackJournalLogic::FindOrCreateEntry(journal.get(), eventId);

    // A rewrite cut short is finished before anything else is looked at.
    if (EventCycleRollbackJournalLogic::FindIncompleteTransaction(&entry)) {
        stage = Stage::Committing;
        // A pass that resumes ends here and does not compare the result with the present clock.
        // The next home entry makes that observation.
        Resume(request, *journal, entry, stage);
        return EventCycleRollbackHookResult::ContinueLegacy;
    }

    // Observe.
    const EventCycleRollbackWindowState last{entry.lastObservedIdentity, entry.lastObservedActivity};
    const bool firstObservation = !last.identity.IsValid();
    EventCycleRollbackCycleIdentity current;
    const bool hasCurrent = runtime_->TryGetCurrentWindow(eventId, current) && current.IsValid();
    // Drops whatever a failed or invalid lookup left behind, so the current state becomes an
    // invalid identity with Unknown activity.
    if (!hasCurrent) current = {};
    const EventCycleRollbackWindowState currentState = CreateWindowState(current, tObs);
    std::string payload;
    const bool hasPayload = runtime_->TryReadRawPayload(eventId, payload);
    if (!hasPayload) payload.clear();
    // The first copy of a cycle seen before any clock was recorded is the device clock's.
    const Clock snapshotClock =
        firstObservation && hasCurrent && hasPayload ? Clock::LegacyLocal : request.clockSource;
    Diag(eventId, false, [&] {
        return std::string("Observed WinStreak state. ") + "firstObservation=" + Bool(firstObservation) +
               "; hasCurrentWindow=" + Bool(hasCurrent) + "; current=" + FormatState(currentState) +
               "; last=" + FormatState(last) + "; hasPayload=" + Bool(hasPayload) +
               "; pendingTrusted=" + Bool(entry.pendingTrustedReconciliation) +
               "; lastClockSource=" + ToString(entry.lastObservedClockSource) +
               "; snapshotClockSource=" + ToString(snapshotClock);
    });

    // Capture.
    EventCycleRollbackJournalLogic::UpsertSnapshot(&entry, currentState, payload, snapshotClock, tObs,
                                                   maximum);
    const bool trusted = request.clockSource == Clock::TrustedServer;
    if (!trusted) {
        // Without a window the earlier identity is kept, since it may still serve as the source of
        // a later reconciliation. On a trusted clock these fields stay untouched until the target
        // is settled, for the same reason.
        if (hasCurrent) SetLastObservedState(entry, currentState);
        entry.lastObservedClockSource = request.clockSource;
    }
    // Saved before the target is looked up, so the snapshot survives even if this pass ends early
    // or the lookup throws.
    SaveJournal(*journal);
    if (!trusted) {
        Diag(eventId, false, [&] {
            return "No trusted reconciliation this pass. clockSource=" + ToString(request.clockSource) +
                   "; current=" + FormatState(currentState);
        });
        return EventCycleRollbackHookResult::ContinueLegacy;
    }

    // Target.
    EventCycleRollbackCycleIdentity target;
    if (!runtime_->TryGetTargetWindow(eventId, request.resolvedNow, target) || !target.IsValid()) {
        // The last observed state and the pending flag are left as they were, so a later trusted
        // pass can still reconcile from them.
        LogTargetFailure(request, "no valid target window");
        return EventCycleRollbackHookResult::ContinueLegacy;
    }
    const EventCycleRollbackWindowState targetState = CreateWindowState(target, tObs);

    // Source: what the last observation without trusted time recorded, when a reconciliation is owed.
    const bool hasPendingSource = entry.pendingTrustedReconciliation &&
                                  entry.lastObservedClockSource != Clock::TrustedServer &&
                                  last.identity.IsValid();
    // A pending source can force a rewrite although the window is already right. If the last
    // untrusted pass saw cycle B and both current and target are now cycle A, the source is B, the
    // check below fails on source == currentState, and the transaction goes ahead.
    const EventCycleRollbackWindowState source = hasPendingSource ? last : currentState;
    Diag(eventId, false, [&] {
        return "Trusted target resolved. target=" + FormatState(targetState) +
               "; reconciliationSource=" + FormatState(source) +
               "; hasPendingNonTrustedSource=" + Bool(hasPendingSource);
    });

    // Already in place.
    if (hasCurrent && current == target && currentState.activity == targetState.activity &&
        source.activity != Activity::Unknown && source == currentState) {
        // Nothing is rewritten, but the observation still has to be recorded as trusted and the
        // owed reconciliation cleared, or the next pass would start from stale values.
        SetLastObservedState(entry, currentState);
        entry.lastObservedClockSource = Clock::TrustedServer;
        entry.pendingTrustedReconciliation = false;
        SaveJournal(*journal);
        Diag(eventId, false, [&] {
            return "Trusted state already matches; rollback not required. target=" +
                   FormatState(currentState);
        });
        return EventCycleRollbackHookResult::ContinueLegacy;
    }

    // Prepare.
    const EventCycleRollbackSnapshot* snapshot =
        EventCycleRollbackJournalLogic::FindSnapshot(&entry, targetState);
    const std::string operationId = operationIdFactory_();
    // A blank id throws while the stage is still Observing, so the event carries on with ordinary
    // processing and no transaction is attached.
    if (EventCycleRollbackText::IsBlank(operationId)) {
        throw platform::InvalidOperationException("Rollback operation ID factory returned an empty value.");
    }
    EventCycleRollbackTransaction transaction;
    transaction.operationId = operationId;
    transaction.eventId = eventId;
    transaction.sourceIdentity = source.identity;
    transaction.sourceActivity = source.activity;
    transaction.targetIdentity = target;
    transaction.targetActivity = targetState.activity;
    if (snapshot) {
        transaction.result = EventCycleRollbackResult::RestoredSnapshot;
        // The text is copied into the transaction, so a resume does not depend on the snapshot
        // still being in the list.
        transaction.payloadJson = snapshot->payloadJson;
        transaction.hasPayload = true;
    } else {
        transaction.result = EventCycleRollbackResult::InitializedFallback;
        // The payload of a fresh start does not exist yet. ApplyPreparedCore fills in both payload
        // fields once it has been produced.
        transaction.hasPayload = false;
    }
    transaction.phase = EventCycleRollbackTransactionPhase::Prepared;
    transaction.isRecoveryReplay = false;
    transaction.trustedNowUtcTicks = tObs;
    const bool snapshotFound = snapshot != nullptr;
    snapshot = nullptr;  // the upsert below may move the list
    // A first window set from trusted time (no source cycle yet) is the normal start of a joined
    // event, not a clock moved back: only a real rollback is a warning.
    const bool fromACycle = transaction.sourceIdentity.IsValid();
    Diag(eventId, fromACycle, [&] {
        return "Preparing WinStreak rollback. operationId=" + transaction.operationId +
               "; result=" + ToString(transaction.result) + "; source=" + FormatState(source) +
               "; target=" + FormatState(targetState) + "; targetSnapshotFound=" + Bool(snapshotFound);
    });

    // Keep the outgoing payload, so that a later reconciliation back to this cycle can restore it.
    if (hasCurrent && hasPayload && current != target) {
        // Filed as Active whatever the clock says. With a current window of ticks 200 to 300 and a
        // trusted time of 150, GetActivity would answer Inactive, yet a return to this cycle while
        // it runs looks for an Active state.
        EventCycleRollbackJournalLogic::UpsertSnapshot(&entry, CreateWindowState(current, Activity::Active),
                                                       payload, snapshotClock, tObs, maximum);
    }

    // Commit: the transaction is durable before the first change to the event.
    entry.transaction = std::move(transaction);
    // Raised before the save, because a save that throws leaves it open whether the transaction
    // was stored. Blocking until the retry covers both cases.
    stage = Stage::Committing;
    SaveJournal(*journal);
    eventPublisher_->PublishStarted(CreateContext(entry.transaction));
    ApplyPreparedCore(request, entry.transaction);
    // Saved together with the payload that ApplyPreparedCore recorded. From here on a resume
    // writes that payload back instead of initializing the event a second time.
    entry.transaction.phase = EventCycleRollbackTransactionPhase::CoreApplied;
    SaveJournal(*journal);
    // Comes after the journal save, so if the preferences fail to save, the journal already holds
    // all that is needed to repeat the writes.
    PersistAppliedCore(eventId);
    Complete(*journal, entry);
    return EventCycleRollbackHookResult::ContinueLegacy;
}

// Finishes a stored transaction from its last saved phase with the identities and time it was
// prepared with. Only the init callback is taken from the new request.
void EventCycleRollbackCoordinator::Resume(const EventCycleRollbackHomeRequest& request,
                                           EventCycleRollbackJournal& journal,
                                           EventCycleRollbackJournalEntry& entry, Stage& stage) {
    stage = Stage::Committing;
    auto& transaction = entry.transaction;
    // Set before any context is created, so listeners can tell a repeated announcement from a
    // first one. The operation id stays the same across replays.
    transaction.isRecoveryReplay = true;
    // Must precede ApplyPreparedCore, which initializes a fresh cycle only if the target is Active
    // and would skip that for Unknown.
    EnsureTargetActivity(transaction);
    if (transaction.phase == EventCycleRollbackTransactionPhase::CoreApplied) {
        // The core is written again even though it was applied before, since the pass may have
        // stopped before the preferences were saved. Started is not announced again in this case.
        ApplyStoredCore(transaction);
    } else {
        // Cut short before its core was saved: announced again, now as a replay.
        eventPublisher_->PublishStarted(CreateContext(transaction));
        // Repeats the whole step, including initPayload for an active fallback, because the result
        // of the interrupted attempt was not journaled.
        ApplyPreparedCore(request, transaction);
        transaction.phase = EventCycleRollbackTransactionPhase::CoreApplied;
        SaveJournal(journal);
    }
    PersistAppliedCore(transaction.eventId);
    Complete(journal, entry);
}

// Sets the window first and then either restores the snapshot's payload or makes a fresh start.
// Changes the transaction in the second case, so the caller must save the journal afterwards.
void EventCycleRollbackCoordinator::ApplyPreparedCore(const EventCycleRollbackHomeRequest& request,
                                                      EventCycleRollbackTransaction& transaction) {
    const std::string& eventId = transaction.eventId;
    runtime_->SetWindow(eventId, transaction.targetIdentity);
    if (transaction.result == EventCycleRollbackResult::RestoredSnapshot) {
        runtime_->WriteRawPayload(eventId, transaction.payloadJson);
        return;
    }
    runtime_->ResetPayload(eventId);
    // The order is reset, init, mark, so initialization does not build on the old cycle's payload.
    // An inactive target stops after the reset, and a missing init callback is allowed.
    if (transaction.targetActivity == EventCycleRollbackActivity::Active) {
        if (request.initPayload) request.initPayload();
        runtime_->MarkCycleJustStarted(eventId);
    }
    // What the fresh start produced is what a resumed transaction writes back.
    std::string produced;
    // Having no payload after a fresh start is a valid outcome. It is stored as such, and
    // ApplyStoredCore then answers with a reset.
    transaction.hasPayload = runtime_->TryReadRawPayload(eventId, produced);
    transaction.payloadJson = transaction.hasPayload ? std::move(produced) : std::string();
}

// Works from stored values alone and calls neither initPayload nor MarkCycleJustStarted, so it can
// be repeated after each interruption with the same window and payload.
void EventCycleRollbackCoordinator::ApplyStoredCore(const EventCycleRollbackTransaction& transaction) {
    const std::string& eventId = transaction.eventId;
    runtime_->SetWindow(eventId, transaction.targetIdentity);
    // A stored flag without a text (a damaged journal) resets instead: writing an empty payload
    // fails every time and would keep the event's cycle processing blocked for good.
    if (transaction.hasPayload && !transaction.payloadJson.empty()) {
        runtime_->WriteRawPayload(eventId, transaction.payloadJson);
    } else {
        runtime_->ResetPayload(eventId);
    }
}

// The core was changed through raw payload calls, so the payload cache is reset before the
// preferences are saved. If either call throws, the journal still says CoreApplied and the next
// pass writes the core again.
void EventCycleRollbackCoordinator::PersistAppliedCore(const std::string& eventId) {
    runtime_->ResetPayloadCache(eventId);
    runtime_->SavePrefs();
}

// Completed is announced before its phase is saved. A pass that stops in between announces it
// again on resume, so listeners must cope with seeing the same operation id twice.
void EventCycleRollbackCoordinator::Complete(EventCycleRollbackJournal& journal,
                                             EventCycleRollbackJournalEntry& entry) {
    auto& transaction = entry.transaction;
    eventPublisher_->PublishCompleted(CreateContext(transaction));
    transaction.phase = EventCycleRollbackTransactionPhase::Completed;
    EnsureTargetActivity(transaction);
    entry.pendingTrustedReconciliation = false;
    // The target becomes the last observed state, so the next pass compares with the cycle just
    // installed and not with the one that was left.
    SetLastObservedState(entry, CreateWindowState(transaction.targetIdentity, transaction.targetActivity));
    entry.lastObservedClockSource = EventCycleRollbackClockSource::TrustedServer;
    SaveJournal(journal);
    Diag(transaction.eventId, transaction.sourceIdentity.IsValid(), [&] {
        return "WinStreak rollback completed. operationId=" + transaction.operationId +
               "; result=" + ToString(transaction.result) +
               "; source=" + FormatIdentity(transaction.sourceIdentity) +
               "; target=" + FormatIdentity(transaction.targetIdentity) +
               "; targetActivity=" + ToString(transaction.targetActivity) +
               "; recoveryReplay=" + Bool(transaction.isRecoveryReplay);
    });
}

// Catches nothing: an exception from the store travels up to ProcessHome, where the stage reached
// decides whether ordinary processing waits.
void EventCycleRollbackCoordinator::SaveJournal(const EventCycleRollbackJournal& journal) {
    journalStore_->Save(&journal);
}

// Unlike Diag this warns for whichever event is affected. Errors while logging are swallowed, so
// that a missing target still ends in a normal return.
void EventCycleRollbackCoordinator::LogTargetFailure(const EventCycleRollbackHomeRequest& request,
                                                     const std::string& reason) {
    try {
        platform::Debug::LogWarning("EventCycleRollback target calculation failed. eventId=" +
                                    (request.eventId.empty() ? std::string("<unknown>") : request.eventId) +
                                    "; source=" + ToString(request.clockSource) +
                                    "; trustedNow=" + request.observedNow.ToString("O") +
                                    "; resolvedNow=" + request.resolvedNow.ToString("O") +
                                    "; reason=" + (reason.empty() ? std::string("<unknown>") : reason) + ".");
    } catch (...) {
    }
}
