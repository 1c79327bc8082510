/*
 * Answers from one registry built on first use, calling the switch afresh each time.
 */
#include "events/EventManagerSwitches.h"

namespace EventManagerSwitches {

Registry<std::string, Switch>& Switches() {
    static Registry<std::string, Switch> registry("EventManagerSwitches");
    return registry;
}

bool IsOn(const char* eventId) {
    const Switch* on = Switches().Find(eventId);
    // Calling an empty std::function would throw, so it reads as off.
    return on && *on && (*on)();
}

}  // namespace EventManagerSwitches
