/*
 * Takes a counter widget from hidden to shown and back, guarded by _isShown. Awake records the
 * authored scales and deactivates the icon and the bar, Show grows them back to those scales in
 * one tween sequence, and Hide switches them off at once without a tween. Show relies on the
 * scales Awake saved, so Awake has to run first.
 */
#include "gameplay/level/BarInfoController.h"

#include "framework/events/CommonHook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/Format.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"

namespace Scripts::Veyla::RuviCount::UI {

void BarInfoController::Awake() {
    if (auto* icon = barIcon.Get()) {
        // Saved before anything animates: Show overwrites the live scale with zero, so this copy
        // is what tells it the size to grow back to.
        _iconOriginalScale = icon->localScale();
        icon->gameObject().SetActive(false);
    }
    if (auto* bar = barMain.Get()) {
        _barOriginalScale = bar->localScale();
        bar->gameObject().SetActive(false);
    }
}

void BarInfoController::Start() {
    if (IsShowOnStart()) Show();
    CommonHook::RegisterOnStartLevel(platform::Delegate<>(this, &BarInfoController::OnLevelStart));
    // Lets OnDestroy skip the unregistering for an object destroyed before its Start.
    registered_ = true;
}

void BarInfoController::OnEnable() {
    if (IsShowOnEnable()) Show();
}

void BarInfoController::OnDestroy() {
    if (registered_) CommonHook::UnregisterOnStartLevel(platform::Delegate<>(this, &BarInfoController::OnLevelStart));
    registered_ = false;
}

void BarInfoController::OnLevelStart() {
    Hide();
}

platform::Sequence BarInfoController::Show(std::optional<BarInfoVFXOverride> vfxOverride) {
    if (_isShown) return {};
    auto* icon = barIcon.Get();
    auto* bar = barMain.Get();
    if (icon) {
        icon->SetLocalScale({0, 0, 0});
        icon->gameObject().SetActive(true);
    }
    if (bar) {
        // Only the width starts at zero: a bar saved at (2, 1, 1) starts at (0, 1, 1) and
        // stretches sideways, whereas the icon grows from a point.
        bar->SetLocalScale({0, _barOriginalScale.y, _barOriginalScale.z});
        bar->gameObject().SetActive(true);
    }
    _isShown = true;

    const BarInfoVFXOverride none;
    const BarInfoVFXOverride& o = vfxOverride ? *vfxOverride : none;
    const float iconDuration = o.IconShowDuration.value_or(iconShowDuration);
    const platform::Ease iconEase = o.IconShowEase.value_or(iconShowEase);
    const float barDuration = o.BarShowDuration.value_or(barShowDuration);
    const platform::Ease barEase = o.BarShowEase.value_or(barShowEase);

    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence.SetLink(&gameObject());
    if (icon) sequence.Append(platform::DOScale(icon, _iconOriginalScale, iconDuration).SetEase(iconEase));
    if (bar) {
        platform::Tweener grow = platform::DOScale(bar, _barOriginalScale, barDuration);
        // Beside an icon the bar joins its tween so that they start together; alone it is appended
        // as the first step. At 0.25 s each, the pair takes 0.25 s, not 0.5 s.
        if (icon)
            sequence.Join(grow);
        else
            sequence.Append(grow);
    }
    // The bar's ease shapes the whole sequence, the icon's pop inside it.
    sequence.SetEase(barEase);
    return sequence;
}

void BarInfoController::Hide() {
    if (!_isShown) return;
    if (auto* icon = barIcon.Get()) icon->gameObject().SetActive(false);
    if (auto* bar = barMain.Get()) bar->gameObject().SetActive(false);
    _isShown = false;
}

platform::Routine BarInfoController::WaitForShow() {
    platform::Sequence sequence = Show();
    platform::WaitUntil shown = sequence.WaitForCompletion();
    co_await shown;
}

void BarInfoController::UpdateInfo(int32_t count, std::optional<int32_t> total) {
    auto* text = barText.Get();
    if (!text) return;
    const platform::CultureInfo& culture = platform::CultureInfo::CurrentCulture();
    // The test is for presence, so a total of 0 is still printed.
    text->SetText(total ? platform::Format(culture, "{0:N0} / {1:N0}", count, *total)
                        : platform::Format(culture, "{0:N0}", count));
}

}  // namespace Scripts::Veyla::RuviCount::UI
