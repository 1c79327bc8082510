/*
 * Shows one star chest's price and sells the chest. Awake looks the chest up in the configuration
 * and hooks both buttons; while enabled, the panel redraws at each star change. A purchase checks
 * the balance, spends and grants inside one record mutation, then opens the reward popup and
 * requests a cloud sync. A missing record or configuration, too few stars or an exception ends it
 * before those last two steps.
 */
#include "events/cards/ui/PanelBuyStarChest.h"

#include <exception>
#include <string>

#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardStarChestPopup.h"
#include "events/cards/ui/StarChestRewardPopup.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/TooltipContainer.h"
#include "framework/util/TMPLocalizeUtils.h"

namespace {

using card_album_ui::SetShown;

// The name becomes part of the claim placement, so a silver chest is recorded as "Chest_Silver"; a
// value outside the three cases reads as Bronze.
const char* ChestName(StarChestType type) {
    switch (type) {
        case StarChestType::Bronze: return "Bronze";
        case StarChestType::Silver: return "Silver";
        case StarChestType::Gold: return "Gold";
    }
    return "Bronze";
}


}  // namespace

CardConfigSO* PanelBuyStarChest::Config() const {
    if (CardConfigSO* set = cardConfig.Get()) return set;
    return CardConfig::Config();
}

void PanelBuyStarChest::Awake() {
    if (const CardConfigSO* config = Config()) _starChestUnit = config->StarChestData().GetStarChestByType(typeChest);
    hookBuy_.Bind(btnBuy.Get(), this, &PanelBuyStarChest::OnBuy);
    hookInfo_.Bind(btnShowRewardInfo.Get(), this, &PanelBuyStarChest::ShowRewardInfor);
}

void PanelBuyStarChest::OnDestroy() {
    hookBuy_.Unbind();
    hookInfo_.Unbind();
    // listening_ pairs each Add with one Remove: whichever of OnDisable and OnDestroy comes first
    // takes the handler off, and the other finds the flag cleared.
    if (listening_) GameConst::OnChangeStar.Remove(this, &PanelBuyStarChest::OnChangeStar);
    listening_ = false;
}

void PanelBuyStarChest::OnEnable() {
    if (!listening_) GameConst::OnChangeStar.Add(this, &PanelBuyStarChest::OnChangeStar);
    listening_ = true;
    // Star changes are not heard while disabled, so the price state is brought up to date here.
    UpdateDisplay();
}

void PanelBuyStarChest::OnDisable() {
    if (listening_) GameConst::OnChangeStar.Remove(this, &PanelBuyStarChest::OnChangeStar);
    listening_ = false;
}

void PanelBuyStarChest::OnChangeStar(ChangeStarArgs) { UpdateDisplay(); }

void PanelBuyStarChest::UpdateDisplay() {
    if (!_starChestUnit) return;
    const std::string price = std::to_string(_starChestUnit->starRequire);
    if (txtStarRequire) txtStarRequire->SetText(price);
    if (txtStarRequireActive) txtStarRequireActive->SetText(price);
    const GameData* data = GameData::Instance();
    // A balance equal to the price is enough, as in OnBuy; without a player record the chest
    // counts as too expensive.
    const bool affordable = data && data->Star() >= _starChestUnit->starRequire;
    // Only the look changes: the greyed button keeps its click hook, and a tap on it reaches
    // OnBuy, which answers with the not-enough tooltip.
    if (KitButton* button = btnBuy.Get())
        if (platform::Image* image = button->gameObject().GetComponent<platform::Image>())
            image->SetMaterial(affordable ? std::string() : disableMat);
    SetShown(txtStarRequire, !affordable);
    SetShown(txtStarRequireActive, affordable);
}

void PanelBuyStarChest::OnBuy() {
    GameData* data = GameData::Instance();
    CardConfigSO* config = Config();
    // Second chance for a configuration that Awake could not get yet.
    if (!_starChestUnit && config) _starChestUnit = config->StarChestData().GetStarChestByType(typeChest);
    if (!data || !config || !_starChestUnit) {
        platform::Debug::LogError("PanelBuyStarChest: no player record or no star chest configured, nothing bought");
        return;
    }
    // A copy: the grant below must not read a unit the configuration could replace meanwhile.
    const StarChestUnit unit = *_starChestUnit;
    if (data->Star() < unit.starRequire) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(NotEnoughTerm), NotEnoughSeconds);
        return;
    }
    const std::string placement = std::string("Chest_") + ChestName(unit.type);
    // The price and the chest in one save: neither can reach the file without the other.
    try {
        data->CommitRewardMutation([&] {
            // The placement is set first because ClaimStarChest below is handed the value read
            // back from the record.
            data->SetPlaceClaimCardPack(placement);
            data->ConsumeCardStar(unit.starRequire, "use", SpendPlacement);
            config->starChestData.ClaimStarChest(unit, data->PlaceClaimCardPack());
        });
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("PanelBuyStarChest: the purchase failed and was undone: ") + e.what());
        return;
    }
    // The callbacks capture this value alone, so they depend neither on this call's locals nor on
    // the panel still existing when they run.
    const StarChestType type = unit.type;
    if (FrameManager* frames = FrameManager::Instance()) {
        frames->Push<StarChestRewardPopup>([type](StarChestRewardPopup* popup) {
            popup->Init(type, [] {
                // The frame manager and the star popup are looked up when the callback runs, since
                // either may be gone by then. The bar turns to Home only if the configuration
                // reports a reward.
                FrameManager* manager = FrameManager::Instance();
                if (CardStarChestPopup* stars = manager ? manager->CheckShowingFrame<CardStarChestPopup>() : nullptr)
                    stars->Hide();
                const CardConfigSO* cards = CardConfig::Config();
                if (cards && cards->HasReward())
                    if (MenuBarManager* bar = MenuBarManager::Instance()) bar->Focus(MenuBarOption::Home, false);
            });
        });
    }
    // Reached after every successful purchase, even when there was no frame manager to show the
    // popup.
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
}

void PanelBuyStarChest::ShowRewardInfor() {
    if (!_starChestUnit) return;
    TooltipContainer* tooltip = TooltipContainer::GetOrCreate();
    if (!tooltip) return;
    const auto& rewards = _starChestUnit->rewards;
    tooltip->SetContent(rewards, posTooltip.Get() ? posTooltip.Get() : &gameObject(), false,
                        PreviewColumns(rewards.size()), 30.f, static_cast<int32_t>(horizontalSpacing), {-55.f, -20.f},
                        rewardTooltipLocalOffset);
}
