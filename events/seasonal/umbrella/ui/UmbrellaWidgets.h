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
#include "framework/kit/PoolManager.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/localization/LocalizedText.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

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

// What a mission row draws for its record, decided from plain values so the row's rules read in
// one place: the look, the count drawn now and the count it runs up to (equal: no count-up), and
// whether the claimable row raises lastViewedAmount to the target (and saves it).
struct UmbrellaMissionRowView {
    enum Look : int32_t { Normal = 0, Claimable = 1, Completed = 2 };
    int32_t look = Normal;
    int32_t shownFrom = 0;
    int32_t countTo = 0;
    int32_t target = 0;
    bool saveViewedAsTarget = false;

    bool CountsUp() const { return countTo != shownFrom; }
};

class UmbrellaMissionRowRules {
  public:
    // completed: the service's answer for (mission, stage) (a stage before currentStage counts).
    static UmbrellaMissionRowView Resolve(int32_t stageIndex, int32_t currentStage, bool completed,
                                          int32_t currentAmount, int32_t lastViewedAmount, int32_t target);
    // The term a refused tap explains with; nullptr: the tap says nothing (the current stage's
    // mission not reached yet).
    static const char* RefusedTapTerm(int32_t stageIndex, int32_t currentStage, bool completed);
};

// What makes an effect or flying-icon template poolable: taken, it shows; given back, it parks
// hidden under the pool root. It remembers its pool, so a copy made some other way (no pool) is
// only hidden when it is done.
class UmbrellaPooledEffect : public platform::Behaviour, public IPoolable {
  public:
    std::string poolKey;

    void OnSpawned() override;
    void OnDespawned() override;
};

class UmbrellaMissionUI : public platform::Behaviour {
  public:
    static constexpr const char* LockedStageTerm = "THANKSGIVING_LOCKED_STAGE";
    static constexpr const char* ClaimedDishTerm = "THANKSGIVING_CLAIMED_DISH";
    static constexpr float ProgressSeconds = 1.f;
    static constexpr float ShowSeconds = 0.3f;
    static constexpr float ShowStartScale = 0.8f;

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
    void ShowLook(int32_t look);
    void ShowProgress(int32_t amount, int32_t target);
    void PlayProgressAnim(int32_t from, int32_t to, int32_t target);
    void FinishProgressAnim(int32_t to, int32_t target);
    void PunchRow(float strength, float seconds, int32_t vibrato);
    platform::GameObject* InfoAnchor();
    void ShowTooltip(const std::string& text);
    platform::GameObject* TakeFlyIcon(platform::Transform* root);
    void ReturnFlyIcon();
    void StopProgressAnims();

    int32_t _stageIndex = 0;
    int32_t _missionId = 0;
    const UmbrellaMissionDefinition* _missionDef = nullptr;
    UmbrellaMissionTarget _targetConfig;
    platform::Tweener _progressTween;
    platform::Tweener _fillTween;
    platform::Sequence _openTween;
    platform::Sequence _finishTween;
    platform::Tweener _punchTween;
    platform::Ref<platform::GameObject> _flyIconClone;
    platform::Ref<platform::CanvasGroup> _canvasGroup;
    // The fly icon's pool: one template copy per row, never woken.
    platform::Ref<platform::GameObject> flyIconPrefab_;
    std::string flyIconPoolKey_;
    std::vector<std::unique_ptr<platform::LocalizedText>> titleTerms_;
    int32_t shownLook_ = UmbrellaMissionRowView::Normal;
    std::string shownText_;
    KitClickHook hookClaim_, hookItem_;
};

class UmbrellaStageRewardUI : public platform::Behaviour {
  public:
    static constexpr const char* BoxIdleAnimation = "Box_Idle";
    static constexpr const char* BoxReadyAnimation = "Box_Ready";
    static constexpr float ReadyParticleLifetime = 5.f;
    static constexpr float GetTokenParticleLifetime = 5.f;
    static constexpr float FillSeconds = 0.3f;
    static constexpr platform::Vector2 ReadyParticleAnchoredPosition{0.f, 55.f};
    static constexpr float FadeSeconds = 0.2f;
    // The box picture's animation that plays the "Done" effect when it starts.
    static constexpr const char* DoneAnimation = "Done";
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
    bool HasStaticPicture() const { return static_cast<bool>(rewardIconImage); }
    void ApplyStaticPicture();
    void SetAnimatedVisible(bool shown, bool instant);
    void SetStaticVisible(bool shown, bool instant);
    void WriteFill(float amount);
    void CheckReadyState(bool withEffects);
    bool IsReady() const;
    void PlayAnimator(const char* state, float normalizedTime);
    void SpawnReadyEffect();
    void RemoveReadyEffect();
    platform::GameObject* SpawnEffect(const std::string& poolKey, int32_t siblingIndex);
    void GiveBackEffect(platform::GameObject* effect, const std::string& poolKey);
    void MakePool(const std::string& templateName, platform::Ref<platform::GameObject>& prefab, std::string& key);

    bool _hasClaimableState = false;
    bool _lastClaimableState = false;
    std::string _currentRewardAnimation;
    float fillShown_ = 0.f;
    platform::Tweener _fillTween;
    platform::Tweener punchTween_;
    platform::Tweener animatedColourTween_;
    std::vector<platform::Tweener> staticColourTweens_;
    platform::Ref<platform::GameObject> _readyParticleInstance;
    // The pending removal of the ready effect (a delayed call).
    platform::Tween readyRemoval_;
    // Token effects on their way back to the pool.
    std::vector<std::pair<platform::Ref<platform::GameObject>, platform::Tween>> tokenEffects_;
    platform::Ref<platform::GameObject> readyPrefab_, tokenPrefab_;
    std::string readyPoolKey_, tokenPoolKey_;
    KitClickHook hookButton_;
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
