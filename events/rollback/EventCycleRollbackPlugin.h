#pragma once
// The rollback layer as the rest of the game meets it, assembled once at start-up from the
// rollback configurations in "Configs/EventCycleRollback". For each home entry of an event that
// takes part it picks the clock (device, trusted fallback or trusted server time) and hands the
// coordinator its request. While a home session is open it listens for trusted time; when that
// arrives it flags every configured event for reconciliation and replays the home processing of
// the events that registered in the session. Reached only through EventCycleRollbackHooks.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "events/rollback/EventCycleRollbackHomeSessionRegistry.h"
#include "events/rollback/EventCycleRollbackHookResult.h"
#include "events/rollback/EventCycleRollbackTypes.h"
#include "events/rollback/IEventCycleRollbackHomeProcessor.h"
#include "events/rollback/IEventCycleRollbackJournalStore.h"
#include "events/rollback/IEventCycleRollbackTrustTimeSource.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"

class EventCycleConfigSO;
class EventCycleRollbackTrustTimeSource;

class EventCycleRollbackPlugin {
  public:
    static constexpr const char* ConfigResourcesPath = "Configs/EventCycleRollback";
    using ConfigMap = std::map<std::string, platform::Ref<EventCycleRollbackConfigSO>>;
    using ConfigLoader = std::function<std::vector<EventCycleRollbackConfigSO*>()>;

    // Null trustTimeSource, homeProcessor or journalStore throws ArgumentNullException naming it
    // (tested in that order).
    EventCycleRollbackPlugin(const std::vector<EventCycleRollbackConfigSO*>& configs,
                             std::shared_ptr<IEventCycleRollbackTrustTimeSource> trustTimeSource,
                             std::shared_ptr<IEventCycleRollbackHomeProcessor> homeProcessor,
                             std::shared_ptr<IEventCycleRollbackJournalStore> journalStore);
    // Takes its callback off the provider when it still is on it.
    ~EventCycleRollbackPlugin();
    EventCycleRollbackPlugin(const EventCycleRollbackPlugin&) = delete;
    EventCycleRollbackPlugin& operator=(const EventCycleRollbackPlugin&) = delete;

    // Not blank and configured (a configuration whose asset has gone counts as none).
    bool HasConfig(const std::string& eventId) const;
    void TryBindTrustTime();
    int64_t BeginHomeSession();
    void EndHomeSession(int64_t token);
    void RegisterHomeReplay(const std::string& eventId, const EventCycleConfigSO* cycleConfig,
                            std::function<void()> replay);
    EventCycleRollbackHookResult ProcessHome(const std::string& eventId, const EventCycleConfigSO* cycleConfig,
                                             std::function<void()> initPayload);
    bool RecordSettledCyclePayload(const std::string& eventId, const EventCycleRollbackCycleIdentity& identity,
                                   const std::string& payloadJson);
    // What the hook answers after an error: BlockLegacyForRetry while a rewrite of the event may
    // be waiting to be resumed (or the journal cannot tell), else ContinueLegacy.
    EventCycleRollbackHookResult ResolveFailureResult(const std::string& eventId);

    int64_t ActiveToken() const { return homeSessions_.ActiveToken(); }
    bool TrustTimeBound() const { return trustTimeBound_; }
    const EventCycleRollbackHomeSessionRegistry& HomeSessions() const { return homeSessions_; }

    // The start-up step: replaces the active plugin by one made from the configuration assets
    // (the loader; by default every asset in ConfigResourcesPath). A failure leaves none, so
    // every hook answers its neutral value.
    static void ResetAndBootstrap();
    static void ResetAndBootstrap(const ConfigLoader& loadConfigs);
    static std::shared_ptr<EventCycleRollbackPlugin> ActivePlugin() { return activePlugin_; }
    // Leaves no plugin (the hooks neutral) and nothing bound to the production source; for the
    // end of a run and tests.
    static void ClearActivePlugin();
    // The trusted-time source of the production plugin, made on first use and kept for the run
    // of the process.
    static const std::shared_ptr<EventCycleRollbackTrustTimeSource>& ProductionTrustTimeSource();

    // Enabled configurations with a non-blank id; an id enabled more than once is dropped
    // altogether (logged once).
    static ConfigMap IndexConfigs(const std::vector<EventCycleRollbackConfigSO*>& configs);
    // UTC when the configuration's schedule works in UTC, else local time.
    static platform::DateTime ResolveObservedNow(platform::DateTimeOffset observedNow,
                                                 const EventCycleConfigSO* cycleConfig);

  private:
    void OnTrustedTime();
    void ReplayTrustedHomeRegistrations();
    void MarkPendingFromPersistedNonTrustedSource(const std::string& eventId);
    const EventCycleRollbackConfigSO* FindConfig(const std::string& eventId) const;

    ConfigMap configsByEventId_;
    std::shared_ptr<IEventCycleRollbackTrustTimeSource> trustTimeSource_;
    std::shared_ptr<IEventCycleRollbackHomeProcessor> homeProcessor_;
    std::shared_ptr<IEventCycleRollbackJournalStore> journalStore_;
    EventCycleRollbackHomeSessionRegistry homeSessions_;
    bool trustTimeBound_ = false;
    bool trustedReplayInProgress_ = false;

    static inline std::shared_ptr<EventCycleRollbackPlugin> activePlugin_;
};
