#pragma once
// The full-screen frame of a Swamp Quest run: a swamp with eight leaves, one per milestone, the
// player's avatar on the leaf reached, the simulated players in formation on theirs, the level and
// players counters, the grand prize, a bubble over the next leaf (levels still needed and the
// milestone countdown) and a header that tells the run's outcome. It also plays the presentation
// the event hands out after a level or at the end of a run (a jump, half progress of a double
// milestone, the player's final jump, the others' final jump, the lose animation), answers taps on
// the leaves and the prize with tooltips, and runs the in-screen tutorial on a run's first look.
//
// Opened only by the popup launcher, which binds the event and calls Setup before it shows. The
// screen reads the event's state and never writes it, apart from the event's "shown" marks.
// Everything runs on the main thread; all timing is real time, unaffected by the time scale.
// A presentation stuck for AnimWatchdogSeconds is cut off and the screen can be closed again.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/ui/SwampQuestFrame.h"
#include "events/swamp_quest/ui/SwampQuestMainScreenTweens.h"
#include "events/swamp_quest/ui/SwampQuestTooltip.h"
#include "platform/bus/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

class KitButton;
class SwampQuestLeafPath;
class SwampQuestProfileView;
class SwampQuestTimer;
class SwampQuestTutorial;
namespace platform {
class CanvasGroup;
class GameObject;
class Graphic;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

// What a presentation did, told as its sequence ends (the host prints it; tests read it).
struct SwampQuestPresentationReport {
    SwampQuestPresentation mode = SwampQuestPresentation::None;
    // The leaf the presentation went to (the milestone index for None and HalfProgress).
    int32_t toStep = 0;
    // Simulated players that jumped on and that sank.
    int32_t jumped = 0;
    int32_t sunk = 0;
    // The run's winners as the state holds them.
    int32_t winners = 0;
};

class SwampQuestMainScreen : public SwampQuestFrame {
  public:
    static constexpr const char* TemplateName = "SwampQuestMainScreen";
    static constexpr float AnimWatchdogSeconds = 15.f;
    static constexpr int32_t LevelTotal = 8;
    static constexpr const char* BubbleLevelTerm = "SWAMP_QUEST_LEVEL_BUBBLE";
    static constexpr const char* BubbleParamDone = "{[PARAM_0]}";
    static constexpr const char* BubbleParamRequired = "{[PARAM_1]}";
    static constexpr const char* BubbleFallbackFormat = "{0}/{1} Level";
    static constexpr const char* TermPlayers = "SWAMP_QUEST_TUT_1";
    static constexpr const char* TermOneLevel = "SWAMP_QUEST_TUT_2";
    static constexpr const char* TermCoins = "SWAMP_QUEST_TUT_3";
    static constexpr const char* TermTwoLevels = "SWAMP_QUEST_TUT_4";
    static constexpr const char* TermWaiting = "SWAMP_QUEST_WAITING";
    static constexpr int32_t CoinsTarget = -1;
    static constexpr int32_t NoTarget = INT32_MIN;

    // ---- scene references (set on the template; each may be missing) ----
    platform::Ref<KitButton> btnInfo;
    // A full-screen continue button: a tap anywhere closes the screen.
    platform::Ref<KitButton> maskBtn;
    platform::Ref<platform::Text> txtLevel;
    platform::Ref<platform::Text> txtPlayer;
    platform::Ref<platform::Text> txtGrandPrize;
    // Header variants; exactly one is active.
    platform::Ref<platform::GameObject> txtSubTitle;
    platform::Ref<platform::GameObject> txtFailed;
    platform::Ref<platform::GameObject> txtNextStep;
    platform::Ref<platform::GameObject> txtSuccess;
    platform::Ref<platform::ParticleSystem> collectFx;
    // The board (start area, leaves, formation, simulated players' avatar template).
    platform::Ref<SwampQuestLeafPath> path;
    platform::Ref<platform::Transform> profileRoot;
    platform::Ref<SwampQuestProfileView> userProfile;
    platform::Ref<platform::RectTransform> timerBubble;
    platform::Ref<platform::Text> txtBubbleLevel;
    platform::Ref<platform::Text> txtTimer;
    platform::Ref<SwampQuestTimer> timer;
    platform::Ref<platform::Transform> clockIcon;
    // Counts to the end of the run while a player who finished waits for the others.
    platform::Ref<SwampQuestTimer> eventTimer;
    platform::Ref<SwampQuestTutorial> tutorial;
    platform::Ref<SwampQuestTooltip> tooltip;
    platform::Ref<platform::Graphic> bigCoins;
    // Frame template for the player's avatar when the player wears the default frame.
    std::string userDefaultFrameOverride;
    // The jump, sink and counter tweens and their tuning; made in Awake when the template left it.
    std::unique_ptr<SwampQuestMainScreenTweens> tweens;

    // ---- tuning ----
    platform::Color timerLoseColor{1.f, 0.25f, 0.25f, 1.f};
    platform::Vector2 timerBubbleOffset{0.f, 160.f};
    float timerBubbleFadeDuration = 0.25f;
    float timerBubbleHiddenScale = 0.6f;
    float botJumpStagger = 0.05f;
    float leafShrinkDuration = 0.3f;
    float clockShakeAngle = 20.f;
    float clockShakeDuration = 0.5f;
    int clockShakeVibrato = 10;
    float clockShakeDelayAfter = 0.1f;
    int previewFromStep = 0;
    platform::Vector2 playersTooltipOffset{-57.6f, 220.f};
    platform::Vector2 leafTooltipOffset{3.5f, 227.f};
    int belowTooltipFromStep = 7;
    platform::Vector2 belowTooltipOffset{8.2f, -243.f};

    // Raised as a presentation's sequence ends (not for None, not when cut off).
    static inline platform::Event<const SwampQuestPresentationReport&> OnPresentationPlayed;

    SwampQuestMainScreen();
    ~SwampQuestMainScreen() override;

    // ================= the screen (SwampQuestMainScreen.cpp) =================
    // Stores the three values and forgets a level-exit action; called before the screen shows.
    void Setup(SwampQuestPresentation mode, std::function<void()> onAnimDone, bool byClick);
    // The level-exit action; the launcher sets it after Setup when it opens the screen on a level exit.
    void SetLevelExit(std::function<void()> onLevelExit);
    SwampQuestPresentation Mode() const { return _mode; }
    bool ByClick() const { return _byClick; }
    const std::function<void()>& PresentationDone() const { return _onAnimDone; }
    const std::function<void()>& LevelExitDone() const { return _onLevelExit; }
    bool ContinueAlwaysShown() const { return static_cast<bool>(_onLevelExit); }
    // The preview counts when set, else the event's, else none.
    std::optional<std::vector<int32_t>> PlayerCounts() const;

    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;
    void OnCloseClicked() override;
    // The periodic refresh: acts at most once per second of real time.
    void Update() override;
    void OnDisable() override;

    // The players value of the counter for a state (index by result and mode, clamped); 0 without counts.
    int32_t PlayersValue(const SwampQuestState& state) const;
    // "SWAMP_QUEST_LEVEL_BUBBLE" (else the template's text) filled with done (clamped into 0..required)
    // and required; "{0}/{1} Level" when the format has neither placeholder.
    std::string BubbleText(int32_t done, int32_t required) const;
    void SetBubbleText(int32_t done, int32_t required);
    void SetLevelText(int32_t value);
    void SetPlayersText(int32_t value);
    void RefreshTexts();
    void ApplyTexts(const SwampQuestState& state);
    void RefreshHeader(const SwampQuestState& state);
    // Used by the previews: the failed header whatever the state.
    void ShowFailedHeader();
    void RefreshMilestones(const SwampQuestState& state);
    bool BubbleAllowed() const;
    void PlaceBubble();
    // Stops the bubble's tweens and shows or hides it; the animated form hands back its tween.
    platform::Tween SetBubbleVisible(bool visible, bool animate);
    bool WillShowTutorial(const SwampQuestState& state) const;
    // LevelsRequired of the state's stage at a milestone index (1 without an event).
    int32_t RequiredAt(const SwampQuestState& state, int32_t milestoneIndex) const;
    // The event's VisibleProfiles of a step (the preview's during a preview); 1 without an event.
    int32_t VisibleAt(int32_t step) const;
    // The screen's count at an index, clamped into the counts; 0 without counts.
    int32_t PlayersAt(int32_t index) const;
    void ShowContinueButton(bool shown);
    void SetCloseInteractable(bool interactable);
    // Stops every routine of the screen (presentation, tooltip opening, leaf shrink, previews).
    void StopRoutines();

    // ---- presentations (SwampQuestMainScreenPresentations.cpp) ----
    // The sequence of the mode for every mode but None (which Play lays out itself).
    platform::Routine PlaySequence(SwampQuestState state);
    platform::Routine WinLevelPop(SwampQuestState state, int32_t step, bool botsJump);
    platform::Routine JumpAll(int32_t toStep, int32_t keepCount, bool userJumps, std::optional<int32_t> playersTo);
    platform::Routine JumpUser(int32_t toStep);
    platform::Routine JumpBotsTo(int32_t toStep, int32_t count);
    platform::Routine LoseAnim(int32_t toStep);
    platform::Routine ShakeClockAndHideBubble();
    platform::Routine SinkBots(int32_t fromIndex, int32_t step, bool withUser);
    platform::Routine ShrinkLeaf(int32_t step);
    // The players counter counting to `to`; none without a players text or counts, or when it
    // already shows `to` (then it is written).
    std::optional<platform::Tween> CountPlayers(int32_t to);
    // The static layout of a state: simulated players at min(milestoneIndex, 7), the player at 8
    // on a won run, else at milestoneIndex.
    void LayoutStatic(const SwampQuestState& state);
    // Developer previews: only while the game plays (else a warning).
    void PreviewJump();
    void PreviewLose();
    platform::Routine PreviewRoutine(int32_t from, int32_t to);
    platform::Routine PreviewLoseRoutine(int32_t from);
    int32_t PreviewSeed() const;
    std::vector<int32_t> PreviewPlayerCounts() const;
    std::function<int32_t(int32_t)> PreviewVisibleProfiles() const;

    // ---- tooltips (SwampQuestMainScreenTooltips.cpp) ----
    void SetupTooltipTargets();
    void AddClick(platform::GameObject& target, std::function<void()> action);
    bool CanShowTooltip() const;
    void OnLeafClicked(int32_t step);
    void OnCoinsClicked();
    bool ToggleSameTarget(int32_t target);
    platform::Vector3 UserAnchor(int32_t step) const;
    void OpenLeafTooltip(int32_t step, SwampQuestTooltip::Kind kind, std::optional<platform::Vector3> anchor,
                         platform::Vector2 offset, const std::string& term, std::optional<std::string> param);
    void OpenTooltip(SwampQuestTooltip::Kind kind, std::optional<platform::Vector3> anchor, platform::Vector2 offset,
                     const std::string& term, std::optional<std::string> param);
    platform::Routine OpenTooltipRoutine(SwampQuestTooltip::Kind kind, std::optional<platform::Vector3> anchor,
                                         platform::Vector2 offset, std::string term,
                                         std::optional<std::string> param);
    void OnTooltipHidden();
    void CloseTooltipImmediate();

    // ---- what tests and the host read ----
    bool IsAnimating() const { return _animating; }
    bool TutorialPending() const { return _tutorialPending; }
    bool ContinuePending() const { return _continuePending; }
    bool ContinueShown() const;
    bool CloseInteractable() const;
    bool BubbleShown() const { return _bubbleShown; }
    int32_t UserStep() const { return _userStep; }
    bool TooltipOpen() const { return _tooltipOpen; }
    int32_t TooltipTarget() const { return _tooltipTarget; }
    bool Previewing() const { return _previewing; }
    const std::string& LevelText() const;
    const std::string& PlayersText() const;
    const std::string& BubbleLevelText() const;
    // The header variant that is active: "subtitle", "failed", "next", "success", or "" for none.
    std::string ActiveHeader() const;

    // The template under the default main-screen name, and the frame art it gives the player.
    static void RegisterTemplates();
    static constexpr const char* UserDefaultFrameTemplate = "SwampQuest/MainUserDefaultFrame";

  private:
    // Tests put the screen straight into a state its show and presentations would leave.
    friend struct SwampQuestMainScreenTestAccess;

    // SwampQuestMainScreen.cpp
    platform::Routine Play(SwampQuestState state);
    void EndPresentation(const SwampQuestState& state);
    bool Watchdog(double now);
    bool AutoLose();
    bool AutoFinish();
    // Stops what runs and plays the (switched) mode from a fresh state.
    void RestartPresentation();
    void StartTutorialIfDue(const SwampQuestState& state);
    void EndTutorialWait();
    void ShowContinueWhenFree();
    platform::Routine LevelExitRoutine(std::function<void()> action);
    void OnInfoClicked();
    // The close is tracked once per showing (the level exit tracks it before its hide).
    void TrackClosed();
    void StopCountSounds();
    std::shared_ptr<SwampQuestState> ObserveState() const;
    // SwampQuestMainScreenPresentations.cpp: what both previews set up; false when refused.
    bool BeginPreview(const char* playModeWarning, const char* name, bool lose);

    // Presentation state.
    SwampQuestPresentation _mode = SwampQuestPresentation::None;
    std::function<void()> _onAnimDone;
    std::function<void()> _onLevelExit;
    bool _byClick = false;
    bool _animating = false;
    double _animatingSince = -1.0;
    double _nextTick = 0.0;
    bool _tutorialPending = false;
    bool _continuePending = false;
    bool _autoLoseOpenStart = false;
    bool _closeTracked = false;
    // The level-exit routine runs: the screen only waits to hide.
    bool _leavingForLevelExit = false;
    int32_t _userStep = 0;
    bool _bubbleShown = false;
    bool _previewing = false;
    bool _previewLose = false;
    std::optional<std::vector<int32_t>> _previewCounts;
    // Visible profiles during a preview.
    std::function<int32_t(int32_t)> _previewVisible;

    // Captured when the screen is first created.
    bool _captured = false;
    platform::Vector3 _bubbleScale{1, 1, 1};
    platform::Ref<platform::CanvasGroup> _bubbleGroup;
    platform::Color _timerColor{1, 1, 1, 1};
    std::string _bubbleLevelFormat;
    platform::Tween _bubbleTween;

    // Tooltip state.
    bool _tooltipOpen = false;
    int32_t _tooltipTarget = NoTarget;
    platform::RoutineHandle _tooltipRoutine;
    bool _closingTooltip = false;
    bool _tooltipTargetsReady = false;

    // The presentation report being filled by the running sequence.
    SwampQuestPresentationReport _report;

    void HookButtons();
    bool _buttonsHooked = false;
};
