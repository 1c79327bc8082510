/*
 * Builds a pointer event at a screen position and raycasts it to learn whether the interface is
 * hit. The mouse form and the gesture hub's callback both end in IsPointOverUIObject, which goes
 * through the hits until one lies on the layer; the form with a raycaster does its own raycast and
 * counts a hit on any layer.
 */
#include "ui_kit/kit/KitGUIUtils.h"

#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/EventSystem.h"

int32_t KitGUIUtils::uiMask() {
    // The static keeps the first answer for the rest of the run, so the layer has to be known
    // before the first hit test.
    static const int32_t layer = platform::LayerMask::NameToLayer("UI");
    return layer;
}

bool KitGUIUtils::IsPointerOverUIObject() {
    platform::Vector3 mouse = platform::Input::mousePosition();
    return IsPointOverUIObject({mouse.x, mouse.y});
}

bool KitGUIUtils::IsPointOverUIObject(platform::Vector2 screenPoint) {
    platform::EventSystem* events = platform::EventSystem::current();
    if (!events) return false;
    platform::PointerEventData data(events);
    data.position = screenPoint;
    std::vector<platform::RaycastResult> results;
    events->RaycastAll(data, results);
    const int32_t layer = uiMask();
    for (const platform::RaycastResult& hit : results) {
        platform::GameObject* object = hit.gameObject.Get();
        if (object && object->layer() == layer) return true;
    }
    return false;
}

bool KitGUIUtils::IsPointerOverUIObject(platform::BaseRaycaster* raycaster,
                                        std::vector<platform::RaycastResult>& results) {
    // Emptied before the early return, so a caller that reuses its list never reads the hits of an
    // earlier call.
    results = {};
    if (!raycaster || !raycaster->IsAlive()) return false;
    platform::PointerEventData data(platform::EventSystem::current());
    if (platform::Input::touchCount() > 0) {
        data.position = platform::Input::GetTouch(0).position;
    } else {
        platform::Vector3 mouse = platform::Input::mousePosition();
        data.position = {mouse.x, mouse.y};
    }
    raycaster->Raycast(data, results);
    return !results.empty();
}

void KitGUIUtils::InstallGestureHitTest() {
    platform::TouchGestures::SetGuiHitTest(&KitGUIUtils::IsPointOverUIObject);
}
