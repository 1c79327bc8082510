/*
 * Plays the clip in OnEnable, provided the graphic exists and is valid.
 */
#include "ui_kit/widgets/SpineEnable.h"

#include "platform/anim/SkeletonComponents.h"

void SpineEnable::OnEnable() {
    platform::SkeletonGraphic* graphic = ske.Get();
    if (!graphic || !graphic->IsValid()) return;
    graphic->animationState()->SetAnimation(0, AnimationName, false);
}
