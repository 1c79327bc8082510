#pragma once
// Fits the strike line of a struck-through price label to the label's text: a little longer than
// the text, never longer than a cap.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

class StrikeThroughResizer : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> targetText;
    platform::Ref<platform::RectTransform> strikeImage;
    float extraLength = 30.f;
    float maxLength = 300.f;

    // The strike line's width becomes min(text's preferred width + extraLength, maxLength); its
    // height is kept. Nothing without a label or a line.
    void Resize();
};
