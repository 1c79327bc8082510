#pragma once
// The Thanksgiving event's screen (template "ThanksGivingPopupOptimize"): one dish per stage with
// its progress, the missions of the browsed stage, the final-reward dish, the tutorial panel and
// the countdown. Claiming happens here: a claimable mission card is tapped, its token flies into
// the stage's dish, and a finished stage presents its reward. The rules are the service's.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/seasonal/ThanksGivingService.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/localization/LocalizedText.h"
#include "platform/tween/Tween.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

class KitButton;
class PurchaseSuccessPopup;
class ThanksGivingMissionUI;
class ThanksGivingStageMealUI;
class ThanksGivingStageUI;
class TimerEvent;
namespace platform {
class GameObject;
class ParticleSystem;
class SkeletonGraphic;
}  // namespace platform

class ThanksGivingPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ThanksGivingPopupOptimize";
    static void RegisterTemplates();

    static constexpr const char* OpenEvent = "thanksgiving_event_popup_open";
    static constexpr const char* InfoEvent = "thanksgiving_event_info";
    static constexpr const char* CompleteStageTerm = "THANKSGIVING_COMPLETE_STAGE";
    static constexpr const char* ClaimedDishTerm = "THANKSGIVING_CLAIMED_DISH";
    // The stage buttons' caption: "{[PARAM_0]}" is the stage's number as the player reads it.
    static constexpr const char* StageButtonTerm = "THANKSGIVING_MEAL";
    // The final-reward dish's animations (track 0).
    static constexpr const char* FinalIdleStage2 = "Idle_Stage2";
    static constexpr const char* FinalIdleStage3 = "Idle_Stage3";
    static constexpr const char* FinalUnlock = "Unlock";
    static constexpr const char* FinalFinish = "Finish";
    // Waits of the flows.
    static constexpr float StageRewardDelaySeconds = 1.5f;
    static constexpr float FinalUnlockSeconds = 1.667f;
    static constexpr float StuckRecoveryDelaySeconds = 0.5f;
    static constexpr float CloseFadeSeconds = 0.2f;

    // Whether the card album's season is running now. The card collection sits beside this event
    // and cannot be included from here, so the boot wiring installs the answer; unset, no season
    // runs and the last stage's card packs never hold the presentation's continuation.
    static inline std::function<bool()> cardAlbumInEventProbe;

    // Some reward is a card pack.
    static bool HasCardPackReward(const std::vector<Reward>& rewards);
    // The card configuration exists and its album season is running.
    static bool IsCardAlbumInEvent();

    // ---- template references (one dish, stage widget, button and highlight per stage) ----
    std::vector<platform::Ref<ThanksGivingStageMealUI>> stageMeals;
    std::vector<platform::Ref<ThanksGivingStageUI>> missionStages;
    std::vector<platform::Ref<KitButton>> stageButtons;
    std::vector<platform::Ref<platform::GameObject>> stageButtonSelectedOverlays;
    platform::Ref<platform::SkeletonGraphic> eventFinalRewardSkeletonGraphic;
    platform::Ref<platform::ParticleSystem> eventFinalRewardParticle;
    platform::Ref<platform::ParticleSystem> eventFinalRewardParticle2;
    platform::Ref<KitButton> finalRewardButton;
    platform::Ref<platform::GameObject> tutorial;
    platform::Ref<KitButton> tutorialButton;
    platform::Ref<KitButton> tutorialCloseButton;
    platform::Ref<KitButton> closeButton;
    platform::Ref<platform::GameObject> blocker;
    platform::Ref<TimerEvent> timerEvent;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // Browses to the stage (clamped to the last one): only its mission widget and highlight show.
    void FocusStage(int32_t stageIndex, bool showAnim);
    // Redraws dishes, cards and the final dish from the record; starts the final-reward flow
    // once every stage is finished and its reward is unclaimed.
    void UpdateState();
    // A card of stage stageIndex was claimed: its token flies to that stage's dish, whose fill
    // then grows; a completion of this very stage runs the stage-completed flow.
    void OnClaimMission(int32_t stageIndex, ThanksGivingMissionUI* card);
    void PlayStageCompletedFlow(ThanksGivingService::StageCompletion completion);
    void StartFinalRewardFlow();
    void OnClickFinalReward();
    void OnClickClose();
    void OnClickTutorial();
    void OnClickTutorialClose();
    void OnClickStage(int32_t stageIndex);

    // ---- state, read by the host and tests ----
    int32_t CurrentStageIndex() const { return _currentStageIndex; }
    bool IsFinalRewardFlowRunning() const { return _isFinalRewardFlowRunning; }
    bool HasShownFinalRewardPopup() const { return _hasShownFinalRewardPopup; }
    bool IsBlocked() const;
    // The completion of the last stage-completed flow that presented its reward (empty before).
    const ThanksGivingService::StageCompletion& LastPresentedCompletion() const { return lastPresented_; }
    // How many stage-completed flows have run to their end (the presentation's continuation).
    int32_t CompletedFlows() const { return completedFlows_; }

  private:
    void SetBlocker(bool shown);
    void InitStages();
    platform::Routine StageRewardRoutine(ThanksGivingService::StageCompletion completion);
    platform::Routine FinalRewardRoutine();
    platform::Routine StuckStageRecoveryRoutine();
    // Presents the final reward once per opening, when the grant succeeds with rewards; else
    // releases the flow.
    void TryPresentFinalReward();
    void ReleaseFinalRewardFlow();
    void FinishStageFlow(int32_t stageIndex);
    void SetDishesOpaque();
    ThanksGivingStageMealUI* Meal(int32_t stageIndex) const;
    // Calls off the close still fading and hands back its callers' completion; holdCallback
    // becomes false unless both the fading close and the caller hold the hide callback.
    std::function<void()> TakeCloseFade(bool& holdCallback);

    int32_t _currentStageIndex = 0;
    bool _isFinalRewardFlowRunning = false;
    bool _hasShownFinalRewardPopup = false;
    bool stagesInitialised_ = false;
    // The close button's latch, cleared on each show.
    bool closing_ = false;
    // The base hide after the closing fade; a showing that comes first drops it. A hide during
    // the fade joins it: the completions gathered run once, at its end.
    platform::Tween closeAfterFade_;
    bool closeFading_ = false;
    bool closeHoldCallback_ = false;
    std::function<void()> closeDone_;
    ThanksGivingService::StageCompletion lastPresented_;
    int32_t completedFlows_ = 0;
    std::vector<std::unique_ptr<platform::LocalizedText>> stageButtonTexts_;
    KitClickHook hookClose_, hookTutorial_, hookTutorialClose_, hookFinalReward_;
};

// Presents the event's rewards in the common reward popup, with the avatars and frames among them
// as pictures in its middle row.
class ThanksGivingRewardPopup {
  public:
    static PurchaseSuccessPopup* Show(const std::vector<Reward>& rewards, std::function<void(FrameBase*)> actionHide,
                                      bool overrideCoin, std::function<void()> actionOnFinishSplash,
                                      const std::string& placementClaimCardPack);
};
