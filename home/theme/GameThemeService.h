#pragma once
// The seasonal theme of the session: decided once, at the first screen that asks, and kept for
// the rest of the run (the session is then locked).
//
// Only the session and the home background are here. Resolving a theme from the remote
// schedule, the theme assets, the loading background and the mascot switch come with the
// seasonal theme itself; until then every session locks with no theme, so nothing is changed.
#include <optional>
#include <string>

namespace platform {
class GameObject;
}

class GameThemeService {
  public:
    // Locks the session, then puts the active theme's home picture on the first image under the
    // object (inactive ones included). Nothing without an active theme, object or image.
    static void ApplyHomeBackground(platform::GameObject* background);

    static const std::optional<std::string>& ActiveThemeId() { return activeThemeId_; }
    static bool IsLocked() { return locked_; }
    // A fresh session: unlocked, no theme (start of a run, tests).
    static void ResetStatics();

  private:
    static void LockSession();
    static inline std::optional<std::string> activeThemeId_;
    static inline bool locked_ = false;
};
