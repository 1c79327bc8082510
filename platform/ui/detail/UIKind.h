#pragma once
// What a component is, for the UI's per-frame walks (layout checks, ray casts).
// dynamic_cast on every component of every object each frame dominated those walks,
// so the answer is worked out once per dynamic type and kept.
#include <cstdint>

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

uint32_t KindOf(const Component& component);
inline bool Is(const Component& component, uint32_t kind) {
    return (KindOf(component) & kind) != 0;
}

// The interfaces behind a component of that kind (nullptr when it has none).
ILayoutElement* AsLayoutElement(Component& component);
ICanvasRaycastFilter* AsRaycastFilter(Component& component);

}  // namespace ui_detail
}  // namespace platform
