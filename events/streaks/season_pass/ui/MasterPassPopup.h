#pragma once
// The season pass board: one row per stage (0 up to the skin's last stage), each with its free
// and premium reward, followed by the bonus bank; a header shows the tokens toward the next stage
// and the stage number; a button sells the premium pass (or a mark shows it bought). The player
// claims reached rewards, opens the explanation, buys the premium or ultimate pass, and watches
// the tokens and bank tokens won since the last visit count in. One class serves the four skins;
// the Festive, Halloween and Summer skins override a few operations. Rows are made once per board
// instance and rebound at every enable.
//
// The shell (rows, show, refresh, claims, scrolling, bank, buttons, templates) is in
// MasterPassPopup.cpp; the count-ins and the first-time tutorial in MasterPassPopupCountIn.cpp.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/seasonal/ui/TokenItem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"
#include "shop/BigRewardType.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/kit/tween/TweenCore.h"
#include "ui_kit/rewards/RewardPreview.h"

namespace platform {
class Animator;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
class VerticalLayoutGroup;
}  // namespace platform
class CardConfig;
class CardConfigSO;
class KitButton;
class MasterPassItem;
class ResourcesItem;
class ToolTipIAPBonusReward;
struct MasterPassPayload;

class MasterPassPopup : public FrameBase {
  public:
    // The boards of the four skins: "MasterPassPopup", "FestivePassPopup", "HalloweenPassPopup",
    // "SummerPassPopup" (idempotent; also registers the row templates).
    static void RegisterTemplates();

    static constexpr const char* BonusBankLockedTooltipTerm = "MASTER_PASS_BONUS_BANK_LOCKED_TOOLTIP";
    static constexpr float CloseButtonShowDuration = 0.3f;

    // ---- template references (any may be absent: what needs it is skipped) ----
    CardConfig* cardConfig = nullptr;  // the card-collection model; the shared one when unset
    platform::Ref<platform::GameObject> blockInputObject;
    platform::Ref<platform::Image> imgKeyFill;
    platform::Ref<platform::Image> imgKeyFillFull;
    platform::Ref<platform::Text> txt_keyRemain;
    platform::Ref<platform::Text> txt_stage;
    platform::Ref<platform::GameObject> objectLevelProgress;
    platform::Ref<ResourcesItem> coinProgressResourcesItem;
    platform::Ref<platform::ParticleSystem> vfxLevelUp;
    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnInfo;
    platform::Ref<KitButton> btnProgressBar;
    platform::Ref<KitButton> btnActive;
    platform::Ref<platform::GameObject> objectActivated;
    platform::Ref<platform::RectTransform> scrollViewContainer;
    std::string tokenItemPrefab = "MasterPassItem";  // the row template (MasterPassItem::RegisterTemplates)
    platform::Ref<platform::GameObject> objBonusBank;
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<platform::VerticalLayoutGroup> layout;
    platform::Ref<platform::Transform> titleScrollContainer;
    platform::Ref<platform::Text> textBankCoin;
    platform::Ref<platform::Image> imgBankFill;
    std::vector<platform::Ref<platform::Text>> textsBankDecs;
    platform::Ref<platform::GameObject> objectBankUnlock;
    platform::Ref<platform::GameObject> objectBankLock;
    platform::Ref<KitButton> btnBankContainer;
    platform::Ref<platform::Animator> bankLockAnimator;
    platform::Ref<platform::Image> bonusBankTooltipAnchor;
    platform::Vector3 bonusBankTooltipOffset{0.f, 0.f, 0.f};
    float bonusBankTooltipWidth = 650.f;
    platform::Ref<platform::GameObject> objectTutorial;
    platform::Ref<KitButton> btnTutorial01;
    platform::Ref<KitButton> btnTutorial02;
    platform::Ref<platform::GameObject> handTutorial;
    platform::Ref<ResourcesItem> freeTut1Reward;
    platform::Ref<platform::GameObject> tutStageZeroPremiumPanel;
    platform::Ref<platform::GameObject> tutStageZeroPremiumPanelCA;
    platform::Ref<ToolTipIAPBonusReward> toolTipIAPBonusReward;
    float titleOffsetVerticalScroll = 0.f;  // a scene setting the board does not read

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- skin operations ----
    virtual BigRewardType RewardPopupType() const;
    virtual std::string RewardPlacement() const;
    virtual std::string ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const;
    virtual void InitTokenItem();
    virtual void ClaimReward(ResourcesItem* item, const RewardPreview& preview, int32_t stageIndex,
                             PassProgressType type);
    virtual void RefreshBankObjectUI(const MasterPassPayload* payload);
    virtual void ShowTutorial01();
    virtual void ShowTutorial02();

    void OnShow(std::function<void()> onCompleted, bool instant) override;
    // OnShow again without a callback (the purchase flow after a pass purchase).
    virtual void Refresh();
    void RefreshUI(float duration, bool forceScrollToIndex);
    void ResetData() { isClicked = false; }
    void JumpToLast();
    void JumpToCurrentIndex(float duration);
    // The first-time presentation that ends in the tutorial (the unlock flow calls it).
    void StartAnimationScroll();
    // True while the input blocker is up (a count-in or the tutorial runs).
    bool IsPlayingCollectAnimation() const;
    CardConfig* GetCardConfig() const;
    // The card-collection model the claims and the card tooltip read: cardModel when the
    // template (or a test) set one, else the shared asset; none without either.
    CardConfigSO* CardModel() const;
    CardConfigSO* cardModel = nullptr;
    // The offer the finish step of a show may open (the wish-list offer): answers the action that
    // opens it, or none. Installed at boot by the feature that owns the offer.
    static inline std::function<std::function<void()>()> finishStepOffer;
    platform::GameObject* ObjectBonusBank() const { return objBonusBank.Get(); }

    // ---- rows, header and bank (shell) ----
    // Rows as of stage S: statuses, current and masked per row.
    void RefreshItems(int32_t stage, bool animate);
    // Header as of stage r with last stage M.
    void RefreshHeader(int32_t stage, int32_t maxStage);
    // btnActive exactly while the premium pass is not bought, objectActivated exactly while it is.
    void RefreshActivateButton();
    // Bank counter, fill and RefreshBankObjectUI.
    void RefreshBank();
    // Scroll to a row in d seconds (d <= 0: at once, no completion), stopping a running scroll.
    void ScrollToIndex(int32_t index, float duration, platform::Ease ease, std::function<void()> onComplete = nullptr);
    void StopScroll();
    void ShowCloseButton(bool animated);
    void HideCloseButton();
    void SetBlockInput(bool blocked);
    void OnClickClose();
    void OnClickInfo();
    void OnClickActive();
    void OnClickBank();

    // ---- count-ins and tutorial (MasterPassPopupCountIn.cpp) ----
    void AnimationCollectTokenMasterPass(const MasterPassPayload* payload, int32_t prevStage, int32_t currentStage,
                                         int32_t maxStage);
    void AnimationCollectBankTokenMasterPass(const MasterPassPayload* payload, int32_t bankTokenCollect,
                                             int32_t currentStage);
    void OnClickTutorial01();
    void OnClickTutorial02();
    void RefreshTutorialStageZeroPanels();
    void SetTutorialStageZeroPanelsActive(bool defaultShown, bool cardAlbumShown);

    const std::vector<MasterPassItem*>& Items() const { return items; }
    int32_t NumItem() const { return numItem; }
    bool IsClicked() const { return isClicked; }

  protected:
    bool isClicked = false;
    int32_t numItem = 0;
    std::vector<MasterPassItem*> items;
    platform::RoutineHandle scrollCoroutine;  // the running scroll
    bool showFromAction = true;
    bool _isInit = false;

    // Working values of a running count-in (MasterPassPopupCountIn.cpp).
    int32_t countInShownValue_ = 0;
    int32_t countInRequirement_ = 0;

    KitClickHook hookClose_, hookInfo_, hookProgressBar_, hookActive_, hookBank_, hookTutorial01_, hookTutorial02_;

  protected:
    // ---- count-in and tutorial helpers (MasterPassPopupCountIn.cpp) ----
    // The token bar's fill sequence from stage prevStage to currentStage: to full in 0.3 s, the
    // new-stage callback for prevStage + 1 and back to 0; to full in 0.6 s and the callback for
    // every further stage; then to full when currentStage is maxStage, else to
    // remainToken / tokenRequired, in 0.3 s; then onComplete. Every target goes through clamp;
    // onProgress hears (stage of the segment, fill) at each step of the bar.
    void AnimationUpdateProgressFill(platform::Image* fill, std::function<float(float)> clamp,
                                     std::function<void(int32_t)> onNewStage,
                                     std::function<void(int32_t, float)> onProgress, int32_t prevStage,
                                     int32_t currentStage, int32_t maxStage, int32_t remainToken,
                                     int32_t tokenRequired, std::function<void()> onComplete);
    // How the count-ins and the first-time presentation move the list: ScrollToIndex, with
    // onComplete run exactly once, also when the scroll never reports its end (stopped by another
    // scroll, or nothing to scroll), at the latest a little after the duration.
    virtual void CountInScrollTo(int32_t index, float duration, platform::Ease ease, std::function<void()> onComplete);
    MasterPassItem* CountInRow(int32_t index) const;
    void SetCountInCounter(int32_t value, int32_t requirement);
    // The row visits of a token count-in, from row up to currentStage.
    void CountInVisitRow(int32_t row, int32_t currentStage, std::function<void()> onVisited);
    void EndTokenCountIn(int32_t currentStage, int32_t maxStage);
    // The bank fill's growth to the bank's coins, and the end of the bank count-in.
    void CountInBankFill(int32_t bankCoin, int32_t maxCoin, int32_t currentStage);
    kit::TweenCore closeTween_;  // the close button's show animation

    // The finish step of a show (ResetData, refresh with scroll, the finish offer).
    void FinishShow();
    void SetCloseButtonScale(float scale);
    platform::Routine ScrollRoutine(float target, float duration, platform::Ease ease, std::function<void()> onComplete);
    // Appends the stage to the claim list of the track the running card season picks.
    void RecordClaim(MasterPassPayload& payload, int32_t stage, PassProgressType type) const;
    // The common part of a claim: refused (none) under the time-cheat block (with its tooltip),
    // without a record, or when the stage is already claimed on that track; else the stage is
    // recorded and saved, and the record answered.
    MasterPassPayload* RecordAcceptedClaim(int32_t stageIndex, PassProgressType type);
    // The reward flies from its view; complete runs when it lands, or at once when nothing flies.
    static void FlyOrComplete(ResourcesItem* item, const std::function<void()>& complete);

  private:
    // The end of a count-in or of the tutorial: the close latch reset, input back, the close
    // button shown animated.
    void EndAnimatedPart();
};

// The Festive skin: its own claim (profile frame and badge) and the badge sprites other screens
// read.
class FestivePassPopup : public MasterPassPopup {
  public:
    std::string badgeSprite;
    std::string badgeSpriteTootip;
    const std::string& BadgeSpriteTootip() const { return badgeSpriteTootip; }

    void ClaimReward(ResourcesItem* item, const RewardPreview& preview, int32_t stageIndex,
                     PassProgressType type) override;
};

// The seasonal skins (Halloween, Summer): tutorial step 2 shows a premium object of the reward
// set stage 0's purchase grants from (normal or card-album).
class SeasonalPassPopup : public MasterPassPopup {
  public:
    platform::Ref<platform::GameObject> tutPremiumObject;
    platform::Ref<platform::GameObject> tutPremiumObjectCA;

    void ShowTutorial01() override;
    void ShowTutorial02() override;
};

// The Halloween skin: its placements and its bank block second to last.
class HalloweenPassPopup : public SeasonalPassPopup {
  public:
    BigRewardType RewardPopupType() const override;
    std::string RewardPlacement() const override;
    std::string ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const override;
    void InitTokenItem() override;
};

// The Summer skin: its placements.
class SummerPassPopup : public SeasonalPassPopup {
  public:
    BigRewardType RewardPopupType() const override;
    std::string RewardPlacement() const override;
    std::string ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const override;
};
