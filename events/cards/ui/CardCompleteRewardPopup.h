#pragma once
// The popup of the completed collection: its rewards stand in a row (ascending reward type), the
// badge among them as a floating 3D badge; the first Continue clears the row and lets the player
// turn the badge, the second closes. Presentation only: the chain reads the reward list, then
// claims the collection reward, then pushes the popup. One cached instance serves the normal and
// the grand reward; Init fills it anew.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class Animator;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
}  // namespace platform
class BadgeRotateController;
class CardCollectionAlbum;
class CardConfigSO;
class KitButton;
class ProfileConfig;
class RewardItem;

// The glows of one season's look.
struct CardCompleteRewardSeason {
    platform::Ref<platform::GameObject> fxGrand;
    platform::Ref<platform::GameObject> fxNormal;
};

class CardCompleteRewardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardCompleteRewardPopup";
    static constexpr const char* MissingBadgeError =
        "Không tìm thấy badge type tương ứng. Đề nghị kiểm tra lại amount index trong cardCollectionAlbumReward badge";
    static constexpr float TitleScaleSeconds = 0.25f;
    static constexpr float CloudSyncDelaySeconds = 0.2f;
    // Registers the template (idempotent): the title, the reward cells and their places, the
    // badge holder and the two continue buttons.
    static void RegisterTemplate();
    // The title's term: the normal or grand reward, in the old or the new season's look.
    static const char* TitleTerm(bool normalProcess, bool oldSeason);

    CardConfigSO* cardConfig = nullptr;              // CardConfig::Config() when unset
    ProfileConfig* profileConfig = nullptr;          // ProfileConfig::Instance() when unset
    CardCollectionAlbum* cardCollectionAlbum = nullptr;  // the configuration's album when unset
    platform::Ref<platform::Text> title;
    platform::Ref<platform::ParticleSystem> fxStart;
    platform::Ref<KitButton> btnContinue1;
    platform::Ref<KitButton> btnContinue2;
    platform::Ref<platform::GameObject> txtContinue1;
    float timeScaleBtn = 0.5f;
    float timeScaleReward = 0.5f;
    platform::Ref<BadgeRotateController> badgeRotateController;
    platform::Ref<platform::GameObject> rootBadgeFly;
    platform::Ref<platform::RectTransform> rootAnimatorBadge;
    platform::Ref<platform::Animator> badgeAnimator;
    std::vector<platform::Ref<platform::Transform>> listPosRewardItem;
    std::vector<platform::Ref<RewardItem>> rewardItems;
    CardCompleteRewardSeason season1;
    CardCompleteRewardSeason season2;

    // The action run after the popup hides and the collection's reward list (read before the claim).
    void Init(std::function<void()> actionHide, std::vector<Reward> rewards);
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // The badge of the reward list: the amount of its first Badge reward; without one an error and
    // the grand collection badge.
    BadgeType GetBadgeTypeReward() const;
    // Rewards shown → the badge alone, turnable → hidden.
    void OnClickContinue1();
    void OnClickContinue2();

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    // The cells in use after the layout, in the order laid out (ascending reward type), with the
    // reward each shows.
    const std::vector<std::pair<RewardItem*, Reward>>& LaidOut() const { return _laidOut; }
    const std::vector<Reward>& Rewards() const { return _rewards; }
    bool IsNormalProcess() const { return _isNormalProcess; }
    bool IsLaidOut() const { return _isLaidOut; }
    // 0: rewards shown, 1: badge shown (second continue), 2: hiding.
    int Stage() const { return _stage; }

  private:
    platform::Routine LayOutAtEndOfFrame();
    void LayOut();
    void KillTweens();
    CardCollectionAlbum* Album() const;

    std::vector<Reward> _rewards;
    std::vector<std::pair<RewardItem*, Reward>> _laidOut;
    platform::Sequence _tween;
    platform::Tween _tweenTitle;
    platform::RoutineHandle _layout;
    std::function<void()> _actionHide;
    bool _isNormalProcess = true;
    bool _isLaidOut = false;
    int _stage = 0;
    KitClickHook hookContinue1_;
    KitClickHook hookContinue2_;
};
