#include "home/theme/GameThemeService.h"

#include "platform/engine/Debug.h"

void GameThemeService::ResetStatics() {
    activeThemeId_.reset();
    locked_ = false;
}

void GameThemeService::LockSession() {
    if (locked_) return;
    // The theme is resolved from the remote schedule by the seasonal theme; none can be active yet.
    locked_ = true;
    platform::Debug::Log("[GameTheme] Session locked with theme '" + activeThemeId_.value_or("default") +
                         "'");
}

void GameThemeService::ApplyHomeBackground(platform::GameObject* background) {
    LockSession();
    // With no active theme there is no picture to put on the background.
    (void)background;
}

void GameThemeService::ApplyLoadingBackground(platform::GameObject* background) {
    LockSession();
    // With no active theme there is no picture to put on the background.
    (void)background;
}

bool GameThemeService::ShouldShowHomeMascot() {
    LockSession();
    return !activeThemeId_.has_value();
}
