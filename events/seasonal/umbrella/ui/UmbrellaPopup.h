#pragma once
// The umbrella missions' main screen: stage buttons, the focused stage's mission rows, one reward
// box per stage, the final reward, the countdown and the help overlay. The service holds the
// rules; the popup orders the claims, the stage changes (a finished stage advances after
// delayTransitionStage, again over stages claimed ahead) and the box and final-reward hand-outs.
// Opened while the event is inactive, it closes at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/localization/LocalizedText.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

class KitButton;
class TimerEvent;
class UmbrellaConfigSO;
class UmbrellaMissionUI;
struct UmbrellaPayload;
class UmbrellaStageRewardUI;
namespace platform {
class GameObject;
class ParticleSystem;
class SkeletonGraphic;
}  // namespace platform

// The help overlay: one page, its button closes it.
class UmbrellaTutOverlay : public platform::Behaviour {
  public:
    platform::Ref<KitButton> closeBtn;
    void Awake() override;
    void OnDestroy() override;

  private:
    void Close();
    KitClickHook hookClose_;
};

// What the popup reads of the event and changes in it. An unset entry asks UmbrellaService (and
// UmbrellaConfigSO for the configuration); the popup's ordering is tested apart from the
// service's rules by installing answers of a test's own. Reset() clears them all.
struct UmbrellaPopupSource {
    std::function<bool()> isActive;
    std::function<std::shared_ptr<UmbrellaPayload>()> getPayload;
    std::function<void()> initPayload;
    std::function<void()> savePayload;
    std::function<UmbrellaConfigSO*()> config;
    std::function<float(int32_t)> stageFill;
    std::function<void()> finishStage;
    std::function<void()> claimFinalReward;
    std::function<bool()> isTimeInvalid;

    bool IsActive() const;
    std::shared_ptr<UmbrellaPayload> GetPayload() const;
    void InitPayload() const;
    void SavePayload() const;
    UmbrellaConfigSO* Config() const;
    float StageFill(int32_t stageIndex) const;
    void FinishStage() const;
    void ClaimFinalReward() const;
    // The event's clock guard refuses the device clock (turned back).
    bool IsTimeInvalid() const;
    void Reset() { *this = UmbrellaPopupSource{}; }
};

class UmbrellaPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "UmbrellaPopup";
    static void RegisterTemplates();
    static constexpr const char* finalStage = "party_duties_stage_4";
    static constexpr const char* CompleteStageTerm = "THANKSGIVING_COMPLETE_STAGE";
    static constexpr float HelpDelaySeconds = 1.f;
    static constexpr float FinalUnlockSeconds = 1.667f;
    static constexpr float CloseFadeSeconds = 0.2f;
    static constexpr float RowEntranceStepSeconds = 0.1f;
    // The stage buttons' caption: "{[PARAM_0]}" is the stage's number as the player reads it.
    static constexpr const char* StageButtonTerm = "UMBRELLA_STAGE";
    // The final reward's animations and the boxes' looks set by the popup.
    static constexpr const char* FinalUnlock = "Unlock";
    static constexpr const char* FinalReady = "Ready";
    static constexpr const char* FinalFinish = "Finish";
    static constexpr const char* BoxDone = "Done";
    static constexpr const char* BoxIdle = "Idle";
    static constexpr const char* BoxOpened = "Idle2";

    static inline UmbrellaPopupSource source;

    // A reward hand-out the popup presented: a stage box (its index) or the final reward (-1).
    struct HandOut {
        int32_t stageIndex = -1;
        std::vector<Reward> rewards;
        std::string placement;
    };

    std::vector<platform::Ref<UmbrellaStageRewardUI>> stageRewards;
    platform::Ref<platform::SkeletonGraphic> eventFinalRewardSkeletonGraphic;
    platform::Ref<platform::ParticleSystem> eventFinalRewardParticle;
    platform::Ref<KitButton> finalRewardButton;
    std::vector<platform::Ref<platform::GameObject>> finalRewardReadyFXs;
    std::vector<platform::Ref<UmbrellaMissionUI>> missions;
    std::vector<platform::Ref<KitButton>> stageButtons;
    std::vector<platform::Ref<platform::GameObject>> stageButtonSelectedOverlays;
    platform::Ref<platform::GameObject> tutorial;
    platform::Ref<KitButton> tutorialButton;
    platform::Ref<KitButton> closeButton;
    platform::Ref<platform::GameObject> blocker;
    platform::Ref<TimerEvent> timerEvent;
    float delayTransitionStage = 1.f;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    void Init();
    void FocusStage(int32_t stageIndex, bool showAnim);
    void UpdateState();
    void ShowTut();
    void OnClickFinalReward();
    void OnCloseClicked();
    void OnClaimMission(int32_t stageIndex, int32_t missionIndex);
    void HandleStageClaimClicked(int32_t stageIndex);
    void HandleMissionUpdate(int32_t missionId);
    void HandleStageComplete();
    void UpdateStageProgressUI(int32_t stageIndex, bool animated, std::function<void()> onComplete);

    // ---- state, read by the host and tests ----
    int32_t CurrentFocusStageIndex() const { return _currentFocusStageIndex; }
    bool IsTransitioning() const { return _isTransitioning; }
    bool IsBlocked() const;
    bool IsHelpPending() const { return static_cast<bool>(_helpRoutine); }
    // How many hand-outs were presented, and the last one.
    int32_t HandOuts() const { return handOuts_; }
    const HandOut& LastHandOut() const { return lastHandOut_; }
    // How many stages this popup finished, and the index of the last one.
    int32_t FinishedStages() const { return finishedStages_; }
    int32_t LastFinishedStage() const { return lastFinishedStage_; }

  private:
    void SetBlocker(bool shown);
    void ProceedAnalytics();
    std::shared_ptr<UmbrellaPayload> EnsurePopupPayload();
    bool AllStagesFinished(const UmbrellaPayload* payload) const;
    UmbrellaStageRewardUI* Box(int32_t stageIndex) const;
    void Subscribe(bool on);
    void OnStageButton(int32_t stageIndex);
    void AfterClaimFill(int32_t stageIndex);
    void StartAutoTransition();
    // After a hand-out's presentation: the waiting card packs, the refresh, and (a box's) the
    // blocker.
    void AfterPresentation(bool releaseBlocker);
    // Grants and presents a hand-out; cont runs once the presentation has hidden (at once when
    // none could be shown).
    void Present(HandOut handOut, std::function<void()> cont);
    platform::Routine HelpRoutine();
    platform::Routine AutoTransitionRoutine();
    platform::Routine FinalRewardRoutine();
    platform::Routine StageClaimRoutine(int32_t stageIndex);

    int32_t _currentFocusStageIndex = 0;
    bool _isTransitioning = false;
    platform::RoutineHandle _helpRoutine;
    platform::RoutineHandle finalRoutine_;
    // A stage the service refused to finish (its clock turned back) in this showing: it is not
    // retried until the next showing, so the popup does not stay blocked in a loop.
    int32_t stalledStage_ = -1;
    bool subscribed_ = false;
    bool closing_ = false;
    bool initialised_ = false;
    int32_t handOuts_ = 0;
    HandOut lastHandOut_;
    int32_t finishedStages_ = 0;
    int32_t lastFinishedStage_ = -1;
    std::vector<std::unique_ptr<platform::LocalizedText>> stageButtonTexts_;
    KitClickHook hookClose_, hookTutorial_, hookFinalReward_;
};
