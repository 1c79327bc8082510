#include "events/seasonal/welcome_back/WelcomeBackService.h"

// Placeholders: the developer aids come with their owner.
bool WelcomeBackService::CanPrepareDebugClaim() const { return false; }
bool WelcomeBackService::DebugPrepareLongClaim(int32_t) { return false; }
bool WelcomeBackService::DebugSetLastLoginDaysAgo(int32_t) { return false; }
bool WelcomeBackService::DebugPrepareShortReturn() { return false; }
