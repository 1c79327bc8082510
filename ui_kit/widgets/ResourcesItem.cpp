#include "ui_kit/widgets/ResourcesItem.h"

void ResourcesItem::SetSingle(Reward::Type type, int32_t amount, float iconScale, bool isMoveUp,
                              bool setNativeSize, bool useMoreCoin, bool isSmallSize) {
    shown_ = Shown{type, amount, iconScale, isMoveUp, setNativeSize, useMoreCoin, isSmallSize};
    hasShown_ = true;
}

void ResourcesItem::SetIconPos(platform::Vector2 position) {
    if (auto* rect = iconRectTransform.Get()) rect->SetAnchoredPosition(position);
}

void ResourcesItem::SetTextPos(platform::Vector2 position) {
    if (auto* rect = amountTextRectTransform.Get()) rect->SetAnchoredPosition(position);
}

void ResourcesItem::CopyShownTo(ResourcesItem& other) const {
    if (!hasShown_) return;
    other.SetSingle(shown_.type, shown_.amount, shown_.iconScale, shown_.isMoveUp, shown_.setNativeSize,
                    shown_.useMoreCoin, shown_.isSmallSize);
}
