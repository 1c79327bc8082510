#pragma once
// The event switches that are (or include) a feature manager's state: whether the feature's
// manager is up and its system switched on, by event id. The features register theirs at boot;
// an id without an entry has no manager, so such an event is off (EventService).
#include <functional>
#include <string>

#include "framework/bases/Registry.h"

namespace EventManagerSwitches {

using Switch = std::function<bool()>;

// The key of the out-of-coins offer's manager (its three mode ids share it).
inline constexpr const char* SuperOutOfCoins = "super_out_of_coins";

Registry<std::string, Switch>& Switches();
// The registered switch's answer; false without one.
bool IsOn(const char* eventId);

}  // namespace EventManagerSwitches
