#pragma once
// One stage of the token collection's list: its number, reward and state. The status is shared
// with both tracks of the season pass's stage rows.
#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"

class KitButton;
class ResourcesItem;
namespace platform {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

class TokenItem : public platform::Behaviour {
  public:
    enum class ItemStatus : int32_t { Lock = 0, CanClaim = 1, Claimed = 2 };
    static constexpr const char* ShakeState = "token_shake";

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

  private:
    int32_t stageIndex = 0;
    ItemStatus currentStatus = ItemStatus::Lock;
    RewardPreview currentRewardPreview;
    ShowToolTipCard _actionShowToolTipCard;
    bool _isLast = false;
};
