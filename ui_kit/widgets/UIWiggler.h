#pragma once
// Punches the scale of several elements at once, for a target that has just received something
// (the end of a reward fly-out, a popup's counter). Each punch starts from the element's recorded
// scale, and a wiggle during a running one completes the old punches first, so scales never drift.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class RectTransform;
}

class UIWiggler : public platform::Behaviour {
  public:
    struct WiggleElement {
        platform::Ref<platform::RectTransform> rectTransform;
        platform::Vector3 magnitude{0.15f, 0.15f, 0.15f};
        float duration = 0.3f;
        int vibrato = 10;
        float elasticity = 1.f;
    };

    std::vector<WiggleElement> wiggleElement;
    // One per element: the scale each punch starts from. Recorded at the first wiggle, and again
    // only when the element count changes.
    std::vector<platform::Vector3> initialScales;

    // One punch per element, all starting together; the caller plays or appends the sequence.
    // Logs "Wiggle applied: Max Duration: {0}" with the longest punch.
    platform::Sequence Wiggle();

  private:
    void RecordInitialScales();
};
