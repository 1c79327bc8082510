#include "events/seasonal/welcome_back/WelcomeBackTracking.h"

#include <stdexcept>

// Placeholder: the analytics come with the service's owner.
void WelcomeBackTracking::Open(int32_t) {}
void WelcomeBackTracking::Close(int32_t, bool, bool, platform::DateTime, platform::DateTime) {}
void WelcomeBackTracking::Claim(int32_t, int32_t, int64_t, int64_t) {}
void WelcomeBackTracking::Legacy(const std::string&, const std::vector<std::pair<std::string, int64_t>>&) {}
std::string WelcomeBackTracking::ResourceEarnPlacement(WelcomeBackTier, int32_t) {
    throw std::out_of_range("step");
}
