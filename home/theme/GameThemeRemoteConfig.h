#pragma once
// The remote value "theme_refresh_system": the master switch and the theme windows in priority
// order. Dates stay texts; the windows read them (GameThemeSchedule).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "home/theme/GameThemeSchedule.h"

struct GameThemeRemoteConfig {
    static constexpr const char* RemoteKey = "theme_refresh_system";

    bool theme_system_enabled = false;
    // A null entry of the list stays as an empty slot (skipped when resolving).
    std::vector<std::optional<GameThemeSchedule>> themes;

    // A blank text: no config, silently. Text that is not JSON: the warning
    // "[GameTheme] Invalid remote config json: " + the parser's message. JSON of the wrong shape
    // (not an object, a key of the wrong type): "[GameTheme] Cannot read remote config: " + why.
    // Missing keys keep their defaults.
    static std::optional<GameThemeRemoteConfig> Parse(std::string_view text);
};
