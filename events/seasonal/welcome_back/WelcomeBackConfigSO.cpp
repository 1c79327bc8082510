#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"

// Placeholder: the asset comes with the service's owner.
WelcomeBackConfigSO* WelcomeBackConfigSO::Instance() { return override_; }
void WelcomeBackConfigSO::EnsureRegistered() {}
WelcomeBackConfigSO WelcomeBackConfigSO::Defaults() { return {}; }
const WelcomeBackGift* WelcomeBackConfigSO::Gift(WelcomeBackTier, int32_t) const { return nullptr; }
