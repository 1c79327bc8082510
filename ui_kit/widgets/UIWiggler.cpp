#include "ui_kit/widgets/UIWiggler.h"

#include "platform/tween/TransformTweens.h"

platform::Sequence UIWiggler::Wiggle() {
    platform::Sequence sequence = platform::Tweens::Sequence();
    for (platform::Transform* child : transform().children()) {
        const platform::Vector3 base = child->localScale();
        sequence.Insert(0, platform::DOScale(child, base * wiggleScale, wiggleDuration)
                               .SetEase(platform::Ease::OutQuad)
                               .SetLoops(2, platform::LoopType::Yoyo));
    }
    return sequence;
}
