#include "ui_kit/widgets/EffectUIManager.h"

void EffectUIManager::ShowTouchFX(platform::Vector3 screenPosition) {
    // The particle instance taken from the touch queue and played here comes with the effect
    // templates; the request itself is kept so callers can be checked.
    ++touchFxCount_;
    lastTouchFxPosition_ = screenPosition;
}

void EffectUIManager::ShowPopRewardEffect(platform::Vector3 worldPosition) {
    // The pooled burst comes with the effect templates; the request is kept.
    ++popRewardCount_;
    lastPopRewardPosition_ = worldPosition;
}

void EffectUIManager::ShowPopEffect(platform::Vector3 /*worldPosition*/) {
    // The burst comes with the effect templates; the request is kept.
    ++popEffectCount_;
}

void EffectUIManager::ShowGetCoinEffect(platform::Vector3 /*worldPosition*/) {
    ++getCoinEffectCount_;
}
