/*
 * Fills one card face from a card record and switches it between face down, face up, locked and
 * shrunk away. Init stores the record and decides pictures, texts, stars and lock from its rarity
 * and quantity; the later calls mostly toggle parts of that state, so Init has to come first.
 * ExChangeStar chains a wait, HideCard and a star effect, and passes the completion callback along
 * that chain. The pending steps live in _wait and _hide, which are stopped when the item is
 * disabled.
 */
#include "events/cards/ui/CardItem.h"

#include <string>
#include <utility>

#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/CardAlbumData.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardUnitData.h"
#include "events/cards/ui/StarExchange.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"

namespace {

using card_album_ui::SetShown;


}  // namespace

void CardItem::Awake() { hookClick_.Bind(btnClick.Get(), this, &CardItem::OnClick); }

void CardItem::OnDestroy() { hookClick_.Unbind(); }

// A killed tween does not run its completion, so disabling the item also drops the callback that
// HideCard or ExChangeStar was still holding.
void CardItem::OnDisable() {
    if (_hide.IsActive()) _hide.Kill();
    if (_wait.IsActive()) _wait.Kill();
}

bool CardItem::IsSpecialCard() const { return _data && _data->Rarity() == CardRarity::Secret; }

// With no record stored this gives the normal list, since IsSpecialCard is false then.
std::vector<platform::Ref<platform::Image>>& CardItem::StarsOfKind() {
    return IsSpecialCard() ? listStarsSpecial : listStars;
}

// Both lists are cleared because the same item may have shown a card of the other kind before.
void CardItem::HideAllStars() {
    for (auto& star : listStars) SetShown(star, false);
    for (auto& star : listStarsSpecial) SetShown(star, false);
}

// Counts each star's own active flag, so stars still count while the face that holds them is
// switched off.
int CardItem::ShownStarCount() const {
    int shown = 0;
    for (const auto* list : {&listStars, &listStarsSpecial})
        for (const auto& star : *list)
            if (star && star->gameObject().activeSelf()) ++shown;
    return shown;
}

// A null cardUnitData resets only the scale, the stored record and the click action; the pictures
// and texts of the previous card stay. A null cardAlbumData leaves the badge and ribbon sprites as
// they were.
void CardItem::Init(CardAlbumData* cardAlbumData, CardUnitData* cardUnitData, ClickAction actionClick,
                    bool isShowNumCard, bool isShowInCardPopup) {
    const CardConfigSO* config = CardConfig::Config();
    _data = cardUnitData;
    _actionClick = std::move(actionClick);
    _cardRarityConfig = config && _data ? config->GetCardRarity(_data->Rarity()) : nullptr;
    transform().SetLocalScale({1, 1, 1});
    if (!_data) return;
    const bool special = IsSpecialCard();
    const int32_t quantity = _data->Quantity();
    if (image && config) image->SetSprite(_data->SpriteName(*config));
    OnHideFx();
    // The card's name as the player reads it: its term in the game's language.
    const std::string name =
        config ? platform::LocalizationManager::Instance().GetTranslation(_data->KeyName(*config)) : std::string();
    if (txtName) {
        txtName->SetText(name);
        txtName->SetColor(special ? colorSpecialTxtName : platform::Color{1.f, 1.f, 1.f, 1.f});
    }
    if (txtNameDisable) txtNameDisable->SetText(name);
    // The number counts copies beyond the first: a quantity of 3 reads "+2". Below 2 the text has
    // no meaning, which is why the badge is shown only for a quantity above 1.
    if (txtNum) txtNum->SetText("+" + std::to_string(quantity - 1));
    const CardSetSpriteData* sprites = cardAlbumData ? &cardAlbumData->CurrentSet().cardSetSpriteData : nullptr;
    if (imgNum) {
        imgNum->gameObject().SetActive(isShowNumCard && quantity > 1);
        if (sprites) imgNum->SetSprite(sprites->ImgDuplicate());
    }
    if (imgRibbon && sprites)
        imgRibbon->SetSprite(special ? sprites->ImgRibbonCardNameSpecial() : sprites->ImgRibbonCardNameNormal());
    if (imgFrameBound) imgFrameBound->SetSprite(special ? frameBoundSpecial : frameBoundNormal);
    if (lockImg) {
        lockImg->SetSprite(special ? lockSpriteSpecial : lockSpriteNormal);
        const float scale = special ? scaleLockImgSpecial : 1.f;
        lockImg->transform().SetLocalScale({scale, scale, scale});
    }
    if (backImg) backImg->SetSprite(special ? backSpriteSpecial : backSpriteNormal);
    HideAllStars();
    const int rarity = static_cast<int>(_data->Rarity());
    auto& stars = StarsOfKind();
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        platform::Image* star = stars[i].Get();
        // A rarity value of 2 lets indexes 0, 1 and 2 through, so three stars show. A shorter list
        // simply shows what it has.
        if (!star || i > rarity) continue;
        star->gameObject().SetActive(true);
        star->SetSprite(quantity > 0 ? starUnlock : starLock);
    }
    SetShown(activeObj, quantity > 0);
    SetShown(lockImg, quantity == 0);
    SetShown(backImg, false);
    SetShown(imgNew, quantity == 1 && _data->IsFirstOpen());
    // This must follow the general setup: it replaces the scale of 1 set at the top and hides the
    // badge even when isShowNumCard asked for it.
    if (isShowInCardPopup) {
        transform().SetLocalScale({2, 2, 2});
        SetShown(imgNum, false);
    }
}

// Call it after Init, which leaves the back hidden and may show the face. The lock keeps the state
// Init gave it.
void CardItem::ResetCardBeforeShow() {
    OnHideFx();
    SetShown(activeObj, false);
    SetShown(imgNew, false);
    HideAllStars();
    SetShown(backImg, true);
}

void CardItem::CallShowCardOpen() {
    OnShowFx();
    SetShown(activeObj, true);
    SetShown(lockImg, false);
    SetShown(backImg, false);
    SetShown(imgNew, _data && _data->Quantity() == 1 && _data->IsFirstOpen());
    for (auto* list : {&listStars, &listStarsSpecial})
        for (auto& star : *list)
            if (star) star->SetSprite(starUnlock);
    if (!_data) return;
    const int rarity = static_cast<int>(_data->Rarity());
    auto& stars = StarsOfKind();
    // Stars past the rarity are switched off as well, so this list needs no clearing first.
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) SetShown(stars[i], i <= rarity);
}

// The face itself stays on; the next Init works out the lock, badge, mark and stars again from the
// record.
void CardItem::ShowBorderCard() {
    SetShown(lockImg, true);
    SetShown(imgNum, false);
    SetShown(imgNew, false);
    for (auto* list : {&listStars, &listStarsSpecial})
        for (auto& star : *list)
            if (star) star->SetSprite(starLock);
}

void CardItem::OnClick() {
    ShowBorderCard();
    if (_actionClick) _actionClick(this, transform().position(), transform().localScale());
}

void CardItem::OnShowFx() { SetShown(IsSpecialCard() ? fxShowVip : fxShowNormal, true); }

// Both effects go off, because Init has already replaced the record when it calls this and the new
// card's kind no longer tells which effect was on.
void CardItem::OnHideFx() {
    SetShown(fxShowVip, false);
    SetShown(fxShowNormal, false);
}

// Shrinks the card over timeHide. The face is switched off before the scale returns to 1,
// otherwise the card would pop back at full size. The action runs last, and also when the card no
// longer exists.
void CardItem::HideCard(std::function<void()> action) {
    if (_hide.IsActive()) _hide.Kill();
    platform::Ref<CardItem> self(this);
    _hide = platform::DOScale(&transform(), 0.f, timeHide).SetTarget(this).OnComplete([self, action = std::move(action)] {
        if (CardItem* card = self.Get()) {
            SetShown(card->activeObj, false);
            card->transform().SetLocalScale({1, 1, 1});
        }
        if (action) action();
    });
}

void CardItem::ExChangeStar(platform::Vector3 posEndStar, int index, std::function<void()> actionComplete,
                            platform::Transform* popupParent) {
    if (_wait.IsActive()) _wait.Kill();
    platform::Ref<CardItem> self(this);
    // A missing record takes this branch too, so the star branch starts with a record to hand on.
    if (!_data || (_data->Quantity() == 1 && _data->IsFirstOpen())) {
        // A new card stays on screen; it reports when the stars of the others would have landed.
        const float starTime = starExchangeTemplate ? starExchangeTemplate->TotalTimeMove() : 0.f;
        // With timeHide 0.5 and timeWaitExchangeStar 0.25, a star time of 1 makes the report come
        // after 1.75 seconds.
        _wait = platform::Tweens::DelayedCall(starTime + timeHide + timeWaitExchangeStar,
                                              [actionComplete = std::move(actionComplete)] {
                                                  if (actionComplete) actionComplete();
                                              })
                    .SetTarget(this);
        return;
    }
    _wait = platform::Tweens::DelayedCall(timeWaitExchangeStar, [self, posEndStar, index, popupParent,
                                                                  actionComplete = std::move(actionComplete)]() mutable {
        CardItem* card = self.Get();
        if (!card) return;
        card->HideCard([self, posEndStar, index, popupParent, actionComplete = std::move(actionComplete)] {
            CardItem* hidden = self.Get();
            if (!hidden) return;
            // popupParent counts only when the star is made; a star that still exists keeps its
            // parent and is used again.
            if (!hidden->_starExChange) {
                platform::GameObject* made =
                    platform::Instantiate(StarTemplateName, popupParent ? popupParent : &hidden->transform());
                if (made) hidden->_starExChange = made->GetComponent<StarExchange>();
            }
            StarExchange* star = hidden->_starExChange.Get();
            if (!star) {
                // No star to fly: the arrival is still owed to the screen that waits for it.
                if (actionComplete) actionComplete();
                return;
            }
            star->transform().SetPosition(hidden->transform().position());
            star->CallMoveToChest(*hidden->_data, posEndStar, index, std::move(actionComplete));
        });
    }).SetTarget(this);
}
