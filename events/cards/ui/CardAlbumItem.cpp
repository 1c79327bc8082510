/*
 * Shows one card set as a tile with its art, reward, progress and new-card count, and opens the
 * set's pages on a click. Init stores the album and callback, and UpdateDisplay redraws the tile
 * from the album's current data, so later changes need only another call to it. A tile made for
 * the claim presentation can also play Show, an animation from nothing to a full bar and a done
 * mark. Callbacks that may outlive the tile hold a reference they check before use.
 */
#include "events/cards/ui/CardAlbumItem.h"

#include <string>
#include <utility>

#include "events/cards/CardAlbumData.h"
#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumPopUpManager.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

using card_album_ui::SetShown;

// Keeps an unfinished set from looking complete: a fraction between NearlyFullCap and 1 is lowered
// to the cap, while 9 of 9 gives exactly 1. A set without cards gives 0 instead of dividing by
// zero.
float CardAlbumItem::TileFraction(int owned, int total) {
    if (total <= 0) return 0.f;
    const float fraction = static_cast<float>(owned) / static_cast<float>(total);
    return fraction > NearlyFullCap && fraction < 1.f ? NearlyFullCap : fraction;
}

void CardAlbumItem::Awake() { hookOpen_.Bind(btnOpen.Get(), this, &CardAlbumItem::OnClickOpen); }

void CardAlbumItem::OnDestroy() {
    hookOpen_.Unbind();
    if (_tween.IsActive()) _tween.Kill();
}

void CardAlbumItem::OnDisable() {
    if (_tween.IsActive()) _tween.Kill();
}

void CardAlbumItem::Init(CardAlbumData* cardAlbumData, std::function<void()> actionCloseCardAlbum,
                         bool isInitInClaimReward) {
    _cardAlbumData = cardAlbumData;
    _actionCloseCardAlbum = std::move(actionCloseCardAlbum);
    _isInitInClaimReward = isInitInClaimReward;
    // Filled in before the redraw, which needs the config to find the reward's sprite.
    if (!cardConfig) cardConfig = CardConfig::Config();
    UpdateDisplay(isInitInClaimReward);
}

void CardAlbumItem::UpdateDisplay(bool isInitInClaimReward) {
    CardAlbumData* album = _cardAlbumData;
    if (!album) return;
    const CardSetData& set = album->CurrentSet();
    // The set's name is a term: the player reads it in the game's language.
    if (txtName) txtName->SetText(platform::LocalizationManager::Instance().GetTranslation(set.albumName));
    const Reward& reward = album->GetReward();
    std::string rewardSprite;
    // The picture changes only if the lookup succeeds; otherwise the former sprite stays.
    if (rewardPick && cardConfig && cardConfig->cardCollectionAlbum.TryGetSpriteReward(reward.type, rewardSprite))
        rewardPick->SetSprite(rewardSprite);
    if (txtRewardPick) txtRewardPick->SetText(card_album_ui::RewardAmountText(reward.type, reward.amount));
    card_album_ui::ShowSetArt(*this, *album, set.imgIcon, cardIconImage.Get(), /*nativeSize=*/true);
    card_album_ui::ShowSetArt(*this, *album, set.cardSetSpriteData.imgPanelName, panelNameImg.Get(), true);

    const int32_t newCards = album->CountNewCard();
    const int32_t owned = album->CountAchieveCard();
    const int32_t total = static_cast<int32_t>(album->CardUnitDatas().size());
    if (txtValueNoti) txtValueNoti->SetText(std::to_string(newCards));
    if (txtFill) txtFill->SetText(std::to_string(owned) + "/" + std::to_string(total));
    // In the claim presentation the mark shows even with no new cards.
    SetShown(groupNotiNew, newCards > 0 || isInitInClaimReward);
    const bool claimed = album->IsClaimed();
    SetShown(imgDone, claimed);
    // The done mark and the progress group exclude each other, so a claimed set shows no bar.
    SetShown(groupProgress, !claimed);
    if (slider) slider->SetValue(TileFraction(owned, total));
}

void CardAlbumItem::Show(std::function<void()> action) {
    // Only the tile made for the claim presentation plays it; any other never calls back.
    if (!_isInitInClaimReward) return;
    // A running animation is stopped first, so two sequences never drive the same scale and bar.
    if (_tween.IsActive()) _tween.Kill();
    SetShown(txtFill, false);
    SetShown(imgDone, false);
    SetShown(groupNotiNew, false);
    SetShown(groupProgress, true);
    platform::Slider* bar = slider.Get();
    if (bar) bar->SetValue(0.f);
    // The tile starts at zero size because the first tween grows it to 1.
    transform().SetLocalScale({0, 0, 0});

    platform::Ref<CardAlbumItem> self(this);
    platform::Sequence sequence = platform::Tweens::Sequence();
    sequence.Append(platform::DOScale(&transform(), 1.f, timeScaleUp).SetEase(platform::Ease::OutBack));
    if (bar) {
        platform::Ref<platform::Slider> barRef(bar);
        sequence.Append(platform::Tweens::To(
            [barRef] { return barRef ? barRef->value() : 1.f; },
            [barRef](float value) {
                if (barRef) barRef->SetValue(value);
            },
            1.f, timeFill));
    } else {
        // Without a bar the same time passes, so the done mark appears at the same moment either
        // way.
        sequence.AppendInterval(timeFill);
    }
    sequence.AppendCallback([self] {
        CardAlbumItem* item = self.Get();
        if (!item) return;
        SetShown(item->groupProgress, false);
        SetShown(item->imgDone, true);
        // Set to zero only now, just before the next tween makes the mark grow.
        if (platform::GameObject* done = item->imgDone.Get()) done->transform().SetLocalScale({0, 0, 0});
    });
    if (platform::GameObject* done = imgDone.Get())
        sequence.Append(platform::DOScale(&done->transform(), 1.f, timeScaleUp));
    else
        sequence.AppendInterval(timeScaleUp);
    // The caller's action runs last, after the done mark has grown, and only if the tile still
    // exists.
    sequence.OnComplete([self, action = std::move(action)] {
        if (self && action) action();
    });
    sequence.SetTarget(this);
    _tween = sequence;
}

void CardAlbumItem::MoveOutEffect(platform::Transform* parent) {
    platform::GameObject* glow = fxBackObj.Get();
    if (!glow || !parent) return;
    // Keeping the world position leaves the glow where it was on screen, and the first sibling
    // place puts it behind the parent's other children.
    glow->transform().SetParent(parent, /*worldPositionStays=*/true);
    glow->transform().SetSiblingIndex(0);
}

void CardAlbumItem::OnClaimReward() {
    CardAlbumData* album = _cardAlbumData;
    // CanClaim is asked again here, so a call for a set that is unfinished or already claimed does
    // nothing.
    if (!album || !album->CanClaim()) return;
    // Claimed before the popup is shown, so the redraw in its callback reads the album after the
    // claim.
    album->Claim("");
    platform::Ref<CardAlbumItem> self(this);
    card_album_ui::ShowSetRewardPopup(*album, [self] {
        if (CardAlbumItem* item = self.Get()) item->UpdateDisplay(false);
    });
}

void CardAlbumItem::OnClickOpen() {
    CardAlbumData* album = _cardAlbumData;
    if (!album) return;
    const CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    // Tracked before the frame lookups, so the click is counted even if the pages cannot open.
    CardAlbumTrackingService::TrackClickSet(config ? &config->cardCollectionAlbum : nullptr, album);
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    CardAlbumPopUpManager* pager = frames->GetFrame<CardAlbumPopUpManager>();
    if (!pager) return;
    // The pager gets its album before it is pushed, so it has its set by the time it appears. This
    // relies on the push showing the same frame that GetFrame returned.
    pager->Init(album);
    frames->Push<CardAlbumPopUpManager>();
    platform::Ref<CardAlbumItem> self(this);
    // Assigned anew on each opening, so the pager reports to the tile that opened it last. The
    // tile redraws first, since counts may have changed in the pages, and then runs its owner's
    // callback.
    pager->onHidden = [self](FrameBase*) {
        CardAlbumItem* item = self.Get();
        if (!item) return;
        item->UpdateDisplay(false);
        if (item->_actionCloseCardAlbum) item->_actionCloseCardAlbum();
    };
}
