/*
 * Builds and drives the badge of one product, with logicId as the key of its look-ups. Awake finds
 * the parts, remembers the icon's starting sprite, writes the amount and subscribes to the More
 * flag; OnEnable then decides visibility, tells the reward catalogue and redraws icon and marker.
 * A change of the More flag redraws only the icon. The amount, visibility, icon, marker and
 * tooltip all ask Bonus(), so they agree on whether the product has one.
 */
#include "events/cards/IAPCardAlbumRewardBonus.h"

#include <string>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackReward.h"
#include "events/cards/MoreCardPackManager.h"
#include "events/cards/stamp_card/ui/StampCardPackMarker.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/IAPRewardCatalogSO.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

IAPCardAlbumRewardBonus* IAPCardAlbumRewardBonus::Build(platform::GameObject& parent, IapLogicId logicId,
                                                        platform::Vector2 position, ToolTipIAPBonusReward* tooltip) {
    platform::GameObject* root = UiTemplate::Child(parent, "IAPCardAlbumRewardBonus", position, {120, 120});
    auto* badge = root->AddComponent<IAPCardAlbumRewardBonus>();
    badge->logicId = logicId;
    KitButton* button = UiTemplate::KitButtonChild(*root, "BtnToolTipRewardBonus", {0, 0}, {120, 120}, "");
    badge->btnToolTipRewardBonus = button;
    // The caption child comes first, the pack icon second ("imgCard"), then the stamp marker.
    auto* icon = UiTemplate::Child(button->gameObject(), "imgCard", {0, 10}, {90, 90})->AddComponent<platform::Image>();
    icon->SetSprite("ic_card_pack_silver");
    badge->txtValue = UiTemplate::TextChild(button->gameObject(), "TxtValue", {30, -40}, {80, 40}, "");
    StampCardPackMarker::Build(button->gameObject(), {-40, 40}, {40, 40});
    badge->toolTipIAPBonusReward = tooltip;
    badge->posShow = &button->transform();
    return badge;
}

// The configuration set on the badge comes first; the shared one is fetched only when needed and
// then kept.
CardConfigSO* IAPCardAlbumRewardBonus::Config() {
    if (CardConfigSO* set = cardConfig.Get()) return set;
    if (!runtimeCardConfig) runtimeCardConfig = CardConfig::Config();
    return runtimeCardConfig.Get();
}

const IAPBonusCardPackUnit* IAPCardAlbumRewardBonus::Bonus() {
    const CardConfigSO* config = Config();
    const IAPBonusCardPackUnit* unit = config ? config->GetIAPBonusCardPackUnit(logicId) : nullptr;
    // The configuration's look-up falls back to its first entry; another product's bonus is no
    // bonus of this one.
    return unit && unit->logicId == logicId ? unit : nullptr;
}

void IAPCardAlbumRewardBonus::Awake() {
    if (KitButton* button = btnToolTipRewardBonus.Get()) {
        platform::Transform& holder = button->transform();
        // Index and name must both fit: in a button made by Build the caption is child 0 and the
        // icon child 1. If the second child has another name, cardImg stays empty and
        // UpdateCardPackIcon does nothing.
        if (!cardImg && holder.childCount() > 1)
            if (platform::Transform* second = holder.GetChild(1); second && second->gameObject().name() == "imgCard")
                cardImg = second->gameObject().GetComponent<platform::Image>();
        if (!stampCardMarker) stampCardMarker = button->gameObject().GetComponentInChildren<StampCardPackMarker>(true);
    }
    // Has to come before UpdateCardPackIcon first changes the sprite, because this is what the
    // icon returns to when no active pack icon is found.
    if (platform::Image* icon = cardImg.Get()) _defaultCardSprite = icon->sprite();
    hookClick_.Bind(btnToolTipRewardBonus.Get(), this, &IAPCardAlbumRewardBonus::ShowToolTipCard);
    const IAPBonusCardPackUnit* unit = Bonus();
    if (platform::Text* text = txtValue.Get()) text->SetText("+" + std::to_string(unit ? unit->amount : 0));
    // The flag pairs one Add with one Remove. The subscription lasts while the badge is disabled
    // and ends in OnDestroy, so a hidden badge still follows the More flag.
    if (!listening_) {
        MoreCardPackManager::EffectiveFlagChanged.Add(this, &IAPCardAlbumRewardBonus::OnMoreCardPackChanged);
        listening_ = true;
    }
}

void IAPCardAlbumRewardBonus::OnDestroy() {
    hookClick_.Unbind();
    if (listening_) MoreCardPackManager::EffectiveFlagChanged.Remove(this, &IAPCardAlbumRewardBonus::OnMoreCardPackChanged);
    listening_ = false;
}

void IAPCardAlbumRewardBonus::OnEnable() {
    const CardConfigSO* config = Config();
    // Worked out on each enable: the album must be running and the product must have a bonus of
    // its own.
    const bool running = config && config->IsInEvent() && Bonus() != nullptr;
    // Build makes the button a child, so hiding it leaves this object active.
    if (KitButton* button = btnToolTipRewardBonus.Get()) button->gameObject().SetActive(running);
    if (!iAPRewardCatalogSO) iAPRewardCatalogSO = platform::Resources::Load<IAPRewardCatalogSO>(IAPRewardCatalogSO::Path);
    // Passes false as well as true, so an entry switched on earlier goes off again at the first
    // enable after the album ends.
    if (IAPRewardCatalogSO* catalogue = iAPRewardCatalogSO.Get()) catalogue->SetChangeEntry(logicId, running);
    UpdateCardPackIcon();
    RefreshStampCardMarker();
}

bool IAPCardAlbumRewardBonus::TryGetRewardType(CardPackType type, Reward::Type& rewardType) {
    return ToBaseRewardType(type, rewardType);
}

// Goes from the bonus's pack type to its reward type to the active icon's name. If any step fails
// the starting sprite is put back, which is also how the icon reverts after the More flag goes
// off.
void IAPCardAlbumRewardBonus::UpdateCardPackIcon() {
    platform::Image* icon = cardImg.Get();
    if (!icon) return;
    const IAPBonusCardPackUnit* unit = Bonus();
    const CardConfigSO* config = Config();
    Reward::Type reward{};
    std::string sprite;
    if (unit && config && TryGetRewardType(unit->type, reward) && config->TryGetActiveCardPackIcon(reward, sprite))
        icon->SetSprite(sprite);
    else
        icon->SetSprite(_defaultCardSprite);
}

void IAPCardAlbumRewardBonus::RefreshStampCardMarker() {
    StampCardPackMarker* marker = stampCardMarker.Get();
    if (!marker) return;
    if (const IAPBonusCardPackUnit* unit = Bonus())
        marker->Configure(unit->type);
    else
        marker->Clear();
}

void IAPCardAlbumRewardBonus::ShowToolTipCard() {
    ToolTipIAPBonusReward* tooltip = toolTipIAPBonusReward.Get();
    CardConfigSO* config = Config();
    const IAPBonusCardPackUnit* unit = Bonus();
    if (!tooltip || !config || !unit) return;
    // Resolved at the tap and not stored, so the tooltip shows the pack type that is active at
    // that moment.
    const PackCardData* data = config->GetPackCardData(config->ResolveActivePackType(unit->type));
    if (!data) return;
    tooltip->Show(posShow ? posShow->position() : transform().position(), *data, 1);
}
