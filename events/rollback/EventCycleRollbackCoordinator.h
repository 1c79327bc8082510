#pragma once
// Reconciles an event's stored cycle window and payload with trusted time on home entry. Every
// pass records what it observes and keeps payload copies per cycle; a trusted pass whose stored
// window is not the window of trusted now rewrites both in a journalled transaction (saved before
// any change, resumed on the next home entry when cut short). It touches the event only through
// the runtime and keeps no state between calls. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "events/rollback/EventCycleRollbackContext.h"
#include "events/rollback/EventCycleRollbackHomeRequest.h"
#include "events/rollback/EventCycleRollbackHookResult.h"
#include "events/rollback/EventCycleRollbackTypes.h"
#include "events/rollback/IEventCycleRollbackEventPublisher.h"
#include "events/rollback/IEventCycleRollbackHomeProcessor.h"
#include "events/rollback/IEventCycleRollbackJournalStore.h"
#include "events/rollback/IEventCycleRollbackRuntime.h"
#include "platform/time/DateTimeOffset.h"

class EventCycleRollbackCoordinator : public IEventCycleRollbackHomeProcessor {
  public:
    using OperationIdFactory = std::function<std::string()>;

    // Null runtime, journalStore or eventPublisher throws ArgumentNullException naming it (checked
    // in that order). Without a factory, ids are new random identifiers as 32 lower-case hex digits.
    EventCycleRollbackCoordinator(std::shared_ptr<IEventCycleRollbackRuntime> runtime,
                                  std::shared_ptr<IEventCycleRollbackJournalStore> journalStore,
                                  std::shared_ptr<IEventCycleRollbackEventPublisher> eventPublisher,
                                  OperationIdFactory operationIdFactory = {});

    EventCycleRollbackHookResult ProcessHome(const EventCycleRollbackHomeRequest& request) override;

    // A configuration that enables the rollback for exactly this (non-blank) event id.
    static bool IsEnabledRequest(const EventCycleRollbackHomeRequest& request);
    // Unknown for t < 1, t past the date range or an invalid identity; Inactive outside
    // [start, end); else Active.
    static EventCycleRollbackActivity GetActivity(const EventCycleRollbackCycleIdentity& identity,
                                                  int64_t utcTicks);
    static EventCycleRollbackWindowState CreateWindowState(const EventCycleRollbackCycleIdentity& identity,
                                                           EventCycleRollbackActivity activity);
    static EventCycleRollbackWindowState CreateWindowState(const EventCycleRollbackCycleIdentity& identity,
                                                           int64_t utcTicks);
    static void SetLastObservedState(EventCycleRollbackJournalEntry& entry,
                                     const EventCycleRollbackWindowState& state);
    // "<invalid>" or "<start:O>..<end:O>/v<version>".
    static std::string FormatIdentity(const EventCycleRollbackCycleIdentity& identity);
    // "<identity>/<activity name>".
    static std::string FormatState(const EventCycleRollbackWindowState& state);
    static EventCycleRollbackContext CreateContext(const EventCycleRollbackTransaction& transaction);
    // The ticks as an instant at offset zero; the zero value when below 1 or past the date range.
    static platform::DateTimeOffset FromUtcTicks(int64_t ticks);
    // A new random identifier as 32 lower-case hex digits.
    static std::string NewOperationId();
    // The default ids are random for the device; a run that must repeat exactly (the host's
    // seeded simulation) draws them from a seeded generator instead. none: random again.
    static void SeedOperationIds(std::optional<uint64_t> seed);

  private:
    enum class Stage;
    EventCycleRollbackHookResult Run(const EventCycleRollbackHomeRequest& request, Stage& stage);
    void Resume(const EventCycleRollbackHomeRequest& request, EventCycleRollbackJournal& journal,
                EventCycleRollbackJournalEntry& entry, Stage& stage);
    void ApplyPreparedCore(const EventCycleRollbackHomeRequest& request,
                           EventCycleRollbackTransaction& transaction);
    void ApplyStoredCore(const EventCycleRollbackTransaction& transaction);
    void PersistAppliedCore(const std::string& eventId);
    void Complete(EventCycleRollbackJournal& journal, EventCycleRollbackJournalEntry& entry);
    void SaveJournal(const EventCycleRollbackJournal& journal);
    static void LogTargetFailure(const EventCycleRollbackHomeRequest& request, const std::string& reason);

    std::shared_ptr<IEventCycleRollbackRuntime> runtime_;
    std::shared_ptr<IEventCycleRollbackJournalStore> journalStore_;
    std::shared_ptr<IEventCycleRollbackEventPublisher> eventPublisher_;
    OperationIdFactory operationIdFactory_;
};
