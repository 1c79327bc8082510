#pragma once
// The popup between the home Play button and the level: the level number and its difficulty, a
// talk box with the extra event rewards a hard level gives, and the streak-assist booster with its
// progress (locked below the level where streak assist starts). The first time it shows with
// streak assist available it runs a short introduction that lifts the streak-assist area above a
// dimmer and opens the streak-assist explanation. Play changes the scene to the level; Close
// leaves the player at home. Everything is prepared again on each show.
//
// The art comes later: the template carries the parts and the sprite names, with no artwork behind
// them yet.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace platform {
class Button;
class Canvas;
class Image;
class LocalizationParams;
class LocalizedText;
class Text;
}  // namespace platform
class PreLevelTalkBoxItem;

class PreLevelPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "PreLevelPopup";
    static constexpr const char* LockTerm = "PRELEVEL_LOCK_1";
    static constexpr const char* TalkBoxTerm = "PRELEVEL_TALK_BOX";
    static constexpr const char* TitleTerm = "LEVEL_TITLE";
    static constexpr float LockTooltipSeconds = 3.f;
    // Sorting orders of the introduction: the streak-assist area above everything, the tag above it.
    static constexpr int StreakAssistSortingOrder = 1000;
    static constexpr int TagSortingOrder = 1001;

    platform::Ref<platform::Text> titleText;
    platform::Ref<platform::Image> titleImage;
    // By level mode: Normal, Hard, VeryHard.
    std::array<std::string, 3> titleSprites{"prelevel_title_normal", "prelevel_title_hard",
                                            "prelevel_title_very_hard"};
    platform::Ref<platform::Button> btnPlay;
    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::Button> btnBoosterStreakInfo;
    platform::Ref<platform::Button> boosterStreakInfoLargeBtn;
    // The tag button of the current hard mode, highlighted by the introduction.
    platform::Ref<platform::Button> btnRewardsInfo;
    platform::Ref<platform::GameObject> hardModeIcon;
    platform::Ref<platform::GameObject> superHardModeIcon;
    // Tags are buttons that open the talk box.
    platform::Ref<platform::GameObject> hardModeTag;
    platform::Ref<platform::GameObject> superHardModeTag;
    platform::Ref<platform::GameObject> talkBox;
    platform::Ref<platform::GameObject> talkBoxGroup;
    platform::Ref<platform::Button> btnCloseTalkBox;
    // The talk box's text and the name of its parameter that takes mode + 1.
    platform::Ref<platform::Text> talkBoxText;
    std::string talkBoxTextParamKey = "amount";
    platform::Ref<platform::GameObject> talkBoxItemContainer;
    float talkBoxAnimationDuration = 0.5f;
    platform::Ref<platform::Image> boosterStreakImage;
    platform::Ref<platform::Text> boosterStreakText;
    platform::Ref<platform::Image> boosterStreakProgressFill;
    platform::Ref<platform::Image> boosterStreakProgressBar;
    platform::Ref<platform::GameObject> boosterStreak;
    platform::Ref<platform::Button> btnLockedBoosterStreak;
    platform::Ref<platform::GameObject> lockedOverlay;
    // Carries the LockShake that a tap on the locked area shakes.
    platform::Ref<platform::GameObject> lockedIcon;
    // Opacity of the streak-assist parts while locked.
    float lockedAlpha = 0.6f;
    float animationDuration = 1.f;
    // The introduction: the dimmer, the canvas lifted above it, the tap target, the hand, and the
    // highlight colour of the tag button (taken by the tag's UIColorOverride).
    platform::Ref<platform::Image> tutorialBg;
    platform::Ref<platform::Canvas> streakAssistCanvas;
    platform::Ref<platform::Button> tutorialBtn;
    platform::Ref<platform::GameObject> tutorialHandIcon;
    platform::Color colorOverride{1.f, 0.85f, 0.3f, 1.f};

    PreLevelPopup();
    ~PreLevelPopup() override;

    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // The difficulty parts and the talk box for a level mode (0 Normal, 1 Hard, 2 VeryHard). Any
    // other value throws platform::ArgumentOutOfRangeException naming "levelMode".
    void SetMode(int32_t levelMode);

    void Play();
    void Close();
    void OpenBoosterStreakInfo();
    void OpenLockedBoosterStreakInfo();
    void OpenTalkBoxInfo();
    void CloseTalkBoxInfo();

    // The parameter holder of the talk box's text.
    platform::LocalizationParams* TalkBoxTextParam() const;
    bool AnyThingInRewards() const { return _anyThingInRewards; }
    bool IsTalkBoxAnimating() const { return _isTalkBoxAnimating; }
    bool IsTutorialActive() const { return _tutorialActive; }
    bool IsTutorialRunning() const { return tutorialRoutine_.IsRunning(); }
    size_t TalkBoxItemCount() const { return _talkBoxItems.size(); }

    // The popup's template under TemplateName (idempotent).
    static void RegisterTemplates();

  private:
    void SetLockState(bool locked);
    void SetStreakProgress();
    void ReturnTalkBoxItems();
    platform::Routine RunIntroduction();
    void CompleteTutorialStep() { _tutorialCompleted = true; }
    void ReportFeatureFirstShow();
    void DropSortingLifts();

    bool _tutorialCompleted = false;
    bool _tutorialActive = false;
    // The first show of the feature was reported.
    bool _isClicked = false;
    platform::Ref<platform::Button> _hardTagButton;
    platform::Ref<platform::Button> _superHardTagButton;
    bool _anyThingInRewards = false;
    platform::Sequence _talkBoxSequence;
    bool _isTalkBoxAnimating = false;
    std::deque<platform::Ref<PreLevelTalkBoxItem>> _talkBoxItems;
    std::unique_ptr<platform::LocalizedText> talkBoxLocalized_;
    platform::RoutineHandle tutorialRoutine_;
    // The canvas of the tag lifted by the introduction, and what both canvases had before.
    platform::Ref<platform::Canvas> liftedTagCanvas_;
    // The tag's tint while the introduction highlights it, and the colour it goes back to.
    platform::Tweener tagTint_;
    platform::Color tagRestColor_{1.f, 1.f, 1.f, 1.f};
    bool streakCanvasOverride_ = false;
    int streakCanvasOrder_ = 0;
    bool tagCanvasOverride_ = false;
    int tagCanvasOrder_ = 0;
};
