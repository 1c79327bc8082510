#pragma once
// The win-streak board: a vertical track from the start marker up through one star per milestone
// of the active strategy to the final-prize chest, with the fish standing for the player's streak.
// One template is built for the largest strategy; every opening lays it out for the active one
// (and undoes the last layout first), presets the bars to the streak the board showed last, then
// animates to the current streak: a rise fills bars and turns reached milestones claimable, a fall
// drops the fish back onto its checkpoint. Close, Play and Info are ignored while an animation
// holds the input lock. One cached instance serves every showing of either theme's template.
//
// The shell (opening, tutorial, scrolling, buttons, claim) is in WinStreakPopup.cpp, the layout
// pass in WinStreakPopupLayout.cpp, the progression in WinStreakPopupProgression.cpp and the two
// templates in WinStreakPopupTemplates.cpp.
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Graphic;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace platform
class KitButton;
class LevelHome;
class WinStreakCheckPoints;
class WinStreakFish;
class WinStreakIndicator;
class WinStreakManager;
class WinStreakStar;

class WinStreakPopup : public FrameBase {
  public:
    // Both templates ("WinStreakPopup" and "WinStreakHalloweenPopup") carry this class.
    static void RegisterTemplates();

    // ---- template references (any may be absent: what needs it is skipped) ----
    std::vector<platform::Ref<platform::Transform>> targets;          // 0: start; j: milestone j - 1
    std::vector<platform::Ref<WinStreakStar>> milestoneStars;         // indexed like targets
    std::vector<platform::Ref<platform::Image>> progressionBars;      // bar i: target i → i + 1
    std::vector<platform::Ref<WinStreakCheckPoints>> checkPoints;     // each names its target index
    std::vector<platform::Ref<platform::GameObject>> chestGraphics;   // parallel to chestShadows
    std::vector<platform::Ref<platform::GameObject>> chestShadows;
    platform::Ref<platform::GameObject> bigPriceObj;
    platform::Ref<WinStreakStar> bigPriceStar;
    std::vector<platform::Ref<platform::Transform>> boardArtContainers;
    std::vector<platform::Ref<platform::Transform>> boardArtPieces;
    platform::Ref<platform::RectTransform> boardTrack;
    platform::Ref<platform::ScrollRect> scroller;
    platform::Ref<platform::Transform> targetPoint;
    platform::Ref<WinStreakFish> fish;
    platform::Ref<platform::Transform> fishPreferAnchor;
    platform::Ref<platform::Graphic> shadowObject;
    platform::Ref<WinStreakIndicator> progressionIndicator;
    platform::Ref<platform::Text> txtProgressionIndicator;
    platform::Ref<platform::GameObject> blocker;
    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnStartPlay;
    platform::Ref<KitButton> btnInfo;

    // ---- settings of the shell ----
    float tutorialInitialDelay = 1.f;
    float tutorialTooltipShowTime = 0.6f;
    float tutorialScrollDuration = 2.f;
    float scrollDuration = 0.4f;
    platform::Ease scrollEase = platform::Ease::OutCubic;
    float fishPreferLerpRange = 1000.f;

    // ---- settings of the progression ----
    platform::AnimationCurve forwardProgressCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::AnimationCurve backwardProgressCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float goUpBaseTime = 3.f;
    float goDownBaseTime = 1.f;
    float goDownAdditionTime = 1.f;
    float goDownGroundPlayTime = 0.5f;
    int maxLoop = 3;
    float checkPointFishOffset = 0.f;
    platform::AnimationCurve checkPointFishOffsetInCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::AnimationCurve checkPointFishOffsetOutCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    platform::AnimationCurve fishShadowCurve = platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float shadowDistance = 200.f;
    platform::AnimationCurve indicatorXCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);

    // ---- lifecycle and the shell (WinStreakPopup.cpp) ----
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // The opening sequence; both arguments are ignored (the base show always plays).
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void OnClickClose();
    void OnClickStartPlay();
    void OnClickInfo();
    void SetProgressionInputLock(bool locked);
    bool IsProgressionInputLocked() const { return _isProgressionAnimating; }
    bool ClickedInfo() const { return _clickedInfo; }
    // Openings so far, and the streaks the last one animated between (read as it opened).
    int OpeningCount() const { return openingCount_; }
    int OpenedFromStreak() const { return openedFrom_; }
    int OpenedToStreak() const { return openedTo_; }
    // From the opening until its progression routine has ended (the tutorial included).
    bool IsOpeningRunning() const { return openingRunning_; }

    // The scroll tween to target index, or none (no targets, index outside [0, ActiveTargetCount),
    // a missing target, target point, scroll view, content or viewport rectangle). A duration of
    // 0 or less means scrollDuration; no ease means scrollEase.
    platform::Tween ScrollTo(int index, float durationOverride = 0.f,
                             std::optional<platform::Ease> easeOverride = std::nullopt);
    platform::Tween ScrollTo(platform::Vector3 worldPoint, float durationOverride = 0.f);
    void ScrollToInstant(platform::Vector3 worldPoint);
    // The content-space point scroll-follow keeps at the target point's height.
    platform::Vector3 GetFishPreferPosition() const;
    void UpdateScrollFollowFish();
    void UpdateScrollFromGlobalProgress(float globalProgress);

    // The tutorial: the prize pulse with its tooltip, then the scroll down to the start.
    platform::Routine RunTutorialFlow();
    // A star's claim completion: ClaimReward with the star's real index, waited for.
    platform::Routine OnClaimed(WinStreakStar* star);

    // The home flow's pause and resume on the win-streak start step (the unlock popup's Play
    // pauses it, the board's Close resumes it); nothing when the flow is elsewhere.
    static void PauseFlowOnStartStep();
    static void ResumeFlowOnStartStep();

    // ---- layout (WinStreakPopupLayout.cpp) ----
    int ActiveMilestoneCount() const;
    int ActiveTargetCount() const;
    int ActiveStarCount() const;
    bool HasValidProgressionSetup() const { return ActiveMilestoneCount() > 0; }
    WinStreakStar* ActiveBigPriceStar() const;
    void ConfigureActiveMilestoneVisuals();
    bool IsStrategyCheckpoint(int targetIndex) const;
    // The height of a world point above the content rectangle's bottom edge, in content space.
    float ContentHeightOf(platform::Vector3 worldPoint) const;

    // ---- progression (WinStreakPopupProgression.cpp) ----
    // The routine of one opening; showTut runs the tutorial first.
    platform::Routine UpdateMilestonesProgression(bool showTut);
    void ResetAndPresetBars(int prevIndex, int prevStreak, float prevProgress);
    void SetupCheckPoints();
    void UpdateProgressionIndicator(float t, float globalProgress, int prev, int cur);
    platform::Vector3 GetVirtualIndicatorWorldPositionFromGlobal(float globalProgress) const;
    void CheckAndUnlockClaimableMilestones(bool& flag, bool instant);
    void OpenCheckpoint(int id);
    void CheckCloseCheckpointOnForwardCross(float globalProgress);
    bool IsCheckPoint(float t) const;
    // The global progress of the previous (or the current) streak: milestones reached plus the
    // fraction along the next bar.
    float PreviousGlobalProgress() const;
    float CurrentGlobalProgress() const;
    void ApplyGlobalProgressVisual(float globalProgress);
    void ApplyScrollProgressFromT(float t, bool forward);
    void CheckPlayPopEffect(float globalProgress, float previousGlobalProgress);
    float GetCheckPointFishOffset(float globalProgress) const;
    // Rise and fall durations with the current settings; milestonesMoved is |end − start|.
    float RiseDuration(float milestonesMoved) const;
    float FallDuration(float milestonesMoved) const;
    // The duration multiplier: half the milestones moved, halves to even, within 1 and maxLoop.
    int LoopFactor(float milestonesMoved) const;
    // Nearest whole number, halves to even.
    static int Nearest(float x);

    float GlobalProgressDrawn() const { return _globalProgress; }
    int OpenCheckpointIndex() const { return _currentCheckPointIndex; }

    // The manager the board reads (WinStreakManager::Find() unless a test sets one).
    WinStreakManager* manager = nullptr;
    WinStreakManager* Manager() const;

  private:
    friend class WinStreakPopupTestAccess;

    // Shell.
    void InitStars();
    void PresetOpening();
    void OnShowCompleted();
    platform::Tween ScrollContentBy(float deltaY, float duration, platform::Ease ease);
    platform::RectTransform* ContentRect() const;
    platform::RectTransform* ViewportRect() const;
    // How far the content moves for a world point to reach the target point's height (needs the
    // target point).
    float DeltaToTargetPoint(const platform::RectTransform& viewport, platform::Vector3 worldPoint) const;
    // Moves the content at once so the world point sits at the target point's height.
    void PlaceContentAt(platform::ScrollRect& scroll, platform::RectTransform& content,
                        const platform::RectTransform& viewport, platform::Vector3 worldPoint);
    platform::Routine RunOpening(bool showTut);

    // Layout.
    void ConfigureFinalPrize();
    void ConfigureBoardTrim();
    void TrimBoardTrack(platform::Vector3 shift);
    platform::GameObject* ShadowOfChest(platform::GameObject* chest) const;
    void HideChest(platform::GameObject* chest);
    std::vector<platform::Transform*> EnumerateBoardArt() const;
    float ArtBottom(platform::Transform& piece) const;

    // Progression.
    platform::Routine RiseCourse(float start, float end, float duration, int prev, int cur);
    platform::Routine FallCourse(float start, float end, float duration, int prev, int cur);
    void SetupScrollForProgression(float end);
    void FinishProgression();

    // Shell state.
    bool _isProgressionAnimating = false;
    bool _clickedInfo = false;
    platform::Tween _scrollTween;
    platform::Ref<LevelHome> _levelHome;
    KitClickHook hookClose_;
    KitClickHook hookPlay_;
    KitClickHook hookInfo_;
    platform::RoutineHandle progression_;
    int openingCount_ = 0;
    int openedFrom_ = 0;
    int openedTo_ = 0;
    bool openingRunning_ = false;

    // Layout state.
    struct TrimmedArt {
        platform::Ref<platform::Transform> piece;
        platform::Vector3 localPosition;
        bool wasActive = false;
    };
    std::vector<TrimmedArt> _trimmedBoardArt;
    std::vector<std::pair<platform::Ref<platform::Transform>, platform::Vector3>> _trimmedTrackPositions;
    std::optional<platform::Vector2> initialContentSize_;
    std::optional<platform::Vector2> initialTrackSize_;
    std::optional<platform::Vector3> initialBigPriceLocal_;
    std::optional<platform::Vector3> initialBigPriceShadowLocal_;
    std::vector<platform::Ref<platform::GameObject>> _hiddenChestObjects;
    platform::Ref<WinStreakStar> _activeBigPriceStar;

    // Progression state.
    float _globalProgress = 0.f;
    int _currentCheckPointIndex = -1;
    platform::Vector2 _scrollFromPos{0, 0};
    platform::Vector2 _scrollToPos{0, 0};
    platform::Vector3 shadowInitialScale_{1, 1, 1};
    float shadowInitialAlpha_ = 1.f;
};
