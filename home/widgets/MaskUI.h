#pragma once
// An image that draws only outside a mask: it renders with a copy of its normal material whose
// stencil comparison is "not equal", so it shows where the mask's stencil is not set (a hole in a
// dimmed cover, for one).
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

namespace platform {
class Material;
}

class MaskUI : public platform::Image {
  public:
    static constexpr const char* StencilCompProperty = "_StencilComp";
    // The "not equal" stencil comparison.
    static constexpr int StencilNotEqual = 6;

    // A new copy of the normal rendering material with the inverted stencil test, made on every
    // ask. The copy made by the ask before is freed at the end of the frame, so asking every frame
    // keeps one material alive instead of one per frame.
    platform::Material* materialForRendering();

    void OnDestroy() override;

  private:
    platform::Material* BaseMaterial();

    platform::Ref<platform::Material> base_;
    platform::Ref<platform::Material> lastCopy_;
};
