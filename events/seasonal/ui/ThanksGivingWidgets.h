#pragma once
// The Thanksgiving screen's widgets: a mission card, a stage's list of cards, and a stage's dish.
// They only ask the service and draw; the popup (ThanksGivingPopup) runs the flows between them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/seasonal/ThanksGivingService.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class SkeletonGraphic;
class Text;
class Transform;
}  // namespace platform

// One mission of a stage: its title and icon, its progress, and its state (normal, claimable,
// completed). A tap claims it when claimable, else explains why not.
class ThanksGivingMissionUI : public platform::Behaviour {
  public:
    static constexpr const char* MissionEventPrefix = "thanksgiving_event_mission_";
    static constexpr const char* LockedStageTerm = "THANKSGIVING_LOCKED_STAGE";
    static constexpr const char* ClaimedDishTerm = "THANKSGIVING_CLAIMED_DISH";
    static constexpr float OpenStartScale = 0.8f;
    static constexpr float OpenSeconds = 0.3f;
    static constexpr float TokenPunchSeconds = 0.2f;
    static constexpr float TokenFlightSeconds = 1.f;

    platform::Ref<platform::GameObject> normalState;
    platform::Ref<platform::GameObject> claimableState;
    platform::Ref<platform::GameObject> completedState;
    platform::Ref<platform::Image> progressFillImage;
    platform::Ref<platform::Text> progressText;
    std::vector<platform::Ref<platform::Text>> titleTexts;
    // Indexed by MissionType.
    std::vector<platform::Ref<platform::GameObject>> missionIcons;
    platform::Ref<platform::Image> flameTokenImage;
    // The card's tap and the info button (whose picture anchors the tooltips).
    platform::Ref<KitButton> cardButton;
    platform::Ref<KitButton> missionInfoButton;
    platform::Ref<platform::CanvasGroup> canvasGroup;

    platform::Event<ThanksGivingMissionUI*> OnClaim;

    // The card's fill: counter / target, and full for a target of 0 or less (nothing to reach).
    static float FillAmount(int32_t counter, int32_t target);

    void Init(const ThanksGivingStage& stage, std::shared_ptr<const ThanksGivingMission> mission);
    void UpdateState();
    // Fades in from transparent at 0.8 scale after delay, over 0.3 s.
    void OpenAnim(float delay);
    // The info button: the mission's description, nothing claimed.
    void OnClickInfo();
    void OnClick();
    // The token's flight to target: lifted out of the card, punched, moved over 1 s, hidden,
    // then onCompleted.
    void FinishAnim(platform::Transform* target, std::function<void()> onCompleted);

    const ThanksGivingService::StageCompletion& LastCompletion() const { return lastCompletion_; }
    const ThanksGivingMission* Mission() const { return mission_.get(); }
    int32_t StageId() const { return stageId_; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void StopOpenAnim();

    std::shared_ptr<const ThanksGivingMission> mission_;
    int32_t stageId_ = 0;
    ThanksGivingService::StageCompletion lastCompletion_;
    platform::Sequence openAnim_;
    KitClickHook hookCard_, hookInfo_;
};

// The cards of one stage, made from the card template the first time the stage is set up.
class ThanksGivingStageUI : public platform::Behaviour {
  public:
    static constexpr float CardOpenStagger = 0.1f;

    // The card template's name (ThanksGivingPopup::RegisterTemplates registers it).
    std::string missionTemplate = "ThanksGivingMissionUI";
    platform::Ref<platform::Transform> content;

    platform::Event<ThanksGivingMissionUI*> OnClaimMission;

    void Init(const ThanksGivingStage& stage);
    void UpdateState();
    // Opens the cards one after another, 0.1 s apart.
    void OpenAnim();

    const std::vector<platform::Ref<ThanksGivingMissionUI>>& Cards() const { return cards_; }

  private:
    void ForwardClaim(ThanksGivingMissionUI* card) { OnClaimMission.Invoke(card); }

    std::vector<platform::Ref<ThanksGivingMissionUI>> cards_;
};

// The dish of one stage: its cooking animation, its progress bar and its effects. A tap explains
// what the dish brings.
class ThanksGivingStageMealUI : public platform::Behaviour {
  public:
    static constexpr const char* IdleAnimation = "Idle";
    static constexpr const char* CookedAnimation = "Idle2";
    static constexpr const char* DoneAnimation = "Done";
    static constexpr const char* CompleteDishTerm = "THANKSGIVING_COMPLETE_DISH";
    static constexpr float FillSeconds = 0.3f;
    static constexpr float TokenPunch = 0.2f;
    static constexpr float TokenPunchSeconds = 0.5f;

    int32_t stageIndex = 0;
    platform::Ref<platform::SkeletonGraphic> mealIconAnim;
    platform::Ref<KitButton> mealButton;
    platform::Ref<platform::ParticleSystem> getTokenParticle;
    platform::Ref<platform::ParticleSystem> completeStageParticle;
    platform::Ref<platform::GameObject> progressGroup;
    platform::Ref<platform::Image> progressFillImage;
    platform::Ref<platform::Image> tooltipPivot;

    // Without animation the fill is set at once; with it the running fill stops and a new one
    // runs 0.3 s, then onCompleted.
    void SetFill(float amount, bool animate, std::function<void()> onCompleted = nullptr);
    void PlayAnimation(const std::string& name, bool loop);
    // "Done" once, with its effect.
    void PlayDone();
    // The token's landing: its effect and a punch of the dish.
    void PlayGetToken();
    void ShowProgress(bool shown);
    void SetOpaque();
    void FadeOut(float seconds);
    void OnClick();

    // The animation on track 0 ("" when none).
    std::string CurrentAnimation() const;
    bool IsFilling() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    platform::Tweener fill_;
    KitClickHook hookMeal_;
};
