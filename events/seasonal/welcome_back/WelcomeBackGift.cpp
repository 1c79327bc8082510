#include "events/seasonal/welcome_back/WelcomeBackGift.h"

// Placeholder: the gift's rewards come with the service's owner.
std::vector<Reward> WelcomeBackGift::ChestRewards() const { return {}; }
std::vector<Reward> WelcomeBackGift::Rewards(bool /*permanentNoAds*/) const { return {}; }
