/*
 * Keeps the two hook registries as function-local statics, so each is built on first use and
 * registrations never meet an unconstructed one.
 */
#include "events/EventCycleHooks.h"

Registry<std::string, std::function<void()>>& EventCycleHooks::CycleCounters() {
    static Registry<std::string, std::function<void()>> registry("EventCycleHooks.CycleCounters");
    return registry;
}

Registry<std::string, std::function<void()>>& EventCycleHooks::FocusTimeCheatRefreshes() {
    static Registry<std::string, std::function<void()>> registry("EventCycleHooks.FocusTimeCheatRefreshes");
    return registry;
}
