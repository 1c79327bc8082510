/*
 * Turns clip progress into writes on images, rectangles and objects, and into event calls. OnStart
 * prepares the data or clears the once-only flag, and OnProgress then applies it, skipping the
 * write while no target is resolved.
 */
#include "ui_kit/kit/timeline/Behaviours.h"

#include "platform/engine/Application.h"

namespace kit::Timeline {

void Color::OnProgress(float progress) {
    if (auto* image = Component()) image->SetColor(color.Process(progress));
}

void Amount::OnStart(bool reverse) {
    // Unlike the vector behaviours, the authored start is not put back at each start: the
    // fill read at the first start stays until Reset.
    auto* image = Component();
    // Outside play the current fill is not captured. With no image the flag stays clear, so a
    // later start can still read it.
    if (platform::Application::isPlaying() && fillAmount.useCurrent && !fillAmount.HasOverrideStart && image) {
        fillAmount.FinalStartPosition = image->fillAmount();
        fillAmount.HasOverrideStart = true;
    }
    fillAmount.UpdateFunc(reverse);
}

void Amount::OnProgress(float progress) {
    if (auto* image = Component()) image->SetFillAmount(fillAmount.Process(progress));
}

void Anchor::Reset() {
    anchorMin.ResetOverrideStart();
    anchorMax.ResetOverrideStart();
    pivot.ResetOverrideStart();
}

void Anchor::OnStart(bool reverse) {
    anchorMin.UpdateFunc(reverse);
    anchorMax.UpdateFunc(reverse);
    pivot.UpdateFunc(reverse);
}

void Anchor::OnProgress(float progress) {
    auto* rect = Component();
    if (!rect) return;
    // Only x and y of the three results are used; z is dropped.
    const auto min = anchorMin.Process(progress);
    const auto max = anchorMax.Process(progress);
    const auto piv = pivot.Process(progress);
    rect->SetAnchorMin(platform::Vector2(min.x, min.y));
    rect->SetAnchorMax(platform::Vector2(max.x, max.y));
    rect->SetPivot(platform::Vector2(piv.x, piv.y));
}

void Active::OnProgress(float /*progress*/) {
    if (Changed) return;
    auto* target = Component();
    // Returning before the flag is set lets a later frame act once the target is resolved.
    if (!target) return;
    Changed = true;
    target->gameObject().SetActive(active);
}

void Event::OnProgress(float /*progress*/) {
    if (hasPlayer) return;
    // Set before the calls are raised, so a listener that leads back here does not raise them
    // twice.
    hasPlayer = true;
    clipEvent.Invoke();
}

}  // namespace kit::Timeline
