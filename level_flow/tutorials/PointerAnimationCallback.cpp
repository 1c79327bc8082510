/*
 * Forwards the pointer's hold animation to the target piece, looked up at each event because it
 * may be gone by then.
 */
#include "level_flow/tutorials/PointerAnimationCallback.h"

#include "gameplay/model/RuviPart.h"

void PointerAnimationCallback::OnHoldStart() {
    if (disable) return;
    if (RuviPart* part = targetPart.Get()) part->ForceVisualHold();
}

void PointerAnimationCallback::OnHoldEnd() {
    if (disable) return;
    if (RuviPart* part = targetPart.Get()) part->ForceVisualRelease();
}
