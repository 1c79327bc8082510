/*
 * Swaps a picture between its own sprite and a More sprite. Init captures the current look as the
 * fallback, Refresh picks between the two looks, and a flag event leads back to Refresh.
 * Subscribing needs both an enabled component and the listen switch, and isSubscribed_ keeps Add
 * and Remove paired however often the state is updated.
 */
#include "events/cards/MoreCardPackPurchaseSuccessIcon.h"

#include "events/cards/MoreCardPackManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void MoreCardPackPurchaseSuccessIcon::OnEnable() { UpdateEventSubscription(); }

void MoreCardPackPurchaseSuccessIcon::OnDisable() { Unsubscribe(); }

void MoreCardPackPurchaseSuccessIcon::OnDestroy() { Unsubscribe(); }

void MoreCardPackPurchaseSuccessIcon::SetListenToMoreCardPackEvent(bool listen) {
    listenToMoreCardPackEvent = listen;
    UpdateEventSubscription();
}

void MoreCardPackPurchaseSuccessIcon::UpdateEventSubscription() {
    if (isActiveAndEnabled() && listenToMoreCardPackEvent) {
        if (isSubscribed_) return;
        MoreCardPackManager::EffectiveFlagChanged.Add(this, &MoreCardPackPurchaseSuccessIcon::OnFlagChanged);
        isSubscribed_ = true;
        return;
    }
    Unsubscribe();
}

void MoreCardPackPurchaseSuccessIcon::Unsubscribe() {
    if (!isSubscribed_) return;
    MoreCardPackManager::EffectiveFlagChanged.Remove(this, &MoreCardPackPurchaseSuccessIcon::OnFlagChanged);
    isSubscribed_ = false;
}

void MoreCardPackPurchaseSuccessIcon::OnFlagChanged(bool) { Refresh(); }

void MoreCardPackPurchaseSuccessIcon::Init(platform::Image* targetIcon, Reward::Type type) {
    icon = platform::Ref<platform::Image>(targetIcon);
    rewardType_ = type;
    hasReward_ = true;
    if (targetIcon) {
        // Whatever the picture shows at this moment becomes the fallback, so it should still carry
        // its base look here. This must come before Refresh, which may replace the sprite.
        fallbackSprite_ = targetIcon->sprite();
        platform::RectTransform* rect = targetIcon->rectTransform();
        fallbackSize_ = rect ? rect->sizeDelta() : platform::Vector2{0, 0};
    }
    Refresh();
}

void MoreCardPackPurchaseSuccessIcon::Clear() {
    hasReward_ = false;
    if (auto* go = badge.Get()) go->SetActive(false);
}

bool MoreCardPackPurchaseSuccessIcon::TryGetMoreSpriteIndex(Reward::Type type, int& index) {
    switch (type) {
        case Reward::Type::CABronze: index = 0; return true;
        case Reward::Type::CAEmerald: index = 1; return true;
        case Reward::Type::CASilver: index = 2; return true;
        default: index = -1; return false;
    }
}

const std::string& MoreCardPackPurchaseSuccessIcon::MoreSprite(Reward::Type type) const {
    static const std::string none;
    switch (type) {
        case Reward::Type::CABronze: return bronzeMoreSprite;
        case Reward::Type::CAEmerald: return emeraldMoreSprite;
        case Reward::Type::CASilver: return silverMoreSprite;
        default: return none;
    }
}

void MoreCardPackPurchaseSuccessIcon::Refresh() {
    platform::Image* image = icon.Get();
    if (!hasReward_ || !image) return;
    const std::string& more = MoreSprite(rewardType_);
    // Asks for the flag as it stands now instead of using the event's argument, so calls from Init
    // and from the event give the same answer. A type without a More sprite counts as not More.
    const bool useMore = MoreCardPackManager::IsFlagEnabled() && !more.empty();
    if (auto* go = badge.Get()) go->SetActive(useMore);
    if (useMore) {
        image->SetSprite(more);
        if (setNativeSize) image->SetNativeSize();
        return;
    }
    image->SetSprite(fallbackSprite_);
    // SetNativeSize may have resized the picture, so the captured size has to be put back. A size
    // of zero on both axes is taken as nothing captured and leaves the current size alone.
    if (fallbackSize_.x != 0 || fallbackSize_.y != 0)
        if (platform::RectTransform* rect = image->rectTransform()) rect->SetSizeDelta(fallbackSize_);
}
