#pragma once
// What layout groups and size fitters ask of the components on a child: minimum,
// preferred and flexible sizes per axis. A negative value means "no opinion"; among
// components of the same object the highest layoutPriority with an opinion wins,
// and within one priority the largest value.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform {

namespace detail {
// Changes whenever something a layout reads off a component may have changed: a layout element's
// sizes or settings, a graphic's content size (a text's text or measures, an image's sprite or
// type, the sprite catalog), a group's or fitter's settings, a group's worked-out totals. With
// the engine's versions (hierarchy, activation, structure, placement) and the rect version, a
// layout that remembered all of them knows that nothing it reads can have changed. An element of
// a new kind calls LayoutInputChanged whenever one of its sizes (or its priority) may change.
inline uint64_t layoutInputVersion = 1;
inline void LayoutInputChanged() {
    ++layoutInputVersion;
}
// Sets a value a layout reads; a change (to the bit, as layouts compare) moves the version.
template <class T>
void SetLayoutInput(T& field, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
    field = value;
    LayoutInputChanged();
}
}  // namespace detail

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    // Called children first before the sizes along that axis are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.f; }
    virtual float preferredWidth() const { return -1.f; }
    virtual float flexibleWidth() const { return -1.f; }
    virtual float minHeight() const { return -1.f; }
    virtual float preferredHeight() const { return -1.f; }
    virtual float flexibleHeight() const { return -1.f; }
    virtual int layoutPriority() const { return 0; }
};

// Components that place children (groups) or size their own rectangle (fitters);
// called parents first, the horizontal pass before the vertical one.
class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

}  // namespace platform
