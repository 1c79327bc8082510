#pragma once
// One stage of the token collection's list: its number, reward and state. The status is shared
// with both tracks of the season pass's stage rows.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"

class KitButton;
class ResourcesItem;
namespace platform {
class Animator;
class GameObject;
class Image;
class Material;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

class TokenItem : public platform::Behaviour {
  public:
    enum class ItemStatus : int32_t { Lock = 0, CanClaim = 1, Claimed = 2 };
    static constexpr const char* ShakeState = "token_shake";
    // The placement the reward cell shows its reward for (it picks the chest tooltip's grid).
    static constexpr const char* RewardPlacementId = "token_collection";
    static constexpr const char* CollectTooltipTerm = "TOKEN_TOOLTIP_COLLECT";
    static constexpr const char* InspectEvent = "key_collection_inspect";
    static constexpr float DoubleTokenScale = 0.7f;
    static constexpr float CardPackScale = 0.75f;

    // The claimed look (picture and text material) and the open look; a material left unset
    // keeps the text's own.
    std::string spriteLandmark1;
    platform::Ref<platform::Material> presetMaterial1;
    std::string spriteLandmark2;
    platform::Ref<platform::Material> presetMaterial2;
    // Where the amount text of a single booster reward goes.
    platform::Vector2 boosterOverridePos{0.f, 0.f};

    platform::Ref<platform::Image> imgLandmark;
    platform::Ref<platform::Text> txtIndex;
    platform::Ref<platform::GameObject> lockObj;
    platform::Ref<platform::GameObject> tickObj;
    platform::Ref<platform::GameObject> rewardObj;
    platform::Ref<ResourcesItem> resourceItem;
    platform::Ref<platform::RectTransform> anchorTooltip;
    platform::Ref<platform::GameObject> rope;
    platform::Ref<platform::GameObject> bigCoin;
    platform::Ref<KitButton> button;
    platform::Ref<platform::Transform> fxAnchor;
    platform::Ref<platform::Animator> lockAnimator;

    // The card-pack tooltip callback (its anchor and the pack's reward type).
    using ShowToolTipCard = std::function<void(platform::RectTransform*, Reward::Type)>;

    void SetIndex(int32_t stage, bool isLast);
    void InitReward(const RewardPreview& preview, bool isLast, ShowToolTipCard showToolTipCard);
    ItemStatus SetItemStatus(int32_t currentStage);
    ItemStatus CalculateStatus(int32_t currentStage) const;
    void AttachFx(platform::Transform* fx);
    void DetachFx(platform::Transform* fx);
    void RefreshMoreCardPackVisual();
    void ShowTalkBox();

    int32_t StageIndex() const { return stageIndex; }
    ItemStatus CurrentStatus() const { return currentStatus; }
    bool IsLast() const { return _isLast; }
    const RewardPreview& CurrentRewardPreview() const { return currentRewardPreview; }
    // The effect this item carries (none when it carries none).
    platform::Transform* AttachedFx() const { return attachedFx_.Get(); }

    void Awake() override;
    void OnDestroy() override;

  private:
    void ApplyRewardVisual();
    bool IsSingleCardPack() const;

    platform::Ref<platform::Transform> attachedFx_;
    KitClickHook hookButton_;
    int32_t stageIndex = 0;
    ItemStatus currentStatus = ItemStatus::Lock;
    RewardPreview currentRewardPreview;
    ShowToolTipCard _actionShowToolTipCard;
    bool _isLast = false;
};
