#include "shop/presentation/PurchaseCustomItem.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr float kVectorEpsilon = 1e-5f;
}

void PurchaseCustomItem::Init(const std::string& sprite, const std::string& text, float forcedIconSize,
                              float iconMaxSize, bool alignWithRewardItem, platform::Vector2 iconPivot) {
    hasReward_ = !sprite.empty();
    auto* image = imgIcon.Get();
    if (image) image->SetSprite(sprite);
    ApplyAlignment(alignWithRewardItem);
    if (image) {
        if (auto* rect = image->rectTransform()) {
            const bool centre = std::abs(iconPivot.x) < kVectorEpsilon && std::abs(iconPivot.y) < kVectorEpsilon;
            rect->SetPivot(centre ? platform::Vector2{0.5f, 0.5f} : iconPivot);
            if (forcedIconSize > 0.f && hasReward_)
                rect->SetSizeDelta({forcedIconSize, forcedIconSize});
            else
                SetIconWithMaxSize(image, sprite, iconMaxSize > 0.f ? iconMaxSize : DefaultIconMaxSize);
        }
    }
    gameObject().SetActive(hasReward_);
    VisualTarget().SetLocalScale({0, 0, 0});
    if (auto* label = tmp.Get()) label->SetText(text);
}

void PurchaseCustomItem::ApplyAlignment(bool alignWithRewardItem) {
    auto* iconRect = imgIcon.Get() ? imgIcon->rectTransform() : nullptr;
    auto* textRect = tmp.Get() ? tmp->rectTransform() : nullptr;
    if (!hasDefaultPositions_) {
        hasDefaultPositions_ = true;
        if (iconRect) defaultIconPos_ = iconRect->anchoredPosition();
        if (textRect) defaultTextPos_ = textRect->anchoredPosition();
    }
    // Only the heights move: a custom item among reward items lines up with their picture and text.
    if (iconRect) {
        const platform::Vector2 at = iconRect->anchoredPosition();
        iconRect->SetAnchoredPosition({at.x, alignWithRewardItem ? RewardItemIconY : defaultIconPos_.y});
    }
    if (textRect) {
        const platform::Vector2 at = textRect->anchoredPosition();
        textRect->SetAnchoredPosition({at.x, alignWithRewardItem ? RewardItemTextY : defaultTextPos_.y});
    }
}

void PurchaseCustomItem::SetIconWithMaxSize(platform::Image* image, const std::string& sprite, float maxSize) {
    if (!image) return;
    image->SetSprite(sprite);
    auto* rect = image->rectTransform();
    const platform::Vector2 size = platform::SpriteCatalog::SizeOf(sprite);
    if (!rect || size.x <= 0.f || size.y <= 0.f) return;
    // The larger factor: the shorter side reaches the limit, the longer one may pass it, so wide
    // and tall pictures both fill the item's height or width.
    const float factor = std::max(maxSize / size.x, maxSize / size.y);
    rect->SetSizeDelta({size.x * factor, size.y * factor});
}

void PurchaseCustomItem::RestorePopFxParent() {
    RestoreDetachedFx();
    // Putting the effect back is the custom item's close: the picture goes with the popup.
    gameObject().SetActive(false);
}
