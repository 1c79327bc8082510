#pragma once
// The seasonal theme of the run: decided once, at the first screen that asks (the loading
// screen's background at start-up), and kept for the rest of the run, whatever the remote value,
// the network or the date do afterwards. Every failure falls back to no theme: the default art
// and the mascot.
#include <optional>
#include <string>

#include "home/theme/GameThemeSession.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"

namespace platform {
class GameObject;
}
class GameThemeData;

class GameThemeService {
  public:
    // Locks the session, then puts the active theme's home picture on the first image under the
    // object (inactive ones included). Nothing without an active theme, object or image.
    static void ApplyHomeBackground(platform::GameObject* background);
    // The same with the theme's loading-screen picture.
    static void ApplyLoadingBackground(platform::GameObject* background);
    // Locks the session; true exactly when no theme is active (a theme replaces the home mascot).
    static bool ShouldShowHomeMascot();

    static const std::optional<std::string>& ActiveThemeId() { return session_.ActiveThemeId(); }
    static bool IsLocked() { return session_.IsLocked(); }
    // The active theme's asset; nullptr when no theme is active.
    static GameThemeData* ActiveTheme() { return activeTheme_.Get(); }
    // A fresh session: unlocked, no theme (start of a run, tests).
    static void ResetStatics();
    // Locks the session with the theme (tests of the screens a theme changes).
    static void LockWithThemeForTests(std::optional<std::string> themeId) {
        session_ = GameThemeSession();
        activeTheme_.Reset();
        if (themeId) session_.TryApply(*themeId);
        session_.Lock();
    }

    // The schedule's text: the remote value, else the device store's copy (default "").
    static std::string ReadRemoteText();
    // Trusted time in UTC; the device's UTC time while no trusted-time provider exists.
    static platform::DateTime UtcNow();

  private:
    static void LockSession();
    static void ApplyBackground(platform::GameObject* background, bool home);
    static inline GameThemeSession session_;
    static inline platform::Ref<GameThemeData> activeTheme_;
};
