// The default seam: every call forwarded to the real service. Services that are still least
// forms answer "no payload / not shown / off" themselves; nothing here decides for them.
#include "home/screen/HomeLiveOps.h"

#include <optional>

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "home/HomeFeatureHooks.h"
#include "home/screen/HomeClaimChain.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeSeasonPass.h"
#include "home/screen/HomeTokenCollection.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/BlackFridayService.h"
#include "ui_kit/frames/FrameManager.h"

// The forwarding default is a function-local static, built on the first call and kept for the rest
// of the program. The installed pointer is read again on each call, so a reference kept from
// before an Install still leads to the former seam; fetch the seam anew rather than storing it.
HomeLiveOps& HomeLiveOps::Current() {
    static HomeLiveOps forwarding;
    return installed_ ? *installed_ : forwarding;
}

// Stores the bare pointer without taking ownership. The installer must keep the object alive while
// it is in force and pass nullptr before destroying it, or Current() would return a dangling
// reference. A second Install replaces the first; the former seam is not remembered.
void HomeLiveOps::Install(HomeLiveOps* ops) {
    installed_ = ops;
}

// ---- event framework ----
bool HomeLiveOps::HasJoined(const std::string& eventId) {
    // Asked of EventService statically, so no cycle manager has to exist for this answer, unlike
    // the join and snapshot calls below.
    return EventService::HasJoined(eventId);
}
bool HomeLiveOps::EnsureJoined(const std::string& eventId) {
    EventCycleManager* manager = EventCycleManager::Instance();
    // The && tests the pointer before the call, so a missing manager gives false. The caller
    // cannot tell that from a refusal by the manager; IsEventFrameworkPresent() separates the two.
    return manager && manager->EnsureJoined(eventId);
}
bool HomeLiveOps::GetSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) {
    EventCycleManager* manager = EventCycleManager::Instance();
    // Without a manager, out is left exactly as the caller passed it, so read it only after a true
    // result.
    return manager && manager->GetSnapshot(eventId, out);
}
bool HomeLiveOps::TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) {
    EventCycleManager* manager = EventCycleManager::Instance();
    // As in GetSnapshot, out is not written here when the manager is missing.
    return manager && manager->TryGetJoinedSnapshot(eventId, out);
}
void HomeLiveOps::ProcessCycleOnHomeEnter(const std::string& eventId, std::function<void()> initPayload,
                                          bool skipLegacy) {
    // Without a manager, initPayload is dropped without being run, so a caller must not count on
    // its side effects. Otherwise the callback is moved on, which spares a copy of whatever it
    // captured.
    if (EventCycleManager* manager = EventCycleManager::Instance())
        manager->ProcessCycleOnHomeEnter(eventId, std::move(initPayload), skipLegacy);
}
bool HomeLiveOps::ConsumeJustStartedFlag(const std::string& eventId) {
    EventCycleManager* manager = EventCycleManager::Instance();
    // False covers both a missing manager and the manager's own false.
    return manager && manager->ConsumeJustStartedFlag(eventId);
}
platform::DateTime HomeLiveOps::NowForEvent(const std::string& eventId) {
    // A static call that needs no manager instance, so a time comes back even while
    // IsEventFrameworkPresent() is false.
    return EventCycleManager::GetNowForEvent(eventId);
}
// The optional keeps "no entry answers for this id" apart from an answer of false. The if tests
// whether an answer exists, not its value: an entry that answers false makes this return false,
// while an id without an entry falls through to true.
bool HomeLiveOps::IsPayloadAbsentOrEnded(const std::string& eventId) {
    // The features' entries answer for the sessions they keep.
    if (const std::optional<bool> answer = HomeEntries::PayloadAbsentOrEnded(eventId)) return *answer;
    // The other events keep no session payload that the home entry opens.
    return true;
}
// The token is not kept by the seam. The caller holds it and hands the same value to
// EndHomeSession().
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
// Shares its name with the overload above. A derived seam that overrides just one of them hides
// the other for calls made through the derived type; calls through HomeLiveOps& still see both.
bool HomeLiveOps::IsMasterPassEnabled(std::vector<std::string>& enabledPassKeys) {
    return EventService::IsMasterPassEnabled(enabledPassKeys);
}
bool HomeLiveOps::IsChainOfferEnabled() {
    return EventService::IsChainOfferEnabled();
}
bool HomeLiveOps::IsPiggyBankEnabled() {
    return EventService::IsPiggyBankEnabled();
}
bool HomeLiveOps::IsBlackFridayStreakDealEnabled() {
    return EventService::IsBlackFridayStreakDealEnabled();
}
bool HomeLiveOps::IsBlackFridayMassiveDealEnabled() {
    return EventService::IsBlackFridayMassiveDealEnabled();
}

// ---- joins ----

// ---- initialisers and processing ----
void HomeLiveOps::TokenCollectionInitPayload() {
    // Two tests are needed here and in the other calls that go through registered parts: the
    // pointer is null while the feature is not wired, and a wired feature may still leave a single
    // function unfilled. Calling an empty std::function throws std::bad_function_call.
    if (const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
        parts && parts->initPayload)
        parts->initPayload();
}
void HomeLiveOps::MasterPassInitPayload(const std::vector<std::string>& enabledPassKeys) {
    if (const HomeMasterPassParts* parts = HomeMasterPass::Registered(); parts && parts->initPayload)
        parts->initPayload(enabledPassKeys);
}
bool HomeLiveOps::MasterPassIsPendingEndSessionSettlement(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    // && binds tighter than ?:, so both tests together choose the branch. An unwired pass reports
    // no settlement pending.
    return parts && parts->isPendingEndSessionSettlement ? parts->isPendingEndSessionSettlement(payload)
                                                         : false;
}
void HomeLiveOps::HalloweenTryInitCycleOnHomeEnter() {
    if (const HomeHalloweenParts* parts = HomeHalloween::Registered();
        parts && parts->tryInitCycleOnHomeEnter)
        parts->tryInitCycleOnHomeEnter();
}
void HomeLiveOps::HalloweenIapTryInitCycleOnHomeEnter() {
    // The Halloween offer is reached through separate hooks instead of a parts record, so one test
    // of the hook itself is enough.
    if (HomeFeatureHooks::halloweenIapTryInitCycle) HomeFeatureHooks::halloweenIapTryInitCycle();
}

// ---- end of sessions ----
void HomeLiveOps::HalloweenCheckEndSession() {
    if (const HomeHalloweenParts* parts = HomeHalloween::Registered(); parts && parts->checkEndSession)
        parts->checkEndSession();
}
void HomeLiveOps::HalloweenIapCheckEndSession() {
    if (HomeFeatureHooks::halloweenIapCheckEndSession) HomeFeatureHooks::halloweenIapCheckEndSession();
}

// ---- out of coins ----
void HomeLiveOps::SetBlackFridayCurrentIAPPlacementType(int32_t placement) {
    // The cast does no range check, so the caller must pass the number of a real IAPPlacement
    // value. The value is stored in shared static state and stays there after this call until
    // something writes it again.
    BlackFridayService::CurrentIAPPlacementType = static_cast<IAPPlacement>(placement);
}

// ---- Halloween ----
HalloweenPayload* HomeLiveOps::HalloweenFindPayload() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    // A raw pointer that the caller does not own; null also stands for an unwired feature, so test
    // it before use.
    return parts && parts->findPayload ? parts->findPayload() : nullptr;
}
bool HomeLiveOps::HalloweenRefreshTimeCheatState(HalloweenPayload* payload) {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    // Unwired reads as no cheat found, so a missing feature does not trip the caller's cheat
    // handling.
    return parts && parts->refreshTimeCheatState ? parts->refreshTimeCheatState(payload) : false;
}
bool HomeLiveOps::HalloweenIsTimeSkipper() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->isTimeSkipper ? parts->isTimeSkipper() : false;
}
bool HomeLiveOps::HalloweenIsUnlockFeature() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    // An unwired feature counts as locked.
    return parts && parts->isUnlockFeature ? parts->isUnlockFeature() : false;
}
bool HomeLiveOps::HalloweenIsEventTimeOver() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    // False is also the unwired answer, so it does not prove that the event is running.
    return parts && parts->isEventTimeOver ? parts->isEventTimeOver() : false;
}
int32_t HomeLiveOps::HalloweenCurrentStage() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->currentStage ? parts->currentStage() : 0;
}
int32_t HomeLiveOps::HalloweenConvertToStage(int32_t candies) {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    // Stage 0 is the unwired answer whatever the candy count: 50 candies still give 0.
    return parts && parts->convertToStage ? parts->convertToStage(candies) : 0;
}
int32_t HomeLiveOps::HalloweenThresholdAt(int32_t stage) {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    return parts && parts->thresholdAt ? parts->thresholdAt(stage) : 0;
}
int32_t HomeLiveOps::HalloweenGetTokenRequiredAt(int32_t stage) {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    // The fallback is 1, unlike the 0 of the neighbouring stage calls, which keeps the minimum the
    // header states. A caller dividing by it stays defined: 3 candies over 1, not over 0. A
    // registered function's result is passed on unclamped.
    return parts && parts->getTokenRequiredAt ? parts->getTokenRequiredAt(stage) : 1;
}
int32_t HomeLiveOps::HalloweenGetMaxStage() {
    const HomeHalloweenParts* parts = HomeHalloween::Registered();
    // Unwired, this and HalloweenCurrentStage() are both 0, so a "current >= max" test would hold;
    // check the payload or the unlock first.
    return parts && parts->getMaxStage ? parts->getMaxStage() : 0;
}
std::shared_ptr<HalloweenIapPayload> HomeLiveOps::HalloweenIapFindPayload() {
    // Ownership is shared with the caller, unlike the raw pointer of HalloweenFindPayload().
    return HomeFeatureHooks::halloweenIapFindPayload ? HomeFeatureHooks::halloweenIapFindPayload() : nullptr;
}
bool HomeLiveOps::HalloweenIapRefreshTimeCheatState(HalloweenIapPayload* payload) {
    return HomeFeatureHooks::halloweenIapRefreshTimeCheatState &&
           HomeFeatureHooks::halloweenIapRefreshTimeCheatState(payload);
}
bool HomeLiveOps::HalloweenIapIsUnlockIAP() {
    return HomeFeatureHooks::halloweenIapIsUnlockIAP && HomeFeatureHooks::halloweenIapIsUnlockIAP();
}

// ---- season passes ----
MasterPassPayload* HomeLiveOps::MasterPassFindPayload() {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->findPayload ? parts->findPayload() : nullptr;
}
void HomeLiveOps::MasterPassSavePayload(const MasterPassPayload* payload) {
    // With no save function the call does nothing and reports nothing, so a return does not prove
    // that the payload was stored.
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
    // Unwired reads as not finished, so this alone does not show that a pass exists.
    return parts && parts->isMasterPassFinished ? parts->isMasterPassFinished() : false;
}
int32_t HomeLiveOps::MasterPassGetEffectiveEventId(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    return parts && parts->getEffectiveEventId ? parts->getEffectiveEventId(payload) : 0;
}
int32_t HomeLiveOps::MasterPassGetMetricoveFeatureType(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    // The enum value travels as a plain integer, and 0 is returned when no pass is wired.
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
    // The unwired fallback here is 0, not the 1 of HalloweenGetTokenRequiredAt(), so test the
    // result before dividing by it.
    return parts && parts->getTokenRequired ? parts->getTokenRequired(payload, stage) : 0;
}
FrameBase* HomeLiveOps::MasterPassPushMasterPassPopup(const MasterPassPayload* payload) {
    const HomeMasterPassParts* parts = HomeMasterPass::Registered();
    // Null when no popup function is registered; test the frame before attaching callbacks to it.
    return parts && parts->pushPopup ? parts->pushPopup(payload) : nullptr;
}
void HomeLiveOps::MasterPassSummerReconcileCurrentCycle() {
    if (const HomeMasterPassParts* parts = HomeMasterPass::Registered();
        parts && parts->summerReconcileCurrentCycle)
        parts->summerReconcileCurrentCycle();
}
void HomeLiveOps::MasterPassHalloweenReconcileCurrentCycle() {
    // This step belongs to the season pass's parts, not to HomeHalloweenParts, so registering the
    // Halloween candy feature alone does not enable it.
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
    // The caller's share is moved into the save function. If nothing is wired, the parameter
    // simply releases its share on return.
    if (const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
        parts && parts->savePayload)
        parts->savePayload(std::move(payload));
}
bool HomeLiveOps::TokenCollectionTryGetCyclePresentationState(TokenCollectionCycleState& state) {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    // The out value is set before returning false, so a caller that reuses a variable does not see
    // the state of an earlier call.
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
    // Clears the out value too: a caller passing in 5 gets 0 and false back when nothing is wired.
    if (!parts || !parts->tryPeekHomeDelta) {
        delta = 0;
        return false;
    }
    return parts->tryPeekHomeDelta(delta);
}
int32_t HomeLiveOps::TokenCollectionGetPendingFlyKeyCount(int32_t cap) {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    // The cap is handed on and not enforced here, so limiting the count is up to the registered
    // function. Unwired, a cap of 10 still gives 0.
    return parts && parts->getPendingFlyKeyCount ? parts->getPendingFlyKeyCount(cap) : 0;
}
TokenUIData HomeLiveOps::TokenCollectionGetClaimedUIData() {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    // Unwired gives a value-initialised record rather than an error, so the result carries no sign
    // that the feature is missing.
    return parts && parts->getClaimedUIData ? parts->getClaimedUIData() : TokenUIData{};
}

// ---- the Christmas mini-game ----
bool HomeLiveOps::ChristmasMinigameHasNoPickaxeLeft() {
    const MiniGameData1* board = MiniGameData1::Instance();
    // A missing board counts as having none left, so it does not block a new session. With a
    // board, 0 or a negative count gives true and 1 gives false.
    return !board || board->Pickaxes() <= 0;
}

// ---- card album ----
bool HomeLiveOps::CardIsInEvent(HomeClaimChain* config) {
    // A null chain counts as not in an event, so callers may pass an absent configuration straight
    // through.
    return config && config->IsInEvent();
}
void HomeLiveOps::CardCheckClaimReward(HomeClaimChain* config) {
    if (config) config->CheckClaimReward();
}
