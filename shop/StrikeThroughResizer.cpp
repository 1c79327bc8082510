/*
 * Sets a strike line's width from its label's text whenever Resize is called.
 */
#include "shop/StrikeThroughResizer.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void StrikeThroughResizer::Resize() {
    if (!targetText || !strikeImage) return;
    platform::Debug::Log("[StrikeThroughResizer] Resize");
    // With the default fields, a text 200 wide gives 230, and one 290 wide gives 300 instead of
    // 320.
    const float width = std::min(targetText->preferredWidth() + extraLength, maxLength);
    strikeImage->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, width);
}
