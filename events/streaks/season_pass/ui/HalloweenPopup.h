#pragma once
// The pumpkin screen of the Halloween candy event ("hallo_ween"): one pumpkin per stage in a row,
// a bar that shows how far the candies have got, a preview of one stage's rewards, Play, the
// explanation and close. A reached, unclaimed pumpkin opens the smash popup
// (HalloweenBreakRewardPopup), which claims its stage; a pumpkin not yet reached previews its
// rewards and names the candies still missing.
//
// Opened by the home screen's Halloween button (which gives it the claim callback that refreshes
// the button) and once a day by the feature's home-flow step, which waits until it hides. When
// the candies won since the last showing reached a new stage, the showing animates the bar from
// where it stood to the new stage and plays the new pumpkin's effect; until such a showing the
// won candies keep adding up.
//
// The popup keeps nothing of its own: claims and the first show time go through HalloweenService.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class SkeletonGraphic;
class Text;
}  // namespace platform
class FeatureData;
class KitButton;
class ResourcesItem;
class ToolTipIAPBonusReward;
class TrustTimeProvider;

class HalloweenPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "HalloweenPopup";
    static constexpr size_t MAX_ACTION_SEQUENCE_LENGTH = 100;
    static constexpr size_t MIN_REWARD_FOR_AREA_ITEM = 6;
    static constexpr std::array<Reward::Type, 3> BoosterTypes{Reward::Type::MagicBox, Reward::Type::AddSlot,
                                                              Reward::Type::Clean};
    static constexpr platform::Vector2 CardPackNotiPos{52.8f, 52.2f};
    // The share of the bar the current stage's own progress fills, whatever the number of stages.
    static constexpr float CurrentStageShare = 0.2f;
    // A stage-up showing: the bar waits, then fills to the new stage.
    static constexpr float StageUpDelaySeconds = 0.5f;
    static constexpr float StageUpFillSeconds = 0.5f;
    // The input blocker is taken down again this long after a showing, whatever happened.
    static constexpr float BlockerSafetySeconds = 3.f;
    static constexpr float MismatchTooltipSeconds = 3.f;
    static constexpr float HideFadeSeconds = 0.2f;
    static constexpr float DefaultIconScale = 0.735f;

    static constexpr const char* TitleTerm = "HALLOWEEN_PUMPKIN";
    static constexpr const char* TitleMaxTerm = "HALLOWEEN_PUMPKIN_MAX";
    static constexpr const char* CollectTerm = "HALLOWEEN_COLLECT";
    static constexpr const char* ContinueTerm = "CONTINUE";
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr const char* TooltipKey = "hallo_ween";

    // The pumpkin screen, the smash popup and the explanation (idempotent).
    static void RegisterTemplates();

    // ---- template references (any may be absent: what needs it is skipped) ----
    // One per stage, in stage order: position i is stage i + 1.
    std::vector<platform::Ref<KitButton>> btnsPumpkin;
    std::vector<platform::Ref<platform::GameObject>> tickObjs;
    std::vector<platform::Ref<platform::GameObject>> notiObjs;
    std::vector<platform::Ref<platform::ParticleSystem>> vfxs_loop;
    platform::Ref<platform::ParticleSystem> vfx_active;
    platform::Ref<platform::Image> progressFill;
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<KitButton> btnPlay;
    platform::Ref<platform::Text> txtPlay;
    platform::Ref<platform::GameObject> btnGray;
    platform::Ref<KitButton> btnTutorial;
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::GameObject> rewardGroup;
    platform::Ref<platform::GameObject> avatarFrameSlot;
    platform::Ref<platform::GameObject> avatarRewardObject;
    platform::Ref<platform::GameObject> frameRewardObject;
    platform::Ref<platform::GameObject> areaItemObject;
    platform::Ref<ToolTipIAPBonusReward> cardPackTooltip;
    platform::Ref<platform::GameObject> maskBlockInputObject;
    platform::Ref<platform::SkeletonGraphic> skeletonGraphic;

    // ---- rules on plain values ----
    // The bar for stage s: s / max plus CurrentStageShare of the way from threshold(s) towards
    // the next stage (required: the next stage's candies), kept within 0..1; 0 without stages.
    static float ProgressFill(int32_t stage, int32_t maxStage, int32_t candies, int32_t thresholdAtStage,
                              int32_t requiredNext);
    // The stage previewed after claiming claimedStage: the first stage above it, up to maxStage,
    // that is not claimed; when there is none, or no claimed list, min(claimedStage + 1, maxStage).
    static int32_t GetPreviewStageAfterClaim(int32_t claimedStage, int32_t maxStage,
                                             const std::vector<int32_t>* claimed);
    // The action sequence with the stage appended ("3", "3,5"), or none when that would be longer
    // than MAX_ACTION_SEQUENCE_LENGTH.
    static std::optional<std::string> AppendedActionSequence(const std::string& sequence, int32_t stage);

    // Where a stage's rewards go: the booster area only with every booster type present and at
    // least MIN_REWARD_FOR_AREA_ITEM rewards (boosters[k] the first reward of BoosterTypes[k]);
    // the resource cells take, in order, every reward neither avatar nor frame nor, with the
    // area, a booster.
    struct RewardPlan {
        bool hasAvatar = false;
        bool hasFrame = false;
        bool useBoosterArea = false;
        std::array<std::optional<Reward>, 3> boosters;
        std::vector<Reward> resources;
    };
    static RewardPlan PlanRewards(const std::vector<Reward>& rewards);
    // The icon layout of a reward kind in a cell; none for a kind without an entry (it keeps the
    // default scale and its position).
    struct IconLayout {
        float scale = DefaultIconScale;
        platform::Vector2 position{0.f, 0.f};
    };
    static std::optional<IconLayout> TryGetResourceIconLayout(Reward::Type type);

    // ---- operations ----
    // The action run after each claim (the home screen's button refresh).
    void Init(std::function<void()> onClaimedAction);
    // Out of sight (and out of the touches) while a card pack from a claim opens; once.
    void HideForCardPack();
    // Back after the card pack, playing only the show animation; only when hidden for one.
    void ShowAfterCardPack();

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false,
              bool holdCallback = false) override;

    // Previews the pumpkin's rewards (pumpkin: a stage number) with the pumpkins as of currentStage.
    void RefreshUI(int32_t pumpkin, int32_t currentStage);
    void RefreshRewardGroup(int32_t stage);
    // A pumpkin's tap, by its position.
    void ClickPumpkin(int32_t index);
    void AddActionSequenceStep(int32_t stage);
    void OnClickPlayButton();
    void OnClose();
    void OpenTutorial();
    void TrackFeatureShow(FeatureData* featureData);
    // The cycle's time is over: the clock check, then the popups close (while the event is on).
    void CallbackEndHalloweenSession();
    void OnTrustedTime();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- state, for the host and tests ----
    const std::string& ActionSequence() const { return actionSequence; }
    bool IsContinueMode() const { return isContinueMode; }
    bool IsClicked() const { return isClicked; }
    bool IsHiddenForCardPack() const { return isHiddenForCardPack; }
    bool IsBlockingInput() const;
    // The stage whose rewards are previewed.
    int32_t PreviewStage() const { return previewStage_; }
    const std::vector<ResourcesItem*>& ResourceSlots() const { return resourceSlots; }
    const std::vector<ResourcesItem*>& AreaBoosterSlots() const { return areaBoosterSlots; }
    bool HasClaimedAction() const { return static_cast<bool>(onClaimedAction); }

  private:
    void CacheRewardSlots();
    void ShowCell(ResourcesItem& cell, const Reward& reward);
    void AlignProfileRewardTexts();
    void OpenCardPackTooltip(ResourcesItem& cell, Reward::Type type);
    void SetBlockInput(bool blocked);
    void Play();
    void StartStageUp(int32_t maxStage, int32_t pre, int32_t cur, int32_t candies,
                      int32_t sinceLastAnimation);
    float FillFor(int32_t stage, int32_t maxStage, int32_t candies) const;
    platform::CanvasGroup* Group();

    bool isClicked = false;
    std::function<void()> onClaimedAction;
    std::string actionSequence;
    bool isContinueMode = false;
    std::string playLabelDefault;
    platform::Ref<TrustTimeProvider> clock;
    bool isHiddenForCardPack = false;
    std::vector<ResourcesItem*> resourceSlots;
    std::vector<ResourcesItem*> areaBoosterSlots;
    platform::Ref<platform::Text> avatarRewardText;
    platform::Ref<platform::Text> frameRewardText;
    bool hasCachedProfileRewardTexts = false;
    bool hasCachedSlots_ = false;
    int32_t previewStage_ = 0;

    KitClickHook hookPlay_, hookTutorial_, hookClose_;
    std::vector<platform::Delegate<>> pumpkinClicks_;
    platform::Delegate<> onTrustedTime_;
};
