#pragma once
// The popup of an ended season's leftovers. Init grants everything before anything shows: every
// claimable set and collection reward, and the card stars as as many coins; then it resets the
// season. The popup only presents: a star step (the stars turn into coins on Continue), then a
// reward step (the rewards' cells, the badge when one was won), then Continue hides it and the
// opener's action runs. Without stars it opens on the reward step; with only stars it hides by
// itself after the star step. Continue does nothing while a step animates.
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class GameObject;
}  // namespace platform
class BadgeRotateController;
class CardConfigSO;
class KitButton;
class ProfileConfig;
class RewardItem;

class CardUnclaimRewardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardUnclaimRewardPopup";
    static constexpr int StateStar = 0;
    static constexpr int StateReward = 1;
    static constexpr int StateClosing = 2;
    // Registers the template (idempotent): the title, the two captions, the star cell, the
    // reward cells, the badge holder with its glows, Continue.
    static void RegisterTemplate();
    // The grand badges, shown with the grand glow.
    static bool IsGrandBadge(BadgeType type);

    CardConfigSO* cardConfig = nullptr;      // CardConfig::Config() when unset
    ProfileConfig* profileConfig = nullptr;  // ProfileConfig::Instance() when unset
    platform::Ref<KitButton> btnContinue;
    platform::Ref<platform::GameObject> txtClaimStarToCoin;
    platform::Ref<platform::GameObject> txtClaimReward;
    platform::Ref<platform::GameObject> title;
    std::vector<platform::Ref<RewardItem>> rewardItems;
    platform::Ref<RewardItem> starItem;
    platform::Ref<BadgeRotateController> badgeRotateController;
    platform::Ref<platform::GameObject> fxBadgeNormal;
    platform::Ref<platform::GameObject> fxBadgeGrand;
    float timeScaleStarExchange = 0.5f;
    float timeScaleRewardOther = 0.5f;

    // Grants the ended season's rewards and stars, resets the season and prepares the steps;
    // closeAction runs once, after the popup has hidden. Called before the push.
    void Init(std::function<void()> closeAction);
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // Star step -> reward step -> hide; ignored while animating.
    void OnClickContinue();

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    // 0 star step, 1 reward step, 2 closing.
    int State() const { return _state; }
    bool IsAnimating() const { return _isAnim; }
    const std::vector<Reward>& Rewards() const { return _listReward; }
    int StarAmount() const { return _starAmount; }
    // The index of the badge reward in Rewards(), -1 without one.
    int BadgeRewardIndex() const { return _badgeRewardIndex; }
    BadgeType BadgeRewardType() const { return _badgeRewardType; }

  private:
    CardConfigSO* Config() const;
    void KillTweens();
    void RunStarExchange();
    void RunRewardStep();
    void HideAndClose();

    std::vector<Reward> _listReward;
    int _starAmount = 0;
    int _badgeRewardIndex = -1;
    BadgeType _badgeRewardType = BadgeType::CANormal;
    int _state = StateStar;
    bool _isAnim = false;
    std::function<void()> _closeAction;
    // The cells this Init filled (a cached popup's cells keep their last fill).
    std::vector<bool> _filled;
    platform::Sequence _tweenIntro;
    platform::Sequence _tweenStar;
    platform::Sequence _tweenReward;
    platform::Sequence _tweenCaption;
    KitClickHook hookContinue_;
};
