#pragma once
// Moves a marker onto the "|" character of a text (a divider drawn over a label that a designer
// marked with "|").
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

class AutoFindPosition : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> targetTMP;

    void Awake() override;
    // Sets the own anchored position to the middle of the first "|" of the text as laid out;
    // nothing without a text or without a "|".
    void Fit();

  private:
    platform::Ref<platform::RectTransform> rect_;
};
