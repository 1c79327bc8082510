#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"

// Placeholders: the developer aids come with their owner.
bool WelcomeBackRuntime::CanPrepareDebugClaim() const { return false; }
bool WelcomeBackRuntime::DebugPrepareLongClaim(int32_t) { return false; }
bool WelcomeBackRuntime::DebugSetLastLoginDaysAgo(int32_t) { return false; }
