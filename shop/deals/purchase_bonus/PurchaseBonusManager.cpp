/*
 * Runs a purchase bonus session from its start to its expiry or purchase. Home awake picks the
 * strategy from the cycle counter, home start opens a session when the conditions hold, and a
 * one-second timer watches the pack until it expires. An expired pack enters a last chance, which
 * a tab change, a scene change or a purchase settles. State is spread over the fields here, the
 * session flags in GameData and the saved payload, and a restart restores from the last two.
 * Endings meet in FinalizeSessionEnd, which acts once until ResetSessionEndState rearms it.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"

#include <algorithm>
#include <map>
#include <vector>

#include "events/EventCycleManager.h"
#include "player_data/cloud/EventIds.h"
#include "ui_kit/rewards/Reward.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/cards/CardConfig.h"
#include "framework/events/IAPProxy.h"
#include "framework/time/WeekParityUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/BigRewardType.h"
#include "shop/deals/purchase_bonus/PurchaseBonusConfigs.h"
#include "shop/deals/purchase_bonus/PurchaseBonusOfferResolver.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"
#include "shop/deals/purchase_bonus/PurchaseBonusProgressionCalculator.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "shop/deals/purchase_bonus/PurchaseBonusStepSO.h"
#include "shop/deals/purchase_bonus/PurchaseBonusUserSegmenter.h"

namespace {

constexpr const char* Tag = "[PurchaseBonus] ";

// MinValue as the saved start time means that no pack has been put on show.
bool IsMinDate(const platform::DateTime& time) { return time == platform::DateTime::MinValue(); }

}  // namespace

const char* ToString(PurchaseBonusPackState state) {
    // The switch has no default, so a compiler with switch warnings on reports a new enumerator
    // that lacks a name. The return below it covers values outside the enum.
    switch (state) {
        case PurchaseBonusPackState::NotStarted: return "NotStarted";
        case PurchaseBonusPackState::Active: return "Active";
        case PurchaseBonusPackState::Expired: return "Expired";
        case PurchaseBonusPackState::InvalidClockRollback: return "InvalidClockRollback";
        case PurchaseBonusPackState::Bought: return "Bought";
    }
    return "Unknown";
}

const char* ToString(PurchaseBonusEndReason reason) {
    switch (reason) {
        case PurchaseBonusEndReason::Expired: return "Expired";
        case PurchaseBonusEndReason::Bought: return "Bought";
        case PurchaseBonusEndReason::InvalidClockRollback: return "InvalidClockRollback";
        case PurchaseBonusEndReason::Other: return "Other";
    }
    return "Unknown";
}

// ---- queries ----

bool PurchaseBonusManager::IsPurchaseBonusAvailable() const {
    const GameData* record = GameData::Instance();
    // Without a player record the feature counts as unavailable, so GetCurrentPackState reports
    // NotStarted and no session can start.
    return IsEnabledSystem() && record && record->Level() >= levelStartShowPurchaseBonus;
}

int32_t PurchaseBonusManager::GetOptionPurchaseBonus() { return CV_Data::GetIntData(OptionKey); }

// Card-album mode needs option 1 before anything else is asked. A set cardCollectionProbe then
// replaces the card config lookup entirely; without it, a missing config means no.
bool PurchaseBonusManager::IsSatisfyToShowRewardCA() const {
    if (GetOptionPurchaseBonus() != 1) return false;
    if (cardCollectionProbe) return cardCollectionProbe();
    const CardConfigSO* card = CardConfig::Config();
    return card && card->IsCardEventEnabled() && card->IsInEvent();
}

// The state is worked out afresh on each call from the switch, the clock check and the saved start
// time; nothing is cached. The order matters: a clock set back hides whatever the payload says, so
// callers see InvalidClockRollback even for a pack whose lifetime would be over. Bought is not
// returned from here.
PurchaseBonusPackState PurchaseBonusManager::GetCurrentPackState() const {
    if (!IsPurchaseBonusAvailable()) return PurchaseBonusPackState::NotStarted;
    if (!PurchaseBonusService::IsValidLoginTime()) return PurchaseBonusPackState::InvalidClockRollback;
    const auto payload = PurchaseBonusService::FindPayLoad();
    if (!payload) return PurchaseBonusPackState::NotStarted;
    const platform::DateTime start = payload->StartShowPopupTime();
    if (IsMinDate(start)) return PurchaseBonusPackState::NotStarted;
    // At exactly the lifetime the pack is over; a start in the future still counts as running.
    const platform::TimeSpan age = platform::DateTime::Now() - start;
    return age >= platform::TimeSpan::FromHours(PackageLifetimeHours()) ? PurchaseBonusPackState::Expired
                                                                        : PurchaseBonusPackState::Active;
}

// The lifetime follows the mode saved with the session, not the current card event, so an event
// that ends mid-session does not change the running pack's length.
int32_t PurchaseBonusManager::PackageLifetimeHours() const {
    const auto payload = PurchaseBonusService::FindPayLoad();
    return payload && payload->isShowRewardCardAlbum ? packageLifetimeHoursUpdateCA : packageLifetimeHours;
}

// The clock is read again after the state check, so the pack can run out in between; the last line
// therefore tests the sign once more. With a lifetime of 24 hours and 23.5 hours elapsed,
// remaining is 30 minutes. Use the value only when the method returns true, as a false result may
// leave something other than zero in it.
bool PurchaseBonusManager::TryGetTimeRemainingForCurrentPack(platform::TimeSpan& remaining) const {
    remaining = platform::TimeSpan::Zero();
    if (GetCurrentPackState() != PurchaseBonusPackState::Active) return false;
    platform::TimeSpan elapsed = platform::TimeSpan::Zero();
    const bool started = PurchaseBonusService::TryGetSpanFromStart(elapsed);
    remaining = platform::TimeSpan::FromHours(PackageLifetimeHours()) - elapsed;
    return started && remaining > platform::TimeSpan::Zero();
}

// An override of -1 means none. The home hook may store 0 in currentSet, so the last fallback is
// raised to 1.
int32_t PurchaseBonusManager::LiveSet() const {
    if (overrideSetAndTier.x != -1) return overrideSetAndTier.x;
    if (purchaseBonusStrategy) return purchaseBonusStrategy->Set();
    return std::max(1, currentSet);
}

// The tier comes from the saved segment and progression, so it moves as soon as
// RecalculateProgression saves a new step. A missing payload or a result of 0 gives tier 1.
int32_t PurchaseBonusManager::LiveTier() const {
    if (overrideSetAndTier.y != -1) return overrideSetAndTier.y;
    const auto payload = PurchaseBonusService::FindPayLoad();
    int32_t tier = 0;
    if (payload)
        tier = static_cast<int32_t>(
            PurchaseBonusProgressionCalculator::GetOfferTier(payload->segmentType, payload->progression));
    return std::max(1, tier);
}

// Hands the resolver the overrides, the set, tier and product pinned in the payload, and the live
// values. The pinned ones matter because the live set and tier can move while a pack is on show. A
// payload without a start time is passed as not live.
PurchaseBonusOffer PurchaseBonusManager::CurrentOffer() const {
    const auto payload = PurchaseBonusService::FindPayLoad();
    const bool live = payload && !IsMinDate(payload->StartShowPopupTime());
    return PurchaseBonusOfferResolver::ResolveOffer(
        overrideSetAndTier.x, overrideSetAndTier.y, live, payload ? payload->sessionSet : 0,
        payload ? payload->sessionTier : 0, payload ? payload->sessionProductId : std::string(), LiveSet(),
        LiveTier());
}

PurchaseBonusStrategy* PurchaseBonusManager::CurrentStrategy() const { return GetStrategyBySet(CurrentOffer().Set); }

std::string PurchaseBonusManager::CurrentPackName() const {
    const PurchaseBonusOffer offer = CurrentOffer();
    const PurchaseBonusRewardStage* stage = nullptr;
    if (PurchaseBonusOfferResolver::TryGetStage(GetStrategyBySet(offer.Set), offer.Tier, stage) && stage)
        return stage->PackName();
    return "Unknown Pack";
}

BigRewardType PurchaseBonusManager::CurrentRewardType() const {
    const PurchaseBonusOffer offer = CurrentOffer();
    return GetRewardTypeBySetAndTier(offer.Set, offer.Tier);
}

// An unknown set falls back to set 1, so the result's Set() can differ from the argument: asking
// for 7 when only 1 and 2 exist returns strategy 1. The result is null when there is no config or
// set 1 is absent too.
PurchaseBonusStrategy* PurchaseBonusManager::GetStrategyBySet(int32_t set) const {
    if (!purchaseBonusConfigs) return nullptr;
    if (PurchaseBonusStrategy* strategy = purchaseBonusConfigs->GetStrategyBySet(set)) return strategy;
    return purchaseBonusConfigs->GetStrategyBySet(1);
}

int32_t PurchaseBonusManager::GetSegment() const {
    if (overrideSegment != -1) return overrideSegment;
    return PurchaseBonusUserSegmenter::CalculatePurchaseBonusUserSegment();
}

// Progression 0 means completed. A missing payload is not completed, so a new player is not shut
// out.
bool PurchaseBonusManager::IsCompletedProgression() const {
    const auto payload = PurchaseBonusService::FindPayLoad();
    return payload && payload->progression == 0;
}

// The field covers this run and the payload flag covers a restart, before RestoreSession has set
// the field again.
bool PurchaseBonusManager::HasPendingExpiredOffer() const {
    if (_isExpiredPendingBySceneChange) return true;
    const auto payload = PurchaseBonusService::FindPayLoad();
    return payload && payload->pendingExpiredLastChance;
}

// Any one source is enough: the running timer's flag, the record's mirror, a pending last chance
// or the clock. Right after a restart the field is still false while the saved sources already
// answer.
bool PurchaseBonusManager::HasActiveSession() const {
    const GameData* record = GameData::Instance();
    return _isSessionActive || (record && record->IsPurchaseBonusSessionActive()) || HasPendingExpiredOffer() ||
           GetCurrentPackState() == PurchaseBonusPackState::Active;
}

bool PurchaseBonusManager::IsJustStartedSession() {
    const GameData* record = GameData::Instance();
    return record && record->IsPurchaseBonusSessionJustStarted();
}

bool PurchaseBonusManager::ShouldKeepOfferVisibleInCurrentHomeContext() const {
    if (_isExpiredPendingBySceneChange) return true;
    const PurchaseBonusPackState state = GetCurrentPackState();
    // The timer looks at the state once a second, so a pack can be Expired while its session is
    // still marked active. This line keeps the offer from vanishing in that gap, before the last
    // chance begins.
    if (_isSessionActive && state == PurchaseBonusPackState::Expired) return true;
    return state == PurchaseBonusPackState::Active || state == PurchaseBonusPackState::InvalidClockRollback;
}

bool PurchaseBonusManager::ShouldShowInLimitedOfferGroup() const {
    if (!IsPurchaseBonusAvailable() || IsCompletedProgression()) return false;
    return ShouldKeepOfferVisibleInCurrentHomeContext();
}

bool PurchaseBonusManager::TryGetSnapshot(UserEventCycleSnapshot& snapshot) const {
    EventCycleManager* cycles = EventCycleManager::Instance();
    return cycles && cycles->TryGetJoinedSnapshot(EventIds::PurchaseBonus, snapshot);
}

bool PurchaseBonusManager::HasJoinedEvent() const {
    UserEventCycleSnapshot snapshot;
    return TryGetSnapshot(snapshot) && snapshot.joined;
}

bool PurchaseBonusManager::IsCycleActiveNow() const {
    UserEventCycleSnapshot snapshot;
    return TryGetSnapshot(snapshot) && snapshot.joined && snapshot.isActiveNow;
}

// Decides whether home start may open a session. A clock set back, a pending last chance, a
// running pack or an event cycle that is not joined and active blocks it. After that, a payload
// that already had a session in the cycle takes the cool-down branch, and a first session goes
// through the week and coin checks instead.
bool PurchaseBonusManager::ShouldStartNewPurchaseBonusSession() const {
    if (!IsEnabledSystem() || !IsPurchaseBonusAvailable()) return false;
    const PurchaseBonusPackState state = GetCurrentPackState();
    if (state == PurchaseBonusPackState::InvalidClockRollback || HasPendingExpiredOffer()) return false;
    UserEventCycleSnapshot snapshot;
    if (!TryGetSnapshot(snapshot) || !snapshot.joined || !snapshot.isActiveNow) return false;
    if (state == PurchaseBonusPackState::Active) return false;

    const bool cardAlbum = IsSatisfyToShowRewardCA();
    const auto payload = PurchaseBonusService::FindPayLoad();
    if (payload && payload->HasStartedSessionInCycle()) {
        // The cool-down is counted in Unix seconds from the last pack's end. With 2 hours and an
        // end at 1000000, coolDownEnd is 1007200; the comparison below is strict, so a card-album
        // session can start from 1007201 on.
        const int64_t coolDownEnd =
            payload->endLastPackageTime + static_cast<int64_t>(coolDownToShowNextPackHour) * 3600;
        platform::Debug::Log("package purchase bonus dang cool down den " +
                             platform::DateTime::FromUnixTimeSeconds(coolDownEnd).ToLocalTime().ToString());
        if (!cardAlbum) return true;
        return coolDownEnd < platform::DateTime::UtcNow().ToUnixTimeSeconds();
    }

    // Under option 1 the first session of a cycle also depends on the week in which the cycle
    // began, counted from the configured base date. Using the cycle's start instead of today keeps
    // the answer the same throughout one cycle.
    if (GetOptionPurchaseBonus() == 1 &&
        !WeekParityUtils::IsWeekEven(snapshot.cycleStartLocal, Configs::PURCHASE_BONUS_BASE_WEEK_EVEN_DATE(), true))
        return false;
    // Outside card-album mode the checks end here; the coin limit below applies to card-album
    // sessions alone.
    if (!cardAlbum) return true;

    std::optional<UserSegmentTier> tier = tierProbe ? tierProbe() : std::optional(UserSegmentUtils::GetUserSegmentTier());
    if (!tier) return false;
    int32_t limit = 0;
    // The coin balance must be strictly below the segment's limit: a tier C player with 499 coins
    // gets the session, one with 500 does not. A new segment tier without a case here gets no
    // card-album first session.
    switch (*tier) {
        case UserSegmentTier::F:
        case UserSegmentTier::D:
        case UserSegmentTier::C: limit = 500; break;
        case UserSegmentTier::B:
        case UserSegmentTier::A: limit = 1000; break;
        case UserSegmentTier::S:
        case UserSegmentTier::SS: limit = 2000; break;
        default: return false;
    }
    const GameData* record = GameData::Instance();
    return record && record->Coin() < limit;
}

// Set 2 has one title for every tier, while set 1 has its own for tiers 1 to 4. Anything else uses
// the generic title, so set 1 with tier 5 and set 3 with tier 1 both give Iap.
BigRewardType PurchaseBonusManager::GetRewardTypeBySetAndTier(int32_t set, int32_t tier) {
    if (set == 2) return BigRewardType::TextLostFound;
    if (set == 1) {
        switch (tier) {
            case 1: return BigRewardType::TextRookieCookie;
            case 2: return BigRewardType::TextHandyHaul;
            case 3: return BigRewardType::TextWealthWagon;
            case 4: return BigRewardType::TextFlyingFortune;
            default: break;
        }
    }
    return BigRewardType::Iap;
}

// ---- commands ----

void PurchaseBonusManager::ConsumeJustStartFlag() {
    if (GameData* record = GameData::Instance()) record->SetIsPurchaseBonusSessionJustStarted(false);
}

// Called on a tab change. While the clock is set back the last chance stays pending, and a later
// tab change tries again. The field is cleared before the end is finalized, so a call made from an
// end listener returns at the first line.
void PurchaseBonusManager::FinalizePendingExpiredOfferNow() {
    if (!_isExpiredPendingBySceneChange) return;
    if (GetCurrentPackState() == PurchaseBonusPackState::InvalidClockRollback) return;
    _isExpiredPendingBySceneChange = false;
    PurchaseBonusService::MarkPendingExpiredLastChance(false);
    FinalizeSessionEnd(PurchaseBonusEndReason::Expired);
}

// Overwrites the saved progression with the segment's starting step. The set, tier and product
// pinned for a running session are not touched.
void PurchaseBonusManager::SetupProgression() {
    if (!IsEnabledSystem() || !IsPurchaseBonusAvailable()) return;
    auto payload = PurchaseBonusService::GetPayLoad();
    payload->progression = PurchaseBonusProgressionCalculator::GetStartingStep(payload->segmentType);
    PurchaseBonusService::SavePayLoad(payload);
}

// ---- lifecycle ----

void PurchaseBonusManager::InitializeManager() {
    CommonToggleManager<PurchaseBonusManager>::InitializeManager();
    EnsureConfigFile();
    // A second call must not get past this point: it would replace the stored callbacks that
    // DeinitializeManager hands back and could put this manager into the static lists twice.
    if (hooksRegistered_) return;
    hooksRegistered_ = true;
    homeAwakeHook_ = CommonHook::Callback(this, &PurchaseBonusManager::OnEnterHomeSetupStrategy);
    homeStartHook_ = CommonHook::Callback(this, &PurchaseBonusManager::OnHomeStartPost);
    iapHook_ = CommonHook::HandleIAPProcessDelegate(this, &PurchaseBonusManager::OnIAPHandleBought);
    visibilityHook_ = CommonHook::HandleLimitedOfferVisibilityConditionDelegate(
        this, &PurchaseBonusManager::ShouldShowInLimitedOfferGroup);
    CommonHook::Home::RegisterOnHomeAwake(homeAwakeHook_);
    CommonHook::IAP::RegisterOnIAPProcess(iapHook_);
    CommonHook::Home::RegisterOnHomeStart(homeStartHook_, HomeStartPhase::PrePopup);
    CommonHook::Shop::RegisterLimitedOfferVisibilityCondition(visibilityHook_);
    platform::SceneManager::activeSceneChanged().Add(this, &PurchaseBonusManager::OnActiveSceneChanged);
}

void PurchaseBonusManager::DeinitializeManager() {
    CommonToggleManager<PurchaseBonusManager>::DeinitializeManager();
    if (hooksRegistered_) {
        hooksRegistered_ = false;
        CommonHook::Home::UnregisterOnHomeAwake(homeAwakeHook_);
        CommonHook::IAP::UnregisterOnIAPProcess(iapHook_);
        CommonHook::Home::UnregisterOnHomeStart(homeStartHook_);
        CommonHook::Shop::UnregisterLimitedOfferVisibilityCondition(visibilityHook_);
        platform::SceneManager::activeSceneChanged().Remove(this, &PurchaseBonusManager::OnActiveSceneChanged);
    }
    StopAllCoroutines();
    sessionTimer_ = {};
    // The timer is gone with the routines; the saved mirror stays, so the next start restores it.
    _isSessionActive = false;
}

void PurchaseBonusManager::OnDestroy() {
    // The hooks are static lists: a destroyed manager must leave none behind, whatever its switch.
    if (hooksRegistered_) DeinitializeManager();
    CommonToggleManager<PurchaseBonusManager>::OnDestroy();
}

// The restore runs a frame later, so code that asks during the first frame may still find
// _isSessionActive false although the record says a session is running.
void PurchaseBonusManager::Start() { StartCoroutine(DelayedRestoreSession()); }

// Can be called again: an asset already held is not loaded a second time. _configLoaded gates both
// the strategy choice and the purchase handling, so a missing asset turns those off.
bool PurchaseBonusManager::EnsureConfigFile() {
    if (!purchaseBonusConfigs) purchaseBonusConfigs = PurchaseBonusConfigs::Load();
    _configLoaded = purchaseBonusConfigs != nullptr;
    // The manager lives for the run and holds the asset by address: the unused-asset sweep of a
    // scene change must not reclaim it under the manager.
    if (purchaseBonusConfigs) purchaseBonusConfigs->SetDontUnloadUnusedAsset(true);
    if (!_configLoaded)
        platform::Debug::LogError(
            "PurchaseBonusConfig not found in Resources/PurchaseBonus/. Purchase Bonus system will be disabled.");
    return _configLoaded;
}

platform::Routine PurchaseBonusManager::DelayedRestoreSession() {
    co_await platform::WaitForNextFrame{};
    RestoreSession();
}

// Either saved sign is enough to restore: the record's active mirror or the payload's last-chance
// flag. A session already running in this process is left alone, so its timer is not restarted.
void PurchaseBonusManager::RestoreSession() {
    const GameData* record = GameData::Instance();
    const bool active = record && record->IsPurchaseBonusSessionActive();
    const auto payload = PurchaseBonusService::FindPayLoad();
    const bool pending = payload && payload->pendingExpiredLastChance;
    if ((!active && !pending) || _isSessionActive) return;
    PurchaseBonusService::TouchLastSeenLocalTime();
    SetupSession(true);
}

// ---- home hooks ----

void PurchaseBonusManager::OnEnterHomeSetupStrategy() {
    PurchaseBonusService::TouchLastSeenLocalTime();
    if (!_configLoaded || !purchaseBonusConfigs) return;
    // The counter, which starts at 1, walks the sets round: with 3 sets, counters 1, 2, 3, 4 give
    // sets 1, 2, 3, 1. The branch for a total of 0 also keeps the modulo from dividing by zero.
    const int32_t counter = PurchaseBonusService::GetEventCycleCounter();
    const int32_t total = purchaseBonusConfigs->TotalSets();
    int32_t set = 0;
    if (overrideSetAndTier.x != -1)
        set = overrideSetAndTier.x;
    else if (total == 0)
        set = counter;
    else
        set = ((counter - 1) % total) + 1;  // truncating: counter 0 gives 0, which falls back to set 1
    purchaseBonusStrategy = GetStrategyBySet(set);
    currentSet = set;
    // RestoreSession sets this flag when it finds a saved session that is over and has no last
    // chance to give back. The end is settled here, on the next home awake, and the mirror is
    // cleared first so that the session is not restored again.
    if (_isOldSessionEnd) {
        _isOldSessionEnd = false;
        MarkSessionActive(false);
        _isExpiredPendingBySceneChange = false;
        FinalizeSessionEnd(PurchaseBonusEndReason::Expired);
    }
}

void PurchaseBonusManager::OnHomeStartPost() {
    // PrePopup and Post share one list: the second run of a home show finds this session Active.
    if (!purchaseBonusStrategy || !IsPurchaseBonusAvailable() || IsCompletedProgression()) return;
    if (!ShouldStartNewPurchaseBonusSession()) return;
    GameData* record = GameData::Instance();
    if (!record) return;
    // The first session moves the counter off 0. The strategy chosen at home awake still fits:
    // counter 0 fell back to set 1, and counter 1 maps to set 1 as well.
    if (PurchaseBonusService::GetEventCycleCounter() == 0) PurchaseBonusService::IncrementEventCycleCounter();
    // Set before StartSession, because that invokes the start listeners, which can then already
    // read the flag.
    record->SetIsPurchaseBonusSessionJustStarted(true);
    StartSession();
}

void PurchaseBonusManager::OnActiveSceneChanged(platform::Scene, platform::Scene) {
    // Leaving the scene ends the last chance whatever the clock says.
    if (!_isExpiredPendingBySceneChange) return;
    _isExpiredPendingBySceneChange = false;
    PurchaseBonusService::MarkPendingExpiredLastChance(false);
    FinalizeSessionEnd(PurchaseBonusEndReason::Expired);
}

// ---- sessions ----

void PurchaseBonusManager::ResetSessionEndState() {
    // Rearms the end handling. Were _isSessionEndFinalized left true from the previous session,
    // FinalizeSessionEnd would return at once and the new session's end would never be saved.
    _boughtSessionFinalized = false;
    _isSessionEndFinalized = false;
    _finalSessionEndReason = PurchaseBonusEndReason::Other;
    _isExpiredPendingBySceneChange = false;
    PurchaseBonusService::MarkPendingExpiredLastChance(false);
}

// Changes the field and the record's mirror together. Code that starts a last chance clears the
// field alone on purpose, so use this only when both should move.
void PurchaseBonusManager::MarkSessionActive(bool active) {
    _isSessionActive = active;
    if (GameData* record = GameData::Instance()) record->SetIsPurchaseBonusSessionActive(active);
}

void PurchaseBonusManager::StartSession() {
    if (_isSessionActive) return;
    ResetSessionEndState();
    auto payload = PurchaseBonusService::GetPayLoad();
    // The mode is saved before the strategy is looked up below, since the config picks its normal
    // or card-album table from the saved payload.
    payload->isShowRewardCardAlbum = IsSatisfyToShowRewardCA();
    PurchaseBonusService::SavePayLoad(payload);

    int32_t set = overrideSetAndTier.x != -1 ? overrideSetAndTier.x
                  : purchaseBonusStrategy     ? purchaseBonusStrategy->Set()
                                              : std::max(1, currentSet);
    const int32_t tier = LiveTier();
    // Looked up again because the strategy from home awake may belong to the other table. The
    // lookup can fall back to set 1, so the strategy's own set is pinned, not the requested one.
    purchaseBonusStrategy = GetStrategyBySet(set);
    payload->sessionSet = purchaseBonusStrategy ? purchaseBonusStrategy->Set() : set;
    payload->sessionTier = tier;
    const PurchaseBonusRewardStage* stage = nullptr;
    // A tier without a stage pins an empty product id; the session still starts.
    payload->sessionProductId =
        PurchaseBonusOfferResolver::TryGetStage(purchaseBonusStrategy, tier, stage) && stage ? stage->ProductId()
                                                                                             : std::string();
    // FinalizeSessionEnd adds the lifetime to this UTC time to get the scheduled end, from which
    // the cool-down is counted.
    payload->firstTimeShowPackage = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    payload->SetHasStartedSessionInCycle(true);
    PurchaseBonusService::SavePayLoad(payload);

    // The start time must be in place before SetupSession: without it the state would be
    // NotStarted, and neither the active flag nor the timer would be set.
    PurchaseBonusService::MarkStartShowPopup();
    PurchaseBonusService::TouchLastSeenLocalTime();
    // Start listeners run before SetupSession, so they still see _isSessionActive as false.
    OnSessionStartAction.Invoke();
    SetupSession(false);
}

// Shared by a fresh start and a restore. An Active pack or one with the clock set back gets its
// timer. The other states matter only when restoring: an expired pack with the saved last-chance
// flag gets its last chance back, and anything else is marked as an old session to be closed.
void PurchaseBonusManager::SetupSession(bool restoring) {
    const PurchaseBonusPackState state = GetCurrentPackState();
    if (state == PurchaseBonusPackState::Active || state == PurchaseBonusPackState::InvalidClockRollback) {
        ResetSessionEndState();
        MarkSessionActive(true);
        StartTimer();
        return;
    }
    if (!restoring) return;
    const auto payload = PurchaseBonusService::FindPayLoad();
    if (state == PurchaseBonusPackState::Expired && payload && payload->pendingExpiredLastChance) {
        // The last chance again for this run. The persisted flag and the active mirror stay set
        // until the end is finalized: a second kill before it is settled must restore it again.
        _boughtSessionFinalized = false;
        _isSessionEndFinalized = false;
        _finalSessionEndReason = PurchaseBonusEndReason::Other;
        _isSessionActive = false;
        _isExpiredPendingBySceneChange = true;
        return;
    }
    // Finalizing waits for OnEnterHomeSetupStrategy, which chooses the strategy before it closes
    // the old session.
    _isOldSessionEnd = true;
}

void PurchaseBonusManager::StartTimer() {
    // Stopping first keeps a single timer, so listeners are not ticked twice a second.
    StopTimer();
    sessionTimer_ = StartCoroutine(SessionTimer());
}

void PurchaseBonusManager::StopTimer() {
    if (sessionTimer_) StopCoroutine(sessionTimer_);
    sessionTimer_ = {};
}

// Asks for the state anew on each pass. An active pack waits a second, records the last-seen time
// and ticks; a clock set back ticks at once and then waits, so the session pauses without ending
// and goes on when the clock is valid again. Any other state, NotStarted included, ends the loop
// and starts the last chance.
platform::Routine PurchaseBonusManager::SessionTimer() {
    PurchaseBonusPackState previous = GetCurrentPackState();
    for (;;) {
        const PurchaseBonusPackState state = GetCurrentPackState();
        if (state == PurchaseBonusPackState::Active) {
            co_await platform::WaitForSeconds{1.f};
            PurchaseBonusService::TouchLastSeenLocalTime();
            previous = state;
            OnTimerTickAction.Invoke();
            continue;
        }
        if (state == PurchaseBonusPackState::InvalidClockRollback) {
            // The last-seen time stays where it is: touching it now would accept the earlier clock.
            OnTimerTickAction.Invoke();
            previous = state;
            co_await platform::WaitForSeconds{1.f};
            continue;
        }
        // Listeners last ticked while the clock was invalid; this extra tick lets them refresh
        // before the session leaves the timer.
        if (previous == PurchaseBonusPackState::InvalidClockRollback) OnTimerTickAction.Invoke();
        // The handle goes before the interruption, which would otherwise stop this very routine.
        sessionTimer_ = {};
        InterruptSession(PurchaseBonusEndReason::Expired);
        co_return;
    }
}

// A purchase ends the session at once, even from the last chance, where _isSessionActive is
// already false. Expiry only opens the last chance and finalizes nothing, so no end event is sent
// yet. Other reasons finalize directly. All but a purchase are ignored when no session is active,
// so a repeated expiry has no effect.
void PurchaseBonusManager::InterruptSession(PurchaseBonusEndReason reason) {
    if (reason == PurchaseBonusEndReason::Bought) {
        _isExpiredPendingBySceneChange = false;
        PurchaseBonusService::MarkPendingExpiredLastChance(false);
        if (_isSessionActive) {
            MarkSessionActive(false);
            StopTimer();
        }
        FinalizeSessionEnd(PurchaseBonusEndReason::Bought);
        return;
    }
    if (!_isSessionActive) return;
    _isSessionActive = false;
    StopTimer();
    if (reason == PurchaseBonusEndReason::Expired) {
        // The last chance: the active mirror stays set with the persisted flag, so a restart
        // before it is settled restores it (both are cleared when the end is finalized).
        _isExpiredPendingBySceneChange = true;
        PurchaseBonusService::MarkPendingExpiredLastChance(true);
        return;
    }
    MarkSessionActive(false);
    FinalizeSessionEnd(reason);
}

// The single place where an end is saved. A purchase counts the cool-down from now, an expiry from
// the schedule: a pack first shown at 1000000 with a 24-hour lifetime ends at 1086400, even if the
// player settled it an hour later.
void PurchaseBonusManager::FinalizeSessionEnd(PurchaseBonusEndReason reason) {
    // A purchase, a tab change and a scene change can each try to end the same session. The first
    // one wins and its reason stays; later calls save nothing and send no event.
    if (_isSessionEndFinalized) return;
    _isSessionEndFinalized = true;
    _finalSessionEndReason = reason;
    auto payload = PurchaseBonusService::GetPayLoad();
    if (reason == PurchaseBonusEndReason::Bought) {
        _boughtSessionFinalized = true;
        payload->endLastPackageTime = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    } else {
        // The scheduled end, not the moment the player left the last chance.
        payload->endLastPackageTime =
            payload->firstTimeShowPackage + static_cast<int64_t>(PackageLifetimeHours()) * 3600;
    }
    payload->pendingExpiredLastChance = false;
    PurchaseBonusService::SavePayLoad(payload);
    PurchaseBonusService::ClearPinnedOffer();
    // A session that went through its last chance gets here with the field false but the mirror
    // still set. Clearing it now keeps the next start from restoring a settled session.
    if (GameData* record = GameData::Instance(); record && record->IsPurchaseBonusSessionActive() && !_isSessionActive)
        record->SetIsPurchaseBonusSessionActive(false);
    // End listeners run before the progression moves, so during the event LiveTier still gives the
    // tier of the session that ended.
    OnSessionEndAction.Invoke(reason);
    RecalculateProgression(reason == PurchaseBonusEndReason::Bought);
}

// Moves the progression after an end, from the segment, the current step, whether the player
// bought and whether the cycle is still active. A player who has not joined keeps the old step.
// The next session's tier follows from the result, and a result of 0 stops further sessions.
void PurchaseBonusManager::RecalculateProgression(bool isBuy) {
    UserEventCycleSnapshot snapshot;
    if (!TryGetSnapshot(snapshot) || !snapshot.joined) return;
    auto payload = PurchaseBonusService::GetPayLoad();
    const int32_t next = _progressionCalculator.CalculateProgression(
        payload->segmentType, payload->progression, isBuy, snapshot.isActiveNow);
    if (next == payload->progression) return;
    payload->progression = next;
    PurchaseBonusService::SavePayLoad(payload);
}

// ---- purchase ----

void PurchaseBonusManager::InvokeBoughtPackage() {
    // Bought listeners run before InterruptSession, while the session is not yet finalized. The
    // shop is told last, so the visibility condition it asks sees the state after the end.
    PurchaseBonusService::MarkBought();
    OnPackageBoughtAction.Invoke();
    InterruptSession(PurchaseBonusEndReason::Bought);
    CommonHook::Shop::NotifyLimitedOfferStateChanged();
    CommonHook::Shop::RequestShopUiRefresh();
}

// Sums the stage's rewards per type, grants them and shows the success popup. False means that
// nothing was granted or shown, so the caller can leave the session as it is.
bool PurchaseBonusManager::GrantStage(const std::string& productId, const IAPProxy& proxy, int32_t set,
                                      int32_t tier, const PurchaseBonusRewardStage& stage) {
    const std::string packName = stage.PackName();
    std::map<Reward::Type, int32_t> sums;
    if (!stage.TryAggregateRewardMap(sums)) sums.clear();
    auto sum = [&](Reward::Type type) {
        const auto it = sums.find(type);
        return it == sums.end() ? 0 : it->second;
    };
    using T = Reward::Type;
    const int32_t coins = sum(T::Coins), heartTime = sum(T::HeartTime), slot = sum(T::AddSlot),
                  clean = sum(T::Clean), box = sum(T::MagicBox), heartBonus = sum(T::HeartBonus),
                  silver = sum(T::CASilver), amethyst = sum(T::CAAmethyst), rainbow = sum(T::CARainbow),
                  bronze = sum(T::CABronze), emerald = sum(T::CAEmerald), ruby = sum(T::CARuby),
                  gold = sum(T::CAGold);
    // Only the types summed above count. A stage made up solely of other reward types is treated
    // as empty and refused, so a new type has to be added to the sums, this test, the grant and
    // the popup.
    if (coins < 1 && heartTime < 1 && slot < 1 && clean < 1 && box < 1 && heartBonus < 1 && silver < 1 &&
        amethyst < 1 && rainbow < 1 && bronze < 1 && emerald < 1 && ruby < 1 && gold < 1) {
        platform::Debug::LogWarning(std::string(Tag) + "stage of " + productId + " grants nothing");
        return false;
    }
    const BigRewardType title = GetRewardTypeBySetAndTier(set, tier);
    const std::string reason = "reward";
    auto grant = [&] {
        proxy.AddCoin(coins, packName, reason, true);
        // The names cross here: HeartTime goes to AddHeartBonus, while the HeartBonus type has its
        // own grant below. AddSlot likewise goes to AddHole and MagicBox to AddBasket.
        proxy.AddHeartBonus(heartTime, packName, reason);
        proxy.AddHole(slot, packName, reason);
        proxy.AddClean(clean, packName, reason);
        proxy.AddBasket(box, packName, reason);
        // The success popup shows the heart bonus, so it is granted too, by the reward path's grant.
        if (heartBonus >= 1)
            RewardUtils::GrantRewards({Reward(T::HeartBonus, heartBonus)}, reason, packName, false, false, false);
        proxy.AddBronzeCard(bronze, reason);
        proxy.AddSilver(silver, reason);
        proxy.AddAmethyst(amethyst, reason);
        proxy.AddGoldCard(gold, reason);
        proxy.AddEmerald(emerald, reason);
        proxy.AddRuby(ruby, reason);
        proxy.AddRainbowCard(rainbow, reason);
    };
    // One save for the record's part of the grant: a failure in between leaves none of it.
    GameData* record = GameData::Instance();
    // Inside a reward transaction that is already open the grant runs directly and becomes part of
    // it; otherwise it gets a mutation of its own.
    if (record && !record->IsRewardTransactionOpen())
        record->CommitRewardMutation(grant);
    else
        grant();
    // The card amounts go in a different order here than in the grant: bronze, emerald, silver,
    // amethyst, ruby, gold, rainbow. They are all int32_t, so a swapped pair compiles and shows
    // wrong numbers.
    proxy.ShowPurchaseSuccessPopup(
        title, 0, coins, heartTime, slot, clean, box, heartBonus, [] {},
        [] {
            // ResumeFlow acts only while the current step is the purchase bonus's own.
            if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->ResumeFlow<PurchaseBonusStepSO>("");
        },
        bronze, emerald, silver, amethyst, ruby, gold, rainbow);
    return true;
}

// The purchase hook. It returns true only after a stage was granted; a product that belongs to no
// stage gives false with nothing changed. The offer is read first, because finishing the purchase
// clears the pinned offer and may move the progression.
bool PurchaseBonusManager::OnIAPHandleBought(const std::string& productId, const IAPProxy& proxy) {
    try {
        if (productId.empty() || !IsEnabledSystem() || !_configLoaded || !purchaseBonusConfigs) return false;

        const PurchaseBonusOffer offer = CurrentOffer();
        const auto payload = PurchaseBonusService::FindPayLoad();
        const auto candidates =
            purchaseBonusConfigs->BuildStrategyLookupOrder(offer.Set, payload && payload->isShowRewardCardAlbum);
        const PurchaseBonusRewardStage* stage = nullptr;
        int32_t set = 0, tier = 0;
        // The search prefers the current offer but can match the product in another set or tier.
        // From here on the returned set and tier are used, so the key and the title describe what
        // was really bought.
        if (!PurchaseBonusOfferResolver::TryResolveStage(&candidates, offer.Set, offer.Tier, productId, stage, set,
                                                         tier) ||
            !stage)
            return false;

        const PurchaseBonusPackState state = GetCurrentPackState();
        // Expired counts as in session, so a purchase during the last chance, or one confirmed
        // just after the pack ran out, still closes the session.
        const bool inSession = PurchaseBonusService::IsValidLoginTime() &&
                               (state == PurchaseBonusPackState::Active || state == PurchaseBonusPackState::Expired);
        if (!inSession) {
            // Paid and verified (the purchase manager hands each transaction over once), but no
            // session can take it (clock set back, or no pack on show): the player still gets the
            // stage, and no session is ended by it.
            platform::Debug::LogWarning(std::string(Tag) + "purchase of " + productId + " outside a session (" +
                                        ToString(state) + "): granted without ending a session");
            if (!GrantStage(productId, proxy, set, tier, *stage)) return false;
            OnRewardGrantingAction.Invoke();
            return true;
        }

        // One key per set and tier stops a second grant for the same session. An empty key is
        // refused in the same way. The key is marked only after GrantStage succeeds, so a stage
        // that grants nothing leaves it free and the session open.
        const std::string key = PurchaseBonusService::BuildSessionKey(set, tier);
        if (key.empty() || PurchaseBonusService::IsSessionPurchaseProcessed(key)) {
            platform::Debug::LogWarning(std::string(Tag) + "purchase of " + productId +
                                        " for a session already granted: refused");
            return false;
        }
        if (!GrantStage(productId, proxy, set, tier, *stage)) return false;
        OnRewardGrantingAction.Invoke();
        PurchaseBonusService::MarkSessionPurchaseProcessed(key);
        InvokeBoughtPackage();
        return true;
    } catch (const platform::ArgumentNullException& error) {
        platform::Debug::LogError(std::string(Tag) + "purchase of " + productId + " not handled: " + error.what());
        return false;
    }
}
