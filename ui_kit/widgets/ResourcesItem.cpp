/*
 * Fills a reward cell from a single reward, a chest or a sprite of the caller's, and keeps that
 * content right while the cell is reused. SetSingle does most of the work: it records the reward,
 * picks a sprite by type, rebuilds the layout from positions cached once, then starts or drops the
 * animated icon. The recorded reward lets a card-pack change, an animation switch or a copy to
 * another cell act later without the caller. Chests clear that record and forced icons set a flag
 * beside it, so such later refreshes leave their picture alone. CacheLayout has to run before
 * anything moves the icon or text.
 */
#include "ui_kit/widgets/ResourcesItem.h"

#include <algorithm>
#include <string>

#include "player_data/record/ProfileTypes.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/rewards/RewardAmountText.h"
#include "ui_kit/widgets/BoosterIconAnim.h"
#include "ui_kit/widgets/CardPackLook.h"
#include "ui_kit/widgets/RewardCellMarks.h"
#include "ui_kit/widgets/RewardSprites.h"

namespace {

using T = Reward::Type;

// Used for the text offset in SetSingle; which types have an animated icon is asked of
// BoosterIconAnimConfig instead.
bool IsBooster(T type) { return type == T::AddSlot || type == T::Clean || type == T::MagicBox; }

// The picture of a reward its feature owns, registered at boot; false when the feature has none.
bool FeatureSprite(T type, int32_t amount, std::string& sprite) {
    // Two tests before the call: the type may have no entry at all, and an entry may hold no
    // function.
    const RewardSprites::ByTypeEntry* entry = RewardSprites::ByType().Find(static_cast<int32_t>(type));
    return entry && *entry && (*entry)(amount, sprite);
}

}  // namespace

// The button is remembered in hooked_ so that OnDestroy takes the listener off the same button,
// even if the public button field was pointed elsewhere in between.
void ResourcesItem::Awake() {
    if (platform::Button* target = button.Get()) {
        target->onClick.AddListener(this, &ResourcesItem::OnClick);
        hooked_ = target;
    }
    // Read here, before any reward is laid out, the positions are the template's own.
    CacheLayout();
}

// listening_ keeps the handler from being added twice. The refresh at the end catches a card-pack
// change that happened while the cell was disabled and not listening.
void ResourcesItem::OnEnable() {
    if (!listening_) {
        CardPackLook::Changed.Add(this, &ResourcesItem::OnCardPackFlagChanged);
        listening_ = true;
    }
    RefreshCardPackIcon();
}

void ResourcesItem::OnDisable() {
    if (listening_) CardPackLook::Changed.Remove(this, &ResourcesItem::OnCardPackFlagChanged);
    listening_ = false;
}

void ResourcesItem::OnDestroy() {
    if (platform::Button* target = hooked_.Get()) target->onClick.RemoveListener(this, &ResourcesItem::OnClick);
    hooked_.Reset();
    // The animated icon is a child of the icon and goes with the cell.
    activeBoosterAnim_.Reset();
}

// The image's own rectangle wins over iconRectTransform, so size and position changes land on the
// object that carries the sprite. Null when the cell has neither, which callers test for.
platform::RectTransform* ResourcesItem::IconRectTransform() const {
    if (platform::Image* image = iconImage.Get()) return image->rectTransform();
    return iconRectTransform.Get();
}

platform::RectTransform* ResourcesItem::AmountTextRectTransform() const {
    if (platform::Text* text = amountText.Get())
        if (auto* rect = text->GetComponent<platform::RectTransform>()) return rect;
    return amountTextRectTransform.Get();
}

// Runs once, from Awake or from the first SetSingle if that comes sooner. The flag is set before
// the parts are looked up, so a part that is absent now keeps zeros for good. A second read would
// take an already shifted layout as the template's, and offsets would pile up.
void ResourcesItem::CacheLayout() {
    if (hasCachedLayout_) return;
    hasCachedLayout_ = true;
    if (platform::RectTransform* icon = IconRectTransform()) {
        originalRewardPos_ = icon->anchoredPosition();
        originalRewardSize_ = icon->sizeDelta();
    }
    if (platform::RectTransform* text = AmountTextRectTransform()) originalTextPos_ = text->anchoredPosition();
}

// ---- single rewards ----

void ResourcesItem::Set(const RewardPreview& preview, const std::string& id, bool setNativeSize, bool useMoreCoin,
                        float scale) {
    if (!preview.IsChest()) {
        const Reward* first = preview.Primary();
        if (!first) {
            platform::Debug::LogError("[ResourcesItem] a preview without rewards for " + id +
                                      ": the cell is left as it was");
            return;
        }
        // Written only after the empty preview was turned away, so a refused call keeps the
        // previous id along with the previous picture.
        eventId_ = id;
        isChest_ = false;
        SetSingle(first->type, first->amount, platform::Vector3{scale, scale, scale}, false, setNativeSize,
                  useMoreCoin, false);
        return;
    }
    eventId_ = id;
    isChest_ = true;
    if (RewardCellMarker* marker = stampCardMarker.Get()) marker->Clear();
    if (preview.chestType == ChestType::Custom)
        SetChestRewards(preview);
    else
        SetChest(preview);
}

// The order matters: sprite first, then cached position and size, then native size, then per-type
// corrections, and the text last because its height depends on the final icon size.
void ResourcesItem::SetSingle(Reward::Type type, int32_t amount, platform::Vector3 scale, bool isMoveUp,
                              bool setNativeSize, bool useMoreCoin, bool isSmallSize) {
    CacheLayout();
    // Recorded with all its arguments, so CopyShownTo can repeat the call and RefreshCardPackIcon
    // knows whether to restore the native size.
    shown_ = Shown{type, amount, scale, isMoveUp, setNativeSize, useMoreCoin, isSmallSize};
    hasShown_ = true;
    isForcedIcon_ = false;
    isChest_ = false;
    rewards_.clear();

    ApplySprite(type, amount, useMoreCoin);

    if (platform::GameObject* badge = notiCardPack.Get()) badge->SetActive(RewardAmountText::IsRewardCardPack(type));
    // A marker that comes back is configured for every type, not just card packs, so one used for
    // an earlier pack hears of the new reward.
    if (RewardCellMarker* marker = RewardCellMarkerMakers::EnsureStampCardMarker(
            stampCardMarker, gameObject(), RewardAmountText::IsRewardCardPack(type)))
        marker->Configure(type);

    platform::RectTransform* icon = IconRectTransform();
    if (icon) {
        // Undoes what the previous reward, a chest offset or a layout setter did to the icon. A
        // cached size of zero, as when there was no icon at caching time, is not written.
        icon->SetAnchoredPosition(originalRewardPos_);
        if (originalRewardSize_ != platform::Vector2{0.f, 0.f}) icon->SetSizeDelta(originalRewardSize_);
    }
    // Needs the new sprite in place and replaces the size just restored.
    if (setNativeSize)
        if (platform::Image* image = iconImage.Get()) image->SetNativeSize();
    // Shrinks the size set just above: with a cached height of 100 and the default factor 0.87 the
    // token is 87 high, and 87 again on the next call, since the size was restored first.
    if (type == T::NightmareDoubleToken && icon) icon->SetSizeDelta(icon->sizeDelta() * nightmareDoubleTokenIconScale);

    platform::Text* text = amountText.Get();
    // Avatars and frames show no amount. For other types the text object is switched on again,
    // which also brings it back after a chest hid it.
    const bool hideAmount = type == T::Avatar || type == T::Frame;
    if (text) {
        text->gameObject().SetActive(!hideAmount);
        if (!hideAmount) text->SetText(RewardAmountText::FormatAmount(type, amount));
    }

    platform::RectTransform* textRect = AmountTextRectTransform();
    if (isApplyOffsetForBooster && textRect) {
        // An absolute x, not a shift: a booster at normal size puts the text at 25, a small
        // booster or any other type at 0. With isApplyOffsetForBooster off, the text's x is left
        // untouched.
        const float x = !isSmallSize && IsBooster(type) ? 25.f : 0.f;
        textRect->SetAnchoredPosition({x, textRect->anchoredPosition().y});
    }
    if (icon) {
        // Of the cached position only x survives; y becomes 25 when moved up and 0 otherwise. A
        // small cell takes nine tenths of the scale asked for, so 1 becomes 0.9.
        icon->SetAnchoredPosition({icon->anchoredPosition().x, isMoveUp ? 25.f : 0.f});
        icon->SetLocalScale(isSmallSize ? scale * 0.9f : scale);
    }
    if (textRect) {
        // The text follows the icon's height by a twentieth of it, less 5: a height of 100 leaves
        // it at the cached y, 160 raises it by 3. The height is the size delta, so the local scale
        // set above plays no part. Starting from the cached y keeps repeated calls from adding up.
        const float iconHeight = icon ? icon->sizeDelta().y : 0.f;
        textRect->SetAnchoredPosition({textRect->anchoredPosition().x, originalTextPos_.y + iconHeight * 0.1f * 0.5f - 5.f});
    }

    // Also entered with the switch off while an animated icon is still held, so that it gets
    // released. It comes after the layout because the animation is fitted to the icon.
    if (playBoosterAnimation || activeBoosterAnim_) RefreshBoosterAnimation(type);
    if (OnSetResourceItem) OnSetResourceItem();
}

void ResourcesItem::SetIconSprite(const std::string& sprite) {
    if (platform::Image* image = iconImage.Get()) image->SetSprite(sprite);
}

// Looks in three steps: the cell's own configuration or else the shared one, then the active icon
// for that configuration, then the template's fallback sprite. An active icon that is refused or
// comes back empty falls through to the fallback. Nothing is stored, so asking again after a flag
// change gives the current picture.
std::string ResourcesItem::CardPackSprite(Reward::Type type) {
    CardConfigSO* config = cardConfig.Get();
    if (!config && CardPackLook::cards) config = CardPackLook::cards();
    std::string sprite;
    if (config && CardPackLook::activeIcon && CardPackLook::activeIcon(config, type, sprite) && !sprite.empty())
        return sprite;
    switch (type) {
        case T::CASilver: return CASilverSprite;
        case T::CAAmethyst: return CAAmethystSprite;
        case T::CARainbow: return CARainbowSprite;
        case T::CABronze: return CABrozenSprite;
        case T::CAEmerald: return CAEmeraldSprite;
        case T::CARuby: return CARubySprite;
        case T::CAGold: return CCAGoldSprite;
        default: return {};
    }
}

void ResourcesItem::ApplySprite(Reward::Type type, int32_t amount, bool useMoreCoin) {
    switch (type) {
        case T::Coins: SetIconSprite(useMoreCoin ? moreCoinsSprite : coinsSprite); return;
        case T::HeartTime: SetIconSprite(heartTimeSprite); return;
        case T::AddSlot: SetIconSprite(addSlotSprite); return;
        case T::Clean: SetIconSprite(cleanSprite); return;
        case T::MagicBox: SetIconSprite(magicBoxSprite); return;
        case T::Event: SetIconSprite(optionalSprite); return;
        case T::AddBoxTime: SetIconSprite(addBoxSprite); return;
        case T::NightmareDoubleToken: SetIconSprite(nightmareDoubleTokenSprite); return;
        // The features own these pictures: the ads' tickets and no-ads time, the key collection's
        // double keys, the profile's avatars and frames.
        case T::RvTicket:
        case T::NoAdTime:
        case T::DoubleToken:
        case T::Avatar:
        case T::Frame: {
            std::string sprite;
            // When the feature supplies no picture, the image keeps the sprite it has.
            if (FeatureSprite(type, amount, sprite)) SetIconSprite(sprite);
            return;
        }
        default:
            if (RewardAmountText::IsRewardCardPack(type)) SetIconSprite(CardPackSprite(type));
            // NoAd, HeartBonus, Star, Badge and Unknown keep the sprite the image has.
            return;
    }
}

// Goes through the other cell's SetSingle, so that cell uses its own sprites, cached layout and
// callback. A forced icon is not carried over: the copy shows the recorded reward's sprite.
void ResourcesItem::CopyShownTo(ResourcesItem& other) const {
    if (!hasShown_) return;
    other.SetSingle(shown_.type, shown_.amount, shown_.scale, shown_.isMoveUp, shown_.setNativeSize,
                    shown_.useMoreCoin, shown_.isSmallSize);
}

// ---- chests and forced icons ----

void ResourcesItem::ForgetSingle() {
    // Without this, a later card-pack change or animation switch would draw the old reward over
    // the chest. shown_ itself keeps its values, so LastType still answers with the last single
    // reward. Releasing the animation turns the still icon back on for the chest to use.
    hasShown_ = false;
    isForcedIcon_ = false;
    ReleaseBoosterAnimation();
}

void ResourcesItem::TakeChestRewards(const RewardPreview& preview) {
    isChest_ = true;
    // The list is copied, so the cell does not depend on the preview afterwards; a preview without
    // a list gives an empty one.
    rewards_ = preview.rewards ? *preview.rewards : std::vector<Reward>{};
    if (platform::Text* text = amountText.Get()) text->gameObject().SetActive(false);
}

void ResourcesItem::SetChest(const RewardPreview& preview) {
    ForgetSingle();
    TakeChestRewards(preview);
    // Chest types count from 1 and the sprites from 0: type value 3 takes element 2 and needs at
    // least three sprites. A value of 0 gives -1 and ends in the error branch, after which the
    // native size and the offset still apply.
    const int index = static_cast<int>(preview.chestType) - 1;
    if (index >= 0 && index < static_cast<int>(chestSprites.size())) {
        SetIconSprite(chestSprites[static_cast<size_t>(index)]);
    } else {
        platform::Debug::LogError("[ResourcesItem] no chest sprite for chest level " +
                                  std::to_string(static_cast<int>(preview.chestType)) + ": the icon is left");
    }
    if (setNativeSizeChest)
        if (platform::Image* image = iconImage.Get()) image->SetNativeSize();
    if (platform::RectTransform* icon = IconRectTransform())
        icon->SetAnchoredPosition(icon->anchoredPosition() + chestPositionOffset);
}

void ResourcesItem::SetChestRewards(const RewardPreview& preview) {
    ForgetSingle();
    TakeChestRewards(preview);
}

void ResourcesItem::OverrideItem(const std::string& sprite, int32_t amount, bool showAmount) {
    // The recorded reward stays, but the flag stops RefreshCardPackIcon and
    // SetPlayBoosterAnimation from replacing the caller's sprite.
    isForcedIcon_ = true;
    ReleaseBoosterAnimation();
    if (RewardCellMarker* marker = stampCardMarker.Get()) marker->Clear();
    if (platform::Image* image = iconImage.Get()) {
        image->SetSprite(sprite);
        image->SetNativeSize();
    }
    if (platform::Text* text = amountText.Get()) {
        // An amount of 3 reads "x3"; 0 or a negative amount hides the text even when showAmount is
        // true.
        const bool shown = showAmount && amount >= 1;
        text->SetText(shown ? "x" + std::to_string(amount) : std::string());
        text->gameObject().SetActive(shown);
    }
}

// Unlike OverrideItem, leaves the amount text and the stamp marker as they are.
void ResourcesItem::ForceSetIcon(const std::string& sprite, bool setNativeSize) {
    isForcedIcon_ = true;
    ReleaseBoosterAnimation();
    if (platform::Image* image = iconImage.Get()) {
        image->SetSprite(sprite);
        if (setNativeSize) image->SetNativeSize();
    }
}

void ResourcesItem::RefreshCardPackIcon() {
    if (!hasShown_ || isForcedIcon_ || !RewardAmountText::IsRewardCardPack(shown_.type)) return;
    SetIconSprite(CardPackSprite(shown_.type));
    // The new sprite may differ in size from the old one, so a reward shown at native size is
    // measured again.
    if (shown_.setNativeSize)
        if (platform::Image* image = iconImage.Get()) image->SetNativeSize();
}

// The flag's value is not needed: CardPackSprite looks the current picture up afresh.
void ResourcesItem::OnCardPackFlagChanged(bool) { RefreshCardPackIcon(); }

// ---- animated booster icons ----

void ResourcesItem::SetPlayBoosterAnimation(bool play) {
    if (play == playBoosterAnimation) return;
    playBoosterAnimation = play;
    if (!play) {
        ReleaseBoosterAnimation();
        return;
    }
    // A chest or a forced icon gets no animation here; the switch takes effect with the next
    // SetSingle.
    if (hasShown_ && !isForcedIcon_) RefreshBoosterAnimation(shown_.type);
}

void ResourcesItem::RefreshBoosterAnimation(Reward::Type type) {
    platform::Image* icon = iconImage.Get();
    if (!playBoosterAnimation || !BoosterIconAnimConfig::IsAnimatedType(type) || !icon) {
        ReleaseBoosterAnimation();
        return;
    }
    BoosterIconAnim* anim = activeBoosterAnim_.Get();
    // An animation of the same type already under this icon is kept and only fitted again.
    // Anything else goes back to the pool before a new one is taken, so the cell holds one at
    // most.
    if (!anim || anim->Type() != type || anim->transform().parent() != &icon->transform()) {
        ReleaseBoosterAnimation();
        anim = BoosterIconAnimPool::Shared().Get(type, &icon->transform());
        // Without an animated icon the still one stays.
        if (!anim) return;
        activeBoosterAnim_ = anim;
    }
    // Repeated for a kept animation too, because the icon's size or alpha may have changed since.
    BoosterIconAnimLayout::FitToIcon(*anim, *icon);
    anim->SetAlpha(icon->color().a);
    // The still image is hidden, and the hiding remembered, only if it was showing. An icon
    // disabled by someone else thus stays disabled when the animation is released.
    if (icon->enabled()) {
        icon->SetEnabled(false);
        boosterAnimHidIcon_ = true;
    }
}

// May be called with no animation held: it then changes nothing. Clearing boosterAnimHidIcon_
// makes sure the icon is turned back on once per hiding.
void ResourcesItem::ReleaseBoosterAnimation() {
    if (BoosterIconAnim* anim = activeBoosterAnim_.Get()) BoosterIconAnimPool::Shared().Release(anim);
    activeBoosterAnim_.Reset();
    if (boosterAnimHidIcon_) {
        if (platform::Image* icon = iconImage.Get()) icon->SetEnabled(true);
        boosterAnimHidIcon_ = false;
    }
}

// ---- clicks ----

platform::GameObject* ResourcesItem::TooltipPivot() {
    if (platform::Button* target = button.Get()) return &target->gameObject();
    if (platform::RectTransform* icon = IconRectTransform()) return &icon->gameObject();
    return &gameObject();
}

void ResourcesItem::SetEnableButton(bool enabled) {
    platform::Button* target = button.Get();
    if (!target) return;
    target->SetInteractable(enabled);
    if (auto* kit = target->GetComponent<KitButton>()) kit->SetEnabled(enabled);
}

void ResourcesItem::OnClick() {
    // Read at each tap while the listener stays attached, so SetClickable works at once without
    // hooking the button again.
    if (!isClickable) return;
    if (onClick_)
        onClick_();
    else
        ShowTooltip();
}

platform::Transform* ResourcesItem::GetCardPackTooltipRoot() {
    if (platform::GameObject* badge = notiCardPack.Get()) return &badge->transform();
    return &transform();
}

// ---- layout setters ----

void ResourcesItem::SetIconPos(platform::Vector2 position) {
    // Lasts until the next SetSingle, which sets the icon's position anew.
    if (auto* rect = IconRectTransform()) rect->SetAnchoredPosition(position);
}

void ResourcesItem::SetIconSize(platform::Vector2 size) {
    if (auto* rect = IconRectTransform()) rect->SetLocalScale(platform::Vector3{size.x, size.y, 0.f});
}

void ResourcesItem::SetTextPos(platform::Vector2 position) {
    if (auto* rect = AmountTextRectTransform()) rect->SetAnchoredPosition(position);
}

void ResourcesItem::SetAmountTextPosX(float x) {
    if (auto* rect = AmountTextRectTransform()) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

void ResourcesItem::SetAmountTextPosY(float y) {
    if (auto* rect = AmountTextRectTransform()) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void ResourcesItem::OverrideSize(platform::Vector2 factor) {
    // Multiplies the present size, so calls compound: 100 by 0.5 twice gives 25.
    if (auto* rect = IconRectTransform()) rect->SetSizeDelta(rect->sizeDelta() * factor);
}

void ResourcesItem::SetAlpha(float alpha) {
    if (platform::Image* icon = iconImage.Get()) {
        platform::Color color = icon->color();
        color.a = alpha;
        icon->SetColor(color);
    }
    if (platform::Text* text = amountText.Get()) {
        platform::Color color = text->color();
        color.a = alpha;
        text->SetColor(color);
    }
    // While an animated icon runs the still image is disabled, so the animation needs the alpha
    // itself. The image gets it too, and RefreshBoosterAnimation reads it from there for a later
    // animation.
    if (BoosterIconAnim* anim = activeBoosterAnim_.Get()) anim->SetAlpha(alpha);
}

void ResourcesItem::SetTextColor(platform::Color color) {
    if (platform::Text* text = amountText.Get()) text->SetColor(color);
}

void ResourcesItem::SetIconColor(platform::Color color) {
    if (platform::Image* icon = iconImage.Get()) icon->SetColor(color);
}

void ResourcesItem::HideNotiCardPack() {
    // Holds until the next SetSingle, which shows or hides the badge by reward type.
    if (platform::GameObject* badge = notiCardPack.Get()) badge->SetActive(false);
}

void ResourcesItem::SetPosNotiCardPack(platform::Vector2 position) {
    // SetSingle does not lay out the badge, so this position stays from reward to reward.
    if (platform::GameObject* badge = notiCardPack.Get())
        if (auto* rect = badge->GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition(position);
}
