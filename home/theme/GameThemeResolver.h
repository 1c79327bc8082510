#pragma once
// Which theme, if any, the schedule puts on now: the first active window whose art is complete
// in the build.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "home/theme/GameThemeRemoteConfig.h"
#include "platform/time/DateTime.h"

class GameThemeData;

class GameThemeResolver {
  public:
    // Answers whether the theme's asset loads completely (GameThemeResolver::LoadTheme in the game).
    using AssetCheck = std::function<bool(const std::string& themeId)>;

    // None without a config, offline, with the master switch off, or when no window is active
    // with complete art. Windows go in list order; empty slots, blank ids and inactive windows
    // are skipped; the asset check gets the trimmed id, and a window whose asset fails lets the
    // next one try.
    static std::optional<std::string> ResolveThemeId(const std::optional<GameThemeRemoteConfig>& config,
                                                     platform::DateTime utcNow, bool online,
                                                     const AssetCheck& hasCompleteAsset);

    // Theme ids are lower-case letters, digits and "_" ([a-z0-9_]+): the id comes from the remote
    // schedule and becomes part of a resource path.
    static bool IsValidThemeId(std::string_view themeId);

    // The asset at "GameTheme/Themes/" + id when it is there, names the same id (ignoring case)
    // and has both pictures; else nullptr with a warning. An id that is not valid is refused
    // before any path is built.
    static GameThemeData* LoadTheme(const std::string& themeId);
};
