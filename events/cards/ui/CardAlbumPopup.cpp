/*
 * Draws one set as a page of card views and handles the taps on it. Init stores the set and draws
 * its title and art, then UpdateDisplay reads the cards, counts and reward from the set's live
 * data. UpdateDisplay can run again alone, as it does after the enlarged card closes. The page's
 * own next and back steps clear the new marks and then go through Init with the neighbouring set.
 * Handlers that need the set return early or skip their work while none is stored.
 */
#include "events/cards/ui/CardAlbumPopup.h"

#include <string>
#include <utility>

#include "events/cards/CardAlbumData.h"
#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumPopUpManager.h"
#include "events/cards/ui/CardAlbumTemplates.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/ui/CardItem.h"
#include "events/cards/ui/CardPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"

using card_album_ui::SetShown;

void CardAlbumPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &CardAlbumPopup::OnClose);
    hookNext_.Bind(btnNext.Get(), this, &CardAlbumPopup::OnNext);
    hookBack_.Bind(btnBack.Get(), this, &CardAlbumPopup::OnBack);
    hookCardTip_.Bind(btnToolTipCardInfor.Get(), this, &CardAlbumPopup::ShowCardTooltip);
    hookRewardTip_.Bind(btnToolTipRewardInfor.Get(), this, &CardAlbumPopup::ShowRewardTooltip);
}

void CardAlbumPopup::OnDestroy() {
    for (KitClickHook* hook : {&hookClose_, &hookNext_, &hookBack_, &hookCardTip_, &hookRewardTip_}) hook->Unbind();
}

// An album assigned to the page wins over the configuration's; null when neither exists, which
// callers check.
CardCollectionAlbum* CardAlbumPopup::Collection() const {
    if (cardCollectionAlbum) return cardCollectionAlbum;
    CardConfigSO* config = CardConfig::Config();
    return config ? &config->cardCollectionAlbum : nullptr;
}

void CardAlbumPopup::SetCardAlbumPopUpManager(CardAlbumPopUpManager* manager) { _cardAlbumPopupManager = manager; }

void CardAlbumPopup::Init(CardAlbumData* cardAlbumData) {
    _cardAlbumData = cardAlbumData;
    // A null set is still stored, so AlbumData turns null and later updates do nothing, while the
    // visuals drawn before stay as they were.
    if (!cardAlbumData) return;
    const CardSetData& set = cardAlbumData->CurrentSet();
    if (txtTitle) txtTitle->SetText(platform::LocalizationManager::Instance().GetTranslation(set.albumName));
    card_album_ui::ShowSetArt(*this, *cardAlbumData, set.cardSetSpriteData.imgBg, bgImg.Get(), false);
    card_album_ui::ShowSetArt(*this, *cardAlbumData, set.cardSetSpriteData.imgRibbonAlbumTitle, ribbonTitleImg.Get(),
                              false);
    card_album_ui::ShowSetArt(*this, *cardAlbumData, set.cardSetSpriteData.imgFramePopup, frameImg.Get(), false);
    UpdateDisplay();
}

int CardAlbumPopup::ShownCardViews() const {
    int shown = 0;
    for (const auto& item : cardItems)
        if (item && item->gameObject().activeSelf()) ++shown;
    return shown;
}

void CardAlbumPopup::UpdateDisplay() {
    CardAlbumData* album = _cardAlbumData;
    if (!album) return;
    // Held by reference because the card views below receive addresses of these entries; a local
    // copy would leave them dangling when this method returns.
    std::vector<CardUnitData>& cards = album->CardUnitDatas();
    platform::Transform* parent = rootSpawn ? rootSpawn.Get() : &transform();
    // A set with more cards than the views made so far gets the missing views (a page first
    // shown with a smaller set would otherwise index past its views).
    while (cardItems.size() < cards.size()) {
        platform::GameObject* copy = platform::Instantiate(cardItemTemplate, parent);
        CardItem* item = copy ? copy->GetComponent<CardItem>() : nullptr;
        if (!item) {
            platform::Debug::LogError("[CardAlbumPopup] no card view template \"" + cardItemTemplate + "\"");
            // Without a new view the size would not grow, so carrying on would loop forever. The
            // cards beyond the views made so far stay undrawn.
            break;
        }
        cardItems.emplace_back(item);
    }
    const CardConfigSO* config = CardConfig::Config();
    // The tap callback outlives this call, so it holds a reference that is looked up on each tap
    // and does nothing once the page is gone.
    platform::Ref<CardAlbumPopup> self(this);
    for (size_t i = 0; i < cardItems.size(); ++i) {
        CardItem* item = cardItems[i].Get();
        if (!item) continue;
        // Views are never removed: after a set of 12 cards, a set of 9 uses views 0 to 8 and hides
        // 9 to 11 for later reuse.
        const bool used = i < cards.size();
        item->gameObject().SetActive(used);
        if (!used) continue;
        item->Init(
            album, &cards[i],
            [self](CardItem* tapped, platform::Vector3 position, platform::Vector3 scale) {
                if (CardAlbumPopup* page = self.Get()) page->OnShowCardInforPopup(tapped, position, scale);
            },
            /*isShowNumCard=*/true, /*isShowInCardPopup=*/false);
        if (config) card_album_ui::ShowCardArt(*this, *config, cards[i], item->image.Get());
    }

    const int32_t owned = album->CountAchieveCard();
    const int32_t total = static_cast<int32_t>(cards.size());
    // The casts keep the fraction, since 3 of 12 in integers would be 0 rather than 0.25. An empty
    // set gives 0 instead of dividing by zero.
    if (slider) slider->SetValue(total > 0 ? static_cast<float>(owned) / static_cast<float>(total) : 0.f);
    if (txtValueFill) txtValueFill->SetText(std::to_string(owned) + "/" + std::to_string(total));

    const Reward& reward = album->GetReward();
    if (CardCollectionAlbum* collection = Collection()) {
        std::string sprite;
        // When no sprite is found for the reward type, the icon keeps its previous picture.
        if (rewardImg && collection->TryGetSpriteReward(reward.type, sprite)) rewardImg->SetSprite(sprite);
    }
    if (txtValueReward) txtValueReward->SetText(card_album_ui::RewardAmountText(reward.type, reward.amount));
    const bool claimed = album->IsClaimed();
    SetShown(groupProgress, !claimed);
    SetShown(groupClaimed, claimed);
    CheckShowButtonBackNext();
}

// The page's own buttons do not wrap, unlike the pager's turn. Of 12 sets, index 0 shows just
// next, index 11 just back, and a set not in the collection (a negative index) shows neither.
void CardAlbumPopup::CheckShowButtonBackNext() {
    CardCollectionAlbum* collection = Collection();
    if (!collection || !_cardAlbumData) return;
    const int32_t index = collection->GetIndexCardAlbum(_cardAlbumData);
    const int32_t count = static_cast<int32_t>(collection->CardAlbumDatas().size());
    SetShown(btnBack, index > 0);
    SetShown(btnNext, index >= 0 && index < count - 1);
}

void CardAlbumPopup::ChangeStateFirstOpenCardAlbum() {
    if (!_cardAlbumData) return;
    // Iterates by reference so the flag changes in the set's own data, not in a copy. Cards not
    // owned keep their flag, so they can still show as new once obtained. Nothing is redrawn here;
    // the caller does that if the page stays visible.
    for (CardUnitData& card : _cardAlbumData->CardUnitDatas())
        if (card.Quantity() > 0 && card.IsFirstOpen()) card.SetIsFirstOpen(false);
}

void CardAlbumPopup::OnNext() {
    CardCollectionAlbum* collection = Collection();
    if (!collection || !_cardAlbumData) return;
    const int32_t index = collection->GetIndexCardAlbum(_cardAlbumData);
    // The negative check matters: a set that is not found gives -1, and -1 + 1 would otherwise
    // jump to the first set.
    if (index < 0 || index + 1 >= static_cast<int32_t>(collection->CardAlbumDatas().size())) return;
    ChangeStateFirstOpenCardAlbum();
    Init(collection->GetCardAlbumData(index + 1));
}

void CardAlbumPopup::OnBack() {
    CardCollectionAlbum* collection = Collection();
    if (!collection || !_cardAlbumData) return;
    const int32_t index = collection->GetIndexCardAlbum(_cardAlbumData);
    // Covers both the first set and a set that is not in the collection.
    if (index <= 0) return;
    ChangeStateFirstOpenCardAlbum();
    Init(collection->GetCardAlbumData(index - 1));
}

void CardAlbumPopup::OnClose() {
    ChangeStateFirstOpenCardAlbum();
    // Inside a pager the page is just one of its children, so the whole pager hides; a page opened
    // alone hides itself.
    if (CardAlbumPopUpManager* pager = _cardAlbumPopupManager.Get())
        pager->Hide();
    else
        Hide();
}

void CardAlbumPopup::OnShowCardInforPopup(CardItem* item, platform::Vector3 worldPosition,
                                          platform::Vector3 localScale) {
    if (!item || !item->CardData()) return;
    // Tracked before the popup is looked up, so the tap counts even if no popup can be shown.
    CardAlbumTrackingService::TrackClickCard(Collection(), _cardAlbumData, item->CardData());
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    CardPopup* popup = frames->GetFrame<CardPopup>();
    if (!popup) return;
    // Filled before the push, so the popup already has its card and start position when it is
    // shown.
    popup->Init(item->CardData(), worldPosition, localScale);
    frames->Push<CardPopup>();
    platform::Ref<CardAlbumPopup> self(this);
    // Redraws the page from the set's data when the enlarged card closes. The handler is assigned,
    // not added, so the page that opened the popup last is the one redrawn.
    popup->onHidden = [self](FrameBase*) {
        if (CardAlbumPopup* page = self.Get()) page->UpdateDisplay();
    };
}

void CardAlbumPopup::ShowCardTooltip() {
    TooltipContainer* tooltip = TooltipContainer::GetOrCreate();
    if (!tooltip || !btnToolTipCardInfor) return;
    tooltip->SetContent(platform::LocalizationManager::Instance().GetTranslation(TermCardTooltip),
                        &btnToolTipCardInfor->gameObject());
}

void CardAlbumPopup::ShowRewardTooltip() {
    TooltipContainer* tooltip = TooltipContainer::GetOrCreate();
    if (!tooltip || !btnToolTipRewardInfor) return;
    tooltip->SetContent(platform::LocalizationManager::Instance().GetTranslation(TermRewardTooltip),
                        &btnToolTipRewardInfor->gameObject());
}

void CardAlbumPopup::RegisterTemplate() { card_album_templates::RegisterAll(); }
