/*
 * Three scene components adjust the layout while the remove-preview test is on. Each applies its
 * change when enabled, then hooks the level start to apply it again, because the player's level
 * may have changed since; disabling removes the hook. Visibility comes from comparing the player's
 * level with a threshold, and a missing reference is logged rather than thrown.
 */
#include "remote_config/RemovePreviewABTestComponents.h"

#include <string>

#include "framework/events/CommonHook.h"
#include "framework/util/DevLogExtensions.h"
#include "platform/engine/TypeName.h"
#include "platform/ui/RectTransform.h"
#include "remote_config/PlayerFacts.h"
#include "remote_config/RemovePreviewABTestManager.h"

namespace {

// No record (a scene shown before the player data is loaded) counts as before the first level:
// the hidden widgets stay hidden.
int32_t PlayerLevel() {
    const PlayerFacts::Record* record = PlayerFacts::LiveRecord();
    // 0 lies below both thresholds, 3 and 5.
    return record ? record->Level() : 0;
}

bool TestOn() {
    return RemovePreviewABTestManager::IsRemovePreviewGameplayEnabled();
}

}  // namespace

// ---- PreviewRemover

void PreviewRemover::OnEnable() {
    if (!TestOn()) return;
    ApplyOffsets();
    CommonHook::RegisterOnStartLevel(CommonHook::Callback(this, &PreviewRemover::OnLevelStart));
}

void PreviewRemover::OnDisable() {
    // Removing a hook that was never added does nothing, so the test is not asked here.
    CommonHook::UnregisterOnStartLevel(CommonHook::Callback(this, &PreviewRemover::OnLevelStart));
}

void PreviewRemover::OnLevelStart() {
    // The test is asked again because the switch can change after the hook was added.
    if (TestOn()) ApplyOffsets();
}

void PreviewRemover::ApplyOffsets() {
    for (const auto& entry : objectOffsets) ApplyOffset(entry);
}

void PreviewRemover::ApplyOffset(const ObjectOffset& entry) {
    platform::Transform* target = entry.target.Get();
    if (!target) {
        DevLogExtensions::LogError(this, "Object offset target reference is missing!");
        return;
    }
    if (!entry.isRectTransform) {
        target->SetPosition(entry.offset);
        return;
    }
    // The flag is set in the scene and may not match the target's real type, so the cast is
    // checked before the anchored position is written.
    auto* rect = dynamic_cast<platform::RectTransform*>(target);
    if (!rect) {
        DevLogExtensions::LogError(this, "Object offset target is not a " +
                                             platform::TypeName<platform::RectTransform>() + ": " +
                                             target->gameObject().name());
        return;
    }
    rect->SetAnchoredPosition3D(entry.offset);
}

// ---- HideBoosterButton

void HideBoosterButton::OnEnable() {
    if (!TestOn()) return;
    Apply();
    CommonHook::RegisterOnStartLevel(CommonHook::Callback(this, &HideBoosterButton::OnLevelStart));
}

void HideBoosterButton::OnDisable() {
    CommonHook::UnregisterOnStartLevel(CommonHook::Callback(this, &HideBoosterButton::OnLevelStart));
}

void HideBoosterButton::OnLevelStart() {
    // A missing container is reported once by OnEnable; testing it here keeps the same error from
    // being logged again at every level start.
    if (TestOn() && boosterContainer) Apply();
}

void HideBoosterButton::Apply() {
    platform::GameObject* container = boosterContainer.Get();
    if (!container) {
        DevLogExtensions::LogError(this, "Booster container reference is missing!");
        return;
    }
    // Sets the state both ways: at level 2 the container is hidden, and at level 3 the same call
    // shows it again.
    container->SetActive(PlayerLevel() >= FirstLevelShown);
}

// ---- HideCoinAndSettings

void HideCoinAndSettings::OnEnable() {
    if (!TestOn()) return;
    Apply();
    CommonHook::RegisterOnStartLevel(CommonHook::Callback(this, &HideCoinAndSettings::OnLevelStart));
}

void HideCoinAndSettings::OnDisable() {
    CommonHook::UnregisterOnStartLevel(CommonHook::Callback(this, &HideCoinAndSettings::OnLevelStart));
}

void HideCoinAndSettings::OnLevelStart() {
    if (TestOn()) Apply();
}

void HideCoinAndSettings::Apply() {
    // One answer serves both widgets: level 4 hides them, level 5 shows them. Each reference is
    // then checked on its own, so a missing coin display does not stop the settings button from
    // being updated.
    const bool shown = PlayerLevel() >= FirstLevelShown;
    if (auto* coin = coinDisplayObject.Get()) {
        coin->SetActive(shown);
    } else {
        DevLogExtensions::LogError(this, "Coin display object reference is missing!");
    }
    if (auto* settings = settingsButtonObject.Get()) {
        settings->SetActive(shown);
    } else {
        DevLogExtensions::LogError(this, "Settings button object reference is missing!");
    }
}
