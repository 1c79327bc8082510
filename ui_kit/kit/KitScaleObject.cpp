/*
 * Sets the object's local scale from the table entry that KitSizeConverted picks, and sets it
 * again from LateUpdate once the rectangle's size differs from the one Apply noted.
 */
#include "ui_kit/kit/KitScaleObject.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/RectTransform.h"

namespace {

// The rectangle's size, or none (-1) for an object without a rectangle: it never changes size.
platform::Vector2 RectSize(platform::Component& component) {
    auto* rect = dynamic_cast<platform::RectTransform*>(&component.transform());
    return rect ? rect->rect().size() : platform::Vector2(-1, -1);
}

}  // namespace

std::string KitScaleObject::Data::ToString() const {
    // The default second entry, for example, gives its screen's name followed by ": (0.90, 0.90,
    // 0.00)".
    return KitSizeConverted::Name(screen) +
           platform::Format(": ({0:F2}, {1:F2}, {2:F2})", scale.x, scale.y, scale.z);
}

void KitScaleObject::Apply() {
    appliedSize_ = RectSize(*this);
    const int index = KitSizeConverted::NearestEntry(allData);
    // A scale is written in either case, so one set elsewhere on this object lasts only until the
    // next Apply.
    transform().SetLocalScale(index >= 0 ? allData[static_cast<size_t>(index)].scale : platform::Vector3(1, 1, 1));
}

void KitScaleObject::LateUpdate() {
    if (RectSize(*this) != appliedSize_) Apply();
}
