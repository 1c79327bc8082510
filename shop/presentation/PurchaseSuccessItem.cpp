/*
 * Turns a reward type and quantity into a picture and an amount text, and decides whether the item
 * is visible at all. Both Init forms go through SetVisual, which sends card packs to
 * TrySetCardPackVisual and puts the template picture back for the rest; Init may then swap in an
 * event token. The template's sprite and size are remembered once, before the first swap, because
 * later showings and ResetVisual return to them. Row layout is kept apart: SetSharedRowLayout has
 * its own remembered defaults.
 */
#include "shop/presentation/PurchaseSuccessItem.h"

#include "ui_kit/rewards/RewardAmountText.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeName.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/presentation/PurchaseSuccessScreenHooks.h"
#include "ui_kit/widgets/EventTokenIcon.h"
#include "ui_kit/widgets/RewardCellMarks.h"

namespace {
// The key collection's item keeps its template picture; every other event shows its token.
constexpr const char* kKeyCollectionEventId = "token_collection";

// Used in log texts only; a type without a case is written as its number.
std::string RewardTypeName(Reward::Type type) {
    switch (type) {
        case Reward::Type::CASilver: return "CASilver";
        case Reward::Type::CAAmethyst: return "CAAmethyst";
        case Reward::Type::CARainbow: return "CARainbow";
        case Reward::Type::CABronze: return "CABronze";
        case Reward::Type::CAEmerald: return "CAEmerald";
        case Reward::Type::CARuby: return "CARuby";
        case Reward::Type::CAGold: return "CAGold";
        default: return std::to_string(static_cast<int32_t>(type));
    }
}
}  // namespace

void PurchaseSuccessItem::Awake() {
    moreCardPackIcon_ = platform::Ref<CardPackPictureBadge>(GetComponentInChildren<CardPackPictureBadge>(true));
    // The item says itself when a pack is shown; the flag's own event would redraw packs that are
    // not on show.
    if (auto* icon = moreCardPackIcon_.Get()) icon->SetListenToMoreCardPackEvent(false);
    RememberDefaults();
}

void PurchaseSuccessItem::RememberDefaults() {
    // At creation; an item whose picture was wired after it woke remembers it at its first use.
    if (remembered_) return;
    auto* image = imgIcon.Get();
    if (!image) return;
    // Set only once a picture exists, so a call without one leaves the next call free to try
    // again. After that it stays set; otherwise a reward's sprite would be stored as the
    // template's.
    remembered_ = true;
    originalSprite_ = image->sprite();
    if (auto* rect = image->rectTransform()) originalSize_ = rect->sizeDelta();
}

CardPackPictureBadge* PurchaseSuccessItem::MoreCardPackIcon() const { return moreCardPackIcon_.Get(); }

void PurchaseSuccessItem::SetVisual(Reward::Type rewardType, int32_t quantity, bool prepareForAnim) {
    RememberDefaults();
    shownType_ = rewardType;
    shownQuantity_ = quantity;
    hasReward_ = quantity > 0;
    platform::GameObject* markerHost = visualRoot ? &visualRoot.Get()->gameObject() : &gameObject();
    if (auto* marker = RewardCellMarkerMakers::EnsureStampCardMarker(
            stampCardMarker, *markerHost, quantity > 0 && RewardAmountText::IsRewardCardPack(rewardType))) {
        if (quantity < 1)
            marker->Clear();
        else
            marker->Configure(rewardType);
    }
    gameObject().SetActive(hasReward_);

    // TrySetCardPackVisual may still overrule the quantity: a pack of 3 without a sprite ends with
    // hasReward_ false and the object off, while shownQuantity_ stays 3.
    if (hasReward_ && RewardAmountText::IsRewardCardPack(rewardType)) {
        hasReward_ = TrySetCardPackVisual(rewardType);
    } else {
        if (auto* icon = moreCardPackIcon_.Get()) icon->Clear();
        RestoreOriginalIcon();
    }
    gameObject().SetActive(hasReward_);
    if (!hasReward_) return;

    if (auto* text = txtQuantity.Get()) {
        // A frame is a picture, not a count: its amount is the frame's number.
        const bool showAmount = rewardType != Reward::Type::Frame;
        text->gameObject().SetActive(showAmount);
        if (showAmount) text->SetText(RewardAmountText::FormatAmount(rewardType, quantity));
    }
    // Reached only by a shown item; one hidden above keeps the scale it had.
    if (prepareForAnim) VisualTarget().SetLocalScale({0, 0, 0});
}

bool PurchaseSuccessItem::TrySetCardPackVisual(Reward::Type rewardType) {
    RestoreOriginalIcon();
    using Screens = PurchaseSuccessScreenHooks;
    CardConfigSO* config = cardConfig.Get();
    // The item's own config goes first, the screen hook's second. Config and hook can both be
    // missing, which leaves the fallback name as the only source.
    if (!config && Screens::cards) config = Screens::cards();
    std::string sprite;
    bool found = false;
    // Without a picture component nothing can be found, so the pack is reported missing and the
    // item hides.
    if (imgIcon.Get()) {
        if (config && Screens::cardPackSprite) found = Screens::cardPackSprite(config, rewardType, sprite);
        if (!found && !cardPackFallbackSprite.empty()) {
            sprite = cardPackFallbackSprite;
            found = true;
            platform::Debug::LogWarning("Purchase success item is using the fallback sprite for card pack " +
                                        RewardTypeName(rewardType));
        }
    }
    if (!found) {
        platform::Debug::LogWarning("Purchase success item is missing the sprite for card pack " +
                                    RewardTypeName(rewardType));
        return false;
    }
    imgIcon->SetSprite(sprite);
    // Follows SetSprite, since the badge is given the image that now shows the pack.
    if (auto* icon = moreCardPackIcon_.Get()) icon->Init(imgIcon.Get(), rewardType);
    return true;
}

void PurchaseSuccessItem::Init(Reward::Type rewardType, int32_t quantity, const std::string& eventId) {
    SetVisual(rewardType, quantity, true);
    // After SetVisual, which puts the template picture back for every non-pack reward: the token
    // set first would be undone by it.
    if (!hasReward_ || rewardType != Reward::Type::Event || eventId == kKeyCollectionEventId) return;
    auto* image = imgIcon.Get();
    if (!image) return;
    std::string token;
    // The token pictures live on one scene object; a scene without it keeps the template picture.
    if (auto* icons = EventTokenIcon::Find()) token = icons->GetIcon(eventId);
    if (token.empty()) {
        platform::Debug::LogWarning("Purchase success item has no token icon for event " + eventId);
        return;
    }
    image->SetSprite(token);
    // The token's own size replaces the template's; the next RestoreOriginalIcon sets the old size
    // back.
    image->SetNativeSize();
}

void PurchaseSuccessItem::Init(Reward::Type rewardType, int32_t quantity) { SetVisual(rewardType, quantity, true); }

void PurchaseSuccessItem::RestoreOriginalIcon() {
    auto* image = imgIcon.Get();
    if (!image) return;
    image->SetSprite(originalSprite_);
    // A size of (0, 0) is also what an item holds before anything was remembered, so it is not
    // applied; the picture would collapse.
    if (originalSize_.x != 0.f || originalSize_.y != 0.f) {
        if (auto* rect = image->rectTransform()) rect->SetSizeDelta(originalSize_);
    }
}

void PurchaseSuccessItem::ResetVisual() {
    RememberDefaults();
    hasReward_ = false;
    shownType_ = Reward::Type::Coins;
    shownQuantity_ = 0;
    StopLoopFx();
    // The burst may still sit under the popup after a pop-out; the next showing needs it back
    // under the item.
    RestorePopFxParent();
    if (auto* icon = moreCardPackIcon_.Get()) icon->Clear();
    if (auto* marker = stampCardMarker.Get()) marker->Clear();
    RestoreOriginalIcon();
    if (auto* text = txtQuantity.Get()) {
        text->gameObject().SetActive(true);
        text->SetText("");
    }
    // Active again although hasReward_ is false: the next SetVisual decides about showing it.
    gameObject().SetActive(true);
}

void PurchaseSuccessItem::SetSharedRowLayout(bool shared) {
    auto* image = imgIcon.Get();
    if (!image) return;
    auto* iconRect = image->rectTransform();
    auto* textRect = txtQuantity.Get() ? txtQuantity->rectTransform() : nullptr;
    // Recorded at the first call, before anything is moved. Both branches start from these values,
    // so repeated calls do not add up.
    if (!hasDefaultSharedRowState_) {
        hasDefaultSharedRowState_ = true;
        defaultIconScale_ = image->transform().localScale();
        if (iconRect) defaultIconPos_ = iconRect->anchoredPosition();
        if (textRect) defaultTextPos_ = textRect->anchoredPosition();
    }
    if (!shared) {
        image->transform().SetLocalScale(defaultIconScale_);
        if (iconRect) iconRect->SetAnchoredPosition(defaultIconPos_);
        if (textRect) textRect->SetAnchoredPosition(defaultTextPos_);
        return;
    }
    image->transform().SetLocalScale(defaultIconScale_ * SharedRowCardIconScale);
    // The pack's amount text goes level with the other items' texts; the picture moves with it.
    const float dy = textRect ? RewardItemTextY - defaultTextPos_.y : 0.f;
    // With a default text height of -120, dy is -88 + 120 = 32: the text lands on -88 and the
    // picture rises by the same 32. Without a text dy is 0 and the picture only shrinks.
    if (iconRect) iconRect->SetAnchoredPosition({defaultIconPos_.x, defaultIconPos_.y + dy});
    if (textRect) textRect->SetAnchoredPosition({defaultTextPos_.x, defaultTextPos_.y + dy});
}
