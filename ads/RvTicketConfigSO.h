#pragma once
#include <string>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

// The rewarded-ad ticket's configuration asset ("Configs/RvTicketConfig").
class RvTicketConfigSO : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/RvTicketConfig";
    std::string icon;  // sprite name

    static void EnsureRegistered();
    // The ticket's icon, or nothing when the asset does not load.
    static std::string LoadIcon();

    PLATFORM_RECORD_FRIEND(RvTicketConfigSO, icon)
};
