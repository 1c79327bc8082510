/*
 * Fits a sprite over an orthographic camera's view by one uniform scale taken from the larger of
 * the two axis ratios.
 */
#include "gameplay/play_area/BackgroundScaler.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

void BackgroundScaler::ScaleToFit() {
    const platform::Camera* camera = backgroundCamera.Get();
    if (!camera || !camera->orthographic()) return;
    const auto* renderer = gameObject().GetComponent<platform::SpriteRenderer>();
    const platform::Sprite* sprite = renderer ? renderer->sprite() : nullptr;
    if (!sprite) return;
    // Set before the size check, so a return there leaves scale one rather than an earlier value.
    transform().SetLocalScale({1, 1, 1});
    const float ppu = sprite->pixelsPerUnit();
    const float w = sprite->rect().width / ppu;
    const float h = sprite->rect().height / ppu;
    // A screen or sprite without size gives no finite scale: the background keeps scale one.
    if (platform::Screen::width() <= 0 || platform::Screen::height() <= 0 || !(w > 0.f) || !(h > 0.f)) return;
    const float viewHeight = 2.f * camera->orthographicSize();
    const float viewWidth =
        viewHeight * static_cast<float>(platform::Screen::width()) / static_cast<float>(platform::Screen::height());
    // A 10.8 by 19.2 sprite under a 14.4 by 19.2 view gives ratios 1.33 and 1; taking 1.33 leaves
    // no gap at the sides.
    const float s = std::max(viewWidth / w, viewHeight / h);
    transform().SetLocalScale({s, s, 1});
}
