/*
 * Keeps a shared list of the enabled slots in step with whichever registrar is installed, so slots
 * and registrar may appear in either order.
 */
#include "ads/audio/OdeeoAdSlot.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

platform::RectTransform* OdeeoAdSlot::Rect() {
    if (!rectLooked_) {
        // Set before the cast, so a transform that is not a RectTransform is not looked up again.
        rectLooked_ = true;
        rect_ = dynamic_cast<platform::RectTransform*>(&transform());
    }
    return rect_.Get();
}

platform::Canvas* OdeeoAdSlot::ResolvedCanvas() {
    if (!canvas) canvas = GetComponentInParent<platform::Canvas>(true);
    platform::Canvas* found = canvas.Get();
    return found ? found->rootCanvas() : nullptr;
}

void OdeeoAdSlot::SetRegistrar(OdeeoSlotRegistrar* registrar) {
    registrar_ = registrar;
    if (!registrar_) return;
    // Loops over a copy: a registrar that switches slots while registering them would change
    // enabled_ under the loop.
    const std::vector<OdeeoAdSlot*> copy = enabled_;
    for (OdeeoAdSlot* slot : copy) registrar_->RegisterSlot(slot);
}

std::string OdeeoAdSlot::SlotName() const { return gameObject().name(); }

void OdeeoAdSlot::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
    if (registrar_) registrar_->RegisterSlot(this);
}

// Membership in enabled_ guards the call: when OnDestroy follows OnDisable, the slot is already
// gone and is not unregistered twice.
void OdeeoAdSlot::Leave() {
    auto it = std::find(enabled_.begin(), enabled_.end(), this);
    if (it == enabled_.end()) return;
    enabled_.erase(it);
    if (registrar_) registrar_->UnregisterSlot(this);
}

void OdeeoAdSlot::OnDisable() { Leave(); }
void OdeeoAdSlot::OnDestroy() {
    Leave();
    // A slot switched off by a cover is remembered to be switched on again: it must not outlive that.
    if (registrar_) registrar_->SlotDestroyed(this);
}
