#pragma once
// The chain offer's popup: six consecutive stages from the one to take next, only the front one
// unlocked. A take advances the chain through ChainOfferService::ClaimStage (the popup reads the
// progress and never writes it); the stages then move up one slot on a timeline and a new stage
// enters at the end. A twice-a-second check re-initialises the stages when the stage list in use
// changes (the card album starting). The class opened is EndlessOfferPopup. Main thread only.
//
// Lacks, until the card collection presents packs: the card-pack flight's target art and the
// card-pack content tooltip (ToolTipIAPBonusReward); packs taken here wait in the card data and the
// claim chain of CardConfig is started and waited for as the flows ask.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

class ChainOfferConfig;
class ChainOfferItem;
class KitButton;
namespace platform {
class CanvasGroup;
class GameObject;
class ProductButton;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

class ChainOfferPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ChainOfferPopup";
    static constexpr int32_t SlotCount = 6;
    static constexpr const char* StartEvent = "chain_offer_start";
    static constexpr const char* CompleteEvent = "chain_offer_complete";
    static constexpr const char* CardPackPlace = "chain_offer";
    // Times of the stage move, from its start.
    static constexpr float MovePause = 1.5f;
    static constexpr float MoveLength = 0.5f;
    static constexpr float MoveEnd = 2.25f;
    // Registers the plain and the endless popup's templates (idempotent).
    static void RegisterTemplate();

    // ---- template data ----
    platform::Ref<KitButton> btnClose;
    std::string chainOfferTemplate = "ChainOfferItem";
    platform::Ref<platform::Transform> chainOfferContainer;
    std::vector<platform::Ref<platform::Transform>> chainOfferPositions;
    platform::Ref<platform::GameObject> tutorialPanel;
    platform::Ref<platform::CanvasGroup> canvasGroup;
    platform::Ref<platform::GameObject> blocker;
    float stageSourceCheckInterval = 0.5f;
    // The free card-pack flight: parent of the flying copies (else the popup), where they fly
    // (else the popup itself), the dimming behind them (made at run time when none is set).
    platform::Ref<platform::RectTransform> cardPackFlyRoot;
    platform::Ref<platform::RectTransform> cardPackFlyTarget;
    platform::Ref<platform::CanvasGroup> cardPackDimOverlay;
    float cardPackDimAlpha = 0.65f;
    float cardPackFlyDuration = 0.5f;
    float cardPackFlyScale = 1.35f;
    static constexpr const char* MissingFlyTargetWarning =
        "ChainOfferPopup: missing cardPackFlyTarget for Free Card Pack receive animation.";
    static constexpr const char* RuntimeDimName = "CardPackDimOverlayRuntime";

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    void OnClose();
    void HandleClaimAction(bool isIAP);
    void StartFreeCardPackReceiveFlow(ChainOfferItem* item);
    void StartCardPackOpenWaitFlow();
    int32_t GetItemIndexInList(const ChainOfferItem* item) const;
    void ShowToolTipCard(platform::Transform* anchor, Reward::Type type);
    void RefreshUI();
    void ResetData() { isClicked_ = false; }

    // For the host: takes the front stage when it is free and unlocked, as its tap does; *coinsOut
    // (when given) gets the coins the stage granted. False (nothing taken) otherwise.
    bool TakeFrontIfFree(int32_t* coinsOut = nullptr);
    // For the host: the store button of the front stage when it is a paid, unlocked stage that
    // takes a tap now (no move, no purchase under way); none otherwise.
    platform::ProductButton* FrontPurchaseButton() const;

    // What the popup holds (index = slot).
    const std::vector<platform::Ref<ChainOfferItem>>& items() const { return items_; }
    bool isShowingTutorial() const { return isShowingTutorial_; }
    bool isMoving() const { return sequence_.IsActive() && sequence_.IsPlaying(); }
    bool isClicked() const { return isClicked_; }
    // A bought stage's presentation runs: the stages move once it is over.
    bool isClaimingPurchase() const { return isClaimingPurchase_; }
    bool isOpeningFreeCardPackReceiveFlow() const { return isOpeningFreeCardPackReceiveFlow_; }
    // The dim overlay: the assigned one, else the run-time one; made when create is set.
    platform::CanvasGroup* GetCardPackDimOverlay(bool create);

  protected:
    void InitChainOffer();
    // The check of the stage list's source; answers whether it re-initialised the stages.
    bool CheckStageSource();
    void MarkSynced(const ChainOfferConfig* config);
    void HandleClaimSideEffects();
    void MoveStagesAnimation();
    platform::Routine PurchaseClaim();
    platform::Routine FreeCardPackReceive(platform::Ref<ChainOfferItem> item);
    platform::Routine CardPackOpenWait();
    platform::Routine FlyCardPacks(ChainOfferItem* item);
    platform::Routine OpenPendingCardPacksAndWait();
    void CheckDoneOpenCard();

    std::vector<platform::Ref<ChainOfferItem>> items_;
    platform::Sequence sequence_;
    platform::Sequence cardPackReceiveSequence_;
    platform::Ref<platform::CanvasGroup> runtimeCardPackDimOverlay_;
    bool built_ = false;
    bool isClicked_ = false;
    bool isShowingTutorial_ = false;
    bool usingAdjustedStages_ = false;
    int32_t syncedStageCount_ = -1;
    float nextStageSourceCheckTime_ = 0.f;
    bool isOpeningChainOfferCardPack_ = false;
    bool isOpeningFreeCardPackReceiveFlow_ = false;
    bool isOpeningCardPackOpenWaitFlow_ = false;
    bool done_ = false;
    bool isClaimingPurchase_ = false;
    KitClickHook hookClose_;
};

// The popup the chain service opens: the plain one with the endless guide line and the chain
// offer's earn placement.
class EndlessOfferPopup : public ChainOfferPopup {
  public:
    static constexpr const char* TemplateName = "EndlessOfferPopup";
    static constexpr const char* GuideTerm = "ENDLESS_OFFER_GUIDE";
    platform::Ref<platform::Text> guideText;

    void OnEnable() override;
    void OnDisable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  private:
    void UpdateGuideText();
};
