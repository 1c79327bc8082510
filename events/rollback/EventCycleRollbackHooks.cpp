/*
 * Shields home processing from failures inside the rollback layer. The hooks that call the plugin
 * take their own reference to it first, answer neutrally when there is none, and mostly turn an
 * exception into one error line plus a fallback value. The home-entry hook checks that the event
 * is configured, registers the replay, then processes, and after a failure asks the plugin which
 * answer to give.
 */
#include "events/rollback/EventCycleRollbackHooks.h"

#include <exception>
#include <utility>

#include "events/EventCycleConfigSO.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "platform/engine/Debug.h"

namespace {

std::string Message(const std::exception& e) { return e.what() ? e.what() : ""; }

// Runs while a failure is already being handled, so an exception from the logger is dropped
// instead of replacing the hook's answer.
void LogQuietly(const std::string& line) {
    try {
        platform::Debug::LogError(line);
    } catch (...) {
    }
}

}  // namespace

EventCycleRollbackHookResult EventCycleRollbackHooks::BeforeProcessCycleOnHomeEnter(
    const std::string& eventId, const EventCycleConfigSO* cycleConfig, std::function<void()> initPayload,
    std::function<void()> replayHomeProcessing) {
    // Held for the call: a replay run from inside may not take the plugin away under it.
    const std::shared_ptr<EventCycleRollbackPlugin> plugin = plugin_;
    // An event without a configuration leaves here before either callback is moved or registered.
    // A throw from the check also lets the ordinary processing run, without an error line.
    try {
        if (!plugin || !plugin->HasConfig(eventId)) return EventCycleRollbackHookResult::ContinueLegacy;
    } catch (...) {
        return EventCycleRollbackHookResult::ContinueLegacy;
    }
    // Stays empty when something other than a std::exception is thrown; the line then ends right
    // after "error=".
    std::string error;
    try {
        // Comes before ProcessHome so that the replay has been handed over even when processing
        // then throws.
        plugin->RegisterHomeReplay(eventId, cycleConfig, std::move(replayHomeProcessing));
        return plugin->ProcessHome(eventId, cycleConfig, std::move(initPayload));
    } catch (const std::exception& e) {
        error = Message(e);
    } catch (...) {
    }
    LogQuietly("EventCycleRollbackHooks failed before Home processing. eventId=" + eventId + "; error=" + error);
    // The failure may have struck in the middle of a rewrite, so the plugin chooses between
    // continuing and blocking instead of a fixed ContinueLegacy.
    return plugin->ResolveFailureResult(eventId);
}

bool EventCycleRollbackHooks::RecordSettledCyclePayload(const std::string& eventId,
                                                        const EventCycleRollbackCycleIdentity& identity,
                                                        const std::string& payloadJson) {
    const std::shared_ptr<EventCycleRollbackPlugin> plugin = plugin_;
    std::string error;
    try {
        if (!plugin || !plugin->HasConfig(eventId)) return false;
        return plugin->RecordSettledCyclePayload(eventId, identity, payloadJson);
    } catch (const std::exception& e) {
        error = Message(e);
    } catch (...) {
    }
    LogQuietly("EventCycleRollbackHooks failed to record a settled cycle payload. eventId=" + eventId +
               "; error=" + error);
    return false;
}

int64_t EventCycleRollbackHooks::BeginHomeSession() {
    const std::shared_ptr<EventCycleRollbackPlugin> plugin = plugin_;
    if (!plugin) return 0;
    std::string error;
    try {
        return plugin->BeginHomeSession();
    } catch (const std::exception& e) {
        error = Message(e);
    } catch (...) {
    }
    LogQuietly("EventCycleRollbackHooks failed to begin Home session. error=" + error);
    return 0;
}

void EventCycleRollbackHooks::EndHomeSession(int64_t token) {
    const std::shared_ptr<EventCycleRollbackPlugin> plugin = plugin_;
    // Zero is what BeginHomeSession gives when it opened nothing, so a caller can hand its token
    // back unchecked.
    if (token == 0 || !plugin) return;
    std::string error;
    try {
        plugin->EndHomeSession(token);
        return;
    } catch (const std::exception& e) {
        error = Message(e);
    } catch (...) {
    }
    LogQuietly("EventCycleRollbackHooks failed to end Home session. error=" + error);
}

int64_t EventCycleRollbackHooks::OpenHomeSession() {
    const std::shared_ptr<EventCycleRollbackPlugin> plugin = plugin_;
    return plugin ? plugin->ActiveToken() : 0;
}

void EventCycleRollbackHooks::SetPlugin(std::shared_ptr<EventCycleRollbackPlugin> plugin) {
    plugin_ = std::move(plugin);
}

void EventCycleRollbackHooks::Reset() { plugin_.reset(); }
