#pragma once
// What layout groups and size fitters ask of the components on a child: minimum,
// preferred and flexible sizes per axis. A negative value means "no opinion"; among
// components of the same object the highest layoutPriority with an opinion wins,
// and within one priority the largest value.
namespace platform {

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
