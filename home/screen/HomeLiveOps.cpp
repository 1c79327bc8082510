// The default seam: every call forwarded to the real service. Services that are still least
// forms answer "no payload / not shown / off" themselves; nothing here decides for them.
#include "home/screen/HomeLiveOps.h"
#include "home/screen/HomeSeasonPass.h"

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "home/screen/HomeClaimChain.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeTokenCollection.h"
#include "events/TokenPayload.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/BlackFridayService.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapEndlessStage.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/halloween/HalloweenIapService.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/offers/recurring/LaborDayIapService.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "shop/offers/TimedOfferSupport.h"
#include "player_data/record/MiniGameData1.h"

namespace {

RotationRandomBoostPackHandler& Rotation(bool highValue) {
    return highValue ? RotationRandomBoostPackService::HighValueRotationHandler()
                     : RotationRandomBoostPackService::LowValueRotationHandler();
}

template <class Payload>
bool AbsentOrEnded(const std::shared_ptr<Payload>& payload) {
    return !payload || payload->endedSession;
}

}  // namespace

HomeLiveOps& HomeLiveOps::Current() {
    static HomeLiveOps forwarding;
    return installed_ ? *installed_ : forwarding;
}

void HomeLiveOps::Install(HomeLiveOps* ops) {
    installed_ = ops;
}

// ---- event framework ----
bool HomeLiveOps::HasJoined(const std::string& eventId) {
    return EventService::HasJoined(eventId);
}
bool HomeLiveOps::EnsureJoined(const std::string& eventId) {
    EventCycleManager* manager = EventCycleManager::Instance();
    return manager && manager->EnsureJoined(eventId);
}
bool HomeLiveOps::GetSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) {
    EventCycleManager* manager = EventCycleManager::Instance();
    return manager && manager->GetSnapshot(eventId, out);
}
bool HomeLiveOps::TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) {
    EventCycleManager* manager = EventCycleManager::Instance();
    return manager && manager->TryGetJoinedSnapshot(eventId, out);
}
void HomeLiveOps::ProcessCycleOnHomeEnter(const std::string& eventId, std::function<void()> initPayload,
                                          bool skipLegacy) {
    if (EventCycleManager* manager = EventCycleManager::Instance())
        manager->ProcessCycleOnHomeEnter(eventId, std::move(initPayload), skipLegacy);
}
bool HomeLiveOps::ConsumeJustStartedFlag(const std::string& eventId) {
    EventCycleManager* manager = EventCycleManager::Instance();
    return manager && manager->ConsumeJustStartedFlag(eventId);
}
platform::DateTime HomeLiveOps::NowForEvent(const std::string& eventId) {
    return EventCycleManager::GetNowForEvent(eventId);
}
bool HomeLiveOps::IsPayloadAbsentOrEnded(const std::string& eventId) {
    if (const std::optional<bool> answer = HomeEntries::IsPayloadAbsentOrEnded(eventId)) return *answer;
    if (eventId == "summer_offer1") return AbsentOrEnded(SummerOffer1Service::FindPayload());
    if (eventId == "summer_offer2") return AbsentOrEnded(SummerOffer2Service::FindPayload());
    if (eventId == "valentine_iap_deal") return AbsentOrEnded(ValentineIapService::FindPayload());
    if (eventId == "blooming_iap_gift") return AbsentOrEnded(WomenDayService::FindPayload());
    if (eventId == "spring_iap_gift") return AbsentOrEnded(SpringDayIapService::FindPayload());
    if (eventId == "piggy_bank") return !PiggyBankService::FindPayload() || PiggyBankService::EndSesion();
    if (eventId == "recurring_1plus1") return Recurring1Plus1Service::IsPayloadAbsentOrEnded();
    if (eventId == "recurring_1_or_all") return RecurringOneOrAllService::IsPayloadAbsentOrEnded();
    if (eventId == "christmas_iap_bonus") return AbsentOrEnded(ChristmasIapService::FindIapBonusPayload());
    if (eventId == "christmas_iap_wishlist") return AbsentOrEnded(ChristmasIapService::FindIapWishListPayload());
    if (eventId == "christmas_iap_endless") return AbsentOrEnded(ChristmasIapService::FindIapEndlessPayload());
    if (eventId == "christmas_minigame") {
        const WinterTrinketsPayload* payload = ChristmasIapService::FindMinigamePayload();
        return !payload || payload->endedSession;
    }
    // The other events keep no session payload that the home entry opens.
    return true;
}
int64_t HomeLiveOps::BeginHomeSession() {
    return EventCycleRollbackHooks::BeginHomeSession();
}
void HomeLiveOps::EndHomeSession(int64_t token) {
    EventCycleRollbackHooks::EndHomeSession(token);
}
bool HomeLiveOps::IsEventFrameworkPresent() {
    return EventCycleManager::Instance() != nullptr;
}

// ---- switches ----
bool HomeLiveOps::IsTokenCollectionEnabled() {
    return EventService::IsTokenCollectionEnabled();
}
bool HomeLiveOps::IsHalloWeenEnabled() {
    return EventService::IsHalloWeenEnabled();
}
bool HomeLiveOps::IsHalloweenIAPEnabled() {
    return EventService::IsHalloweenIAPEnabled();
}
bool HomeLiveOps::IsMasterPassEnabled() {
    return EventService::IsMasterPassEnabled();
}
bool HomeLiveOps::IsMasterPassEnabled(std::vector<std::string>& enabledPassKeys) {
    return EventService::IsMasterPassEnabled(enabledPassKeys);
}
bool HomeLiveOps::IsChainOfferEnabled() {
    return EventService::IsChainOfferEnabled();
}
bool HomeLiveOps::IsPiggyBankEnabled() {
    return EventService::IsPiggyBankEnabled();
}
bool HomeLiveOps::IsRotationRandomBoostPackEnabled() {
    return EventService::IsRotationRandomBoostPackEnabled();
}
bool HomeLiveOps::IsRecurring1Plus1Enabled() {
    return EventService::IsRecurring1Plus1Enabled();
}
bool HomeLiveOps::IsRecurringOneOrAllEnabled() {
    return EventService::IsRecurringOneOrAllEnabled();
}
bool HomeLiveOps::IsSummerOffer1() {
    return EventService::IsSummerOffer1();
}
bool HomeLiveOps::IsSummerOffer2() {
    return EventService::IsSummerOffer2();
}
bool HomeLiveOps::IsLaborDayIapEnabled() {
    return EventService::IsLaborDayIapEnabled();
}
bool HomeLiveOps::IsStarterPackIapEnabled() {
    return EventService::IsStarterPackIapEnabled();
}
bool HomeLiveOps::IsLuckyChanceRotationEnabled() {
    return EventService::IsLuckyChanceRotationEnabled();
}
bool HomeLiveOps::IsSPBPRotationEnabled() {
    return EventService::IsSPBPRotationEnabled();
}
bool HomeLiveOps::IsSurpriseBoostEnabled() {
    return EventService::IsSurpriseBoostEnabled();
}
bool HomeLiveOps::IsHappyHourEnabled() {
    return EventService::IsHappyHourEnabled();
}
bool HomeLiveOps::IsLuckyChanceRotationEnabledConfig() {
    return EventService::IsLuckyChanceRotationEnabledConfig();
}
bool HomeLiveOps::IsSPBPRotationEnabledConfig() {
    return EventService::IsSPBPRotationEnabledConfig();
}
bool HomeLiveOps::IsSurpriseBoostEnabledConfig() {
    return EventService::IsSurpriseBoostEnabledConfig();
}
bool HomeLiveOps::IsHappyHourEnabledConfig() {
    return EventService::IsHappyHourEnabledConfig();
}
bool HomeLiveOps::IsBlackFridayStreakDealEnabled() {
    return EventService::IsBlackFridayStreakDealEnabled();
}
bool HomeLiveOps::IsBlackFridayMassiveDealEnabled() {
    return EventService::IsBlackFridayMassiveDealEnabled();
}
bool HomeLiveOps::IsChristmasIapEndless() {
    return ChristmasIapService::IsEndlessSwitchOn();
}
bool HomeLiveOps::IsChristmasIapWishList() {
    return ChristmasIapService::IsWishlistSwitchOn();
}
bool HomeLiveOps::IsChristmasIapBonus() {
    return ChristmasIapService::IsBonusSwitchOn();
}
bool HomeLiveOps::IsChristmasMinigame() {
    return ChristmasIapService::IsMinigameSwitchOn();
}
bool HomeLiveOps::IsValentineIapEnabled() {
    return EventService::IsValentineIapEnabled();
}
bool HomeLiveOps::IsWomenDayIapEnabled() {
    return EventService::IsWomenDayIapEnabled();
}
bool HomeLiveOps::IsSpringDayIapEnabled() {
    return EventService::IsSpringDayIapEnabled();
}

// ---- joins ----
void HomeLiveOps::StarterPackEnsureJoinEvent() {
    StarterPackIapService::EnsureJoinEvent();
}

// ---- initialisers and processing ----
void HomeLiveOps::TokenCollectionInitPayload() {
    if (const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
        parts && parts->initPayload)
        parts->initPayload();
}
void HomeLiveOps::ChainOfferInitPayload() {
    ChainOfferService::InitPayload();
}
void HomeLiveOps::MasterPassInitPayload(const std::vector<std::string>& enabledPassKeys) {
    if (const HomeMasterPassParts* parts = HomeMasterPass::Registered(); parts && parts->initPayload)
        parts->initPayload(enabledPassKeys);
}
bool HomeLiveOps::MasterPassIsPendingEndSessionSettlement(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->isPendingEndSessionSettlement ? parts->isPendingEndSessionSettlement(payload)
                                                         : false;
}
void HomeLiveOps::HalloweenTryInitCycleOnHomeEnter() {
    if (const HomeHalloweenParts* parts = HomeHalloween::Registered();
        parts && parts->tryInitCycleOnHomeEnter)
        parts->tryInitCycleOnHomeEnter();
}
void HomeLiveOps::HalloweenIapTryInitCycleOnHomeEnter() {
    HalloweenIapService::TryInitCycleOnHomeEnter();
}
bool HomeLiveOps::Recurring1Plus1CanInitPayload() {
    return Recurring1Plus1Service::CanInitPayload();
}
bool HomeLiveOps::Recurring1Plus1IsTrigger() {
    return Recurring1Plus1Service::IsTriggerRecurring1Plus1();
}
void HomeLiveOps::Recurring1Plus1InitPayload() {
    Recurring1Plus1Service::InitRecurring1Plus1Payload();
}
bool HomeLiveOps::LaborDayIsTrigger() {
    return LaborDayIapService::IsTriggerLaborDay();
}
bool HomeLiveOps::RecurringOneOrAllCanInitPayload() {
    return RecurringOneOrAllService::CanInitPayload();
}
void HomeLiveOps::RecurringOneOrAllInitPayload() {
    RecurringOneOrAllService::InitPayload();
}
void HomeLiveOps::CardGuaranteedPackProcessOnHomeEnter() {
    CardGuaranteedPackService::ProcessOnHomeEnter();
}
void HomeLiveOps::SummerOffer1InitPayload() {
    SummerOffer1Service::InitPayload();
}
void HomeLiveOps::SummerOffer2InitPayload() {
    SummerOffer2Service::InitPayload();
}
void HomeLiveOps::ValentineInitPayload() {
    ValentineIapService::InitPayload();
}
void HomeLiveOps::WomenDayInitPayload() {
    WomenDayService::InitPayload();
}
void HomeLiveOps::SpringDayInitPayload() {
    SpringDayIapService::InitPayload();
}
void HomeLiveOps::PiggyBankInitPayload() {
    PiggyBankService::InitPayload();
}
int32_t HomeLiveOps::PiggyBankGetOption() {
    return PiggyBankConfig::GetPiggyBankOption();
}

// ---- rotating boost packs ----
void HomeLiveOps::RotationInitService(bool highValue, bool isEnable, int32_t startIndexEvent,
                                      int32_t stepIndex) {
    Rotation(highValue).InitService(isEnable, startIndexEvent, stepIndex);
}
void HomeLiveOps::RotationCheckEndCurrentEventByTime(bool highValue) {
    Rotation(highValue).CheckEndCurrentEventByTime();
}
bool HomeLiveOps::RotationIsEventAvailableToShowWithoutCheckCheatingTime(bool highValue) {
    return Rotation(highValue).IsEventAvailableToShowWithoutCheckCheatingTime();
}
bool HomeLiveOps::RotationIsMatchCurrentPackageTypeAndConcept(bool highValue, ERotationIAPPackage package,
                                                              EConcept conceptType) {
    return Rotation(highValue).IsMatchCurrentPackageTypeAndConcept(package, conceptType);
}
bool HomeLiveOps::RotationIsCheatingTimeBackward(bool highValue) {
    return Rotation(highValue).IsCheatingTimeBackward();
}
bool HomeLiveOps::RotationTryToShowPopUpPackage(bool highValue, bool isShowFromHome,
                                                std::function<void()> onClose, bool isShowFromIconHome,
                                                bool isShowFromBannerShop) {
    return Rotation(highValue).TryToShowPopUpPackage(isShowFromHome, onClose, isShowFromIconHome,
                                                     isShowFromBannerShop);
}

// ---- end of offer sessions ----
void HomeLiveOps::ValentineCheckEndSession() {
    ValentineIapService::CheckEndSession();
}
void HomeLiveOps::WomenDayCheckEndSession() {
    WomenDayService::CheckEndSession();
}
void HomeLiveOps::SpringDayCheckEndSession() {
    SpringDayIapService::CheckEndSession();
}
void HomeLiveOps::CardGuaranteedPackCheckEventEndSession() {
    CardGuaranteedPackService::CheckEventEndSession();
}
void HomeLiveOps::StarterPackCheckEndSession(bool initSpecialDeal) {
    StarterPackIapService::CheckEndSession(initSpecialDeal);
}
void HomeLiveOps::Recurring1Plus1CheckEndSession() {
    Recurring1Plus1Service::CheckEndSession();
}
void HomeLiveOps::RecurringOneOrAllCheckEndSession() {
    RecurringOneOrAllService::CheckEndSession();
}
void HomeLiveOps::SummerOffer1CheckEndSession() {
    SummerOffer1Service::CheckEndSession();
}
void HomeLiveOps::SummerOffer2CheckEndSession() {
    SummerOffer2Service::CheckEndSession();
}
void HomeLiveOps::HalloweenCheckEndSession() {
    if (const HomeHalloweenParts* parts = HomeHalloween::Registered(); parts && parts->checkEndSession)
        parts->checkEndSession();
}
void HomeLiveOps::HalloweenIapCheckEndSession() {
    HalloweenIapService::CheckEndSession();
}

// ---- timed offers ----
bool HomeLiveOps::StarterPackCanShowSpecialDeal() {
    return StarterPackIapService::CanShowSpecialDeal();
}
bool HomeLiveOps::StarterPackHasPayload() {
    return StarterPackIapService::FindPayload() != nullptr;
}
bool HomeLiveOps::StarterPackCanShow() {
    return StarterPackIapService::CanShow();
}
bool HomeLiveOps::StarterPackIsValidLoginTime() {
    return StarterPackIapService::IsValidLoginTime();
}
bool HomeLiveOps::Recurring1Plus1HasPayload() {
    return Recurring1Plus1Service::HasPayload();
}
bool HomeLiveOps::Recurring1Plus1CanShow() {
    return Recurring1Plus1Service::CanShow();
}
bool HomeLiveOps::Recurring1Plus1CanInteractButton() {
    return Recurring1Plus1Service::CanInteractButton();
}
bool HomeLiveOps::Recurring1Plus1IsValidLoginTime() {
    return Recurring1Plus1Service::IsValidLoginTime();
}
bool HomeLiveOps::RecurringOneOrAllHasPayload() {
    return RecurringOneOrAllService::HasPayload();
}
bool HomeLiveOps::RecurringOneOrAllCanShow() {
    return RecurringOneOrAllService::CanShow();
}
bool HomeLiveOps::RecurringOneOrAllCanInteractButton() {
    return RecurringOneOrAllService::CanInteractButton();
}
bool HomeLiveOps::RecurringOneOrAllIsValidLoginTime() {
    return RecurringOneOrAllService::IsValidLoginTime();
}
bool HomeLiveOps::SummerOffer1HasPayload() {
    return SummerOffer1Service::FindPayload() != nullptr;
}
bool HomeLiveOps::SummerOffer1CanShow() {
    return SummerOffer1Service::CanShow();
}
bool HomeLiveOps::SummerOffer1CanInteractButton() {
    return SummerOffer1Service::CanInteractButton();
}
bool HomeLiveOps::SummerOffer1IsValidLoginTime() {
    return SummerOffer1Service::IsValidLoginTime();
}
bool HomeLiveOps::SummerOffer2HasPayload() {
    return SummerOffer2Service::FindPayload() != nullptr;
}
bool HomeLiveOps::SummerOffer2CanShow() {
    return SummerOffer2Service::CanShow();
}
bool HomeLiveOps::SummerOffer2CanInteractButton() {
    return SummerOffer2Service::CanInteractButton();
}
bool HomeLiveOps::SummerOffer2IsValidLoginTime() {
    return SummerOffer2Service::IsValidLoginTime();
}
bool HomeLiveOps::ValentineHasPayload() {
    return ValentineIapService::FindPayload() != nullptr;
}
bool HomeLiveOps::ValentineCanShow() {
    return ValentineIapService::CanShow();
}
bool HomeLiveOps::ValentineCanInteractButton() {
    return ValentineIapService::CanInteractButton();
}
bool HomeLiveOps::ValentineIsValidLoginTime() {
    return ValentineIapService::IsValidLoginTime();
}
bool HomeLiveOps::WomenDayHasPayload() {
    return WomenDayService::FindPayload() != nullptr;
}
bool HomeLiveOps::WomenDayCanShow() {
    return WomenDayService::CanShow() && !WomenDayService::IsBuyFinalPack();
}
bool HomeLiveOps::WomenDayCanInteractButton() {
    return WomenDayService::CanInteractButton();
}
bool HomeLiveOps::WomenDayIsValidLoginTime() {
    return WomenDayService::IsValidLoginTime();
}
bool HomeLiveOps::SpringDayHasPayload() {
    return SpringDayIapService::FindPayload() != nullptr;
}
bool HomeLiveOps::SpringDayCanShow() {
    return SpringDayIapService::CanShow();
}
bool HomeLiveOps::SpringDayCanInteractButton() {
    return SpringDayIapService::CanInteractButton();
}
bool HomeLiveOps::SpringDayIsValidLoginTime() {
    return SpringDayIapService::IsValidLoginTime();
}

// ---- chain offer ----
bool HomeLiveOps::ChainOfferCheckChainRunningNoRule() {
    return ChainOfferService::CheckChainRunningNoRule();
}
int32_t HomeLiveOps::ChainOfferCurrentStage() {
    // Read without creating a payload: a missing chain is at stage 0.
    auto payload = ChainOfferService::FindPayLoad();
    return payload ? payload->currentStage : 0;
}
UserSegmentTier HomeLiveOps::ChainOfferGetPendingRewardTier() {
    return ChainOfferService::GetPendingRewardTier();
}
void HomeLiveOps::ChainOfferClearPendingRewardTier() {
    ChainOfferService::ClearPendingRewardTier();
}
bool HomeLiveOps::ChainOfferShowChainOffer() {
    return ChainOfferService::ShowChainOffer();
}
bool HomeLiveOps::ChainOfferHasStages() {
    return ChainOfferService::HasStages();
}
ChainOfferConfig* HomeLiveOps::ChainOfferGetConfig(int32_t option) {
    return ChainOfferService::GetConfig(option);
}
BigRewardType HomeLiveOps::ChainOfferGetChainOfferTypeReward(int32_t option) {
    return ChainOfferService::GetChainOfferTypeReward(option);
}

// ---- piggy bank ----
bool HomeLiveOps::PiggyBankHasPayload() {
    return PiggyBankService::FindPayload() != nullptr;
}
bool HomeLiveOps::PiggyBankIsClaimAllStage() {
    return PiggyBankService::IsClaimAllStage();
}
bool HomeLiveOps::PiggyBankIsNotice() {
    return PiggyBankService::IsNotice();
}
bool HomeLiveOps::PiggyBankEndSesion() {
    return PiggyBankService::EndSesion();
}

// ---- out of coins ----
bool HomeLiveOps::OOCSOOCTryShowOutOfCoinPopup(const std::string& openSource, std::function<void()> onClose,
                                               std::function<void()> onPurchaseComplete,
                                               bool isShowFromIconHome) {
    return OOCSOOCService::TryShowOutOfCoinPopup(openSource, onClose, onPurchaseComplete, isShowFromIconHome);
}
void HomeLiveOps::SetBlackFridayCurrentIAPPlacementType(int32_t placement) {
    BlackFridayService::CurrentIAPPlacementType = static_cast<IAPPlacement>(placement);
}

// ---- guaranteed card packs ----
CardGuaranteedPackHandler& HomeLiveOps::CardGuaranteedPackGetHandler(ECardGuaranteedPackType type) {
    return CardGuaranteedPackService::GetHandler(type);
}
void HomeLiveOps::CardGuaranteedPackValidateActiveWindow(ECardGuaranteedPackType type) {
    CardGuaranteedPackService::GetHandler(type).ValidateActiveWindow();
}
bool HomeLiveOps::CardGuaranteedPackIsEventAvailableToShow(ECardGuaranteedPackType type) {
    return CardGuaranteedPackService::GetHandler(type).IsEventAvailableToShow();
}
bool HomeLiveOps::CardGuaranteedPackPopupShow(ECardGuaranteedPackType type, bool isShowFromHomeFlow,
                                              std::function<void()> onClose) {
    return CardGuaranteedPackPopupLauncher::Show(type, isShowFromHomeFlow, onClose);
}

// ---- Halloween ----
HalloweenPayload* HomeLiveOps::HalloweenFindPayload() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->findPayload ? parts->findPayload() : nullptr;
}
bool HomeLiveOps::HalloweenRefreshTimeCheatState(HalloweenPayload* payload) {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->refreshTimeCheatState ? parts->refreshTimeCheatState(payload) : false;
}
bool HomeLiveOps::HalloweenIsTimeSkipper() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->isTimeSkipper ? parts->isTimeSkipper() : false;
}
bool HomeLiveOps::HalloweenIsUnlockFeature() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->isUnlockFeature ? parts->isUnlockFeature() : false;
}
bool HomeLiveOps::HalloweenIsEventTimeOver() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->isEventTimeOver ? parts->isEventTimeOver() : false;
}
int32_t HomeLiveOps::HalloweenCurrentStage() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->currentStage ? parts->currentStage() : 0;
}
int32_t HomeLiveOps::HalloweenConvertToStage(int32_t candies) {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->convertToStage ? parts->convertToStage(candies) : 0;
}
int32_t HomeLiveOps::HalloweenThresholdAt(int32_t stage) {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->thresholdAt ? parts->thresholdAt(stage) : 0;
}
int32_t HomeLiveOps::HalloweenGetTokenRequiredAt(int32_t stage) {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->getTokenRequiredAt ? parts->getTokenRequiredAt(stage) : 1;
}
int32_t HomeLiveOps::HalloweenGetMaxStage() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->getMaxStage ? parts->getMaxStage() : 0;
}
std::shared_ptr<HalloweenIapPayload> HomeLiveOps::HalloweenIapFindPayload() {
    return HalloweenIapService::FindPayload();
}
bool HomeLiveOps::HalloweenIapRefreshTimeCheatState(HalloweenIapPayload* payload) {
    return HalloweenIapService::RefreshTimeCheatState(payload);
}
bool HomeLiveOps::HalloweenIapIsUnlockIAP() {
    return HalloweenIapService::IsUnlockIAP();
}

// ---- season passes ----
MasterPassPayload* HomeLiveOps::MasterPassFindPayload() {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->findPayload ? parts->findPayload() : nullptr;
}
void HomeLiveOps::MasterPassSavePayload(const MasterPassPayload* payload) {
    if (const HomeMasterPassParts* parts = HomeMasterPass::Registered(); parts && parts->savePayload)
        parts->savePayload(payload);
}
bool HomeLiveOps::MasterPassRefreshTimeCheatState(MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->refreshTimeCheatState ? parts->refreshTimeCheatState(payload) : false;
}
bool HomeLiveOps::MasterPassIsTimeSkipper() {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->isTimeSkipper ? parts->isTimeSkipper() : false;
}
bool HomeLiveOps::MasterPassIsUnlockFeature() {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->isUnlockFeature ? parts->isUnlockFeature() : false;
}
bool HomeLiveOps::MasterPassIsUnlockHint() {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->isUnlockHint ? parts->isUnlockHint() : false;
}
int32_t HomeLiveOps::MasterPassConvertToStage(const MasterPassPayload* payload, int32_t tokens) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->convertToStage ? parts->convertToStage(payload, tokens) : 0;
}
int32_t HomeLiveOps::MasterPassThresholdAt(const MasterPassPayload* payload, int32_t stage) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->thresholdAt ? parts->thresholdAt(payload, stage) : 0;
}
int32_t HomeLiveOps::MasterPassCurrentStage() {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->currentStage ? parts->currentStage() : 0;
}
bool HomeLiveOps::MasterPassIsMasterPassFinished() {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->isMasterPassFinished ? parts->isMasterPassFinished() : false;
}
int32_t HomeLiveOps::MasterPassGetEffectiveEventId(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->getEffectiveEventId ? parts->getEffectiveEventId(payload) : 0;
}
int32_t HomeLiveOps::MasterPassGetMetricoveFeatureType(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->getMetricoveFeatureType ? parts->getMetricoveFeatureType(payload) : 0;
}
int32_t HomeLiveOps::MasterPassMaxStage(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->maxStage ? parts->maxStage(payload) : 0;
}
int32_t HomeLiveOps::MasterPassMaxBankCoin(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->maxBankCoin ? parts->maxBankCoin(payload) : 0;
}
int32_t HomeLiveOps::MasterPassGetTokenRequired(const MasterPassPayload* payload, int32_t stage) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->getTokenRequired ? parts->getTokenRequired(payload, stage) : 0;
}
FrameBase* HomeLiveOps::MasterPassPushMasterPassPopup(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->pushPopup ? parts->pushPopup(payload) : nullptr;
}
void HomeLiveOps::MasterPassSummerReconcileCurrentCycle() {
    if (const HomeMasterPassParts* parts = HomeMasterPass::Registered();
        parts && parts->summerReconcileCurrentCycle)
        parts->summerReconcileCurrentCycle();
}
void HomeLiveOps::MasterPassHalloweenReconcileCurrentCycle() {
    if (const HomeMasterPassParts* parts = HomeMasterPass::Registered();
        parts && parts->halloweenReconcileCurrentCycle)
        parts->halloweenReconcileCurrentCycle();
}

// ---- token collection ----
// Without the token collection wired: no payload, no cycle state, nothing to fly.
std::shared_ptr<TokenPayload> HomeLiveOps::TokenCollectionFindPayload() {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    return parts && parts->findPayload ? parts->findPayload() : nullptr;
}
void HomeLiveOps::TokenCollectionSavePayload(std::shared_ptr<TokenPayload> payload) {
    if (const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
        parts && parts->savePayload)
        parts->savePayload(std::move(payload));
}
bool HomeLiveOps::TokenCollectionTryGetCyclePresentationState(TokenCollectionCycleState& state) {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    if (!parts || !parts->tryGetCyclePresentationState) {
        state = TokenCollectionCycleState::Unavailable;
        return false;
    }
    return parts->tryGetCyclePresentationState(state);
}
bool HomeLiveOps::TokenCollectionIsGraceDisplayFinished() {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    return parts && parts->isGraceDisplayFinished && parts->isGraceDisplayFinished();
}
bool HomeLiveOps::TokenCollectionTryPeekHomeDelta(int32_t& delta) {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    if (!parts || !parts->tryPeekHomeDelta) {
        delta = 0;
        return false;
    }
    return parts->tryPeekHomeDelta(delta);
}
int32_t HomeLiveOps::TokenCollectionGetPendingFlyKeyCount(int32_t cap) {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    return parts && parts->getPendingFlyKeyCount ? parts->getPendingFlyKeyCount(cap) : 0;
}
TokenUIData HomeLiveOps::TokenCollectionGetClaimedUIData() {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    return parts && parts->getClaimedUIData ? parts->getClaimedUIData() : TokenUIData{};
}

// ---- Christmas ----
std::function<void()> HomeLiveOps::ChristmasShowWishlistPopup() {
    return ChristmasIapService::ShowChrismasIapWishlistPopup();
}
void HomeLiveOps::ChristmasIapBonusInitPayload() {
    ChristmasIapService::InitIapBonusPayload();
}
void HomeLiveOps::ChristmasIapWishListInitPayload() {
    ChristmasIapService::InitIapWishListPayload();
}
void HomeLiveOps::ChristmasIapEndlessInitPayload() {
    ChristmasIapService::InitIapEndlessPayload();
}
void HomeLiveOps::ChristmasMinigameInitPayload() {
    ChristmasIapService::InitMinigamePayload();
}
bool HomeLiveOps::ChristmasCanOpenIapBonus() {
    return ChristmasIapService::CanOpenChristmasIapBonus();
}
bool HomeLiveOps::ChristmasIapBonusIsValidLoginTime() {
    const auto payload = ChristmasIapService::FindIapBonusPayload();
    return payload && payload->IsValidLoginTime(TimedOffer::NowUnix());
}
bool HomeLiveOps::ChristmasCanShowWishlist() {
    return ChristmasIapService::CanShowChristmasIapWishlist();
}
bool HomeLiveOps::ChristmasWishlistCanClaimReward() {
    const auto payload = ChristmasIapService::FindIapWishListPayload();
    return payload && payload->canClaimReward;
}
bool HomeLiveOps::ChristmasWishlistIsValidLoginTime() {
    // The wishlist accepts a login equal to now, as the bonus does.
    const auto payload = ChristmasIapService::FindIapWishListPayload();
    return payload && payload->lastLoginUnixTime <= TimedOffer::NowUnix();
}
bool HomeLiveOps::ChristmasEndlessHasPayload() {
    return ChristmasIapService::FindIapEndlessPayload() != nullptr;
}
int32_t HomeLiveOps::ChristmasEndlessCurrentStage() {
    const auto payload = ChristmasIapService::FindIapEndlessPayload();
    return payload ? payload->currentStage : 0;
}
int32_t HomeLiveOps::ChristmasEndlessStageCount() {
    const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
    return config ? config->GetMaxStage() : 0;
}
bool HomeLiveOps::ChristmasEndlessNextStageIsFree() {
    // Asked only while a stage is left, so the lookup never runs off the list.
    if (ChristmasEndlessCurrentStage() >= ChristmasEndlessStageCount()) return false;
    const ChristmasIapEndlessStage* stage = ChristmasIapService::GetCurrentIapEndlessStage(0);
    return stage && stage->itemType == ChristmasItemType::Free;
}
bool HomeLiveOps::ChristmasEndlessIsValidLoginTime() {
    const auto payload = ChristmasIapService::FindIapEndlessPayload();
    return payload && payload->IsValidLoginTime(TimedOffer::NowUnix());
}
bool HomeLiveOps::ChristmasMinigameHasNoPickaxeLeft() {
    const MiniGameData1* board = MiniGameData1::Instance();
    return !board || board->Pickaxes() <= 0;
}


// ---- card album ----
bool HomeLiveOps::CardIsInEvent(HomeClaimChain* config) {
    return config && config->IsInEvent();
}
void HomeLiveOps::CardCheckClaimReward(HomeClaimChain* config) {
    if (config) config->CheckClaimReward();
}

