/*
 * Keeps one saved session for the offer and answers whether it may start or show. Entering home
 * creates the session through TryInitOnHomeEnter, and the other methods read it back with
 * FindPayload and write it with SavePayload. CanShow combines the session's flags with the switch,
 * the end time and IsFinished. The percentage picks use only the group table and the board config,
 * so they need no session.
 */
#include "shop/offers/dazzling_drop/DazzlingDropService.h"

#include <utility>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "shop/offers/OfferLoginDay.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/dazzling_drop/DazzlingDropConfig.h"

void DazzlingDropService::TriggerLoginGame() {
    const auto payload = FindPayload();
    if (!payload || !OfferLoginDay::IsEarlierDay(payload->lastLoginUnixTime, "DazzlingDropService")) return;
    payload->dailyOpenPopup = false;
    SavePayload(payload);
}

std::shared_ptr<DazzlingDropPayload> DazzlingDropService::FindPayload() {
    return EventService::FindPayload<DazzlingDropPayload>(EventIds::DazzlingDrop);
}

void DazzlingDropService::SavePayload(std::shared_ptr<DazzlingDropPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[DazzlingDropService] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::DazzlingDrop, std::move(payload));
}

std::shared_ptr<DazzlingDropPayload> DazzlingDropService::InitDazzlingDropPayload() {
    platform::Debug::Log("dazzling_drop: init payload data");
    auto payload = std::make_shared<DazzlingDropPayload>();
    const int64_t now = TimedOffer::NowUnix();
    payload->isInitialized = true;
    payload->startedSession = true;
    payload->endedSession = false;
    payload->isFreeSpin = false;
    payload->currentRewardStage = -1;
    payload->currentIapStage = 0;
    payload->currentGroupStage = 0;
    payload->lastLoginUnixTime = now;
    payload->endEventUnixTime = now + TimedOffer::Hours(EVENT_DURATION_HOURS);
    payload->firstOpenPopup = false;
    payload->dailyOpenPopup = false;
    SavePayload(payload);
    return payload;
}

bool DazzlingDropService::TryInitOnHomeEnter() {
    // The payload check also protects progress: InitDazzlingDropPayload saves a fresh session
    // without looking for an existing one.
    if (!IsEnabled() || FindPayload()) return false;
    UserEventCycleSnapshot snapshot;
    if (!HomeLiveOps::Current().TryGetJoinedSnapshot(EventIds::DazzlingDrop, snapshot)) return false;
    const platform::DateTime now = platform::DateTime::Now();
    if (now < snapshot.cycleStartLocal || now > snapshot.cycleEndLocal) return false;
    platform::Debug::Log("dazzling_drop: call init_session");
    InitDazzlingDropPayload();
    return true;
}

// value_or evaluates its argument first, so EventService is asked even when an override decides
// the answer.
bool DazzlingDropService::IsEnabled() { return switchOverride_.value_or(EventService::IsDazzlingDropEnabled()); }

bool DazzlingDropService::IsFinished(const DazzlingDropPayload& payload) {
    // A missing config counts as finished, so CanShow then returns true only for an owed spin.
    const DazzlingDropConfig* config = DazzlingDropConfig::Instance();
    // Without a board there is nothing left to win.
    return !config || payload.currentIapStage >= config->GetMaxStage();
}

bool DazzlingDropService::CanShow() {
    const auto payload = FindPayload();
    if (!payload || !payload->startedSession || payload->endedSession) return false;
    TimedOffer::RaiseLastLogin(*payload);
    // Must come before the next line: an owed spin still shows after the offer is switched off or
    // its time has run out.
    if (payload->isFreeSpin) return true;
    return IsEnabled() && !TimedOffer::IsRealtimeEndSession(*payload) && !IsFinished(*payload);
}

// PickByPercentage reads entries 0 and 1 of any group that has more than one, so a group needs one
// or two stages; a third would be ignored.
std::optional<std::vector<int32_t>> DazzlingDropService::GetStageIdsByGroup(int32_t group) {
    switch (group) {
        case 0: return std::vector<int32_t>{0};
        case 1: return std::vector<int32_t>{1, 2};
        case 2: return std::vector<int32_t>{3, 4};
        case 3: return std::vector<int32_t>{5, 6};
        case 4: return std::vector<int32_t>{7};
        default: return std::nullopt;
    }
}

namespace {

// lower: the smaller percentage wins the pick; equal percentages pick the second stage either way.
int32_t PickByPercentage(int32_t group, bool lower) {
    const auto ids = DazzlingDropService::GetStageIdsByGroup(group);
    if (!ids) return -1;
    if (ids->size() == 1) return ids->front();
    const DazzlingDropConfig* config = DazzlingDropConfig::Instance();
    const int32_t a = (*ids)[0], b = (*ids)[1];
    // Without a config both percentages are 0, which is a tie: group 1 then gives stage 2.
    const int32_t pa = config ? config->GetPercentage(a) : 0;
    const int32_t pb = config ? config->GetPercentage(b) : 0;
    // Ties need this line: the comparison below would give b for the lower pick but a for the
    // higher one.
    if (pa == pb) return b;
    // With 30 and 70, pa < pb is true, so lower = true returns a and lower = false returns b.
    return (pa < pb) == lower ? a : b;
}

}  // namespace

int32_t DazzlingDropService::GetLowerPercentageStageIdByGroup(int32_t group) { return PickByPercentage(group, true); }
int32_t DazzlingDropService::GetHigherPercentageStageIdByGroup(int32_t group) {
    return PickByPercentage(group, false);
}
