#pragma once
// One tier's remote settings of the welcome-back gift: whether it is on and the least absence in
// days that opens it. Served as {"enabled": true, "min_offline_days": 7}; a value that is not
// exactly that shape keeps the settings already in force.
#include <cstdint>
#include <string>

#include "platform/json/Record.h"

struct WelcomeBackRemoteConfig {
    bool enabled = true;
    int32_t min_offline_days = 7;

    // The settings parsed from raw, or previous when raw is empty, not JSON, or not an object
    // whose "enabled" is a JSON bool and whose "min_offline_days" is a JSON integer in 1 .. 36500.
    // Logs nothing.
    static WelcomeBackRemoteConfig ParseOrKeep(const std::string& raw, const WelcomeBackRemoteConfig& previous);
    // The record as JSON text: {"enabled":…,"min_offline_days":…}.
    std::string ToJson() const;

    bool operator==(const WelcomeBackRemoteConfig&) const = default;
};
PLATFORM_RECORD(WelcomeBackRemoteConfig, enabled, min_offline_days)
