#pragma once
// The umbrella missions' main screen: stage buttons, the focused stage's mission rows, one reward
// box per stage, the final reward, the countdown and the help overlay. The service holds the
// rules; the popup orders the claims, the stage changes (a finished stage advances after
// delayTransitionStage, again over stages claimed ahead) and the box and final-reward hand-outs.
// Opened while the event is inactive, it closes at once.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"

class KitButton;
class TimerEvent;
class UmbrellaMissionUI;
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
};

class UmbrellaPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "UmbrellaPopup";
    static void RegisterTemplates();
    static constexpr const char* finalStage = "party_duties_stage_4";
    static constexpr const char* CompleteStageTerm = "THANKSGIVING_COMPLETE_STAGE";
    static constexpr float HelpDelaySeconds = 1.f;
    static constexpr float FinalUnlockSeconds = 1.667f;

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

  private:
    int32_t _currentFocusStageIndex = 0;
    bool _isTransitioning = false;
};
