#pragma once
// The umbrella popup's widgets: one mission row per mission id (title, progress "{0}/{1}" and bar,
// its normal, claimable and completed looks, the claim that flies an icon to the stage's box) and
// one reward box per stage (fill bar, "Box_Idle"/"Box_Ready" states, the ready effect and sound,
// the tap that asks the popup to open it). Both read the service; they report through their
// events.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

class KitButton;
namespace platform {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class SkeletonGraphic;
class Sprite;
class Text;
class Transform;
}  // namespace platform

class UmbrellaMissionUI : public platform::Behaviour {
  public:
    static constexpr const char* LockedStageTerm = "THANKSGIVING_LOCKED_STAGE";
    static constexpr const char* ClaimedDishTerm = "THANKSGIVING_CLAIMED_DISH";
    static constexpr float ProgressSeconds = 1.f;

    std::vector<platform::Ref<platform::Text>> titleTexts;
    platform::Ref<platform::Text> progressText;
    platform::Ref<platform::Image> progressFillImage;
    platform::Ref<platform::GameObject> normalState;
    platform::Ref<platform::GameObject> claimableState;
    platform::Ref<platform::GameObject> completedState;
    std::vector<platform::Ref<platform::GameObject>> missionIcons;
    platform::Ref<platform::Image> infoAnchorImage;
    // The flying icon's template name ("" for none) and where it starts.
    std::string flyIconTemplate;
    platform::Ref<platform::Transform> flyIconSpawnRoot;
    platform::Ref<KitButton> claimButton;
    platform::Ref<KitButton> itemButton;
    platform::Ref<platform::Image> iconImage;
    std::vector<platform::Ref<platform::Image>> iconImages;
    std::vector<platform::Ref<platform::Sprite>> iconSprites;
    platform::Vector3 finishAnimPunchScale{1.f, 1.f, 1.f};
    float finishAnimPunchDuration = 0.2f;
    int32_t finishAnimPunchVibrato = 1;
    float finishAnimMoveDuration = 1.f;
    platform::Ease finishAnimMoveEase = platform::Ease::InBack;

    // (stage index, mission id) after a successful claim.
    platform::Event<int32_t, int32_t> OnClaimSuccess;

    // The bar's share: amount / target, full for a target of 0 or less.
    static float FillAmount(int32_t amount, int32_t target);
    // The running number shown while counting up: rounded half to even.
    static int32_t ShownCount(float value);

    void Init(int32_t stageIndex, int32_t missionId, const UmbrellaMissionDefinition* def,
              const UmbrellaMissionTarget* target);
    void Refresh();
    void PlayShowAnim(float delay);
    void FinishAnim(platform::Transform* target, std::function<void()> onCompleted);
    void OnClaimClicked();
    void OnItemClicked();

    int32_t StageIndex() const { return _stageIndex; }
    int32_t MissionId() const { return _missionId; }
    // The look shown: 0 normal, 1 claimable, 2 completed.
    int32_t ShownLook() const;
    // The progress text now shown ("" before the first draw).
    std::string ProgressTextShown() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    int32_t _stageIndex = 0;
    int32_t _missionId = 0;
    const UmbrellaMissionDefinition* _missionDef = nullptr;
    UmbrellaMissionTarget _targetConfig;
};

class UmbrellaStageRewardUI : public platform::Behaviour {
  public:
    static constexpr const char* BoxIdleAnimation = "Box_Idle";
    static constexpr const char* BoxReadyAnimation = "Box_Ready";
    static constexpr float ReadyParticleLifetime = 5.f;
    static constexpr float GetTokenParticleLifetime = 5.f;
    static constexpr float FillSeconds = 0.3f;
    static constexpr const char* ClaimedTerm = "THANKSGIVING_CLAIMED_DISH";

    int32_t stageIndex = 0;
    platform::Ref<platform::SkeletonGraphic> rewardIconAnim;
    platform::Ref<platform::Image> rewardIconImage;
    platform::Ref<platform::Sprite> rewardClosedSprite;
    platform::Ref<platform::Sprite> rewardOpenedSprite;
    std::vector<platform::Ref<platform::Image>> staticRewardGraphics;
    // Effect templates (names, "" for none) and the "Done" effect.
    std::string getTokenParticle;
    platform::Ref<platform::ParticleSystem> completeStageParticle;
    platform::Ref<platform::GameObject> progressGroup;
    platform::Ref<platform::Image> progressFillImage;
    platform::Ref<platform::Image> tooltipPivot;
    platform::Ref<platform::Animator> anim;
    std::string readyParticle;
    platform::Ref<KitButton> _button;
    std::string LocalizationKeyForTooltip;

    // The stage index, when the box is tapped while it can be opened.
    platform::Event<int32_t> OnClaimClicked;

    void SetFillAmount(float amount, bool playAnim, std::function<void()> onComplete = nullptr);
    void SetAnimation(const std::string& animationName, bool loop);
    void RefreshRewardSprite();
    void PlayGetTokenParticle();
    void DisableTheProgressBar();
    void OnOpenPopup();
    void OnClosePopup();
    void OnClick();

    // What is shown, for the host and tests.
    float FillShown() const;
    std::string CurrentRewardAnimation() const { return _currentRewardAnimation; }
    bool HasReadyEffect() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    bool _hasClaimableState = false;
    bool _lastClaimableState = false;
    std::string _currentRewardAnimation;
};

// The widgets' authored pieces: a mission row, a reward box, the flying icon and the effects.
namespace UmbrellaWidgetTemplates {
inline constexpr const char* MissionRow = "UmbrellaMissionUI";
inline constexpr const char* RewardBox = "UmbrellaStageRewardUI";
inline constexpr const char* FlyIcon = "UmbrellaFlyIcon";
inline constexpr const char* ReadyEffect = "UmbrellaReadyEffect";
inline constexpr const char* TokenEffect = "UmbrellaTokenEffect";
// Registers the templates (idempotent); the popup's template builds from them.
void RegisterTemplates();
}  // namespace UmbrellaWidgetTemplates
