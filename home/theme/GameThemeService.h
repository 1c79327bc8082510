#pragma once
// The seasonal theme of the session: decided once, at the first screen that asks, and kept for
// the rest of the run (the session is then locked).
//
// Only the session, the backgrounds and the mascot switch are here. Resolving a theme from the
// remote schedule and the theme assets come with the seasonal theme itself; until then every
// session locks with no theme, so nothing is changed and the mascot shows.
#include <optional>
#include <string>
#include <utility>

namespace platform {
class GameObject;
}

class GameThemeService {
  public:
    // Locks the session, then puts the active theme's home picture on the first image under the
    // object (inactive ones included). Nothing without an active theme, object or image.
    static void ApplyHomeBackground(platform::GameObject* background);
    // The same with the theme's loading-screen picture.
    static void ApplyLoadingBackground(platform::GameObject* background);
    // Locks the session; true exactly when no theme is active (a theme replaces the home mascot).
    static bool ShouldShowHomeMascot();

    static const std::optional<std::string>& ActiveThemeId() { return activeThemeId_; }
    static bool IsLocked() { return locked_; }
    // A fresh session: unlocked, no theme (start of a run, tests).
    static void ResetStatics();
    // Locks the session with the theme (tests of the screens a theme changes).
    static void LockWithThemeForTests(std::optional<std::string> themeId) {
        activeThemeId_ = std::move(themeId);
        locked_ = true;
    }

  private:
    static void LockSession();
    static inline std::optional<std::string> activeThemeId_;
    static inline bool locked_ = false;
};
