/*
 * Runs the two paths of the rollback layer and the start-up that builds it. On a home entry
 * ProcessHome settles on one clock and one time, then passes both to the home processor in a
 * single request. When trusted time arrives, OnTrustedTime first stores pending flags in the
 * journal and then runs the replays registered in the open session. The journal is not cached: a
 * method that needs it loads it afresh and saves it only after a change. The paths share the
 * session registry, the flag saying that the callback is bound and the flag saying that a replay
 * pass is running. A session has to be open before the callback can be bound, and the callback
 * holds a plain pointer to the plugin, so it must come off before the plugin goes.
 */
#include "events/rollback/EventCycleRollbackPlugin.h"

#include <exception>
#include <set>
#include <utility>

#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleTrustTimeBranch.h"
#include "events/rollback/EventCycleRollbackCoordinator.h"
#include "events/rollback/EventCycleRollbackEventPublisher.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "events/rollback/EventCycleRollbackJournalLogic.h"
#include "events/rollback/EventCycleRollbackRuntimeAdapter.h"
#include "events/rollback/EventCycleRollbackSnapshotStorage.h"
#include "events/rollback/EventCycleRollbackText.h"
#include "events/rollback/EventCycleRollbackTrustTimeSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace {

constexpr const char* kDiag = "[WinStreakRollbackDiag][RollbackPlugin] ";
// This id only switches on extra diagnostics; the decisions below are the same for every event.
constexpr const char* kWinStreak = "win_streak";

using Text = EventCycleRollbackText;

// Building a std::string from a null pointer is undefined, so a null what() becomes empty text.
std::string Message(const std::exception& e) { return e.what() ? e.what() : ""; }

std::string Num(int64_t value) { return std::to_string(value); }

// A missing cycle configuration counts as not using trusted time, so callers that get true may
// dereference the pointer.
bool UsesTrustTime(const EventCycleConfigSO* cycleConfig) { return cycleConfig && cycleConfig->useTrustTime; }

// A diagnostic that fails to print must not change the outcome.
template <class F>
void Diagnose(F&& write) {
    try {
        // The text is put together inside the callable, so an exception while formatting or
        // counting registrations is swallowed just like one while printing.
        write();
    } catch (...) {
    }
}

}  // namespace

// ---------------------------------------------------------------- construction

EventCycleRollbackPlugin::EventCycleRollbackPlugin(const std::vector<EventCycleRollbackConfigSO*>& configs,
                                                   std::shared_ptr<IEventCycleRollbackTrustTimeSource> trustTimeSource,
                                                   std::shared_ptr<IEventCycleRollbackHomeProcessor> homeProcessor,
                                                   std::shared_ptr<IEventCycleRollbackJournalStore> journalStore)
    : trustTimeSource_(std::move(trustTimeSource)),
      homeProcessor_(std::move(homeProcessor)),
      journalStore_(std::move(journalStore)) {
    // The members are tested because the parameters were moved from in the initialiser list and
    // are empty by now.
    if (!trustTimeSource_) throw Text::NullArgument("trustTimeSource");
    if (!homeProcessor_) throw Text::NullArgument("homeProcessor");
    if (!journalStore_) throw Text::NullArgument("journalStore");
    configsByEventId_ = IndexConfigs(configs);
}

// Matters when the plugin goes while a home session is still open: the provider would otherwise
// keep a callback into a destroyed object. Exceptions from Unbind are caught because one that
// leaves a destructor ends the process.
EventCycleRollbackPlugin::~EventCycleRollbackPlugin() {
    if (!trustTimeBound_) return;
    try {
        trustTimeSource_->Unbind();
    } catch (const std::exception& e) {
        platform::Debug::LogError("EventCycleRollbackPlugin failed to unbind trusted time for Home. error=" +
                                  Message(e));
    } catch (...) {
    }
}

// Disabled, blank and null entries are passed over before the duplicate test, so a disabled copy
// does not knock out the enabled configuration with the same id.
EventCycleRollbackPlugin::ConfigMap EventCycleRollbackPlugin::IndexConfigs(
    const std::vector<EventCycleRollbackConfigSO*>& configs) {
    ConfigMap map;
    std::set<std::string> duplicated;
    for (EventCycleRollbackConfigSO* config : configs) {
        if (!config || !config->enableRollback || Text::IsBlank(config->eventId)) continue;
        // Remembers ids already rejected. With three enabled configurations for "a", the first is
        // added, the second erases it and logs, and the third stops here; without this test the
        // third would find the map empty of "a" and be added again.
        if (duplicated.count(config->eventId)) continue;
        // erase returns the number of entries removed, so 1 means the id was already present and 0
        // means this is its first appearance.
        if (map.erase(config->eventId)) {
            duplicated.insert(config->eventId);
            platform::Debug::LogError("EventCycleRollbackPlugin duplicate eventId=" + config->eventId +
                                      "; rollback is disabled for that event.");
            continue;
        }
        map.emplace(config->eventId, platform::Ref<EventCycleRollbackConfigSO>(config));
    }
    return map;
}

const EventCycleRollbackConfigSO* EventCycleRollbackPlugin::FindConfig(const std::string& eventId) const {
    if (Text::IsBlank(eventId)) return nullptr;
    auto it = configsByEventId_.find(eventId);
    return it == configsByEventId_.end() ? nullptr : it->second.Get();
}

bool EventCycleRollbackPlugin::HasConfig(const std::string& eventId) const { return FindConfig(eventId) != nullptr; }

// ---------------------------------------------------------------- home sessions

void EventCycleRollbackPlugin::TryBindTrustTime() {
    // Does nothing without a session or when already bound, so it can be called repeatedly. A
    // provider that is missing when the session begins can therefore still be picked up by a later
    // ProcessHome.
    if (!homeSessions_.HasActiveSession() || trustTimeBound_) return;
    if (trustTimeSource_->Exists()) {
        trustTimeSource_->Bind([this] { OnTrustedTime(); });
        // Set only once Bind has returned; if Bind throws, the flag stays false and the next call
        // tries again.
        trustTimeBound_ = true;
        platform::Debug::Log(std::string(kDiag) + "Bound trusted-time callback. activeToken=" +
                             Num(homeSessions_.ActiveToken()));
    } else {
        platform::Debug::LogWarning(std::string(kDiag) +
                                    "Trust-time bind skipped because provider is missing. activeToken=" +
                                    Num(homeSessions_.ActiveToken()));
    }
}

// The session is opened before binding because TryBindTrustTime ignores calls without an active
// session. A bind that fails with a standard exception is only logged: the caller still gets its
// token and must hand it back to EndHomeSession.
int64_t EventCycleRollbackPlugin::BeginHomeSession() {
    const int64_t token = homeSessions_.Begin();
    try {
        TryBindTrustTime();
    } catch (const std::exception& e) {
        platform::Debug::LogError("EventCycleRollbackPlugin failed to bind trusted time for Home. error=" + Message(e));
    }
    platform::Debug::Log(std::string(kDiag) + "Home session began. token=" + Num(token) +
                         "; activeToken=" + Num(homeSessions_.ActiveToken()) +
                         "; trustTimeBound=" + Text::Bool(trustTimeBound_));
    return token;
}

// Unbinds only when the registry accepts the token as ending the session and the callback is
// bound; in the other cases the binding is left as it was and the call is just logged.
void EventCycleRollbackPlugin::EndHomeSession(int64_t token) {
    if (homeSessions_.End(token) && trustTimeBound_) {
        try {
            trustTimeSource_->Unbind();
        } catch (const std::exception& e) {
            platform::Debug::LogError("EventCycleRollbackPlugin failed to unbind trusted time for Home. error=" +
                                      Message(e));
        }
        // Also reached after Unbind threw a standard exception. If the flag stayed true,
        // TryBindTrustTime would return early and the next session would never bind.
        trustTimeBound_ = false;
        platform::Debug::Log(std::string(kDiag) + "Home session ended and trusted-time callback unbound. token=" +
                             Num(token) + "; activeToken=" + Num(homeSessions_.ActiveToken()));
        return;
    }
    platform::Debug::Log(std::string(kDiag) + "Home session end did not unbind. token=" + Num(token) +
                         "; activeToken=" + Num(homeSessions_.ActiveToken()) +
                         "; trustTimeBound=" + Text::Bool(trustTimeBound_));
}

// Registers a replay only if the event uses trusted time and has a rollback configuration. For
// other events the arrival of trusted time changes nothing here, so the request is dropped, with a
// warning for the diagnosed event.
void EventCycleRollbackPlugin::RegisterHomeReplay(const std::string& eventId, const EventCycleConfigSO* cycleConfig,
                                                  std::function<void()> replay) {
    const bool hasConfig = HasConfig(eventId);
    // Taken before the move below, after which the content of replay can no longer be relied on
    // for the log.
    const bool replayNull = !replay;
    if (cycleConfig && cycleConfig->useTrustTime && hasConfig) {
        homeSessions_.Register(eventId, std::move(replay));
        if (eventId == kWinStreak)
            Diagnose([&] {
                platform::Debug::Log(std::string(kDiag) + "Registered WinStreak Home replay. replayNull=" +
                                     Text::Bool(replayNull) + "; activeToken=" + Num(homeSessions_.ActiveToken()) +
                                     "; registrations=" + Num(static_cast<int64_t>(homeSessions_.Snapshot().size())));
            });
        return;
    }
    if (eventId == kWinStreak)
        Diagnose([&] {
            platform::Debug::LogWarning(std::string(kDiag) + "WinStreak Home replay registration skipped. hasCycleConfig=" +
                                        Text::Bool(cycleConfig != nullptr) +
                                        "; useTrustTime=" + Text::Bool(UsesTrustTime(cycleConfig)) +
                                        "; hasRollbackConfig=" + Text::Bool(hasConfig) +
                                        "; replayNull=" + Text::Bool(replayNull) +
                                        "; activeToken=" + Num(homeSessions_.ActiveToken()));
        });
}

// ---------------------------------------------------------------- clock resolution

platform::DateTime EventCycleRollbackPlugin::ResolveObservedNow(platform::DateTimeOffset observedNow,
                                                                const EventCycleConfigSO* cycleConfig) {
    // A missing configuration or schedule falls through to local time. The choice can shift the
    // calendar day: on a device at +02:00, 01:30 local is 23:30 of the previous day in UTC.
    if (cycleConfig && cycleConfig->schedule && cycleConfig->schedule->UseUtcTime()) return observedNow.UtcDateTime();
    return observedNow.LocalDateTime();
}

// Answers ContinueLegacy without calling the home processor when the event has no rollback
// configuration, or when trusted time is present but cannot be turned into schedule time.
// Otherwise the processor's answer is returned unchanged.
EventCycleRollbackHookResult EventCycleRollbackPlugin::ProcessHome(const std::string& eventId,
                                                                   const EventCycleConfigSO* cycleConfig,
                                                                   std::function<void()> initPayload) {
    const EventCycleRollbackConfigSO* rollbackConfig = FindConfig(eventId);
    if (!rollbackConfig) return EventCycleRollbackHookResult::ContinueLegacy;
    const bool diag = eventId == kWinStreak;
    const bool useTrustTime = UsesTrustTime(cycleConfig);
    if (diag)
        Diagnose([&] {
            platform::Debug::Log(std::string(kDiag) + "ProcessHome entered. activeToken=" +
                                 Num(homeSessions_.ActiveToken()) + "; trustTimeBound=" + Text::Bool(trustTimeBound_) +
                                 "; useTrustTime=" + Text::Bool(useTrustTime) +
                                 "; localNow=" + platform::DateTimeOffset::Now().ToString("O"));
        });

    // Unlike in BeginHomeSession, an exception from binding is not caught here and reaches the
    // caller.
    if (useTrustTime) TryBindTrustTime();

    // Device time is the starting value and stands, marked LegacyLocal, when the event does not
    // use trusted time or the provider is missing.
    platform::DateTimeOffset observedNow = platform::DateTimeOffset::Now();
    platform::DateTime resolvedNow = ResolveObservedNow(observedNow, cycleConfig);
    EventCycleRollbackClockSource clock = EventCycleRollbackClockSource::LegacyLocal;
    if (useTrustTime && trustTimeSource_->Exists()) {
        // From here the provider's time replaces the device time, even when it turns out not to be
        // trusted. In that case the time is resolved again below and marked TrustFallback.
        observedNow = trustTimeSource_->Now();
        if (trustTimeSource_->IsTrusted()) {
            // cycleConfig cannot be null here, since useTrustTime is true only for an existing
            // configuration; its schedule still can be.
            if (!cycleConfig->schedule) return EventCycleRollbackHookResult::ContinueLegacy;
            if (!EventCycleTrustTimeBranch::TryResolve(true, observedNow, cycleConfig->schedule->UseUtcTime(),
                                                       resolvedNow))
                return EventCycleRollbackHookResult::ContinueLegacy;
            // Comes after the time was resolved, so a failed resolution leaves the journal
            // untouched, and before the home processor runs, so the flag is already stored by
            // then.
            MarkPendingFromPersistedNonTrustedSource(eventId);
            clock = EventCycleRollbackClockSource::TrustedServer;
        } else {
            resolvedNow = ResolveObservedNow(observedNow, cycleConfig);
            clock = EventCycleRollbackClockSource::TrustFallback;
        }
    }
    if (diag)
        Diagnose([&] {
            platform::Debug::Log(std::string(kDiag) + "WinStreak clock resolved. source=" + ToString(clock) +
                                 "; observedNow=" + observedNow.ToString("O") + "; resolvedNow=" +
                                 resolvedNow.ToString("O") + "; activeToken=" + Num(homeSessions_.ActiveToken()) +
                                 "; trustTimeBound=" + Text::Bool(trustTimeBound_));
        });

    // rollbackConfig is passed as a plain pointer and initPayload is moved, so the callback must
    // not be used in this method after this point.
    EventCycleRollbackHomeRequest request;
    request.eventId = eventId;
    request.rollbackConfig = rollbackConfig;
    request.clockSource = clock;
    request.observedNow = observedNow;
    request.resolvedNow = resolvedNow;
    request.initPayload = std::move(initPayload);
    return homeProcessor_->ProcessHome(request);
}

// Covers the step from an untrusted clock to a trusted one. An entry last seen under TrustFallback
// and not yet pending is flagged and saved; one last seen under TrustedServer stays as it is. With
// no journal or no entry there is nothing to reconcile.
void EventCycleRollbackPlugin::MarkPendingFromPersistedNonTrustedSource(const std::string& eventId) {
    std::unique_ptr<EventCycleRollbackJournal> journal = journalStore_->Load();
    if (!journal) return;
    for (EventCycleRollbackJournalEntry& entry : journal->entries) {
        if (entry.eventId != eventId) continue;
        // The second condition avoids rewriting the journal when the flag is already set.
        if (entry.lastObservedClockSource != EventCycleRollbackClockSource::TrustedServer &&
            !entry.pendingTrustedReconciliation) {
            entry.pendingTrustedReconciliation = true;
            journalStore_->Save(journal.get());
        }
        // Only the first entry with this id counts, the same one FindOrCreateEntry would return.
        return;
    }
}

// ---------------------------------------------------------------- trusted time arrives

void EventCycleRollbackPlugin::OnTrustedTime() {
    Diagnose([&] {
        platform::Debug::Log(std::string(kDiag) + "OnTrustedTime callback received. activeToken=" +
                             Num(homeSessions_.ActiveToken()) +
                             "; registrations=" + Num(static_cast<int64_t>(homeSessions_.Snapshot().size())) +
                             "; trustTimeBound=" + Text::Bool(trustTimeBound_));
    });
    // Journal trouble reported as a standard exception is logged and does not keep the replays
    // below from running.
    try {
        std::unique_ptr<EventCycleRollbackJournal> journal = journalStore_->Load();
        if (journal) {
            bool changed = false;
            for (EventCycleRollbackJournalEntry& entry : journal->entries) {
                // Flags each configured entry whatever clock it was last seen under, which is
                // broader than MarkPendingFromPersistedNonTrustedSource. Entries without a
                // configuration keep their state.
                if (!HasConfig(entry.eventId) || entry.pendingTrustedReconciliation) continue;
                entry.pendingTrustedReconciliation = true;
                changed = true;
            }
            // One save covers all the entries flagged in the loop, and none happens if they were
            // pending already.
            if (changed) journalStore_->Save(journal.get());
        }
    } catch (const std::exception& e) {
        platform::Debug::LogError("EventCycleRollbackPlugin trusted-time callback failed. error=" + Message(e));
    }
    // Must follow the save, so that a replay which loads the journal finds the new flags.
    ReplayTrustedHomeRegistrations();
}

void EventCycleRollbackPlugin::ReplayTrustedHomeRegistrations() {
    // A replay may itself cause trusted time to be reported again. That nested call still updates
    // the journal flags but returns here, so the running pass is not started a second time from
    // within.
    if (trustedReplayInProgress_) return;
    const int64_t token = homeSessions_.ActiveToken();
    // A copy, so replays may register or close sessions without disturbing the loop; what is
    // registered during the pass is not run in it.
    const std::vector<EventCycleRollbackHomeReplayRegistration> registrations = homeSessions_.Snapshot();
    // Token 0 stands for no open session.
    if (token == 0 || registrations.empty()) {
        platform::Debug::LogWarning(std::string(kDiag) + "Trusted Home replay skipped. sessionToken=" + Num(token) +
                                    "; registrations=" + Num(static_cast<int64_t>(registrations.size())));
        return;
    }
    // Clears the flag on every way out, including an exception. A flag left true would make each
    // later pass return at the top.
    struct InProgress {
        bool& flag;
        explicit InProgress(bool& f) : flag(f) { flag = true; }
        ~InProgress() { flag = false; }
    } inProgress(trustedReplayInProgress_);
    for (size_t i = 0; i < registrations.size(); ++i) {
        // A replay may close or replace the session; the rest then belong to no open session.
        if (!homeSessions_.IsActive(token)) break;
        const auto& registration = registrations[i];
        platform::Debug::Log(std::string(kDiag) + "Replaying Home processing. eventId=" + registration.EventId() +
                             "; index=" + Num(static_cast<int64_t>(i)) + "; sessionToken=" + Num(token));
        try {
            // The first pair of parentheses fetches the callable and the second runs it.
            // Exceptions are caught per registration, so one failing event does not keep the
            // others from being replayed.
            registration.Replay()();
        } catch (const std::exception& e) {
            platform::Debug::LogError("EventCycleRollbackPlugin trusted Home replay failed. eventId=" +
                                      registration.EventId() + "; error=" + Message(e));
        } catch (...) {
            platform::Debug::LogError("EventCycleRollbackPlugin trusted Home replay failed. eventId=" +
                                      registration.EventId() + "; error=");
        }
    }
}

// ---------------------------------------------------------------- settled payloads and failures

bool EventCycleRollbackPlugin::RecordSettledCyclePayload(const std::string& eventId,
                                                         const EventCycleRollbackCycleIdentity& identity,
                                                         const std::string& payloadJson) {
    const EventCycleRollbackConfigSO* config = FindConfig(eventId);
    // The index was filtered when the plugin was built, so enableRollback is read again here to
    // respect an asset switched off since then. An invalid identity or an empty payload is refused
    // before the journal is loaded.
    if (!config || !config->enableRollback || !identity.IsValid() || payloadJson.empty()) return false;
    std::unique_ptr<EventCycleRollbackJournal> journal = journalStore_->Load();
    // The first record ever made starts from an empty journal.
    if (!journal) journal = std::make_unique<EventCycleRollbackJournal>();
    EventCycleRollbackJournalEntry& entry = EventCycleRollbackJournalLogic::FindOrCreateEntry(journal.get(), eventId);
    // The snapshot is dated by the end of its cycle rather than by the present moment, and is
    // stored as trusted server time. If nothing changed, the method returns false without saving,
    // and an entry just created by FindOrCreateEntry is discarded with the loaded journal.
    if (!EventCycleRollbackJournalLogic::UpsertSnapshot(&entry, identity, payloadJson,
                                                        EventCycleRollbackClockSource::TrustedServer,
                                                        identity.endUtcTicks, config->EffectiveMaxStoredSnapshots()))
        return false;
    journalStore_->Save(journal.get());
    if (eventId == kWinStreak)
        Diagnose([&] {
            platform::Debug::LogWarning(std::string(kDiag) + "Settled payload recorded for " +
                                        EventCycleRollbackCoordinator::FormatIdentity(identity) + ".");
        });
    return true;
}

// Reads the stored journal instead of relying on what the failed step had in memory. An event
// without an entry has no rewrite waiting and may continue; a missing journal is treated like an
// unreadable one and blocks.
EventCycleRollbackHookResult EventCycleRollbackPlugin::ResolveFailureResult(const std::string& eventId) {
    try {
        std::unique_ptr<EventCycleRollbackJournal> journal = journalStore_->Load();
        if (!journal) return EventCycleRollbackHookResult::BlockLegacyForRetry;
        for (EventCycleRollbackJournalEntry& entry : journal->entries) {
            if (entry.eventId != eventId) continue;
            return EventCycleRollbackJournalLogic::FindIncompleteTransaction(&entry)
                       ? EventCycleRollbackHookResult::BlockLegacyForRetry
                       : EventCycleRollbackHookResult::ContinueLegacy;
        }
        return EventCycleRollbackHookResult::ContinueLegacy;
    } catch (...) {
        // The journal cannot say whether a rewrite waits: holding the legacy step back is the safe side.
        return EventCycleRollbackHookResult::BlockLegacyForRetry;
    }
}

// ---------------------------------------------------------------- bootstrap

const std::shared_ptr<EventCycleRollbackTrustTimeSource>& EventCycleRollbackPlugin::ProductionTrustTimeSource() {
    // Never destroyed: callbacks may still be bound when static objects go at exit.
    static auto* source =
        new std::shared_ptr<EventCycleRollbackTrustTimeSource>(std::make_shared<EventCycleRollbackTrustTimeSource>());
    return *source;
}

// Dropping the pointers may not destroy the plugin at once, as another holder can keep it alive.
// Resetting the source's binding last detaches the callback in that case too.
void EventCycleRollbackPlugin::ClearActivePlugin() {
    activePlugin_.reset();
    EventCycleRollbackHooks::Reset();
    try {
        ProductionTrustTimeSource()->ResetBinding();
    } catch (const std::exception& e) {
        platform::Debug::LogError("EventCycleRollbackPlugin trust-time cleanup failed. error=" + Message(e));
    }
}

void EventCycleRollbackPlugin::ResetAndBootstrap() {
    ResetAndBootstrap([] {
        // The type is registered before LoadAll asks for assets of it.
        EventCycleRollbackConfigSO::EnsureRegistered();
        return platform::Resources::LoadAll<EventCycleRollbackConfigSO>(ConfigResourcesPath);
    });
}

// The old plugin is withdrawn before the new one is built, so the two never serve the hooks
// together and a failure does not bring the old one back. Standard exceptions end in the log, not
// with the caller.
void EventCycleRollbackPlugin::ResetAndBootstrap(const ConfigLoader& loadConfigs) {
    activePlugin_.reset();
    EventCycleRollbackHooks::SetPlugin(nullptr);
    try {
        ProductionTrustTimeSource()->ResetBinding();
        // Thrown inside the try block, so an empty loader is handled as a failed bootstrap.
        if (!loadConfigs) throw Text::NullArgument("loadConfigs");
        const std::vector<EventCycleRollbackConfigSO*> configs = loadConfigs();
        auto runtime = std::make_shared<EventCycleRollbackRuntimeAdapter>();
        // The coordinator and the plugin get the same storage object, so the flags the plugin
        // saves go to the store the coordinator works with.
        auto storage = std::make_shared<EventCycleRollbackSnapshotStorage>();
        auto publisher = std::make_shared<EventCycleRollbackEventPublisher>();
        auto coordinator = std::make_shared<EventCycleRollbackCoordinator>(runtime, storage, publisher);
        auto plugin = std::make_shared<EventCycleRollbackPlugin>(configs, ProductionTrustTimeSource(), coordinator, storage);
        // Published only after all the parts have been built, so hooks never see a half-assembled
        // plugin.
        activePlugin_ = plugin;
        EventCycleRollbackHooks::SetPlugin(plugin);
        // loadedConfigs counts what the loader returned, not what is usable: of three assets, one
        // disabled and two sharing an id, the log says 3 while the index is empty.
        platform::Debug::Log(std::string(kDiag) + "Bootstrap complete. loadedConfigs=" +
                             Num(static_cast<int64_t>(configs.size())) +
                             "; hasWinStreakConfig=" + Text::Bool(plugin->HasConfig(kWinStreak)));
    } catch (const std::exception& e) {
        // Undoes the publishing as well, because the failure may have come after the plugin was
        // already set.
        activePlugin_.reset();
        EventCycleRollbackHooks::SetPlugin(nullptr);
        // Has its own try block so that a failing cleanup cannot hide the first error, which is
        // logged last.
        try {
            ProductionTrustTimeSource()->ResetBinding();
        } catch (const std::exception& cleanup) {
            platform::Debug::LogError("EventCycleRollbackPlugin trust-time cleanup failed. error=" + Message(cleanup));
        }
        platform::Debug::LogError("EventCycleRollbackPlugin bootstrap failed. error=" + Message(e));
    }
}
