#pragma once
// The anniversary board popup: the pickaxes, the current stage's board and header, the stage
// reward track, the countdown and the final view. Each tap spends a pickaxe through the service;
// the popup only sequences the calls and their presentation.
//
// Order of a tap: the hit (service), the break; a revealed gift's animation into its header slot;
// a completed stage's auto-break, the advance, then after a pause the old board slides out to the
// right while the new one slides in from the left. Three busy flags keep at most one hit, one gift
// animation and one stage flow running; while any is set, taps on blocks are ignored. Every show
// rebuilds from the stored progress, so a popup hidden in the middle of a flow finishes it on the
// next show (without the stage's analytics, which were sent the first time).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "events/seasonal/anniversary/AnniversaryConfig.h"
#include "events/seasonal/anniversary/AnniversaryModules.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"
#include "ui_kit/frames/FrameBase.h"

namespace platform {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace platform
class AnniversaryBoardView;
class AnniversaryFinalCompletionView;
class AnniversaryRewardController;
class AnniversaryTimerEvent;
class AnniversaryTutorialFlow;
class KitButton;

class AnniversaryPopup : public FrameBase {
  public:
    // The template is registered under both names: the home button opens the class-named one,
    // the home-flow steps the authored "AnniversaryPopUp".
    static constexpr const char* TemplateName = "AnniversaryPopup";
    static constexpr const char* FlowTemplateName = "AnniversaryPopUp";
    static void RegisterTemplates();
    // The effects' own templates (the kit pool copies them).
    static constexpr const char* BreakVfxTemplate = "AnniversaryBlockBreakVfx";
    static constexpr const char* GiftBoardVfxTemplate = "AnniversaryGiftBoardVfx";
    static constexpr const char* GiftHeaderVfxTemplate = "AnniversaryGiftHeaderVfx";

    static constexpr const char* NoPickaxeTerm = "ANNI_NO_CUTTER";
    static constexpr float NoPickaxeTooltipSeconds = 3.f;

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    // The board's tap handler.
    void OnBlockHit(int32_t blockId);
    // The reward track's open handler.
    void OnOpenStageReward(int32_t stageId);
    void SetInteractionBlocked(bool blocked);
    void RefreshTokens();
    void RefreshTimerState();

    // ---- template references (any may be absent: what needs it is skipped) ----
    platform::Ref<AnniversaryBoardView> boardView;
    platform::Ref<AnniversaryTutorialFlow> tutorialFlow;
    platform::Ref<AnniversaryFinalCompletionView> finalCompletionView;
    platform::Ref<AnniversaryRewardController> anniversaryRewardController;
    platform::Ref<AnniversaryTimerEvent> timer;
    std::vector<platform::Ref<platform::Text>> txtTokens;
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::GameObject> breakParticlePrefab;
    platform::Ref<platform::Transform> breakParticleLayer;
    platform::Ref<platform::Transform> giftCollectLayer;
    platform::Ref<platform::GameObject> giftBoardCompleteVfxPrefab;
    platform::Ref<platform::GameObject> giftHeaderRevealVfxPrefab;
    platform::Ref<platform::GameObject> timerObject;
    platform::Ref<platform::GameObject> finishedObject;
    platform::Ref<platform::GameObject> interactionBlockerPanel;

    // ---- tuning (seconds; scales are factors of the scale before the animation) ----
    platform::Color insufficientTokenColor{1.f, 0.f, 0.f, 1.f};
    float breakParticleLifetime = 2.f;
    float giftCollectVfxLifetime = 2.f;
    float giftBoardCompletePopScale = 1.28f;
    float giftBoardCompletePopDuration = 0.16f;
    platform::Ease giftBoardCompletePopEase = platform::Ease::OutBack;
    float giftBoardHoldDuration = 0.08f;
    float giftBoardVanishScale = 0.15f;
    float giftBoardVanishDuration = 0.1f;
    platform::Ease giftBoardVanishEase = platform::Ease::InBack;
    float giftHeaderRevealDelay = 0.03f;
    float giftHeaderPopStartScale = 0.35f;
    float giftHeaderPopOvershootScale = 1.45f;
    float giftHeaderPopDuration = 0.22f;
    platform::Ease giftHeaderPopEase = platform::Ease::OutBack;
    float giftHeaderSettleBackDuration = 0.16f;
    platform::Ease giftHeaderSettleBackEase = platform::Ease::InOutSine;
    float stageCompleteDelay = 1.5f;
    float stageSlideDuration = 0.45f;
    platform::Ease stageSlideEase = platform::Ease::InOutSine;
    float stageHeaderSlideOffsetX = 800.f;
    float boardSlideOffscreenPaddingX = 80.f;
    float TokenFailShakeStrength = 6.f;
    float TokenFailShakeDuration = 0.25f;
    int TokenFailShakeVibrato = 10;
    float TokenScaleUp = 1.2f;
    float TokenScaleUpDuration = 0.03f;
    float TokenScaleBackDuration = 0.3f;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsCompletingStage() const { return isCompletingStage; }
    bool IsAnimatingGift() const { return isAnimatingGift; }
    bool IsResolvingBlockHit() const { return isResolvingBlockHit; }
    // Either blocker up (the final view's or the popup's own panel).
    bool IsInteractionBlocked() const;
    // Break and gift effects still playing.
    int32_t LiveEffectCount() const { return static_cast<int32_t>(liveBreakEffects_.size() + liveGiftEffects_.size()); }
    // The slide distance of a pair of boards (or headers): the larger of stageHeaderSlideOffsetX
    // and the parent's width + the wider of the two + boardSlideOffscreenPaddingX.
    float SlideDistance(platform::RectTransform* oldRect, platform::RectTransform* newRect) const;

  protected:
    // Where the presentation finds the board's pieces (the board view's, by default).
    virtual platform::Transform* BlockTransform(int32_t blockId) const;
    virtual platform::Transform* GiftOnBoard(int32_t giftId) const;
    virtual platform::Transform* GiftSlotInHeader(int32_t giftId) const;
    virtual platform::RectTransform* StageBoardRect(int32_t stageId) const;
    virtual platform::RectTransform* StageHeaderRect(int32_t stageId) const;

    bool isCompletingStage = false;
    bool isAnimatingGift = false;
    bool isResolvingBlockHit = false;

  private:
    // The board picture's place before a running gift animation moved it, and the header slot's
    // size, so a hide in the middle puts both back.
    struct ActiveGift {
        // Declared here and defaulted out of line: std::optional asks whether it can be made
        // before this class is complete, which some compilers answer no for an implicit one.
        ActiveGift();
        platform::Ref<platform::Transform> gift;
        platform::Vector3 giftBaseScale{1.f, 1.f, 1.f};
        platform::Ref<platform::Transform> giftParent;
        platform::Vector3 giftLocalPosition{0.f, 0.f, 0.f};
        platform::Quaternion giftLocalRotation{1.f, 0.f, 0.f, 0.f};
        int giftSiblingIndex = 0;
        platform::Ref<platform::Transform> slot;
        platform::Vector3 slotBaseScale{1.f, 1.f, 1.f};
        bool slotRemembered = false;
    };

    platform::Routine HitResolution(HitBlockResult result);
    platform::Routine GiftHandling(HitBlockResult result);
    platform::Routine StageCompletionFlow(bool withStageAnalytics);
    platform::Routine GiftAnimation(int32_t giftId, AnniversaryItemType itemType);
    platform::Routine BoardTransition();
    platform::Routine OpenStageReward(int32_t stageId);
    platform::Routine EffectLifetime(platform::Ref<platform::GameObject> effect, float lifetime);

    void BuildBoard();
    void MarkGiftCollected(int32_t giftId, AnniversaryItemType itemType, bool anim);
    void RefreshTrack(bool sync);
    void HideAllBoards();
    void BreakOnBoard(int32_t blockId);
    void SpawnEffect(platform::GameObject* prefab, platform::Transform* at, float lifetime, bool gift);
    void RecycleEffect(platform::GameObject* effect);
    void RecycleLiveEffects();
    void UndoGiftAnimation();
    void ResetTokenLabels();
    void PlayTokenBump();
    void PlayNoPickaxeFlash();
    void ClearBusyFlags();
    platform::Transform* EffectLayer() const;

    std::vector<std::optional<platform::Color>> txtTokenDefaultColors;
    std::vector<platform::Ref<platform::GameObject>> liveBreakEffects_;
    std::vector<platform::Ref<platform::GameObject>> liveGiftEffects_;
    std::optional<ActiveGift> activeGift_;
    bool subscribed_ = false;
};
