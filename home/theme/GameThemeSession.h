#pragma once
// The theme decision of one run: taken once and then locked, so that the loading screen and the
// home screen always show the same season.
#include <optional>
#include <string>

class GameThemeSession {
  public:
    // None until a theme was applied (and for the whole run when none was).
    const std::optional<std::string>& ActiveThemeId() const { return activeThemeId_; }
    bool IsLocked() const { return locked_; }

    // Takes the id as the active theme while the session is unlocked, has none yet and the id is
    // not empty; answers whether it did.
    bool TryApply(const std::string& themeId) {
        if (locked_ || activeThemeId_ || themeId.empty()) return false;
        activeThemeId_ = themeId;
        return true;
    }
    void Lock() { locked_ = true; }

  private:
    std::optional<std::string> activeThemeId_;
    bool locked_ = false;
};
