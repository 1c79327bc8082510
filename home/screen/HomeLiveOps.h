#pragma once
// Everything the home screen asks of the live-ops events and the offer services goes through this
// seam: the event framework (joins, snapshots, cycle processing), the event switches, and every
// event's and offer's own service. The default forwards each call to the real service; a test
// derives, overrides what it scripts or records, and installs it, so the order in which the home
// entry talks to the services can be checked as a trace. The features that put their home entries
// in the registry (HomeEntries.h) ask their services through seams of their own instead; a
// recording fake derives from those as well, to keep one trace.
//
// Player data (GameData, TempData, Configs, remote values) is not behind the seam: callers read
// it directly and tests set the real records.
//
// Main thread only, like the services it forwards to.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/UserEventCycleSnapshot.h"
#include "events/TokenCollectionCycleState.h"
#include "events/TokenUIData.h"
#include "platform/time/DateTime.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/BigRewardType.h"
#include "shop/offers/card_packs/ECardGuaranteedPackType.h"
#include "shop/offers/rotation/RotationIAPPackage.h"

class CardGuaranteedPackHandler;
class ChainOfferConfig;
class FrameBase;
class HomeClaimChain;
struct ChainOfferStage;
struct HalloweenIapPayload;
struct HalloweenPayload;
struct MasterPassPayload;
struct TokenPayload;

class HomeLiveOps {
  public:
    virtual ~HomeLiveOps() = default;

    // The seam in force: the installed one, else the default that forwards to the services.
    static HomeLiveOps& Current();
    // Installs a seam (tests, benchmarks); nullptr restores the default.
    static void Install(HomeLiveOps* ops);

    // ---- event framework (EventService, EventCycleManager, rollback hooks) ----
    virtual bool HasJoined(const std::string& eventId);
    // False without the cycle manager or without a configuration.
    virtual bool EnsureJoined(const std::string& eventId);
    virtual bool GetSnapshot(const std::string& eventId, UserEventCycleSnapshot& out);
    virtual bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out);
    // Nothing without the cycle manager.
    virtual void ProcessCycleOnHomeEnter(const std::string& eventId, std::function<void()> initPayload,
                                         bool skipLegacy);
    virtual bool ConsumeJustStartedFlag(const std::string& eventId);
    // The event's own clock (device-local, or UTC for UTC schedules), to compare with its window.
    virtual platform::DateTime NowForEvent(const std::string& eventId);
    // Whether the event's stored payload is absent or its session has ended (the session-start
    // rule's payload test): the home entry that answers for the id, else the offers below. Ids
    // without a session payload answer true.
    virtual bool IsPayloadAbsentOrEnded(const std::string& eventId);
    virtual int64_t BeginHomeSession();
    virtual void EndHomeSession(int64_t token);
    virtual bool IsEventFrameworkPresent();

    // ---- switches (EventService and the services' own) ----
    virtual bool IsTokenCollectionEnabled();
    virtual bool IsHalloWeenEnabled();
    virtual bool IsHalloweenIAPEnabled();
    virtual bool IsMasterPassEnabled();
    // Fills the keys of the enabled passes.
    virtual bool IsMasterPassEnabled(std::vector<std::string>& enabledPassKeys);
    virtual bool IsChainOfferEnabled();
    virtual bool IsPiggyBankEnabled();
    virtual bool IsRotationRandomBoostPackEnabled();
    virtual bool IsRecurring1Plus1Enabled();
    virtual bool IsRecurringOneOrAllEnabled();
    virtual bool IsSummerOffer1();
    virtual bool IsSummerOffer2();
    virtual bool IsLaborDayIapEnabled();
    virtual bool IsStarterPackIapEnabled();
    virtual bool IsLuckyChanceRotationEnabled();
    virtual bool IsSPBPRotationEnabled();
    virtual bool IsSurpriseBoostEnabled();
    virtual bool IsHappyHourEnabled();
    virtual bool IsLuckyChanceRotationEnabledConfig();
    virtual bool IsSPBPRotationEnabledConfig();
    virtual bool IsSurpriseBoostEnabledConfig();
    virtual bool IsHappyHourEnabledConfig();
    // The switched-off events (constant false in this version; the Christmas and Dazzling Drop
    // switches answer the services' test overrides when set).
    virtual bool IsBlackFridayStreakDealEnabled();
    virtual bool IsBlackFridayMassiveDealEnabled();
    virtual bool IsChristmasIapEndless();
    virtual bool IsChristmasIapWishList();
    virtual bool IsChristmasIapBonus();
    virtual bool IsChristmasMinigame();
    virtual bool IsValentineIapEnabled();
    virtual bool IsWomenDayIapEnabled();
    virtual bool IsSpringDayIapEnabled();

    // ---- joins through the services' own join ----
    virtual void StarterPackEnsureJoinEvent();

    // ---- payload initialisers and per-entry processing ----
    virtual void TokenCollectionInitPayload();
    virtual void ChainOfferInitPayload();
    virtual void MasterPassInitPayload(const std::vector<std::string>& enabledPassKeys);
    virtual bool MasterPassIsPendingEndSessionSettlement(const MasterPassPayload* payload);
    virtual void HalloweenTryInitCycleOnHomeEnter();
    virtual void HalloweenIapTryInitCycleOnHomeEnter();
    virtual bool Recurring1Plus1CanInitPayload();
    virtual bool Recurring1Plus1IsTrigger();
    virtual void Recurring1Plus1InitPayload();
    virtual bool LaborDayIsTrigger();
    virtual bool RecurringOneOrAllCanInitPayload();
    virtual void RecurringOneOrAllInitPayload();
    virtual void CardGuaranteedPackProcessOnHomeEnter();
    virtual void SummerOffer1InitPayload();
    virtual void SummerOffer2InitPayload();
    virtual void ValentineInitPayload();
    virtual void WomenDayInitPayload();
    virtual void SpringDayInitPayload();
    virtual void PiggyBankInitPayload();
    // PiggyBankConfig.GetPiggyBankOption (remote "recurring_piggy_bank_option").
    virtual int32_t PiggyBankGetOption();

    // ---- rotating boost packs (highValue: the odd rotation, else the even) ----
    virtual void RotationInitService(bool highValue, bool isEnable, int32_t startIndexEvent,
                                     int32_t stepIndex);
    virtual void RotationCheckEndCurrentEventByTime(bool highValue);
    virtual bool RotationIsEventAvailableToShowWithoutCheckCheatingTime(bool highValue);
    virtual bool RotationIsMatchCurrentPackageTypeAndConcept(bool highValue, ERotationIAPPackage package,
                                                             EConcept conceptType);
    virtual bool RotationIsCheatingTimeBackward(bool highValue);
    // True when a pack popup was shown.
    virtual bool RotationTryToShowPopUpPackage(bool highValue, bool isShowFromHome,
                                               std::function<void()> onClose, bool isShowFromIconHome,
                                               bool isShowFromBannerShop);

    // ---- end of offer sessions (CheckEventEndSession order) ----
    virtual void ValentineCheckEndSession();
    virtual void WomenDayCheckEndSession();
    virtual void SpringDayCheckEndSession();
    virtual void CardGuaranteedPackCheckEventEndSession();
    virtual void StarterPackCheckEndSession(bool initSpecialDeal);
    virtual void Recurring1Plus1CheckEndSession();
    virtual void RecurringOneOrAllCheckEndSession();
    virtual void SummerOffer1CheckEndSession();
    virtual void SummerOffer2CheckEndSession();
    virtual void HalloweenCheckEndSession();
    virtual void HalloweenIapCheckEndSession();

    // ---- timed offers (buttons and their taps) ----
    virtual bool StarterPackCanShowSpecialDeal();
    virtual bool StarterPackHasPayload();
    virtual bool StarterPackCanShow();
    virtual bool StarterPackIsValidLoginTime();
    virtual bool Recurring1Plus1HasPayload();
    virtual bool Recurring1Plus1CanShow();
    virtual bool Recurring1Plus1CanInteractButton();
    virtual bool Recurring1Plus1IsValidLoginTime();
    virtual bool RecurringOneOrAllHasPayload();
    virtual bool RecurringOneOrAllCanShow();
    virtual bool RecurringOneOrAllCanInteractButton();
    virtual bool RecurringOneOrAllIsValidLoginTime();
    virtual bool SummerOffer1HasPayload();
    virtual bool SummerOffer1CanShow();
    virtual bool SummerOffer1CanInteractButton();
    virtual bool SummerOffer1IsValidLoginTime();
    virtual bool SummerOffer2HasPayload();
    virtual bool SummerOffer2CanShow();
    virtual bool SummerOffer2CanInteractButton();
    virtual bool SummerOffer2IsValidLoginTime();
    virtual bool ValentineHasPayload();
    virtual bool ValentineCanShow();
    virtual bool ValentineCanInteractButton();
    virtual bool ValentineIsValidLoginTime();
    virtual bool WomenDayHasPayload();
    // CanShow and not the final pack bought (the icon's rule).
    virtual bool WomenDayCanShow();
    virtual bool WomenDayCanInteractButton();
    virtual bool WomenDayIsValidLoginTime();
    virtual bool SpringDayHasPayload();
    virtual bool SpringDayCanShow();
    virtual bool SpringDayCanInteractButton();
    virtual bool SpringDayIsValidLoginTime();

    // ---- chain offer ----
    // Whether a chain runs (clears the last chain-popup date when the joined cycle finished by time).
    virtual bool ChainOfferCheckChainRunningNoRule();
    // The chain's current stage (ChainOfferService.GetPayLoad().currentStage).
    virtual int32_t ChainOfferCurrentStage();
    virtual UserSegmentTier ChainOfferGetPendingRewardTier();
    virtual void ChainOfferClearPendingRewardTier();
    // Pushes the chain-offer popup; false when none was shown.
    virtual bool ChainOfferShowChainOffer();
    // Whether the chain has any stage to show (ChainOfferService.HasStages).
    virtual bool ChainOfferHasStages();
    // The endless-offer configuration for option 1, else the chain-offer configuration; none
    // without an asset.
    virtual ChainOfferConfig* ChainOfferGetConfig(int32_t option);
    virtual BigRewardType ChainOfferGetChainOfferTypeReward(int32_t option);

    // ---- piggy bank ----
    virtual bool PiggyBankHasPayload();
    virtual bool PiggyBankIsClaimAllStage();
    virtual bool PiggyBankIsNotice();
    virtual bool PiggyBankEndSesion();

    // ---- out of coins ----
    virtual bool OOCSOOCTryShowOutOfCoinPopup(const std::string& openSource, std::function<void()> onClose,
                                              std::function<void()> onPurchaseComplete,
                                              bool isShowFromIconHome);
    // BlackFridayService.CurrentIAPPlacementType (an IAPPlacement value).
    virtual void SetBlackFridayCurrentIAPPlacementType(int32_t placement);

    // ---- guaranteed card packs ----
    // The handler of the pack type (GoldHandler / RainbowHandler).
    virtual CardGuaranteedPackHandler& CardGuaranteedPackGetHandler(ECardGuaranteedPackType type);
    virtual void CardGuaranteedPackValidateActiveWindow(ECardGuaranteedPackType type);
    virtual bool CardGuaranteedPackIsEventAvailableToShow(ECardGuaranteedPackType type);
    // True when the pack popup was shown.
    virtual bool CardGuaranteedPackPopupShow(ECardGuaranteedPackType type, bool isShowFromHomeFlow,
                                             std::function<void()> onClose);

    // ---- Halloween and its offer ----
    virtual HalloweenPayload* HalloweenFindPayload();
    // True on a clock cheat.
    virtual bool HalloweenRefreshTimeCheatState(HalloweenPayload* payload);
    virtual bool HalloweenIsTimeSkipper();
    virtual bool HalloweenIsUnlockFeature();
    virtual bool HalloweenIsEventTimeOver();
    virtual int32_t HalloweenCurrentStage();
    virtual int32_t HalloweenConvertToStage(int32_t candies);
    virtual int32_t HalloweenThresholdAt(int32_t stage);
    // HalloweenConfig.GetTokenRequiredAt (at least 1) and GetMaxStage.
    virtual int32_t HalloweenGetTokenRequiredAt(int32_t stage);
    virtual int32_t HalloweenGetMaxStage();
    virtual std::shared_ptr<HalloweenIapPayload> HalloweenIapFindPayload();
    virtual bool HalloweenIapRefreshTimeCheatState(HalloweenIapPayload* payload);
    virtual bool HalloweenIapIsUnlockIAP();

    // ---- season passes ----
    virtual MasterPassPayload* MasterPassFindPayload();
    virtual void MasterPassSavePayload(const MasterPassPayload* payload);
    // True on a clock cheat.
    virtual bool MasterPassRefreshTimeCheatState(MasterPassPayload* payload);
    // MasterPassService._isTimeSkipper.
    virtual bool MasterPassIsTimeSkipper();
    virtual bool MasterPassIsUnlockFeature();
    virtual bool MasterPassIsUnlockHint();
    virtual int32_t MasterPassConvertToStage(const MasterPassPayload* payload, int32_t tokens);
    virtual int32_t MasterPassThresholdAt(const MasterPassPayload* payload, int32_t stage);
    virtual int32_t MasterPassCurrentStage();
    virtual bool MasterPassIsMasterPassFinished();
    virtual int32_t MasterPassGetEffectiveEventId(const MasterPassPayload* payload);
    // A FeatureType value.
    virtual int32_t MasterPassGetMetricoveFeatureType(const MasterPassPayload* payload);
    // MasterPassConfigManagement.MaxStage / MaxBankCoin of the payload's pass skin.
    virtual int32_t MasterPassMaxStage(const MasterPassPayload* payload);
    virtual int32_t MasterPassMaxBankCoin(const MasterPassPayload* payload);
    virtual int32_t MasterPassGetTokenRequired(const MasterPassPayload* payload, int32_t stage);
    // The pass popup, or none.
    virtual FrameBase* MasterPassPushMasterPassPopup(const MasterPassPayload* payload);
    virtual void MasterPassSummerReconcileCurrentCycle();
    virtual void MasterPassHalloweenReconcileCurrentCycle();

    // ---- token collection ----
    virtual std::shared_ptr<TokenPayload> TokenCollectionFindPayload();
    virtual void TokenCollectionSavePayload(std::shared_ptr<TokenPayload> payload);
    virtual bool TokenCollectionTryGetCyclePresentationState(TokenCollectionCycleState& state);
    virtual bool TokenCollectionIsGraceDisplayFinished();
    virtual bool TokenCollectionTryPeekHomeDelta(int32_t& delta);
    virtual int32_t TokenCollectionGetPendingFlyKeyCount(int32_t cap);
    virtual TokenUIData TokenCollectionGetClaimedUIData();

    // ---- Christmas offers and mini-game (their switches are fixed off in the game; the defaults
    // follow the services' test overrides) ----
    // The action that opens the wishlist popup, or none.
    virtual std::function<void()> ChristmasShowWishlistPopup();
    // The new-cycle initialisers handed to ProcessCycleOnHomeEnter.
    virtual void ChristmasIapBonusInitPayload();
    virtual void ChristmasIapWishListInitPayload();
    virtual void ChristmasIapEndlessInitPayload();
    virtual void ChristmasMinigameInitPayload();
    // The bonus offer may open (CanOpenChristmasIapBonus of the stored payload) / its clock test.
    virtual bool ChristmasCanOpenIapBonus();
    virtual bool ChristmasIapBonusIsValidLoginTime();
    // The wishlist may show (CanShowChristmasIapWishlist) / its chest is claimable / its clock test.
    virtual bool ChristmasCanShowWishlist();
    virtual bool ChristmasWishlistCanClaimReward();
    virtual bool ChristmasWishlistIsValidLoginTime();
    // The endless offer: a stored payload, its claimed stages, the configured stage count, whether
    // the next stage is a free one, and its (strict) clock test.
    virtual bool ChristmasEndlessHasPayload();
    virtual int32_t ChristmasEndlessCurrentStage();
    virtual int32_t ChristmasEndlessStageCount();
    virtual bool ChristmasEndlessNextStageIsFree();
    virtual bool ChristmasEndlessIsValidLoginTime();
    // The mini-game: no pickaxe is left (a new session may start only then).
    virtual bool ChristmasMinigameHasNoPickaxeLeft();

    // ---- card album (home-entry event processing) ----
    // IsInEvent / CheckClaimReward of the given claim chain (the card album's configuration).
    virtual bool CardIsInEvent(HomeClaimChain* config);
    virtual void CardCheckClaimReward(HomeClaimChain* config);

  private:
    static inline HomeLiveOps* installed_ = nullptr;
};
