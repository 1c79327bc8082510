#pragma once
// The only doors into the rollback layer. None of them throws: errors are logged and answered
// with the neutral value (ContinueLegacy, false, token 0), or with BlockLegacyForRetry while a
// rewrite waits to be resumed. Without a plugin (none made, or its start-up failed) every hook is
// neutral. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "events/rollback/EventCycleRollbackHookResult.h"
#include "events/rollback/EventCycleRollbackTypes.h"

class EventCycleConfigSO;
class EventCycleRollbackPlugin;

class EventCycleRollbackHooks {
  public:
    // The home-entry processing of an event calls this before its own work and skips that work
    // on BlockLegacyForRetry. replayHomeProcessing runs that processing again; the layer keeps
    // it for the open home session and runs it when trusted time arrives.
    static EventCycleRollbackHookResult BeforeProcessCycleOnHomeEnter(const std::string& eventId,
                                                                      const EventCycleConfigSO* cycleConfig,
                                                                      std::function<void()> initPayload,
                                                                      std::function<void()> replayHomeProcessing);
    // The final payload of a cycle that has ended; true when it was kept.
    static bool RecordSettledCyclePayload(const std::string& eventId, const EventCycleRollbackCycleIdentity& identity,
                                          const std::string& payloadJson);
    // The home screen when it is made: a token (0 when there is no plugin or it failed).
    static int64_t BeginHomeSession();
    // The home screen when it goes, with its token. Nothing for 0 or without a plugin.
    static void EndHomeSession(int64_t token);
    // The token of the open home session, 0 when none (or no plugin).
    static int64_t OpenHomeSession();

    // The start-up step only.
    static void SetPlugin(std::shared_ptr<EventCycleRollbackPlugin> plugin);
    static void Reset();
    static std::shared_ptr<EventCycleRollbackPlugin> Plugin() { return plugin_; }

  private:
    static inline std::shared_ptr<EventCycleRollbackPlugin> plugin_;
};
