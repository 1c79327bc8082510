/*
 * Builds and drives a popup for a single badge. Init must run for each badge shown: it stores the
 * two callbacks, works out whether the badge is worn and unlocked, and sets the buttons, glow and
 * title from that. The click handlers then act on this stored state instead of asking the player
 * record again. Equipping and unequipping themselves are left to the caller's callbacks; the popup
 * only runs them and hides.
 */
#include "home/profile/BadgeInforPopup.h"

#include <utility>

#include "framework/util/TMPLocalizeUtils.h"
#include "home/HomeFeatureHooks.h"
#include "home/profile/ProfileConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// A reference that yields no object is skipped, so a template may leave out a glow or a title.
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* got = object.Get()) got->SetActive(shown);
}

}  // namespace

bool BadgeInforPopup::IsNormalCollectionBadge(BadgeType type) {
    return type == BadgeType::CANormal || type == BadgeType::HobbyNormal || type == BadgeType::FallNormal;
}

bool BadgeInforPopup::IsGrandCollectionBadge(BadgeType type) {
    return type == BadgeType::CAGrand || type == BadgeType::HobbyGrand || type == BadgeType::FallGrand;
}

void BadgeInforPopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<BadgeInforPopup>();
            // The model root takes the finger that turns the badge.
            popup->targetModelRoot = UiTemplate::Child(root, "TargetModelRoot", {0, 150}, {400, 400});
            popup->targetModelRoot->AddComponent<platform::Image>();
            popup->fxBadgeCANormal = UiTemplate::Child(root, "FxBadgeCANormal", {0, 150}, {500, 500});
            popup->fxBadgeCAGrand = UiTemplate::Child(root, "FxBadgeCAGrand", {0, 150}, {500, 500});
            platform::GameObject* titles = UiTemplate::Child(root, "Titles", {0, 420}, {600, 100});
            for (BadgeType type : {BadgeType::GoldenSnow, BadgeType::CANormal, BadgeType::CAGrand, BadgeType::HobbyNormal,
                                   BadgeType::HobbyGrand, BadgeType::FallNormal, BadgeType::FallGrand}) {
                const std::string name(BadgeTypeName(type));
                // All titles share one position under "Titles", so Init has to leave just one
                // active. GoldenSnow is pushed first, which makes it the title Init falls back to.
                popup->badgeTitleByTypes.push_back(
                    {type, &UiTemplate::TextChild(*titles, "Title" + name, {0, 0}, {600, 100}, name)->gameObject()});
            }
            popup->btnEquip = UiTemplate::ButtonChild(root, "BtnEquip", {-150, -300}, {260, 110});
            popup->btnUnequip = UiTemplate::ButtonChild(root, "BtnUnequip", {150, -300}, {260, 110});
            popup->btnClose = UiTemplate::ButtonChild(root, "BtnClose", {320, 420}, {100, 100});
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void BadgeInforPopup::Awake() {
    // Guards against a second Awake adding the listeners again, which would run each handler twice
    // per click.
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
                           const BadgeReward* currentReward) {
    type_ = type;
    equip_ = std::move(equip);
    unequip_ = std::move(unequip);
    // currentReward is read only here and not kept, so it needs to live no longer than this call.
    _wearsThis = currentReward && currentReward->badgeType == type;
    if (HomeFeatureHooks::showBadgeView) HomeFeatureHooks::showBadgeView(targetModelRoot.Get(), type);
    const GameData* data = GameData::Instance();
    // Read once per Init: a badge unlocked while the popup is open still counts as locked until
    // the next Init. Without a player record the badge counts as locked.
    _canEquip = data && data->IsBadgeUnlock(type);
    UpdateButton();

    // The two groups don't overlap, so at most one glow shows; GoldenSnow is in neither and gets
    // none.
    SetShown(fxBadgeCANormal, IsNormalCollectionBadge(type));
    SetShown(fxBadgeCAGrand, IsGrandCollectionBadge(type));
    const BadgeTitleByType* shown = nullptr;
    // Hides every title, including one left from an earlier Init, and remembers the first entry of
    // this type. Showing waits until after the loop, so a later entry that shares the same object
    // can't hide it again.
    for (const BadgeTitleByType& entry : badgeTitleByTypes) {
        SetShown(entry.badgeTitle, false);
        if (!shown && entry.type == type) shown = &entry;
    }
    // A type without a title of its own gets the first entry's title instead of a blank space.
    if (!shown && !badgeTitleByTypes.empty()) shown = &badgeTitleByTypes.front();
    if (shown) SetShown(shown->badgeTitle, true);
}

// Equip and unequip exclude each other through _wearsThis, so call this after changing either
// flag.
void BadgeInforPopup::UpdateButton() {
    if (platform::Button* equip = btnEquip.Get()) {
        // Only the material tells a locked badge apart. The button stays clickable, because
        // OnClickEquip answers a locked press with the tooltip.
        if (auto* image = equip->gameObject().GetComponent<platform::Image>())
            image->SetMaterial(_canEquip ? std::string() : disableMat);
        equip->gameObject().SetActive(!_wearsThis);
    }
    if (platform::Button* unequip = btnUnequip.Get()) unequip->gameObject().SetActive(_wearsThis);
}

void BadgeInforPopup::OnClickEquip() {
    if (!_canEquip) {
        std::string term;
        float height = 0.f;
        // The hook is asked first; when it returns true, it has supplied the term and the
        // tooltip's vertical offset. Otherwise the catalogue entry's description is used, and with
        // no entry or an empty description nothing is shown. The popup stays open in each case.
        if (HomeFeatureHooks::lockedBadgeTooltip && HomeFeatureHooks::lockedBadgeTooltip(type_, term, height)) {
            KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(term), {0.f, height}, TooltipSeconds);
            return;
        }
        const ProfileConfig* config = ProfileConfig::Instance();
        const BadgeReward* entry = config ? config->GetBadgeRewardByType(type_) : nullptr;
        if (entry && !entry->description.empty())
            KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(entry->description), TooltipSeconds);
        return;
    }
    // Runs a local copy, so a callback that calls Init again can't destroy the function while it
    // is executing.
    if (auto action = equip_) action();
    Hide();
}

void BadgeInforPopup::OnClickUnequip() {
    // The buttons switch back to equip before the callback runs, so they already show the badge as
    // not worn while the popup hides.
    _wearsThis = false;
    UpdateButton();
    if (auto action = unequip_) action();
    Hide();
}

void BadgeInforPopup::OnClickClose() {
    Hide();
}
