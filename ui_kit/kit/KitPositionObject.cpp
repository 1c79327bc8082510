/*
 * Moves the object to the position of the table entry that KitSizeConverted picks. Apply notes the
 * rectangle's size, and LateUpdate compares against that note to decide when to apply again.
 */
#include "ui_kit/kit/KitPositionObject.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace {

// The rectangle's size, or none (-1) for an object without a rectangle: it never changes size.
platform::Vector2 RectSize(platform::Component& component) {
    auto* rect = dynamic_cast<platform::RectTransform*>(&component.transform());
    return rect ? rect->rect().size() : platform::Vector2(-1, -1);
}

}  // namespace

void KitPositionObject::Apply() {
    // Noted before the return for a missing entry; otherwise LateUpdate would see a difference and
    // call Apply in every frame.
    appliedSize_ = RectSize(*this);
    const int index = KitSizeConverted::NearestEntry(allData);
    if (index < 0) return;
    const platform::Vector3 position = allData[static_cast<size_t>(index)].position;
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&transform()))
        rect->SetAnchoredPosition3D(position);
    else
        transform().SetLocalPosition(position);
}

void KitPositionObject::LateUpdate() {
    if (RectSize(*this) != appliedSize_) Apply();
}
