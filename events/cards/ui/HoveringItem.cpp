/*
 * Keeps one endless yoyo tween on the object's height, based on where it stands when StartHovering
 * is called; a restart or a disable kills the running tween.
 */
#include "events/cards/ui/HoveringItem.h"

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"

void HoveringItem::StartHovering() {
    if (floatTween.IsActive()) floatTween.Kill();
    startPos = transform().position();
    // A timeRandom of 0 or less means no pause.
    const float wait = timeRandom > 0.f ? platform::Random::Range(0.f, timeRandom) : 0.f;
    floatTween = platform::DOMoveY(&transform(), startPos.y + floatHeight, duration)
                     .SetEase(easeType)
                     .SetLoops(-1, platform::LoopType::Yoyo)
                     .SetDelay(wait)
                     .SetTarget(this);
}

void HoveringItem::OnDisable() {
    if (floatTween.IsActive()) floatTween.Kill();
}
