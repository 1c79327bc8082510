#pragma once
// The popup that closes a won normal level. By the time the level flow pushes it the win is
// recorded (level advanced, hooks run, the interstitial shown); the popup celebrates, gives back
// the heart the level's first tap took, shows the level's coin reward, offers to multiply it by
// watching a rewarded advertisement (a swinging arrow over a bar of five multipliers, or a fixed
// x2), flies the coins into the coin bar and then loads the next level in place (up to level 9,
// while no forced popup waits) or returns to "Home".
//
// The instance is cached by the popup framework and initialised again for each win.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/events/LevelModeType.h"
#include "level_flow/outcome/WinRewardedCoinUiResolver.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"

namespace platform {
class Button;
class RectTransform;
class SkeletonGraphic;
class Text;
class Transform;
}  // namespace platform

class ResourcesBar;
class UIRotateAndScaleLoop;

// The arrow's swing over the multiplier bar: back and forth between -range and +range along x,
// at constant speed. Enabled while the arrow moves; stopping it leaves the arrow where it is.
class WinArrowSwing : public platform::Behaviour {
  public:
    platform::Ref<platform::RectTransform> rect;
    float range = 300.f;
    // Seconds from one end to the other.
    float halfPeriod = 0.8f;

    void Update() override;

  private:
    float phase_ = 0.f;  // 0..2: 0 left end, 1 right end, back to 0 at 2
};

// The popup's animated background: a skeletal animation loaded from the layout's background
// template under `parent`. Without one the start animation lasts 0 s.
class WinPopupBackground : public platform::Behaviour {
  public:
    static constexpr const char* StartAnimation = "Start";
    static constexpr const char* LoopAnimation = "Loop";

    platform::Ref<platform::Transform> parent;
    platform::Ref<platform::SkeletonGraphic> skeletonGraphic;

    // Loads the background when created.
    void Awake() override;
    // Plays "Start" once; answers its duration in seconds (0 without an animation).
    float PlayStart();
    // Plays "Loop", repeated.
    void PlayLoop();
    // Back to the first frame of "Start": tracks cleared, no blending.
    void ResetAnimation();
};

class WinPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "WinPopup";
    static constexpr const char* LevelWinPlacement = "level_win";
    static constexpr const char* LevelWinMultiCoinPlacement = "level_win_multi_coin";
    static constexpr const char* NoMoreFreeUseTerm = "NO_MORE_FREE_USE";
    static constexpr float GrayTooltipSeconds = 3.f;
    static constexpr int NextCoinIcons = 5;
    static constexpr int AdsCoinIcons = 10;
    static constexpr float LastCoinDelay = 0.3f;
    static constexpr float AdsGuardSeconds = 1.f;
    // Levels up to this one follow one another without the home screen.
    static constexpr int32_t LastInPlaceLevel = 9;
    // The light rays behind the coins won: a slow turn and a gentle breath.
    static constexpr float ShineSize = 360.f;
    static constexpr float ShineDegreesPerSecond = 45.f;
    static constexpr float ShineMinScale = 1.f;
    static constexpr float ShineMaxScale = 1.15f;
    static constexpr float ShineScaleSpeed = 0.3f;
    // One pass of the celebration burst (the WinVFX skeleton's "animation").
    static constexpr float CelebrationSeconds = 1.5f;

    // ---- set on the template ----
    platform::Ref<platform::Button> btnNext;
    platform::Ref<platform::GameObject> btnAdsContainer;
    platform::Ref<platform::Button> btnNextAds;
    platform::Ref<platform::Button> btnAdsGray;
    platform::Ref<platform::Text> txtCoin;
    platform::Ref<platform::Text> txtMultiCoin;
    platform::Ref<platform::Text> txtMultiCoinGray;
    platform::Ref<platform::RectTransform> rectArrow;
    platform::Ref<WinArrowSwing> animatorArrow;
    platform::Ref<ResourcesBar> coinBar;
    platform::Ref<platform::GameObject> objContentGroup;
    platform::Ref<platform::GameObject> objfConfetti;
    platform::Ref<platform::GameObject> objWinVFX;
    platform::Ref<platform::RectTransform> btnContainer;
    float posYBtnContainerLow = -771.f;
    float posYBtnContainerHigh = -590.f;
    float posYBtnContainerFixedX2 = -590.f;
    platform::Ref<platform::GameObject> multiBar;
    // The five multiplier labels, left to right.
    std::vector<platform::Ref<platform::Text>> listTranTxtMultiply;
    platform::Ref<WinPopupBackground> wpBackground;
    // The rays behind the coins won (under the content group).
    platform::Ref<UIRotateAndScaleLoop> shine;

    // Registers the popup's template (and the background's) unless already registered.
    static void RegisterTemplates();

    // Binds the buttons and attaches the ticket label to the advertisement button.
    void Awake() override;
    void Update() override;

    // Called by the level flow right after the push.
    void Init(LevelModeType levelModeType, int32_t realCurrentLevel);
    // The framework's show, then a win of the won level in the analytics record and one more win
    // in the player's same-result streak.
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // ---- buttons ----
    void OnNext();
    void OnNextAds();
    void OnAdsGray();

    // ---- advertisement layout ----
    void CheckToShowX2();
    WinRewardedCoinUiState ResolveRewardedCoinUi() const;
    // Rewarded ads may be offered now and the player's level is above "level_show_reward_endgame".
    static bool PassBaseGate();

    // ---- pure rules ----
    // The zone under the arrow's local x: below -230 zone 0, -80 zone 1, 80 zone 2, 230 zone 3,
    // else zone 4.
    static int ZoneOfArrow(float localX);
    // Base reward (below 1 means 20) times the level mode's factor.
    static int32_t ComputeWinReward(int32_t baseReward, LevelModeType mode);
    // multiplier x reward rounded to the nearest integer, halves to even; clamped to the coin range.
    static int32_t ComputeMultipliedReward(float multiplier, int32_t reward);
    // Equal within a relative millionth (and at least eight times the smallest float).
    static bool SameMultiplier(float a, float b);

    // ---- state, for the flow and tests ----
    int32_t WinReward() const { return _winReward; }
    float MultiReward() const { return _multiReward; }
    int32_t MultipliedReward() const { return ComputeMultipliedReward(_multiReward, _winReward); }
    const std::vector<float>& Multipliers() const { return _rwCoinMultipliers; }
    int32_t MultOption() const { return _rwCoinMultOption; }
    bool UseFixedMultiplier() const { return _useFixedMultiplier; }
    bool IsClicked() const { return _isClicked; }
    LevelModeType Mode() const { return _levelModeType; }
    int32_t RealLevel() const { return _realCurrentLevel; }
    // The coins this showing granted (0 until a reward was taken).
    int32_t GrantedCoins() const { return grantedCoins_; }

  private:
    void ReadMultipliers();
    void SetArrowMoving(bool moving);
    void SetCelebrationShown(bool shown);
    void OnRewardedResult(bool completed);
    // Grants the coins and flies `icons` coin icons from `from` into the coin bar; leaves the
    // popup after the last.
    void GrantAndFly(int32_t coins, const std::string& placement, int icons, platform::GameObject* from);
    void CallbackWin();
    void BounceLabel(int zone);
    platform::Routine ShowAnimation();
    platform::Routine WinVibration();
    platform::Routine ClearClickedAfter(float seconds);

    LevelModeType _levelModeType = LevelModeType::Normal;
    int32_t _realCurrentLevel = 0;
    int32_t _winReward = 20;
    float _multiReward = 2.f;
    std::vector<float> _rwCoinMultipliers{2.f, 3.f, 5.f, 3.f, 2.f};
    int32_t _rwCoinMultOption = 0;
    bool _useFixedMultiplier = false;
    bool _isClicked = false;
    // A reward of this showing was granted. The tap guard clears 1 s after an advertisement
    // starts (so a cancelled one does not lock the popup); this flag keeps a late tap or a late
    // advertisement result from granting a second time.
    bool rewardTaken_ = false;
    int32_t grantedCoins_ = 0;
    platform::RoutineHandle showRoutine_;
    platform::RoutineHandle vibrationRoutine_;
    platform::RoutineHandle clearClickRoutine_;
};
