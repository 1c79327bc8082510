#pragma once
// What a component is, for the UI's per-frame walks (layout checks, ray casts).
// dynamic_cast on every component of every object each frame dominated those walks,
// so the answer is worked out once per dynamic type and kept.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {

class Component;
class ILayoutElement;
class ICanvasRaycastFilter;

namespace ui_detail {

enum UIKind : uint32_t {
    kBehaviour = 1u << 0,
    kRectTransform = 1u << 1,
    kGraphic = 1u << 2,
    kCanvasGroup = 1u << 3,
    kCanvas = 1u << 4,
    kGraphicRaycaster = 1u << 5,
    kRaycastFilter = 1u << 6,
    kLayoutElementInterface = 1u << 7,
    kLayoutElementComponent = 1u << 8,
    kLayoutGroup = 1u << 9,
    kLayoutController = 1u << 10,
};

// Indexed by the component's type id: kind + 1 once a type is known, 0 while not yet worked out.
// Main thread only, like everything that walks scene objects. The look-up is inline, as the walks
// ask it for every component of every object they pass, and only a type not yet known leaves it.
inline std::vector<uint32_t> knownKinds;
uint32_t ClassifyAndKeep(const Component& component);

inline uint32_t KindOf(const Component& component) {
    const uint32_t id = component.typeId();
    if (id < knownKinds.size()) {
        const uint32_t known = knownKinds[id];
        if (known != 0) return known - 1;
    }
    return ClassifyAndKeep(component);
}
inline bool Is(const Component& component, uint32_t kind) {
    return (KindOf(component) & kind) != 0;
}

// The interfaces behind a component of that kind (nullptr when it has none).
ILayoutElement* AsLayoutElement(Component& component);
ICanvasRaycastFilter* AsRaycastFilter(Component& component);

}  // namespace ui_detail
}  // namespace platform
