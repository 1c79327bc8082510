#pragma once
// Loads the screen parts that differ between the game's layout options.
namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class UIOptionUtils {
  public:
    static constexpr const char* WinPopupBackgroundPath = "ABTestMascot/WP_No_Mascot";
    static constexpr const char* LosePopupBackgroundPath = "ABTestMascot/LP_NoMascot";
    // The home background; the layout options have one variant so far.
    static constexpr const char* HomeBackgroundPath = "ABTestMascot/BGR_Home_Default";
    static constexpr const char* HomeMascotPath = "ABTestMascot/No_Mascot_Home";
    static constexpr const char* LoadingBackgroundPath = "ABTestMascot/BGR_Loading_Default";

    // A copy of the win popup's background template under the parent; none (nothing made) when
    // the template is not registered.
    static platform::GameObject* LoadBackgroundWinPopup(platform::Transform* parent);
    // The same for the lose popup's background.
    static platform::GameObject* LoadBackgroundLosePopup(platform::Transform* parent);
    // A copy of the home background template under the parent; none when it is not registered.
    static platform::GameObject* LoadBackgroundHomeFrame(platform::Transform* parent);
    // Destroy every child of the parent, then place a copy of the home mascot's / the loading
    // screen's background template under it at scale 1, no rotation, local position 0; none when
    // the template is not registered (the parent is then left empty).
    static platform::GameObject* LoadBackgroundHomeMascot(platform::Transform* parent);
    static platform::GameObject* LoadBackgroundLoadingFrame(platform::Transform* parent);

    // Registers, unless a template is already there, a popup background at the path: a
    // full-screen skeleton graphic of that name with a one-second start animation and a
    // two-second loop (the win and lose popups play the first, then loop the second).
    static void RegisterPopupBackground(const char* path, const char* skeletonName, const char* startAnimation,
                                        const char* loopAnimation);
};
