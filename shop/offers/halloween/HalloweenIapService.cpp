/*
 * Runs the offer's life from joining a cycle to closing it, over one stored payload that most
 * methods look up afresh through FindPayload. On a home entry TryInitCycleOnHomeEnter joins,
 * aligns the window and makes the payload; CheckEndSession later closes it and calls the same
 * method for the next cycle. RefreshTimeCheatState moves lastLoginUnixTime forward, and the
 * selling and ending checks compare that stored time with the cycle's end, so their answers depend
 * on when it last ran. Clock rules and candy grants are delegated to HalloweenService.
 */
#include "shop/offers/halloween/HalloweenIapService.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "events/ClockRollbackReport.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string Iso(platform::DateTime time) {
    return time.ToString("o");
}

}  // namespace

// ---------------------------------------------------------------- record

std::shared_ptr<HalloweenIapPayload> HalloweenIapService::FindPayload() {
    return EventService::FindPayload<HalloweenIapPayload>(EventId);
}

void HalloweenIapService::SavePayload(std::shared_ptr<HalloweenIapPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("halloween_iap: no payload to save");
        return;
    }
    EventService::SavePayload(EventId, std::move(payload));
}

// ---------------------------------------------------------------- time

// The offer's clock and rollback rule are the candy event's.
platform::DateTimeOffset HalloweenIapService::TrustedNowOffset() { return HalloweenService::TrustedNowOffset(); }

platform::DateTime HalloweenIapService::TrustedNow(bool useUtcTime) { return HalloweenService::TrustedNow(useUtcTime); }

int64_t HalloweenIapService::TrustedNowUnix() { return HalloweenService::TrustedNowUnix(); }

bool HalloweenIapService::IsTrustedTime() { return HalloweenService::IsTrustedTime(); }

bool HalloweenIapService::IsLoginTimeRolledBack(int64_t lastLoginUnixTime, int64_t trustedNowUnix,
                                                int64_t deviceNowUnix, bool isTrustedTime) {
    return HalloweenService::IsLoginTimeRolledBack(lastLoginUnixTime, trustedNowUnix, deviceNowUnix, isTrustedTime);
}

bool HalloweenIapService::IsLoginTimeRolledBack(int64_t lastLoginUnixTime, int64_t nowUnix, bool isTrustedTime) {
    return HalloweenService::IsLoginTimeRolledBack(lastLoginUnixTime, nowUnix, isTrustedTime);
}

bool HalloweenIapService::RefreshTimeCheatState(HalloweenIapPayload* payload) {
    // A record that was not initialised has no meaningful last check to compare with, so the flag
    // keeps its present value.
    if (!payload || !payload->isInitialized) return _isTimeSkipper;
    const int64_t trusted = TrustedNowUnix();
    const int64_t device = platform::DateTime::UtcNow().ToUnixTimeSeconds();
    if (!IsLoginTimeRolledBack(payload->lastLoginUnixTime, trusted, device, IsTrustedTime())) {
        _isTimeSkipper = false;
        // Nothing is written when the second has not changed, so repeated calls within one second
        // cost no extra save.
        if (trusted != payload->lastLoginUnixTime) {
            payload->lastLoginUnixTime = trusted;
            // As the candy event does: a payload that is not the stored record is saved as a copy.
            std::shared_ptr<HalloweenIapPayload> stored = FindPayload();
            // The raw argument carries no ownership. When it points at the stored record, the
            // shared pointer that owns that record is saved; otherwise a copy is made, so no
            // second owner is ever built from the raw pointer.
            if (!stored || stored.get() != payload) stored = std::make_shared<HalloweenIapPayload>(*payload);
            SavePayload(std::move(stored));
        }
        return false;
    }
    ClockRollbackReport::SendOnce();
    // lastLoginUnixTime is not lowered to the earlier clock here. Later calls still measure
    // against the old mark, so the block does not lift merely because the method runs again.
    _isTimeSkipper = true;
    platform::Debug::LogError(fmt::format("halloween_iap: time manipulation detected. last_login={0}",
                                          payload->lastLoginUnixTime) +
                              fmt::format(", current={0}", trusted));
    return true;
}

// ---------------------------------------------------------------- the daily showing

bool HalloweenIapService::IsNewDayForDailyPopup(int64_t lastDailyPopupUnixTime, platform::DateTime nowLocal) {
    return HalloweenService::IsNewDayForDailyPopup(lastDailyPopupUnixTime, nowLocal);
}

bool HalloweenIapService::IsNewDayForDailyPopup(const HalloweenIapPayload* payload) {
    if (!payload) return false;
    // Passing false asks for local rather than UTC time, since the day changes at the player's
    // local midnight.
    return IsNewDayForDailyPopup(payload->lastDailyPopupUnixTime, TrustedNow(false));
}

void HalloweenIapService::MarkDailyPopupShown(std::shared_ptr<HalloweenIapPayload> payload) {
    if (!payload) return;
    payload->lastDailyPopupUnixTime = TrustedNowUnix();
    // The whole payload is saved, so other fields the caller has just changed are stored with the
    // stamp.
    SavePayload(std::move(payload));
}

// ---------------------------------------------------------------- cycle

void HalloweenIapService::TryInitCycleOnHomeEnter() {
    if (!EventService::IsHalloweenIAPEnabled()) return;
    // Holding this pointer keeps the old record alive while the steps below may replace it; its
    // owed candies are read at the end.
    const std::shared_ptr<HalloweenIapPayload> before = FindPayload();
    platform::Debug::Log(fmt::format("halloween_iap: check init event. lpl={0}", TrueFalse(before != nullptr)));
    // A running cycle stops here. EndSession clears joinedSession, which is what lets an ended
    // record through to a new cycle.
    if (before && before->joinedSession) return;
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles) return;
    // The level counts only for joining: at level 12 a player who has not joined stops here, at 13
    // they join, and one who has already joined is not checked again.
    if (!EventService::HasJoined(EventId)) {
        const GameData* record = GameData::Instance();
        if (!record || record->level < JoinLevel) return;
        cycles->EnsureJoined(EventId);
    }
    // The window is aligned before the cycle is processed, so processing works with the dates as
    // they now stand.
    ResyncPendingWindowWithRemote(EventId);
    platform::Debug::Log("halloween_iap: call init_session");
    cycles->ProcessCycleOnHomeEnter(EventId, [] { InitPayload(); });
    TryInitPayloadInsidePersistedWindow();

    // Candies a past cycle still owes go on with the new record: a new cycle must not drop them.
    const std::shared_ptr<HalloweenIapPayload> after = FindPayload();
    // The pointer comparison tells a new record from the old one. If both were the same record,
    // the addition would double the debt, turning 50 owed candies into 100.
    if (before && before->owedCandies > 0 && after && after != before) {
        after->owedCandies += before->owedCandies;
        SavePayload(after);
        platform::Debug::Log(fmt::format("halloween_iap: {} owed candies carried into the new cycle",
                                         before->owedCandies));
    }
}

void HalloweenIapService::InitPayload() {
    platform::Debug::Log("halloween_iap: init payload data");
    UserEventCycleSnapshot snapshot;
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles || !cycles->TryGetJoinedSnapshot(EventId, snapshot)) {
        // Without a joined window the record would carry no end, and be over at once: none is made.
        platform::Debug::LogWarning("halloween_iap: no joined cycle; no payload made");
        return;
    }
    auto payload = std::make_shared<HalloweenIapPayload>();
    payload->isInitialized = true;
    payload->joinedSession = true;
    payload->startedSession = true;
    payload->firstOpenIAPPopup = false;
    payload->packagePurchase.clear();
    payload->lastLoginUnixTime = TrustedNowUnix();
    // A snapshot without an end stores 0. Any positive last check then lies past the end, so
    // IsUnlockIAP does not offer the packs.
    payload->endEventUnixTime = snapshot.cycleEndLocal.Ticks() > 0 ? snapshot.cycleEndLocal.ToUnixTimeSeconds() : 0;
    SavePayload(std::move(payload));
}

void HalloweenIapService::TryInitPayloadInsidePersistedWindow() {
    if (FindPayload()) return;
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!cycles || !cycles->GetSnapshot(EventId, snapshot)) return;
    // A late payload is made only while the window is open; a window still to come or already
    // finished is left alone.
    if (!snapshot.isActiveNow || snapshot.isFinishedByTime) return;
    platform::Debug::Log(fmt::format("halloween_iap: window da persist truoc khi event mo ({0}", Iso(snapshot.cycleStartLocal)) +
                         fmt::format(" -> {0}), init payload bu", Iso(snapshot.cycleEndLocal)));
    EventService::ResetPayload(EventId);
    // InitPayload asks for the joined snapshot itself, so a window that is persisted but not
    // joined still ends up without a payload.
    InitPayload();
}

// The offer's window follows the remote lifecycle by the candy event's own rule.
bool HalloweenIapService::ShouldResyncPendingWindow(platform::DateTime persistedStart, platform::DateTime persistedEnd,
                                                    platform::DateTime remoteStart, platform::DateTime remoteEnd) {
    return HalloweenService::ShouldResyncPendingWindow(persistedStart, persistedEnd, remoteStart, remoteEnd);
}

void HalloweenIapService::ResyncPendingWindowWithRemote(const std::string& eventId) {
    HalloweenService::ResyncPendingWindowWithRemote(eventId);
}

void HalloweenIapService::CheckEndSession() {
    std::shared_ptr<HalloweenIapPayload> payload = FindPayload();
    if (!payload) return;
    // Runs first because it may move lastLoginUnixTime forward, and the comparison below reads
    // that field.
    RefreshTimeCheatState(payload.get());
    if (!EventService::IsHalloweenIAPEnabled() || !payload->startedSession || payload->endedSession) return;
    if (payload->lastLoginUnixTime < payload->endEventUnixTime) {
        platform::Debug::Log(fmt::format("halloween_iap: the event remaining time: {0}",
                                         payload->endEventUnixTime - payload->lastLoginUnixTime));
        return;
    }
    // The end is taken from trusted time only: a device clock set forward does not close it.
    if (!IsTrustedTime()) return;
    EventCycleManager* cycles = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    // The joined window is preferred. The second lookup runs only when the first fails, so it
    // cannot overwrite a joined snapshot.
    if (!cycles || !(cycles->TryGetJoinedSnapshot(EventId, snapshot) || cycles->GetSnapshot(EventId, snapshot))) return;
    const int64_t now = TrustedNowUnix();
    // Both ends must lie strictly in the past, which keeps the offer open when the window was
    // extended after the payload was made. With a payload end of 5000 and a window end of 6000, a
    // now of 5500 or 6000 returns, and 6001 closes the cycle.
    if (now <= snapshot.cycleEndLocal.ToUnixTimeSeconds() || payload->endEventUnixTime >= now) return;
    // Nothing to pay out: the candies were added at the purchase.
    EndSession(payload);
    // Must follow EndSession: with joinedSession still set, the call would return at its first
    // payload check.
    TryInitCycleOnHomeEnter();
}

void HalloweenIapService::EndSession(std::shared_ptr<HalloweenIapPayload> payload) {
    if (!payload) return;
    // The record is marked and kept, not deleted, so its owed candies can still be carried into
    // the next cycle.
    payload->endedSession = true;
    payload->joinedSession = false;
    SavePayload(std::move(payload));
    EventIndexStorage::Remove(EventId);
    platform::Debug::Log("halloween_iap: the event ended");
}

// ---------------------------------------------------------------- selling

bool HalloweenIapService::IsUnlockIAP() {
    const std::shared_ptr<HalloweenIapPayload> payload = FindPayload();
    if (!payload) return false;
    const bool active = payload->startedSession && !payload->endedSession;
    const bool remote = EventService::IsHalloweenIAPEnabled();
    const bool canPurchase = payload->packagePurchase.empty();
    platform::Debug::Log(fmt::format("halloween_iap: check unlock iap. active={0}, remote={1}", TrueFalse(active),
                                     TrueFalse(remote)) +
                         fmt::format(", can_purchase={0}, last={1}, end={2}", TrueFalse(canPurchase),
                                     payload->lastLoginUnixTime, payload->endEventUnixTime));
    // The end test uses the stored last check, not the current clock. A last check equal to the
    // end already counts as over.
    if (!active || !remote || !canPurchase || payload->lastLoginUnixTime >= payload->endEventUnixTime) return false;
    // Packs bought now would deliver nothing: the candy event has no record to take them.
    if (!HalloweenService::CanTakeCandies()) {
        platform::Debug::Log("halloween_iap: the candy event cannot take candies now; the packs are not offered");
        return false;
    }
    return true;
}

bool HalloweenIapService::CanTakePurchase() {
    const std::shared_ptr<HalloweenIapPayload> payload = FindPayload();
    // Neither the remaining time nor the remote switch is tested here, unlike in IsUnlockIAP, so a
    // purchase that completes just after the end is still taken while the record has not been
    // closed.
    if (!payload || !payload->isInitialized || payload->endedSession) {
        platform::Debug::LogError("halloween_iap: a treats pack arrived without a live offer; not taken");
        return false;
    }
    // One pack per cycle: a recorded product id blocks every further pack until a new payload
    // starts with an empty one.
    if (!payload->packagePurchase.empty()) {
        platform::Debug::LogError("halloween_iap: a treats pack arrived after " + payload->packagePurchase +
                                  " was bought this cycle; not taken");
        return false;
    }
    return true;
}

void HalloweenIapService::CreditOwedCandies() {
    std::shared_ptr<HalloweenIapPayload> payload = FindPayload();
    if (!payload || payload->owedCandies <= 0) return;
    if (!HalloweenService::CanTakeCandies()) {
        platform::Debug::Log(fmt::format("halloween_iap: {} candies owed, waiting for the candy event",
                                         payload->owedCandies));
        return;
    }
    // A grant the candy event refuses stays owed.
    const int32_t owed = payload->owedCandies;
    if (!HalloweenService::TryAddCandies(owed, OwedCandiesPlacement)) {
        platform::Debug::LogWarning(fmt::format("halloween_iap: the candy event took none of {} owed candies; kept",
                                                owed));
        return;
    }
    payload->owedCandies = 0;
    SavePayload(payload);
    platform::Debug::Log(fmt::format("halloween_iap: {} owed candies credited, {} still owed", owed,
                                     payload->owedCandies));
}
