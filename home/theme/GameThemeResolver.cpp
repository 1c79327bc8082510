/*
 * Picks a theme id from the schedule and loads the asset that belongs to it. The two meet in the
 * AssetCheck: ResolveThemeId calls it for the active windows in turn until one is accepted, and
 * LoadTheme can do the work behind it. ResolveThemeId does not judge the characters of an id; that
 * test sits in LoadTheme, ahead of the path.
 */
#include "home/theme/GameThemeResolver.h"

#include <filesystem>

#include "home/theme/GameThemeData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/text/Unicode.h"

namespace {

// Folds only A to Z and compares other bytes as they are, so the result does not depend on the
// locale. "Theme_Autumn" equals "theme_autumn".
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> GameThemeResolver::ResolveThemeId(const std::optional<GameThemeRemoteConfig>& config,
                                                             platform::DateTime utcNow, bool online,
                                                             const AssetCheck& hasCompleteAsset) {
    if (!config || !online || !config->theme_system_enabled) return std::nullopt;
    for (const auto& entry : config->themes) {
        if (!entry) continue;
        const std::string id = platform::Unicode::Trim(entry->theme_id);
        // The date test comes before the asset check, so no art is loaded for a window that is not
        // running.
        if (id.empty() || !entry->IsActiveAt(utcNow)) continue;
        // An empty check function accepts nothing, so the result is then no theme.
        if (hasCompleteAsset && hasCompleteAsset(id)) return id;
    }
    return std::nullopt;
}

bool GameThemeResolver::IsValidThemeId(std::string_view themeId) {
    if (themeId.empty()) return false;
    // Neither '/' nor '.' passes, so the id adds exactly one name below ResourceFolder.
    for (char c : themeId)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

GameThemeData* GameThemeResolver::LoadTheme(const std::string& themeId) {
    if (!IsValidThemeId(themeId)) {
        // The id is not quoted: it is remote text that failed the check.
        platform::Debug::LogWarning("[GameTheme] Refused a theme id that is not lower-case letters, digits and '_' (" +
                                    std::to_string(themeId.size()) + " bytes)");
        return nullptr;
    }
    GameThemeData::EnsureRegistered();
    const std::string path = std::string(GameThemeData::ResourceFolder) + themeId;
    // A theme whose art is not in this build is expected (the schedule is remote): look before
    // loading, so that only our warning is logged, not the loader's error.
    GameThemeData* theme = nullptr;
    // With an error code, exists answers false on a file system error instead of throwing, and the
    // theme counts as missing.
    std::error_code error;
    if (std::filesystem::exists(platform::Resources::FileFor(path), error))
        theme = platform::Resources::Load<GameThemeData>(path);
    if (!theme) {
        platform::Debug::LogWarning("[GameTheme] Missing Resources/" + path);
        return nullptr;
    }
    if (!EqualsIgnoringAsciiCase(theme->themeId, themeId) || !theme->HasCompleteAssets()) {
        platform::Debug::LogWarning("[GameTheme] Theme asset '" + themeId + "' has mismatched id or missing sprites");
        return nullptr;
    }
    return theme;
}
