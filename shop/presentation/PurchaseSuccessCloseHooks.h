#pragma once
// What the home-flow steps paused behind a purchase-success showing need once it has closed. The
// popup knows no step: the features that pause the flow at their steps add their continuations
// at boot, and the popup walks them in order when the showing ends in the home screen.
//
// Two moments, each in its own order:
// - AfterTap: the showing flew nothing (no coins, no key flight started) and ended at the tap.
// - AfterFlight: the coin or key flight to the home screen's bars has landed.
#include <functional>
#include <string>

#include "framework/bases/Registry.h"

namespace PurchaseSuccessCloseHooks {

using Continuation = std::function<void()>;

Registry<std::string, Continuation>& AfterTap();
Registry<std::string, Continuation>& AfterFlight();

}  // namespace PurchaseSuccessCloseHooks
