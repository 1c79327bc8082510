#include "platform/ui/detail/UIKind.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui_detail {

namespace {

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

uint32_t KindOf(const Component& component) {
    // Main thread only, like everything that walks scene objects. A small direct-mapped
    // table in front of the map answers the few types a UI has in a couple of loads.
    struct Slot {
        const std::type_info* type = nullptr;
        uint32_t kind = 0;
    };
    static Slot slots[64];
    static std::unordered_map<const std::type_info*, uint32_t> kinds;
    const std::type_info* type = &typeid(component);
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
    if (slot.type == type) return slot.kind;
    auto it = kinds.find(type);
    uint32_t kind = it != kinds.end() ? it->second : kinds.emplace(type, Classify(component)).first->second;
    slot = Slot{type, kind};
    return kind;
}

ILayoutElement* AsLayoutElement(Component& c) {
    uint32_t kind = KindOf(c);
    if (!(kind & kLayoutElementInterface)) return nullptr;
    if (kind & kGraphic) return static_cast<Graphic*>(&c);
    if (kind & kLayoutElementComponent) return static_cast<LayoutElement*>(&c);
    if (kind & kLayoutGroup) return static_cast<LayoutGroup*>(&c);
    return dynamic_cast<ILayoutElement*>(&c);
}

ICanvasRaycastFilter* AsRaycastFilter(Component& c) {
    return Is(c, kRaycastFilter) ? dynamic_cast<ICanvasRaycastFilter*>(&c) : nullptr;
}

}  // namespace platform::ui_detail
