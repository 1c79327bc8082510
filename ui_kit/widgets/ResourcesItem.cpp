#include "ui_kit/widgets/ResourcesItem.h"

#include "platform/engine/Debug.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"

void ResourcesItem::Awake() {
    if (platform::Button* target = button.Get()) {
        target->onClick.AddListener(this, &ResourcesItem::OnClick);
        hooked_ = target;
    }
}

void ResourcesItem::OnDestroy() {
    if (platform::Button* target = hooked_.Get()) target->onClick.RemoveListener(this, &ResourcesItem::OnClick);
    hooked_.Reset();
}

void ResourcesItem::Set(const RewardPreview& preview, const std::string& id, bool setNativeSize, bool useMoreCoin,
                        float scale) {
    if (!preview.IsChest()) {
        const Reward* first = preview.Primary();
        if (!first) {
            platform::Debug::LogError("[ResourcesItem] a preview without rewards for " + id + ": the cell is left as it was");
            return;
        }
        eventId_ = id;
        isChest_ = false;
        rewards_.clear();
        SetSingle(first->type, first->amount, scale, false, setNativeSize, useMoreCoin, false);
        return;
    }
    eventId_ = id;
    isChest_ = true;
    // The cell stands for the chest's rewards; no single reward and no amount.
    hasShown_ = false;
    shown_ = Shown{};
    rewards_ = preview.rewards ? *preview.rewards : std::vector<Reward>{};
    if (platform::Text* text = amountText.Get()) text->gameObject().SetActive(false);
}

void ResourcesItem::SetSingle(Reward::Type type, int32_t amount, float iconScale, bool isMoveUp,
                              bool setNativeSize, bool useMoreCoin, bool isSmallSize) {
    shown_ = Shown{type, amount, iconScale, isMoveUp, setNativeSize, useMoreCoin, isSmallSize};
    hasShown_ = true;
    isChest_ = false;
    rewards_.clear();
    if (platform::Text* text = amountText.Get()) text->gameObject().SetActive(true);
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

void ResourcesItem::SetIconSize(platform::Vector2 size) {
    if (auto* rect = iconRectTransform.Get()) rect->SetLocalScale(platform::Vector3{size.x, size.y, 0.f});
}

void ResourcesItem::SetEnableButton(bool enabled) {
    platform::Button* target = button.Get();
    if (!target) return;
    target->SetInteractable(enabled);
    if (auto* kit = target->GetComponent<KitButton>()) kit->SetEnabled(enabled);
}

void ResourcesItem::OnClick() {
    if (!isClickable) return;
    if (onClick_) onClick_();
}
