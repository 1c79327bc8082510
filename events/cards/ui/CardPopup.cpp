/*
 * Shows one card enlarged and moves a second CardItem between the tapped place and the popup. Init
 * stores the record, start position and start scale and fills both items, so it has to run before
 * OnShow, which flies from those values. Close uses the same values for the way back. cardItem is
 * the card at rest and transitionCardItem the one in flight.
 */
#include "events/cards/ui/CardPopup.h"

#include <utility>

#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardUnitData.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/ui/CardItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"

using card_album_ui::SetShown;

void CardPopup::Awake() { hookClose_.Bind(btnClose.Get(), this, &CardPopup::Close); }

void CardPopup::OnDestroy() {
    hookClose_.Unbind();
    if (_show.IsActive()) _show.Kill();
    if (_back.IsActive()) _back.Kill();
}

void CardPopup::OnDisable() {
    // A hidden popup forgets its card; the flight back keeps what it needs.
    if (_show.IsActive()) _show.Kill();
    _cardUnitData = nullptr;
}

bool CardPopup::IsSpecialCard() const { return _cardUnitData && _cardUnitData->Rarity() == CardRarity::Secret; }

void CardPopup::SetCloseEnabled(bool enabled) { SetShown(btnClose, enabled); }

// A null record is stored with the start values, but texts, lock and both card items keep their
// previous look.
void CardPopup::Init(CardUnitData* cardUnitData, platform::Vector3 startPosition, platform::Vector3 scale) {
    _cardUnitData = cardUnitData;
    startCardPosition = startPosition;
    startScale = scale;
    if (!cardUnitData) return;
    const bool owned = cardUnitData->Quantity() > 0;
    const bool special = IsSpecialCard();
    SetShown(txtDescription, !owned && !special);
    SetShown(txtDescriptionSpecial, !owned && special);
    SetShown(cardLockImg, !owned);
    SetShown(groupActive, owned);
    CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    CardAlbumData* album = config ? config->cardCollectionAlbum.GetCardAlbumDataByCardUnit(cardUnitData) : nullptr;
    // Both items get the same face, so swapping one for the other at the end of the flight does
    // not change the picture. Init also gives them the scale of 2 that OnShow later reads as the
    // size to grow to.
    for (CardItem* view : {cardItem.Get(), transitionCardItem.Get()}) {
        if (!view) continue;
        view->Init(album, cardUnitData, nullptr, /*isShowNumCard=*/true, /*isShowInCardPopup=*/true);
        if (config) card_album_ui::ShowCardArt(*this, *config, *cardUnitData, view->image.Get());
    }
}

void CardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    SetCloseEnabled(false);
    isShowAnimationDone = false;
    CardItem* target = cardItem.Get();
    CardItem* flying = transitionCardItem.Get();
    // Hidden before the base show, so the resting card is not seen before the flying one arrives.
    SetShown(cardItem, false);
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (_show.IsActive()) _show.Kill();
    platform::Ref<CardPopup> self(this);
    auto finish = [self] {
        CardPopup* popup = self.Get();
        if (!popup) return;
        SetShown(popup->transitionCardItem, false);
        SetShown(popup->cardItem, true);
        popup->isShowAnimationDone = true;
        popup->SetCloseEnabled(true);
    };
    // Without both items there is no flight to wait for, so the end state is set at once;
    // otherwise the close button would stay hidden.
    if (!target || !flying) {
        finish();
        return;
    }
    flying->transform().SetPosition(startCardPosition);
    flying->transform().SetLocalScale(startScale);
    flying->gameObject().SetActive(true);
    _show = platform::Tweens::Sequence();
    // Both tweens start at 0 and run side by side. With timeFly 0.3 a factorScaleIn of 0.5 would
    // end the growth at 0.15 seconds, while the move goes on to 0.3.
    _show.Insert(0, platform::DOMove(&flying->transform(), target->transform().position(), timeFly));
    _show.Insert(0, platform::DOScale(&flying->transform(), target->transform().localScale(), timeFly * factorScaleIn)
                        .SetEase(platform::Ease::OutBack));
    _show.OnComplete(finish);
    _show.SetTarget(this);
}

void CardPopup::Close() {
    // The record is copied before Hide because OnDisable sets _cardUnitData to null.
    CardUnitData* card = _cardUnitData;
    // This has to precede the Init of the flying copy below, which shows the new mark only while
    // IsFirstOpen is true.
    if (card) card->SetIsFirstOpen(false);
    CardItem* target = cardItem.Get();
    CardItem* flying = transitionCardItem.Get();
    const platform::Vector3 backTo = startCardPosition;
    const platform::Vector3 backScale = startScale;
    Hide();
    if (!target || !flying) return;
    // The copy shows the card as seen now (without its new mark) on the way back.
    CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    CardAlbumData* album = config && card ? config->cardCollectionAlbum.GetCardAlbumDataByCardUnit(card) : nullptr;
    target->gameObject().SetActive(false);
    // Init also sets the scale to 2, so the shrink starts from the enlarged size.
    if (card) flying->Init(album, card, nullptr, true, true);
    flying->transform().SetPosition(target->transform().position());
    flying->gameObject().SetActive(true);
    if (_back.IsActive()) _back.Kill();
    platform::Ref<CardPopup> self(this);
    // Unlike _show, this sequence is given no target and OnDisable does not kill it. It ends by
    // itself, by a new Close or in OnDestroy.
    _back = platform::Tweens::Sequence();
    _back.Insert(0, platform::DOMove(&flying->transform(), backTo, timeFly));
    _back.Insert(0, platform::DOScale(&flying->transform(), backScale, timeFly * factorScaleOut));
    _back.OnComplete([self] {
        if (CardPopup* popup = self.Get()) {
            SetShown(popup->cardItem, false);
            SetShown(popup->transitionCardItem, false);
        }
    });
}
