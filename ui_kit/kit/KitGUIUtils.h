#pragma once
// Hit tests that tell whether the pointer is over the user interface, so that a press on a panel
// does not also reach the world behind it or close a tooltip. Only hits on the layer "UI" count.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class BaseRaycaster;
}

class KitGUIUtils {
  public:
    // The index of the layer named "UI", looked up once at first use.
    static int32_t uiMask();

    // A pointer event at the current mouse position, raycast through every raycaster of the
    // current event system: true when any hit lies on the layer "UI". No event system: false.
    static bool IsPointerOverUIObject();
    // The first touch's position when there is a touch, else the mouse's, asked of the given
    // raycaster alone; the hits are handed out in a new list. True when there is any hit.
    static bool IsPointerOverUIObject(platform::BaseRaycaster* raycaster,
                                      std::vector<platform::RaycastResult>& results);
    // The first form's test at a screen point (what the gesture hub asks for each finger).
    static bool IsPointOverUIObject(platform::Vector2 screenPoint);

    // Makes the gesture hub's "over the interface" answer this kit's test, so fingers and the
    // kit agree on what the interface covers.
    static void InstallGestureHitTest();
};
