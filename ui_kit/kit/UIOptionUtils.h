#pragma once
// The mascot options and the background templates that go with them. Every screen that starts
// with a themed background (loading, home, home mascot, win and lose popups) loads it through here.
#include <string>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class UIOptionUtils {
  public:
    static constexpr const char* LoadingBackgroundPath = "ABTestMascot/BGR_Loading_Default";
    static constexpr const char* HomeBackgroundPath = "ABTestMascot/BGR_Home";
    static constexpr const char* HomeMascotPath = "ABTestMascot/No_Mascot_Home";
    static constexpr const char* WinPopupBackgroundPath = "ABTestMascot/WP_No_Mascot";
    static constexpr const char* LosePopupBackgroundPath = "ABTestMascot/LP_NoMascot";

    // The normal mascot option is off for every player; the Christmas one is never off.
    static bool IsDisableMascotNormalOption() { return true; }
    static bool IsDisableMascotChristmasOption() { return false; }

    // Replaces the parent's children (destroyed, gone at the end of the frame) with a copy of the
    // template at the path, at scale 1, no rotation and local position 0, and gives the copy back.
    // An empty path: nothing, none. A path without a registered template leaves the parent empty
    // and gives none.
    static platform::GameObject* LoadBackground(platform::Transform* parent, const std::string& templatePath);

    static std::string GetLoadingFrameBackgroundPrefabPath() { return LoadingBackgroundPath; }
    static std::string GetHomeFrameBackgroundPrefabPath() { return HomeBackgroundPath; }
    static std::string GetHomeMascotPrefabPath() { return HomeMascotPath; }
    static std::string GetWinPopupBackgroundPrefabPath() { return WinPopupBackgroundPath; }
    static std::string GetLosePopupBackgroundPrefabPath() { return LosePopupBackgroundPath; }

    static platform::GameObject* LoadBackgroundLoadingFrame(platform::Transform* parent);
    static platform::GameObject* LoadBackgroundHomeFrame(platform::Transform* parent);
    static platform::GameObject* LoadBackgroundHomeMascot(platform::Transform* parent);
    static platform::GameObject* LoadBackgroundWinPopup(platform::Transform* parent);
    static platform::GameObject* LoadBackgroundLosePopup(platform::Transform* parent);

    // Registers, unless a template is already there, a popup background at the path: a
    // full-screen skeleton graphic of that name with a one-second start animation and a
    // two-second loop (the win and lose popups play the first, then loop the second).
    static void RegisterPopupBackground(const char* path, const char* skeletonName, const char* startAnimation,
                                        const char* loopAnimation);
};
