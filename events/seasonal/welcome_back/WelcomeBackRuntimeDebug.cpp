// The developer panel's shortcuts, through the run-time: refused once it is torn down and while a
// presentation runs, so a prepared state never lands under an open ticket. The service refuses
// them in release builds.
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"

bool WelcomeBackRuntime::CanPrepareDebugClaim() const {
    return !disposed_ && !IsPresenting() && service_->CanPrepareDebugClaim();
}

bool WelcomeBackRuntime::DebugPrepareLongClaim(int32_t day) {
    return CanPrepareDebugClaim() && service_->DebugPrepareLongClaim(day);
}

bool WelcomeBackRuntime::DebugSetLastLoginDaysAgo(int32_t days) {
    return CanPrepareDebugClaim() && service_->DebugSetLastLoginDaysAgo(days);
}
