#pragma once
// A reward cell: one reward's icon and amount, or a chest standing for a list of rewards. Every
// screen that shows a reward places one; the reward tooltip's grid is made of them too.
//
// The cell is reused reward after reward: its icon and text layout always start again from the
// template's layout, cached once at creation, so repeated SetSingle calls never drift. The three
// animated boosters can show an animated icon (from the shared pool) in place of the still one.
// A tap on the cell's button, while clickable, runs the click action, else the reward tooltip.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
class BoosterIconAnim;
class CardConfigSO;
class RewardCellMarker;

class ResourcesItem : public platform::Behaviour {
  public:
    // ---- set on the template; every part may be absent ----
    bool isClickable = false;
    platform::Ref<platform::Button> button;
    // The icon image; without one the icon rectangle alone (iconRectTransform) is laid out.
    platform::Ref<platform::Image> iconImage;
    platform::Ref<platform::RectTransform> iconRectTransform;
    platform::Ref<platform::Text> amountText;
    // The amount text's rectangle when the text has none of its own.
    platform::Ref<platform::RectTransform> amountTextRectTransform;
    platform::Ref<platform::GameObject> notiCardPack;
    platform::Ref<RewardCellMarker> stampCardMarker;

    std::string coinsSprite, moreCoinsSprite;
    std::string heartTimeSprite, addSlotSprite, cleanSprite, magicBoxSprite, addBoxSprite;
    // The event-token sprite of this placement.
    std::string optionalSprite;
    // Fallback sprites of the seven card packs.
    std::string CASilverSprite, CAAmethystSprite, CARainbowSprite, CABrozenSprite, CAEmeraldSprite, CARubySprite,
        CCAGoldSprite;
    std::string nightmareDoubleTokenSprite;
    float nightmareDoubleTokenIconScale = 0.87f;
    // The card configuration; the asset "Configs/CardConfigSO" when not set.
    platform::Ref<CardConfigSO> cardConfig;
    // Chest icons by level: element 0 for Level1 up to element 4 for Level5.
    std::vector<std::string> chestSprites;
    bool setNativeSizeChest = false;
    platform::Vector2 chestPositionOffset{0.f, 0.f};
    // Moves the amount text right of the three boosters' icons.
    bool isApplyOffsetForBooster = true;
    bool playBoosterAnimation = false;
    // Invoked at the end of every SetSingle.
    std::function<void()> OnSetResourceItem;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows a preview for the placement id. A chest clears the stamp marker and shows the chest
    // (Custom: takes its rewards only); any other preview shows its first reward with SetSingle
    // (scale on every axis, not moved up, not small). A non-chest preview without a reward is
    // refused with an error and leaves the cell as it was.
    void Set(const RewardPreview& preview, const std::string& id, bool setNativeSize = false,
             bool useMoreCoin = false, float scale = 1.f);

    // Shows one reward: sprite and amount text by type, layout from the cached template layout.
    void SetSingle(Reward::Type type, int32_t amount, platform::Vector3 scale, bool isMoveUp = false,
                   bool setNativeSize = false, bool useMoreCoin = false, bool isSmallSize = false);
    void SetSingle(Reward::Type type, int32_t amount, float scale = 1.f, bool isMoveUp = false,
                   bool setNativeSize = false, bool useMoreCoin = false, bool isSmallSize = false) {
        SetSingle(type, amount, platform::Vector3{scale, scale, scale}, isMoveUp, setNativeSize, useMoreCoin,
                  isSmallSize);
    }
    // The chest icon of the preview's level, moved by chestPositionOffset (each call adds it
    // again), with the chest's rewards and no amount.
    void SetChest(const RewardPreview& preview);
    // The chest's rewards and no amount; the icon is left as it is.
    void SetChestRewards(const RewardPreview& preview);
    // A sprite of the caller's at native size; refreshes leave it until the next SetSingle or chest.
    // The amount shows as "x<amount>" unless amount < 1 or showAmount is false.
    void OverrideItem(const std::string& sprite, int32_t amount, bool showAmount = true);
    void ForceSetIcon(const std::string& sprite, bool setNativeSize = false);

    // The reward tooltip: by placement id for a chest, the collect text otherwise.
    void ShowTooltip();
    void ShowTooltip(const std::string& content);
    void ShowTooltip(const std::string& content, float width);
    // What the tooltip points at: the button's object, else the icon's, else the cell's own.
    platform::GameObject* TooltipPivot();

    void SetClickAction(std::function<void()> action) { onClick_ = std::move(action); }
    void SetClickable(bool clickable) { isClickable = clickable; }
    // Enables or disables the button (and its kit button); nothing without a button.
    void SetEnableButton(bool enabled);
    // The button's click, while clickable: the click action, else the tooltip.
    void OnClick();

    void SetPlayBoosterAnimation(bool play);
    // The animated icon goes back to the shared pool; the still icon shows again.
    void ReleaseBoosterAnimation();
    // The badge when there is one, else the cell itself.
    platform::Transform* GetCardPackTooltipRoot();
    // Shows the card-pack sprite again (card configuration first), for a single card-pack reward
    // whose icon is not forced.
    void RefreshCardPackIcon();

    // ---- layout setters: each acts on one element, nothing when it is missing ----
    void SetIconPos(platform::Vector2 position);
    void SetIconSize(platform::Vector2 size);  // the icon's local scale (x, y, 0)
    void SetTextPos(platform::Vector2 position);
    void SetAmountTextPosX(float x);
    void SetAmountTextPosY(float y);
    void OverrideSize(platform::Vector2 factor);  // the icon size, component by component
    void SetAlpha(float alpha);
    void SetTextColor(platform::Color color);
    void SetIconColor(platform::Color color);
    void HideNotiCardPack();
    void SetPosNotiCardPack(platform::Vector2 position);

    bool IsChest() const { return isChest_; }
    const std::vector<Reward>& Rewards() const { return rewards_; }
    // The placement id of the last Set.
    const std::string& EventId() const { return eventId_; }
    platform::GameObject* NotiCardPack() const { return notiCardPack.Get(); }
    bool PlayBoosterAnimation() const { return playBoosterAnimation; }
    BoosterIconAnim* ActiveBoosterAnim() const { return activeBoosterAnim_.Get(); }
    bool IsForcedIcon() const { return isForcedIcon_; }

    platform::RectTransform* IconRectTransform() const;
    platform::RectTransform* AmountTextRectTransform() const;

    // The last single reward shown.
    struct Shown {
        Reward::Type type = Reward::Type::Coins;
        int32_t amount = 0;
        platform::Vector3 scale{1.f, 1.f, 1.f};
        bool isMoveUp = false;
        bool setNativeSize = false;
        bool useMoreCoin = false;
        bool isSmallSize = false;
    };
    const Shown& GetShown() const { return shown_; }
    Reward::Type LastType() const { return shown_.type; }
    // A single reward is shown (a chest clears it).
    bool HasShown() const { return hasShown_; }
    // Makes another cell show the same reward (a copy rebuilt from the template starts empty).
    void CopyShownTo(ResourcesItem& other) const;

  private:
    void CacheLayout();
    void SetIconSprite(const std::string& sprite);
    std::string CardPackSprite(Reward::Type type);
    void ApplySprite(Reward::Type type, int32_t amount, bool useMoreCoin);
    void RefreshBoosterAnimation(Reward::Type type);
    void ForgetSingle();
    void TakeChestRewards(const RewardPreview& preview);
    void OnCardPackFlagChanged(bool);

    Shown shown_;
    bool hasShown_ = false;
    bool isForcedIcon_ = false;
    bool isChest_ = false;
    std::vector<Reward> rewards_;
    std::string eventId_;
    std::function<void()> onClick_;
    platform::Ref<platform::Button> hooked_;
    bool listening_ = false;

    bool hasCachedLayout_ = false;
    platform::Vector2 originalRewardPos_{0.f, 0.f};
    platform::Vector2 originalRewardSize_{0.f, 0.f};
    platform::Vector2 originalTextPos_{0.f, 0.f};

    platform::Ref<BoosterIconAnim> activeBoosterAnim_;
    bool boosterAnimHidIcon_ = false;
};
