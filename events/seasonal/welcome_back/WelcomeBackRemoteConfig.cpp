#include "events/seasonal/welcome_back/WelcomeBackRemoteConfig.h"

// Placeholder: the parsing comes with the rules' owner.
WelcomeBackRemoteConfig WelcomeBackRemoteConfig::ParseOrKeep(const std::string& /*raw*/,
                                                             const WelcomeBackRemoteConfig& previous) {
    return previous;
}

std::string WelcomeBackRemoteConfig::ToJson() const {
    return platform::JsonUtility::ToJson(*this);
}
