// The default seam: every call forwarded to the real service. Services that are still least
// forms answer "no payload / not shown / off" themselves; nothing here decides for them.
#include "home/screen/HomeLiveOps.h"

#include <optional>

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "events/seasonal/AnniversaryService.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/TokenPayload.h"
#include "events/seasonal/UmbrellaService.h"
#include "events/streaks/season_pass/HalloweenBreakRewardPopup.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassHalloweenPassMigrationStep.h"
#include "events/streaks/season_pass/MasterPassPopup.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassSummerPassMigrationStep.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/streaks/win_streak/WinStreakService.h"
#include "home/screen/HomeEntries.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/BlackFridayService.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/halloween/HalloweenIapService.h"
#include "player_data/record/MiniGameData1.h"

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
    if (eventId == MasterPassService::EventId) {
        const MasterPassPayload* payload = MasterPassService::FindPayload();
        return !payload || payload->endedSession;
    }
    if (eventId == "party_duties") return !UmbrellaService::HasPayload();
    if (eventId == "birthday_box")
        return !AnniversaryService::HasPayload() || AnniversaryService::IsSessionEnded();
    // The features' entries answer for the sessions they keep.
    if (const std::optional<bool> answer = HomeEntries::PayloadAbsentOrEnded(eventId)) return *answer;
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
bool HomeLiveOps::IsThanksGivingEnable() {
    return EventService::IsThanksGivingEnable();
}
bool HomeLiveOps::UmbrellaIsEnable() {
    return UmbrellaService::IsEnable();
}
bool HomeLiveOps::AnniversaryIsEnabled() {
    return AnniversaryService::IsEnabled();
}
bool HomeLiveOps::IsPiggyBankEnabled() {
    return EventService::IsPiggyBankEnabled();
}
bool HomeLiveOps::IsWinStreakEnabled() {
    return EventService::IsWinStreakEnabled();
}
bool HomeLiveOps::IsBlackFridayStreakDealEnabled() {
    return EventService::IsBlackFridayStreakDealEnabled();
}
bool HomeLiveOps::IsBlackFridayMassiveDealEnabled() {
    return EventService::IsBlackFridayMassiveDealEnabled();
}

// ---- joins ----
void HomeLiveOps::WinStreakEnsureJoinEvent() {
    WinStreakService::EnsureJoinEvent();
}

// ---- initialisers and processing ----
void HomeLiveOps::TokenCollectionInitPayload() {
    TokenCollectionService::InitPayload();
}
void HomeLiveOps::MasterPassInitPayload(const std::vector<std::string>& enabledPassKeys) {
    MasterPassService::InitPayload(enabledPassKeys);
}
bool HomeLiveOps::MasterPassIsPendingEndSessionSettlement(const MasterPassPayload* payload) {
    return MasterPassService::IsPendingEndSessionSettlement(payload);
}
void HomeLiveOps::WinStreakStoreOldPayloadIfNotInCycleWindow() {
    WinStreakService::StoreOldPayloadIfNotInCycleWindow();
}
void HomeLiveOps::WinStreakInitPayload() {
    WinStreakService::InitPayload();
}
void HomeLiveOps::WinStreakTouchLastValidLoginTime() {
    WinStreakService::TouchLastValidLoginTime();
}
void HomeLiveOps::ThanksGivingTrySyncEndWithRemote() {
    ThanksGivingCycleWindowSync::TrySyncEndWithRemote();
}
void HomeLiveOps::ThanksGivingProcessCycleOnHomeEnter() {
    ThanksGivingService::ProcessCycleOnHomeEnter();
}
void HomeLiveOps::ThanksGivingCheckAndLatchCardAlbumSeason() {
    ThanksGivingService::CheckAndLatchCardAlbumSeason();
}
void HomeLiveOps::UmbrellaInitPayload() {
    UmbrellaService::InitPayload();
}
bool HomeLiveOps::UmbrellaIsActive() {
    return UmbrellaService::IsActive();
}
bool HomeLiveOps::UmbrellaHasPayload() {
    return UmbrellaService::HasPayload();
}
void HomeLiveOps::UmbrellaEnsureMissionTracker() {
    UmbrellaMissionTracker::Instance();
}
void HomeLiveOps::AnniversaryInitPayload(const UserEventCycleSnapshot& snapshot) {
    AnniversaryService::InitPayload(snapshot);
}
void HomeLiveOps::HalloweenTryInitCycleOnHomeEnter() {
    HalloweenService::TryInitCycleOnHomeEnter();
}
void HomeLiveOps::HalloweenIapTryInitCycleOnHomeEnter() {
    HalloweenIapService::TryInitCycleOnHomeEnter();
}

// ---- end of sessions ----
void HomeLiveOps::UmbrellaCheckEndSession() {
    UmbrellaService::CheckEndSession();
}
void HomeLiveOps::AnniversaryCheckEndSession() {
    AnniversaryService::CheckEndSession();
}
void HomeLiveOps::HalloweenCheckEndSession() {
    HalloweenService::CheckEndSession();
}
void HomeLiveOps::HalloweenIapCheckEndSession() {
    HalloweenIapService::CheckEndSession();
}

// ---- out of coins ----
void HomeLiveOps::SetBlackFridayCurrentIAPPlacementType(int32_t placement) {
    BlackFridayService::CurrentIAPPlacementType = static_cast<IAPPlacement>(placement);
}

// ---- Thanksgiving, Umbrella, anniversary ----
void HomeLiveOps::ThanksGivingRefreshTimeState() {
    ThanksGivingTimeProvider::RefreshTimeState();
}
bool HomeLiveOps::ThanksGivingIsBlockedByTimeCheat() {
    return ThanksGivingService::IsBlockedByTimeCheat();
}
bool HomeLiveOps::ThanksGivingCheckAnyMissionClaimableInCurrentStage() {
    return ThanksGivingService::CheckAnyMissionClaimableInCurrentStage();
}
bool HomeLiveOps::ThanksGivingIsAllStageCompleted() {
    return ThanksGivingService::IsAllStageCompleted();
}
bool HomeLiveOps::ThanksGivingClaimedFinalReward() {
    return ThanksGivingService::ClaimedFinalReward();
}
bool HomeLiveOps::UmbrellaCanShowHomeIcon() {
    return UmbrellaService::CanShowHomeIcon();
}
bool HomeLiveOps::AnniversaryCanShowHomeIcon() {
    return AnniversaryService::CanShowHomeIcon();
}
bool HomeLiveOps::AnniversaryHasPayload() {
    return AnniversaryService::HasPayload();
}

// ---- Halloween ----
HalloweenPayload* HomeLiveOps::HalloweenFindPayload() {
    return HalloweenService::FindPayload();
}
bool HomeLiveOps::HalloweenRefreshTimeCheatState(HalloweenPayload* payload) {
    return HalloweenService::RefreshTimeCheatState(payload);
}
bool HomeLiveOps::HalloweenIsTimeSkipper() {
    return HalloweenService::_isTimeSkipper;
}
bool HomeLiveOps::HalloweenIsUnlockFeature() {
    return HalloweenService::IsUnlockFeature();
}
bool HomeLiveOps::HalloweenIsEventTimeOver() {
    return HalloweenService::IsEventTimeOver();
}
int32_t HomeLiveOps::HalloweenCurrentStage() {
    return HalloweenService::CurrentStage();
}
int32_t HomeLiveOps::HalloweenConvertToStage(int32_t candies) {
    return HalloweenService::ConvertToStage(candies);
}
int32_t HomeLiveOps::HalloweenThresholdAt(int32_t stage) {
    return HalloweenService::ThresholdAt(stage);
}
int32_t HomeLiveOps::HalloweenGetTokenRequiredAt(int32_t stage) {
    HalloweenConfig* config = HalloweenConfig::Instance();
    return config ? config->GetTokenRequiredAt(stage) : 1;
}
int32_t HomeLiveOps::HalloweenGetMaxStage() {
    HalloweenConfig* config = HalloweenConfig::Instance();
    return config ? config->GetMaxStage() : 0;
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
    return MasterPassService::FindPayload();
}
void HomeLiveOps::MasterPassSavePayload(const MasterPassPayload* payload) {
    MasterPassService::SavePayload(payload);
}
bool HomeLiveOps::MasterPassRefreshTimeCheatState(MasterPassPayload* payload) {
    return MasterPassService::RefreshTimeCheatState(payload);
}
bool HomeLiveOps::MasterPassIsTimeSkipper() {
    return MasterPassService::_isTimeSkipper;
}
bool HomeLiveOps::MasterPassIsUnlockFeature() {
    return MasterPassService::IsUnlockFeature();
}
bool HomeLiveOps::MasterPassIsUnlockHint() {
    return MasterPassService::IsUnlockHint();
}
int32_t HomeLiveOps::MasterPassConvertToStage(const MasterPassPayload* payload, int32_t tokens) {
    return MasterPassService::ConvertToStage(payload, tokens);
}
int32_t HomeLiveOps::MasterPassThresholdAt(const MasterPassPayload* payload, int32_t stage) {
    return MasterPassService::ThresholdAt(payload, stage);
}
int32_t HomeLiveOps::MasterPassCurrentStage() {
    return MasterPassService::CurrentStage();
}
bool HomeLiveOps::MasterPassIsMasterPassFinished() {
    return MasterPassService::IsMasterPassFinished();
}
int32_t HomeLiveOps::MasterPassGetEffectiveEventId(const MasterPassPayload* payload) {
    return MasterPassService::GetEffectiveEventId(payload);
}
int32_t HomeLiveOps::MasterPassGetMetricoveFeatureType(const MasterPassPayload* payload) {
    return static_cast<int32_t>(MasterPassService::GetMetricoveFeatureType(payload));
}
int32_t HomeLiveOps::MasterPassMaxStage(const MasterPassPayload* payload) {
    MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    return config ? config->MaxStage(payload) : 0;
}
int32_t HomeLiveOps::MasterPassMaxBankCoin(const MasterPassPayload* payload) {
    MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    return config ? config->MaxBankCoin(payload) : 0;
}
int32_t HomeLiveOps::MasterPassGetTokenRequired(const MasterPassPayload* payload, int32_t stage) {
    return MasterPassConfigManagement::GetTokenRequired(payload, stage);
}
FrameBase* HomeLiveOps::MasterPassPushMasterPassPopup(const MasterPassPayload* payload) {
    return MasterPassConfigManagement::PushMasterPassPopup(payload);
}
void HomeLiveOps::MasterPassSummerReconcileCurrentCycle() {
    MasterPassSummerPassMigrationStep::ReconcileCurrentCycle();
}
void HomeLiveOps::MasterPassHalloweenReconcileCurrentCycle() {
    MasterPassHalloweenPassMigrationStep::ReconcileCurrentCycle();
}

// ---- win streak ----
bool HomeLiveOps::WinStreakIsHalloweenTheme() {
    return WinStreakManager::Exists() && WinStreakManager::Instance()->IsHalloweenTheme();
}

// ---- token collection ----
std::shared_ptr<TokenPayload> HomeLiveOps::TokenCollectionFindPayload() {
    return TokenCollectionService::FindPayload();
}
void HomeLiveOps::TokenCollectionSavePayload(std::shared_ptr<TokenPayload> payload) {
    TokenCollectionService::SavePayload(std::move(payload));
}
bool HomeLiveOps::TokenCollectionTryGetCyclePresentationState(TokenCollectionCycleState& state) {
    return TokenCollectionService::TryGetCyclePresentationState(state);
}
bool HomeLiveOps::TokenCollectionIsGraceDisplayFinished() {
    return TokenCollectionService::IsGraceDisplayFinished();
}
bool HomeLiveOps::TokenCollectionTryPeekHomeDelta(int32_t& delta) {
    return TokenCollectionService::TryPeekHomeDelta(delta);
}
int32_t HomeLiveOps::TokenCollectionGetPendingFlyKeyCount(int32_t cap) {
    return TokenCollectionService::GetPendingFlyKeyCount(cap);
}
TokenUIData HomeLiveOps::TokenCollectionGetClaimedUIData() {
    return TokenCollectionService::GetClaimedUIData();
}

// ---- the Christmas mini-game ----
bool HomeLiveOps::ChristmasMinigameHasNoPickaxeLeft() {
    const MiniGameData1* board = MiniGameData1::Instance();
    return !board || board->Pickaxes() <= 0;
}


// ---- card album and the Halloween break reward ----
bool HomeLiveOps::CardIsInEvent(CardConfigSO* config) {
    return config && config->IsInEvent();
}
void HomeLiveOps::CardCheckClaimReward(CardConfigSO* config) {
    if (config) config->CheckClaimReward();
}
// The popup's template comes with the Halloween feature; until then none can be active.
bool HomeLiveOps::IsHalloweenBreakRewardPopupActive() {
    HalloweenBreakRewardPopup* popup = nullptr;
    FrameManager* manager = FrameManager::Instance();
    return manager && manager->FindActiveFrame(popup);
}
