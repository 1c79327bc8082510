#include "events/seasonal/welcome_back/WelcomeBackService.h"

#include "framework/time/TrustTimeProvider.h"
#include "platform/time/DateTimeOffset.h"

int64_t WelcomeBackService::Now() {
    // The game's current time: the server's once trusted, until then the forward-only local
    // clock, so a clock set back cannot replay a day. Exists() first: reading the time must never
    // create the provider (and its requests) as a side effect, nor bring one back while the run is
    // shutting down; without one only the device clock is left.
    if (TrustTimeProvider::Exists()) {
        if (TrustTimeProvider* provider = TrustTimeProvider::Instance()) return provider->Now().ToUnixTimeSeconds();
    }
    return platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
}

// Placeholders: the visit, presentation and claim come with the service's owner.
WelcomeBackService::WelcomeBackService(const WelcomeBackConfigSO* config) : config_(config) {}
bool WelcomeBackService::PermanentNoAds() { return false; }
void WelcomeBackService::BeginVisit() {}
void WelcomeBackService::RefreshConfig() {}
void WelcomeBackService::Reconcile() {}
void WelcomeBackService::TouchActivity() {}
bool WelcomeBackService::CanPresent() const { return false; }
std::shared_ptr<WelcomeBackPresentation> WelcomeBackService::PreparePresentation() { return nullptr; }
void WelcomeBackService::MarkShown(const std::shared_ptr<WelcomeBackPresentation>&) {}
void WelcomeBackService::MarkInspected(const std::shared_ptr<WelcomeBackPresentation>&) {}
void WelcomeBackService::EndPresentation(const std::shared_ptr<WelcomeBackPresentation>&) {}
bool WelcomeBackService::Claim(const std::shared_ptr<WelcomeBackPresentation>&) { return false; }
void WelcomeBackService::RefreshUserProperty() {}
void WelcomeBackService::Track(const std::string&, const std::vector<std::pair<std::string, int64_t>>&) {}
