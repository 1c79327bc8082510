#pragma once
// The gameplay-option switch: the newer variants of several widgets and of the booster-unlock
// tutorial panel. The newer variant is the only one this version ships: always on.
#include <string>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class GameplayOptionUtils {
  public:
    static constexpr const char* UNLOCK_BOOSTER_POPUP_OLD = "ABTestGameplay/UnlockBoosterTutPanel";
    static constexpr const char* UNLOCK_BOOSTER_POPUP_NEW = "ABTestGameplay/UnlockBoosterTutPanel_new";

    static bool IsEnableGameplayOption() { return true; }

    // The booster-unlock tutorial panel (newer variant) under the parent, or nullptr.
    static platform::GameObject* LoadUnlockBoosterPopup(platform::Transform* parent);

    // Replaces every child of the parent with the template at path, reset to the parent's
    // origin, scale 1 and no rotation. nullptr for an empty path, a missing parent, or a path
    // no template is registered under (the parent's children are then left as they were).
    static platform::GameObject* LoadTemplate(platform::Transform* parent, const std::string& path);
};
