#include "gameplay/play_area/WorldAnchorFollow.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void WorldAnchorFollow::Follow() {
    const platform::Transform* anchor = target.Get();
    const platform::Camera* camera = worldCamera.Get();
    auto* rect = GetComponent<platform::RectTransform>();
    if (!anchor || !camera || !rect) return;
    const platform::Transform* parent = rect->parent();
    const auto* parentRect = parent ? parent->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (!parentRect) return;
    const platform::Vector3 screen = camera->WorldToScreenPoint(anchor->position() + worldOffset);
    // Behind the camera the point is mirrored: the element stays where it was.
    if (screen.z <= 0.f) return;
    // An overlay canvas has the screen as its world space, so no camera of its own.
    const platform::Canvas* canvas = gameObject().GetComponentInParent<platform::Canvas>();
    const platform::ScreenProjector* uiCamera =
        canvas && canvas->renderMode() != platform::RenderMode::ScreenSpaceOverlay ? canvas->worldCamera() : nullptr;
    platform::Vector2 local{0, 0};
    if (platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parentRect, {screen.x, screen.y}, uiCamera,
                                                                           local))
        rect->SetLocalPosition({local.x, local.y, 0});
}
