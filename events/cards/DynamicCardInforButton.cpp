/*
 * Ties a reward cell to the card-pack tooltip. Awake fills in references the template left empty,
 * hooks the tap and chains itself onto the cell's change callback. Each change then works out anew
 * whether the cell shows a pack, and switches the button and the icon's scale to match. A tap
 * resolves the pack again from the cell's latest type, so the tooltip follows the cell and not the
 * state at Awake.
 */
#include "events/cards/DynamicCardInforButton.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackReward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Selectable.h"
#include "shop/HomeShop.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

ToolTipIAPBonusReward* ToolTipInShopDI::GetDependency() {
    HomeShop* shop = platform::FindObjectOfType<HomeShop>();
    return shop ? shop->GetComponentInChildren<ToolTipIAPBonusReward>() : nullptr;
}

void DynamicCardInforButton::Awake() {
    // Read before OnSetResourceItem can rescale the icon, so that a cell which stops showing a
    // pack gets its first scale back.
    if (platform::Transform* icon = targetIcon.Get()) initialScale = icon->localScale();
    if (!btn) btn = GetComponentInChildren<KitButton>(true);
    if (KitButton* kit = btn.Get()) rawBtn = kit->gameObject().GetComponent<platform::Button>();
    if (!_resourcesItem) _resourcesItem = GetComponentInChildren<ResourcesItem>(true);
    if (!toolTipIAPBonusReward)
        if (TooltipCardInforDI* provider = toolTipCardInforDI.Get()) toolTipIAPBonusReward = provider->GetDependency();
    hookClick_.Bind(btn.Get(), this, &DynamicCardInforButton::ShowToolTip);
    if (ResourcesItem* cell = _resourcesItem.Get()) {
        // The cell holds one listener: keep whoever listened before.
        std::function<void()> before = std::move(cell->OnSetResourceItem);
        // The callback stays in the cell after OnDestroy, so it holds a Ref and asks it before use
        // instead of capturing this; the earlier listener runs either way.
        platform::Ref<DynamicCardInforButton> self(this);
        cell->OnSetResourceItem = [self, before = std::move(before)] {
            if (before) before();
            if (DynamicCardInforButton* button = self.Get()) button->OnSetResourceItem();
        };
        // The cell may have been filled before this listener was attached, so the state is worked
        // out once now.
        OnSetResourceItem();
    }
}

void DynamicCardInforButton::OnDestroy() { hookClick_.Unbind(); }

void DynamicCardInforButton::OnSetResourceItem() {
    const ResourcesItem* cell = _resourcesItem.Get();
    usable_ = cell && ToCardPackType(cell->LastType()) != CardPackType::None;
    if (KitButton* kit = btn.Get()) kit->SetEnabled(usable_);
    if (platform::Button* raw = rawBtn.Get()) raw->SetEnabled(usable_);
    if (platform::Transform* icon = targetIcon.Get()) icon->SetLocalScale(usable_ ? targetScale : initialScale);
}

// A configuration set on the template wins. Otherwise the shared one is fetched at first use and
// kept; while that yields nothing, the next call tries again.
CardConfigSO* DynamicCardInforButton::GetCardConfig() {
    if (CardConfigSO* set = cardConfig.Get()) return set;
    if (!runtimeCardConfig) runtimeCardConfig = CardConfig::Config();
    return runtimeCardConfig.Get();
}

const PackCardData* DynamicCardInforButton::ResolveActivePackCardData() {
    const ResourcesItem* cell = _resourcesItem.Get();
    CardConfigSO* config = GetCardConfig();
    if (!cell || !config) return nullptr;
    const CardPackType pack = ToCardPackType(cell->LastType());
    if (pack == CardPackType::None) return nullptr;
    return config->GetPackCardData(config->ResolveActivePackType(pack));
}

void DynamicCardInforButton::ShowToolTip() {
    ToolTipIAPBonusReward* tooltip = toolTipIAPBonusReward.Get();
    const PackCardData* data = ResolveActivePackCardData();
    if (!tooltip || !data) return;
    // Anchors at the button, or at this object when there is none.
    const platform::Vector3 at = (btn ? btn->transform().position() : transform().position()) + offset;
    if (isShowForceScreen)
        tooltip->ShowForChainOffer(at, *data, 1, false);
    else
        tooltip->Show(at, *data, 1);
}
