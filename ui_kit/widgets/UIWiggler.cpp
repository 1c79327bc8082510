#include "ui_kit/widgets/UIWiggler.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"

void UIWiggler::RecordInitialScales() {
    initialScales.clear();
    try {
        for (const WiggleElement& element : wiggleElement) {
            platform::RectTransform* rect = element.rectTransform.Get();
            if (!rect) throw std::invalid_argument("UIWiggler: a wiggle element has no rect transform");
            initialScales.push_back(rect->localScale());
        }
    } catch (const std::exception& error) {
        // Recording stops at the broken element; the elements after it are not wiggled.
        platform::Debug::LogException(error);
    }
}

platform::Sequence UIWiggler::Wiggle() {
    if (initialScales.size() != wiggleElement.size()) RecordInitialScales();
    platform::Sequence sequence = platform::Tweens::Sequence();
    float maxDuration = 0.f;
    for (size_t i = 0; i < wiggleElement.size(); ++i) {
        const WiggleElement& element = wiggleElement[i];
        maxDuration = std::max(maxDuration, element.duration);
        platform::RectTransform* rect = element.rectTransform.Get();
        if (!rect || i >= initialScales.size()) continue;
        // A running punch ends where it started, but only if it is allowed to end: completing it
        // (without callbacks) and starting from the recorded scale keeps repeated wiggles exact.
        platform::DOComplete(static_cast<platform::Transform*>(rect));
        rect->SetLocalScale(initialScales[i]);
        sequence.Insert(0, platform::DOPunchScale(rect, element.magnitude, element.duration, element.vibrato,
                                                  element.elasticity));
    }
    platform::Debug::Log(platform::Format("Wiggle applied: Max Duration: {0}", maxDuration));
    return sequence;
}
