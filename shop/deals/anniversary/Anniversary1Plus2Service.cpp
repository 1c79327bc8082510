/*
 * Reads and changes the deal's single saved record, from the start of a cycle to its closing.
 * Questions go through FindPayload, so asking never creates a record, while the marks go through
 * GetPayload, change the record and save it. InitPayload begins a cycle with a fresh record, and
 * MarkStartShowPopup stores the start from which both the elapsed time and the purchase key are
 * derived. MarkPaidBought and MarkFreeClaimed take their masks from the calculator, and
 * MarkFinalized removes the start again. The just-started flag is kept apart, in the player
 * record.
 */
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"

#include <exception>
#include <utility>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2ProgressionCalculator.h"
#include "shop/deals/anniversary/Anniversary1Plus2UserSegmenter.h"

namespace {

// Whole seconds of the device clock, the unit in which the guard's last valid time and its
// tolerance are kept.
int64_t NowUnix() { return platform::DateTime::Now().ToUnixTimeSeconds(); }

}  // namespace

// ---- payload access ----

std::shared_ptr<Anniversary1Plus2Payload> Anniversary1Plus2Service::FindPayload() {
    // Asked every frame by the home screen and the host, mostly while nothing is stored.
    static const std::string id = EventId;
    static EventPayloadStorage::FindMemo memo;
    return EventService::FindPayload<Anniversary1Plus2Payload>(id, memo);
}

std::shared_ptr<Anniversary1Plus2Payload> Anniversary1Plus2Service::GetPayload() {
    return EventService::GetPayload<Anniversary1Plus2Payload>(EventId);
}

void Anniversary1Plus2Service::SavePayload(std::shared_ptr<Anniversary1Plus2Payload> payload) {
    if (!payload) {
        platform::Debug::LogError("[Anniversary1Plus2] no payload to save");
        return;
    }
    EventService::SavePayload(EventId, std::move(payload));
}

// ---- joining and cycles ----

void Anniversary1Plus2Service::InitPayload() {
    // Apart from the segment, the fields take their defaults: no start, nothing bought or claimed,
    // not finalized. This is how a new cycle reopens a deal that the previous one closed.
    SavePayload(std::make_shared<Anniversary1Plus2Payload>(CalculateSegment()));
}

void Anniversary1Plus2Service::EnsureJoinEvent() {
    if (!EventService::IsAnniversary1Plus2Enabled()) return;
    if (EventService::HasJoined(EventId)) return;
    if (EventCycleManager* cycles = EventCycleManager::Instance()) cycles->EnsureJoined(EventId);
}

bool Anniversary1Plus2Service::TryGetActiveJoinedSnapshot(UserEventCycleSnapshot& snapshot) {
    // Cleared before the early return, so a caller that reuses its snapshot does not read an older
    // cycle's values after a false answer.
    snapshot = UserEventCycleSnapshot{};
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles || !cycles->TryGetJoinedSnapshot(EventId, snapshot)) return false;
    return snapshot.isActiveNow;
}

int32_t Anniversary1Plus2Service::CalculateSegment() {
    // A failure here must not stop InitPayload, or the new cycle would be left without its record.
    try {
        return Anniversary1Plus2UserSegmenter::CalculateSegment();
    } catch (const std::exception& error) {
        platform::Debug::LogWarning(std::string("[Anniversary1Plus2] segment not computed, using 2: ") + error.what());
        return 2;
    }
}

// ---- clock guard ----

bool Anniversary1Plus2Service::IsValidLoginTime(const Anniversary1Plus2Payload* payload) {
    // Zero is the default, meaning no time was recorded yet; there is nothing to compare with, so
    // the clock passes.
    if (!payload || payload->lastValidLoginUnixTime <= 0) return true;
    // With a last valid time of 1000, a clock at 700 still passes (700 + 300 = 1000), while 699
    // fails.
    return NowUnix() + ClockRollbackToleranceSeconds >= payload->lastValidLoginUnixTime;
}

bool Anniversary1Plus2Service::IsValidLoginTime() { return IsValidLoginTime(FindPayload().get()); }

bool Anniversary1Plus2Service::TouchLastSeenLocalTime(Anniversary1Plus2Payload& payload) {
    // A clock set back beyond the tolerance leaves the guard alone, so the check keeps failing
    // until the clock has caught up again.
    if (!IsValidLoginTime(&payload)) return false;
    const int64_t now = NowUnix();
    // Forward only: a clock set back inside the tolerance never lowers the guard.
    if (now <= payload.lastValidLoginUnixTime) return false;
    payload.lastValidLoginUnixTime = now;
    return true;
}

bool Anniversary1Plus2Service::TouchLastSeenLocalTime() {
    // The stored record only: touching must not bring a record into being outside a cycle.
    auto payload = FindPayload();
    if (!payload) return false;
    // Read before the touch below, which overwrites the field; the save needs both the old and the
    // new value.
    const int64_t before = payload->lastValidLoginUnixTime;
    if (!TouchLastSeenLocalTime(*payload)) return false;
    static EventService::ClockGuardFlushes flushes;
    // Copied out first because the next call moves the pointer away.
    const int64_t after = payload->lastValidLoginUnixTime;
    EventService::SaveGuardMove(EventId, std::move(payload), before, after, flushes);
    return true;
}

// ---- purchase de-duplication ----

std::string Anniversary1Plus2Service::BuildCurrentSessionKey() {
    const auto payload = FindPayload();
    if (!payload) return {};
    const platform::DateTime start = payload->StartShowPopupTime();
    if (start == platform::DateTime::MinValue()) return {};
    // For segment 3 the key is "anniversary_1plus2:3:" followed by the start text. Restarting the
    // session changes the start, so a key stored for an earlier session no longer matches.
    return std::string(EventId) + ":" + std::to_string(payload->segmentType) + ":" + start.ToString("O");
}

bool Anniversary1Plus2Service::IsSessionPurchaseProcessed(const std::string& key) {
    // A record without a processed purchase holds an empty key, so comparing an empty one would
    // report a purchase that never happened.
    if (key.empty()) return false;
    const auto payload = FindPayload();
    return payload && payload->processedSessionKey == key;
}

void Anniversary1Plus2Service::MarkSessionPurchaseProcessed(const std::string& key) {
    if (key.empty()) return;
    auto payload = GetPayload();
    payload->processedSessionKey = key;
    SavePayload(std::move(payload));
}

// ---- marks ----

void Anniversary1Plus2Service::MarkPaidBought() {
    auto payload = GetPayload();
    const Anniversary1Plus2PurchaseState state =
        Anniversary1Plus2ProgressionCalculator::MarkPaidBought(payload->paidBought, payload->unlockedFreeMask);
    payload->paidBought = state.PaidBought();
    payload->unlockedFreeMask = state.UnlockedFreeMask();
    // The claims go back to zero on each call, so running this again for the same purchase would
    // reopen gifts already claimed.
    payload->claimedFreeMask = state.ClaimedFreeMask();
    // A key marked before this call is lost, so MarkSessionPurchaseProcessed has to come after it
    // for the key to last.
    payload->processedSessionKey.clear();
    // A bought offer stays on show until its gifts are claimed or granted.
    payload->pendingExpiredLastChance = true;
    SavePayload(std::move(payload));
}

void Anniversary1Plus2Service::MarkFreeClaimed(int32_t freeIndex) {
    // Checked before the record is touched, so a bad index changes nothing.
    auto payload = GetPayload();
    // The calculator throws on a bad index before anything is assigned. Only the claimed mask is
    // taken from its answer; the record's paid flag and unlocked mask stay as they were.
    const Anniversary1Plus2PurchaseState state =
        Anniversary1Plus2ProgressionCalculator::MarkFreeClaimed(payload->claimedFreeMask, freeIndex);
    payload->claimedFreeMask = state.ClaimedFreeMask();
    SavePayload(std::move(payload));
}

// Starts the session's timing only: the paid flag, both gift masks and the finalized flag are left
// as they stand.
void Anniversary1Plus2Service::MarkStartShowPopup() {
    auto payload = GetPayload();
    payload->SetStartShowPopupTime(platform::DateTime::Now());
    payload->processedSessionKey.clear();
    payload->pendingExpiredLastChance = false;
    // This overload changes the record without saving, so it must run before the save below. If
    // the clock is invalid, the guard stays as it was but the new start is stored all the same.
    TouchLastSeenLocalTime(*payload);
    SavePayload(std::move(payload));
}

void Anniversary1Plus2Service::MarkFinalized() {
    auto payload = GetPayload();
    payload->finalized = true;
    // Without a start, BuildCurrentSessionKey answers an empty key and TryGetSpanFromStart false.
    // The paid flag and the gift masks are kept.
    payload->SetStartShowPopupTime(platform::DateTime::MinValue());
    payload->pendingExpiredLastChance = false;
    payload->processedSessionKey.clear();
    SavePayload(std::move(payload));
}

void Anniversary1Plus2Service::MarkPendingExpiredLastChance(bool pending) {
    auto payload = GetPayload();
    payload->pendingExpiredLastChance = pending;
    SavePayload(std::move(payload));
}

// ---- session timing ----

platform::DateTime Anniversary1Plus2Service::GetStartShowTime() {
    // A read must not cache a default record: that record would later pass for the cycle's own.
    const auto payload = FindPayload();
    return payload ? payload->StartShowPopupTime() : platform::DateTime::MinValue();
}

bool Anniversary1Plus2Service::TryGetSpanFromStart(platform::TimeSpan& span) {
    span = platform::TimeSpan::Zero();
    const platform::DateTime start = GetStartShowTime();
    if (start == platform::DateTime::MinValue()) return false;
    const platform::TimeSpan elapsed = platform::DateTime::Now() - start;
    // A start at 10:00 read at 10:05 gives five minutes; read at 9:58 it gives false, and the span
    // stays zero rather than negative.
    if (elapsed < platform::TimeSpan::Zero()) return false;
    span = elapsed;
    return true;
}

// ---- player-record flags ----

void Anniversary1Plus2Service::SetJustStartedSession(bool value) {
    GameData* record = GameData::Instance();
    if (!record) {
        platform::Debug::LogError("[Anniversary1Plus2] no player record: just-started flag not written");
        return;
    }
    record->SetIsAnniversary1Plus2SessionJustStarted(value);
}

bool Anniversary1Plus2Service::IsJustStartedSession() {
    const GameData* record = GameData::Instance();
    // Without a player record the answer is false, so callers see no newly started session.
    return record && record->IsAnniversary1Plus2SessionJustStarted();
}

void Anniversary1Plus2Service::ConsumeJustStartedFlag() { SetJustStartedSession(false); }
