#include "home/profile/BadgeInforPopup.h"

#include <utility>

#include "framework/util/TMPLocalizeUtils.h"
#include "home/profile/ProfileConfig.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

void BadgeInforPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<BadgeInforPopup>();
            popup->btnEquip = UiTemplate::ButtonChild(root, "BtnEquip", {-150, -300}, {260, 110});
            popup->btnUnequip = UiTemplate::ButtonChild(root, "BtnUnequip", {150, -300}, {260, 110});
            popup->btnClose = UiTemplate::ButtonChild(root, "BtnClose", {320, 420}, {100, 100});
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void BadgeInforPopup::Awake() {
    if (hooked_) return;
    if (btnEquip) btnEquip->onClick.AddListener(this, &BadgeInforPopup::OnClickEquip);
    if (btnUnequip) btnUnequip->onClick.AddListener(this, &BadgeInforPopup::OnClickUnequip);
    if (btnClose) btnClose->onClick.AddListener(this, &BadgeInforPopup::OnClickClose);
    hooked_ = true;
}

void BadgeInforPopup::OnDestroy() {
    if (!hooked_) return;
    if (btnEquip) btnEquip->onClick.RemoveListener(this, &BadgeInforPopup::OnClickEquip);
    if (btnUnequip) btnUnequip->onClick.RemoveListener(this, &BadgeInforPopup::OnClickUnequip);
    if (btnClose) btnClose->onClick.RemoveListener(this, &BadgeInforPopup::OnClickClose);
    hooked_ = false;
}

void BadgeInforPopup::Init(BadgeType type, std::function<void()> equip, std::function<void()> unequip,
                           const BadgeReward* currentPreview) {
    type_ = type;
    equip_ = std::move(equip);
    unequip_ = std::move(unequip);
    if (btnUnequip) btnUnequip->gameObject().SetActive(currentPreview && currentPreview->badgeType == type);
}

void BadgeInforPopup::OnClickEquip() {
    const GameData* data = GameData::Instance();
    if (!data || !data->IsBadgeUnlock(type_)) {
        const ProfileConfig* config = ProfileConfig::Instance();
        const BadgeReward* entry = config ? config->GetBadgeRewardByType(type_) : nullptr;
        if (entry && !entry->description.empty())
            KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(entry->description), TooltipSeconds);
        return;
    }
    if (auto action = equip_) action();
    Hide();
}

void BadgeInforPopup::OnClickUnequip() {
    if (auto action = unequip_) action();
    Hide();
}

void BadgeInforPopup::OnClickClose() {
    Hide();
}
