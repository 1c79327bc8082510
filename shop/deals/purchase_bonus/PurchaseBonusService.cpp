/*
 * Reads and changes the bonus's saved record. The usual path is to fetch the payload with
 * GetPayLoad, change it in place and hand it to SavePayLoad. MarkStartShowPopup and MarkBought
 * also move the clock guard, so one save covers both changes. Session keys contain the start time,
 * so a key has to be taken while the start is still set. Joining and cycle state come from
 * EventService and EventCycleManager, the segment and current offer from PurchaseBonusManager.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"

#include <utility>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusOfferResolver.h"
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"

namespace {

// Null covers both no manager and one whose system is off, so a caller needs a single test.
PurchaseBonusManager* SwitchedOnManager() {
    PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    return manager && manager->enableSystem ? manager : nullptr;
}

int64_t NowUnix() { return platform::DateTime::Now().ToUnixTimeSeconds(); }

}  // namespace

std::shared_ptr<PurchaseBonusPayload> PurchaseBonusService::FindPayLoad() {
    // Asked several times a second by the session timer and the countdowns.
    static const std::string id = EventId;
    static EventPayloadStorage::FindMemo memo;
    return EventService::FindPayload<PurchaseBonusPayload>(id, memo);
}

std::shared_ptr<PurchaseBonusPayload> PurchaseBonusService::GetPayLoad() {
    return EventService::GetPayload<PurchaseBonusPayload>(EventId);
}

void PurchaseBonusService::SavePayLoad(std::shared_ptr<PurchaseBonusPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[PurchaseBonus] no payload to save");
        return;
    }
    EventService::SavePayload(EventId, std::move(payload));
}

void PurchaseBonusService::EnsureJoinEvent() {
    if (!EventService::IsPurchaseBonusEnabled()) return;
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    if (manager && manager->IsPurchaseBonusAvailable()) JoinEvent();
}

void PurchaseBonusService::JoinEvent() {
    if (EventService::HasJoined(EventId)) return;
    if (EventCycleManager* cycles = EventCycleManager::Instance()) cycles->EnsureJoined(EventId);
}

void PurchaseBonusService::InitPayload() {
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    const int32_t segment = manager ? manager->GetSegment() : 1;
    // The fresh record is saved before SetupProgression runs, so a payload read during setup finds
    // the new segment and not the previous cycle's values. With no manager the segment is 1, and
    // with none switched on the progression keeps its default of 1.
    SavePayLoad(std::make_shared<PurchaseBonusPayload>(segment, false));
    SetupProgression();
}

void PurchaseBonusService::SetupProgression() {
    if (PurchaseBonusManager* manager = SwitchedOnManager()) manager->SetupProgression();
}

int32_t PurchaseBonusService::GetEventCycleCounter() {
    const GameData* record = GameData::Instance();
    const int32_t stored = record ? record->PurchaseBonusCycleCount() : 0;
    UserEventCycleSnapshot snapshot;
    EventCycleManager* cycles = EventCycleManager::Instance();
    // A stored count of 3 reads as 3 during an active joined cycle and as 4 otherwise. Without a
    // player record the stored count is taken as 0.
    const bool activeNow = cycles && cycles->TryGetJoinedSnapshot(EventId, snapshot) && snapshot.joined &&
                           snapshot.isActiveNow;
    // Between two cycles the counter names the coming one.
    return activeNow ? stored : stored + 1;
}

void PurchaseBonusService::IncrementEventCycleCounter() {
    GameData* record = GameData::Instance();
    if (!record) {
        platform::Debug::LogError("[PurchaseBonus] no player record: cycle counter not raised");
        return;
    }
    record->SetPurchaseBonusCycleCount(record->PurchaseBonusCycleCount() + 1);
}

bool PurchaseBonusService::TouchLastSeenLocalTime(PurchaseBonusPayload& payload) {
    const platform::DateTime now = platform::DateTime::Now();
    const int64_t n = now.ToUnixTimeSeconds();
    // This value may come from the local text when the unix field is unset. An equal second is no
    // movement, so repeated calls within one second return false.
    const int64_t last = payload.LastValidLoginUnixTime();
    // Forward only: a clock set back never lowers the guard.
    if (last >= 1 && n <= last) return false;
    payload.lastValidLoginUnixTime = n;
    payload.SetLastSeenLocalTime(now);
    return true;
}

bool PurchaseBonusService::TouchLastSeenLocalTime() {
    auto payload = GetPayLoad();
    // Taken before the touch, which changes the payload in place; SaveGuardMove needs the old and
    // the new value.
    const int64_t before = payload->lastValidLoginUnixTime;
    if (!TouchLastSeenLocalTime(*payload)) return false;
    static EventService::ClockGuardFlushes flushes;
    const int64_t after = payload->lastValidLoginUnixTime;
    EventService::SaveGuardMove(EventId, std::move(payload), before, after, flushes);
    return true;
}

bool PurchaseBonusService::IsValidLoginTime() { return GetPayLoad()->IsValidLoginTime(); }

bool PurchaseBonusService::IsClockRollbackBeyondTolerance() {
    const int64_t last = GetPayLoad()->LastValidLoginUnixTime();
    if (last < 1) return false;
    // Exactly five minutes back is still tolerated: with last at 10000, a clock of 9700 gives
    // false and 9699 gives true.
    return NowUnix() + ClockRollbackToleranceSeconds < last;
}

platform::DateTime PurchaseBonusService::GetStartShowTime() { return GetPayLoad()->StartShowPopupTime(); }

bool PurchaseBonusService::TryGetSpanFromStart(platform::TimeSpan& span) {
    span = platform::TimeSpan::Zero();
    const platform::DateTime start = GetStartShowTime();
    if (start == platform::DateTime::MinValue()) return false;
    const int64_t now = NowUnix();
    const int64_t startUnix = start.ToUnixTimeSeconds();
    if (startUnix > now) return false;
    span = platform::DateTime::Now() - start;
    // The earlier test works in whole seconds, so a start later within the current second passes
    // it; this one catches the negative fraction.
    if (span < platform::TimeSpan::Zero()) {
        span = platform::TimeSpan::Zero();
        return false;
    }
    return true;
}

void PurchaseBonusService::MarkStartShowPopup() {
    auto payload = GetPayLoad();
    payload->SetStartShowPopupTime(platform::DateTime::Now());
    // A new start makes a new session key, so the previous session's processed key is dropped
    // together with its last-chance flag.
    payload->processedSessionKey.clear();
    payload->pendingExpiredLastChance = false;
    TouchLastSeenLocalTime(*payload);
    SavePayLoad(std::move(payload));
}

void PurchaseBonusService::MarkBought() {
    auto payload = GetPayLoad();
    // MinValue stands for no start: from here BuildSessionKey returns an empty key and
    // TryGetSpanFromStart returns false. The session's key must therefore be built before this
    // call.
    payload->SetStartShowPopupTime(platform::DateTime::MinValue());
    payload->processedSessionKey.clear();
    payload->pendingExpiredLastChance = false;
    TouchLastSeenLocalTime(*payload);
    SavePayLoad(std::move(payload));
}

void PurchaseBonusService::SetStartShowPackage(platform::DateTime time) {
    GetPayLoad()->firstTimeShowPackage = time.ToUnixTimeSeconds();
}

void PurchaseBonusService::SetEndTimeLastPackage(platform::DateTime time) {
    GetPayLoad()->endLastPackageTime = time.ToUnixTimeSeconds();
}

void PurchaseBonusService::SetEndTimeLastPackage(int64_t unixSeconds) { GetPayLoad()->endLastPackageTime = unixSeconds; }

void PurchaseBonusService::MarkPendingExpiredLastChance(bool pending) {
    auto payload = GetPayLoad();
    payload->pendingExpiredLastChance = pending;
    SavePayLoad(std::move(payload));
}

bool PurchaseBonusService::HasPendingExpiredLastChance() { return GetPayLoad()->pendingExpiredLastChance; }

void PurchaseBonusService::ClearPinnedOffer() {
    auto payload = GetPayLoad();
    // The set is kept, so a session already started still counts in HasStartedSessionInCycle,
    // while HasPinnedOffer turns false.
    payload->sessionTier = 0;
    payload->sessionProductId.clear();
    SavePayLoad(std::move(payload));
}

int32_t PurchaseBonusService::Segment() { return GetPayLoad()->segmentType; }

int32_t PurchaseBonusService::Progression() { return GetPayLoad()->progression; }

void PurchaseBonusService::SetProgression(int32_t value) {
    auto payload = GetPayLoad();
    payload->progression = value;
    SavePayLoad(std::move(payload));
}

std::string PurchaseBonusService::BuildSessionKey(int32_t set, int32_t tier) {
    const platform::DateTime start = GetStartShowTime();
    if (start == platform::DateTime::MinValue()) return {};
    return PurchaseBonusOfferResolver::BuildSessionKey(set, tier, start.ToString("O"));
}

std::string PurchaseBonusService::BuildCurrentSessionKey() {
    const auto payload = GetPayLoad();
    const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
    int32_t set = payload->sessionSet;
    int32_t tier = payload->sessionTier;
    // Set and tier are filled in separately: after ClearPinnedOffer with set 3 and a current offer
    // of tier 2, the key starts with 3:2. Without a manager the missing parts become 1.
    if (set < 1 || tier <= 0) {
        const PurchaseBonusOffer offer = manager ? manager->CurrentOffer() : PurchaseBonusOffer{1, 1, {}, false};
        if (set < 1) set = offer.Set;
        if (tier <= 0) tier = offer.Tier;
    }
    return BuildSessionKey(set, tier);
}

bool PurchaseBonusService::IsSessionPurchaseProcessed(const std::string& key) {
    // An empty key means the session has no start, so it never counts as processed;
    // MarkSessionPurchaseProcessed ignores it as well.
    if (key.empty()) return false;
    return PurchaseBonusOfferResolver::IsSameSessionKey(GetPayLoad()->processedSessionKey, key);
}

void PurchaseBonusService::MarkSessionPurchaseProcessed(const std::string& key) {
    if (key.empty()) return;
    auto payload = GetPayLoad();
    // One key is held at a time; marking another session replaces it.
    payload->processedSessionKey = key;
    SavePayLoad(std::move(payload));
}
