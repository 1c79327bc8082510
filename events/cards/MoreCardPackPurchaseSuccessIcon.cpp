#include "events/cards/MoreCardPackPurchaseSuccessIcon.h"

#include "events/cards/MoreCardPackManager.h"
#include "platform/ui/Image.h"

void MoreCardPackPurchaseSuccessIcon::SetListenToMoreCardPackEvent(bool listen) {
    if (listen == listening_) return;
    listening_ = listen;
    if (listen)
        MoreCardPackManager::EffectiveFlagChanged.Add(this, &MoreCardPackPurchaseSuccessIcon::OnMoreCardPackChanged);
    else
        MoreCardPackManager::EffectiveFlagChanged.Remove(this,
                                                         &MoreCardPackPurchaseSuccessIcon::OnMoreCardPackChanged);
}

void MoreCardPackPurchaseSuccessIcon::Init(platform::Image* picture, Reward::Type type) {
    picture_ = platform::Ref<platform::Image>(picture);
    type_ = type;
    fallbackSprite_ = picture ? picture->sprite() : std::string();
    hasReward_ = true;
    Refresh();
}

void MoreCardPackPurchaseSuccessIcon::Clear() {
    hasReward_ = false;
    picture_.Reset();
    type_ = Reward::Type::Unknown;
    Refresh();
}

void MoreCardPackPurchaseSuccessIcon::OnDestroy() { SetListenToMoreCardPackEvent(false); }

void MoreCardPackPurchaseSuccessIcon::OnMoreCardPackChanged(bool) { Refresh(); }

void MoreCardPackPurchaseSuccessIcon::Refresh() {
    if (auto* go = badge.Get()) go->SetActive(hasReward_ && MoreCardPackManager::MoreCardPack());
    // No more-card-pack art exists yet: the bound picture keeps its (fallback) sprite.
    if (auto* image = picture_.Get(); image && hasReward_) image->SetSprite(fallbackSprite_);
}
