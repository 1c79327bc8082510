/*
 * Converts the safe area from pixels to anchors, which are fractions of the screen, in a coroutine
 * that OnEnable starts and OnDisable stops through the stored handle.
 */
#include "ui_kit/kit/KitSafeArea.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/RectTransform.h"

void KitSafeArea::OnEnable() {
    routine_ = StartCoroutine(ApplySafeArea());
}

void KitSafeArea::OnDisable() {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
}

platform::Routine KitSafeArea::ApplySafeArea() {
    // Checked once per pass, before the wait: clearing the flag later does not stop a pass that is
    // already waiting.
    if (!enable) co_return;
    if (platform::Screen::width() == 0 || platform::Screen::height() == 0) {
        platform::Debug::LogWarning(ZeroScreenWarning);
        co_return;
    }
    co_await platform::WaitForEndOfFrame{};

    const platform::Rect area = platform::Screen::safeArea();
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    // On a 1000 x 2000 screen, a safe area at (0, 100) of 1000 x 1800 gives the minimum (0, 0.05)
    // and the maximum (1, 0.95).
    const float minX = area.x / w, minY = area.y / h;
    const float maxX = (area.x + area.width) / w, maxY = (area.y + area.height) / h;
    // Infinite anchors (a screen that lost its size during the frame) would throw the layout off
    // as badly as NaN ones, so both are refused.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) {
        platform::Debug::LogError(NaNError);
        co_return;
    }
    auto* rect = dynamic_cast<platform::RectTransform*>(&transform());
    if (!rect) co_return;
    rect->SetAnchorMin({minX, minY});
    rect->SetAnchorMax({maxX, maxY});
}
