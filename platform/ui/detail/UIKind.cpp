/*
 * Does the slow part of telling what a component is. KindOf reads the shared table and comes here
 * only on a miss; the casts then run once and their result is stored under the type id. The two As
 * functions use the same bits to reach an interface pointer.
 */
#include "platform/ui/detail/UIKind.h"

#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui_detail {

namespace {

// Bits add up, since one component can match several tests. A new UIKind value needs its test
// here, or Is() never reports it.
uint32_t Classify(const Component& c) {
    uint32_t kind = 0;
    if (dynamic_cast<const Behaviour*>(&c)) kind |= kBehaviour;
    if (dynamic_cast<const RectTransform*>(&c)) kind |= kRectTransform;
    if (dynamic_cast<const Graphic*>(&c)) kind |= kGraphic;
    if (dynamic_cast<const CanvasGroup*>(&c)) kind |= kCanvasGroup;
    if (dynamic_cast<const Canvas*>(&c)) kind |= kCanvas;
    if (dynamic_cast<const GraphicRaycaster*>(&c)) kind |= kGraphicRaycaster;
    if (dynamic_cast<const ICanvasRaycastFilter*>(&c)) kind |= kRaycastFilter;
    if (dynamic_cast<const ILayoutElement*>(&c)) kind |= kLayoutElementInterface;
    if (dynamic_cast<const LayoutElement*>(&c)) kind |= kLayoutElementComponent;
    if (dynamic_cast<const LayoutGroup*>(&c)) kind |= kLayoutGroup;
    if (dynamic_cast<const ILayoutController*>(&c)) kind |= kLayoutController;
    return kind;
}

}  // namespace

uint32_t ClassifyAndKeep(const Component& component) {
    const uint32_t id = component.typeId();
    const uint32_t kind = Classify(component);
    if (id == 0) return kind;  // not attached to an object: no id to keep it under
    if (id >= knownKinds.size()) knownKinds.resize(id + 1, 0);
    // The added 1 keeps a type that matches nothing (kind 0, stored as 1) apart from an empty
    // slot, which would be classified again at each look-up.
    knownKinds[id] = kind + 1;
    return kind;
}

ILayoutElement* AsLayoutElement(Component& c) {
    uint32_t kind = KindOf(c);
    if (!(kind & kLayoutElementInterface)) return nullptr;
    // The kind bit is what makes each static_cast valid, so test it first; other implementers take
    // the general route below.
    if (kind & kGraphic) return static_cast<Graphic*>(&c);
    if (kind & kLayoutElementComponent) return static_cast<LayoutElement*>(&c);
    if (kind & kLayoutGroup) return static_cast<LayoutGroup*>(&c);
    return detail::AsKnown<ILayoutElement>(&c);
}

ICanvasRaycastFilter* AsRaycastFilter(Component& c) {
    return Is(c, kRaycastFilter) ? detail::AsKnown<ICanvasRaycastFilter>(&c) : nullptr;
}

}  // namespace platform::ui_detail
