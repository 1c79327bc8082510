/*
 * Runs a one-plus-one session from start to end over one saved payload, which nearly every call
 * fetches afresh. The cycle manager calls the initialiser to open a session, the two grant paths
 * move it from unbought to bought to claimed, and CheckEndSession closes its window, ends it and
 * tries to start the next one. Each grant path that changes the payload saves it before anything
 * is presented, so a payout cannot run ahead of the stored state. The week pivot and the look live
 * in the player record instead, and change only when a session opens.
 */
#include "shop/offers/recurring/Recurring1Plus1Service.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/GameConst.h"
#include "framework/time/CalendarEnd.h"
#include "framework/time/WeekRotationService.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/recurring/LaborDayIapService.h"
#include "shop/offers/recurring/Recurring1Plus1Config.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Popup.h"
#include "shop/offers/recurring/Recurring1Plus1StepSO.h"
#include "shop/offers/recurring/RecurringOfferHomeEntries.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/recurring/RecurringWeeks.h"

namespace {

using Service = Recurring1Plus1Service;

std::string Tagged(const std::string& text) { return std::string(Service::LogTag) + text; }

// Without a manager or a snapshot the answer is false, so an unknown cycle counts as outside its
// window.
bool InWindow(const char* eventId, bool joinedOnly) {
    EventCycleManager* manager = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    if (!manager) return false;
    if (!(joinedOnly ? manager->TryGetJoinedSnapshot(eventId, snapshot) : manager->GetSnapshot(eventId, snapshot)))
        return false;
    // The snapshot's bounds are local date-times, so they are compared with the event's own
    // current time and not with the unix seconds the payload uses.
    const platform::DateTime now = EventCycleManager::GetNowForEvent(eventId);
    return now >= snapshot.cycleStartLocal && now <= snapshot.cycleEndLocal;
}

}  // namespace

namespace RecurringWeeks {

// Parity is relative to the stored pivot week. Without a player record a pivot of 0 is used.
bool IsCurrentWeekOdd() {
    GameData* record = GameData::Instance();
    return WeekRotationService::IsCurrentWeekOdd(record ? record->RecurringOneForAllOddWeekPivotTimeUnix() : 0);
}

void SetPivot(int64_t pivotUnix) {
    if (GameData* record = GameData::Instance()) record->SetRecurringOneForAllOddWeekPivotTimeUnix(pivotUnix);
}

}  // namespace RecurringWeeks

bool Recurring1Plus1Service::IsFinishClaim() {
    const auto payload = FindPayload();
    return !payload || (payload->isPurchasePack && payload->isClaimFree);
}

// Reads the revenue average of the moment. An average of 12 gives index 3, whose pack name ends in
// 4 because PackName counts from one.
int32_t Recurring1Plus1Service::GetPackID() { return PackIdForRevenue(UserSegmentData::AvgRevenueIAP()); }

// A stored 0 becomes 1 and any other value becomes 0. Both grant paths read the look again when
// they present, so a flip in the middle of a session would change the look they use; the
// initialiser flips it once per session.
void Recurring1Plus1Service::UpdateVisual() {
    if (GameData* record = GameData::Instance())
        record->SetRecurring1Plus1Concept(record->Recurring1Plus1Concept() == 0 ? 1 : 0);
}

// The ended flag is not looked at: a session that started and finished this week still counts, and
// so does one that started exactly at the week's first second.
bool Recurring1Plus1Service::HasEventStartedThisWeek() {
    const auto payload = FindPayload();
    return payload && payload->startedSession &&
           payload->startEventUnixTime >= WeekRotationService::GetStartOfWeekUnixUtc(TimedOffer::NowUnix());
}

bool Recurring1Plus1Service::CanInitPayload() {
    // The even week belongs to the one-or-all offer unless it is off and has not run this week.
    return RecurringWeeks::IsCurrentWeekOdd() || (!EventService::IsRecurringOneOrAllEnabled() &&
                                                  !RecurringOneOrAllService::HasEventStartedThisWeek());
}

// Uses the plain snapshot, so it can be true before the cycle is joined. The initialiser accepts
// only a joined cycle, so joining must happen separately.
bool Recurring1Plus1Service::IsTriggerRecurring1Plus1() {
    return EventService::IsRecurring1Plus1Enabled() && InWindow(EventIds::Recurring1Plus1, false);
}

void Recurring1Plus1Service::InitRecurring1Plus1Payload() {
    // Decided once and stored in the payload, so later checks follow the cycle the session was
    // opened on even if Labor Day has ended by then.
    const bool laborDay = LaborDayIapService::IsTriggerLaborDay();
    const char* eventId = laborDay ? EventIds::LaborDayIap : EventIds::Recurring1Plus1;
    UserEventCycleSnapshot snapshot;
    EventCycleManager* manager = EventCycleManager::Instance();
    if (!manager || !manager->TryGetJoinedSnapshot(eventId, snapshot)) {
        // Without the cycle there is no end to give the session: none is opened.
        platform::Debug::LogError(Tagged(std::string("no joined cycle of ") + eventId + ": no session started"));
        return;
    }
    // One clock reading serves the login, the start, the window's end and the week pivot. Separate
    // readings could fall on either side of a week boundary and disagree.
    const int64_t now = TimedOffer::NowUnix();
    auto payload = std::make_shared<Recurring1Plus1Payload>();
    payload->isInitialized = true;
    payload->startedSession = true;
    payload->endedSession = false;
    payload->isClosedSession = false;
    payload->lastLoginUnixTime = now;
    payload->startEventUnixTime = now;
    payload->endEventUnixTime = platform::DateTimeOffset(snapshot.cycleEndLocal).ToUnixTimeSeconds();
    // The session has two independent ends. A start at 1,000,000 puts this one at 1,086,400 (24
    // hours of 3,600 seconds), while endEventUnixTime follows the cycle and may come earlier or
    // later.
    payload->expiredOfferUnixTime = CalendarEnd::AddUnixSeconds(
        now, TimedOffer::Hours(PACKAGE_DURATION_HOURS), [] { return Tagged("the offer window's end"); });
    // The price level is fixed for the session: revenue earned later does not change which packs
    // it sells or grants.
    payload->currentPackId = GetPackID();
    payload->isPurchasePack = false;
    payload->isClaimFree = false;
    payload->firstOpenPopup = false;
    payload->isLaborDay = laborDay;
    const Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
    payload->cardAlbumPackOption = config && config->IsUsingCardAlbumPackages() ? 1 : 0;
    SavePayload(payload);
    UpdateVisual();
    // This week becomes odd, the one-plus-one offer's own.
    RecurringWeeks::SetPivot(WeekRotationService::GetStartOfWeekUnixUtc(now));
    platform::Debug::Log(Tagged("init payload data done!"));
}

bool Recurring1Plus1Service::HasPayload() { return FindPayload() != nullptr; }

bool Recurring1Plus1Service::IsPayloadAbsentOrEnded() {
    const auto payload = FindPayload();
    return !payload || payload->endedSession;
}

void Recurring1Plus1Service::OnFirstOpenPopup() { TimedOffer::MarkFirstOpenPopup<Recurring1Plus1Service>(); }

bool Recurring1Plus1Service::CanInteractButton() {
    const auto payload = FindPayload();
    return payload && TimedOffer::CanInteractSession(*payload, EventService::IsRecurring1Plus1Enabled());
}

bool Recurring1Plus1Service::CanShow() {
    const auto payload = FindPayload();
    // Both time tests are needed. With a login stored at hour 23 and the clock now at hour 25, the
    // interaction test still passes because it looks at the earlier login; the realtime test is
    // what hides the offer.
    return payload && CanInteractButton() && !TimedOffer::IsRealtimeExpiredOffer(*payload) &&
           !(payload->isPurchasePack && payload->isClaimFree);
}

bool Recurring1Plus1Service::IsValidLoginTime() {
    const auto payload = FindPayload();
    return payload && TimedOffer::IsValidLoginTime(*payload);
}

// Works in stages: record the login, close the purchase window, then end the session. Closed only
// stops the offer from being used, while ended also lets go of the cycle and makes room for the
// next session.
void Recurring1Plus1Service::CheckEndSession() {
    const int64_t now = TimedOffer::NowUnix();
    const auto payload = FindPayload();
    if (!payload) {
        // With no payload to tell which of the two cycles was in use, the stored indexes of both
        // are removed.
        EventIndexStorage::Remove(EventIds::Recurring1Plus1);
        EventIndexStorage::Remove(EventIds::LaborDayIap);
        return;
    }
    // A clock set back leaves the stored login alone: with 2000 stored and 1500 read, 2000 stays
    // and nothing is saved.
    if (payload->isInitialized && payload->lastLoginUnixTime < now) {
        payload->lastLoginUnixTime = now;
        SavePayload(payload);
    }
    // Comes before the enabled check below, so the window closes on time even while the offer is
    // switched off.
    if (!payload->isClosedSession && TimedOffer::IsSessionExpiredOffer(*payload)) {
        payload->isClosedSession = true;
        SavePayload(payload);
        platform::Debug::Log(Tagged("the session is closed"));
    }
    // A switched-off offer keeps its session unended, and the end is looked at again on a later
    // call once it is back on.
    if (!EventService::IsRecurring1Plus1Enabled() || !payload->startedSession || payload->endedSession) return;
    const char* eventId = payload->isLaborDay ? EventIds::LaborDayIap : EventIds::Recurring1Plus1;
    bool windowOver = false;
    // The 24-hour window must be over as well as the cycle. If the cycle ends 2 hours after the
    // start, a check at hour 10 does not end the session. CycleWindowOver returns whether it could
    // answer and puts the answer itself in windowOver.
    if (TimedOffer::EndSessionByTime(*payload) && now >= payload->expiredOfferUnixTime &&
        TimedOffer::CycleWindowOver(eventId, windowOver)) {
        // A bought, unclaimed free pack keeps the session until it is claimed.
        const bool packsSettled = !payload->isPurchasePack || payload->isClaimFree;
        // A pack never bought counts as settled, since nothing is owed for it. Bought but
        // unclaimed fails here, and the session stays until a check after the claim.
        if (windowOver && payload->endEventUnixTime < now && packsSettled) {
            payload->endedSession = true;
            // Must be saved before the next cycle is tried: its initialiser stores a new payload,
            // and a later save of this one would overwrite it.
            SavePayload(payload);
            TimedOffer::LogEndedAndForget({eventId, "recurring_1plus1: the event ended", ""});
            TryStartNextCycleImmediately();
        }
        return;
    }
    TimedOffer::LogRemaining({eventId, "", "recurring_1plus1: the event remaining time: "},
                             payload->endEventUnixTime - payload->lastLoginUnixTime);
}

// The Labor Day test comes first, as in the initialiser, so the cycle joined here is the one the
// initialiser looks up. The week rule applies to both cycles.
void Recurring1Plus1Service::TryStartNextCycleImmediately() {
    if (!EventService::IsRecurring1Plus1Enabled() || !CanInitPayload()) return;
    EventCycleManager* manager = EventCycleManager::Instance();
    if (!manager) return;
    if (LaborDayIapService::IsTriggerLaborDay()) {
        // Joining has to precede the processing, because the initialiser opens no session without
        // a joined snapshot.
        manager->EnsureJoined(EventIds::LaborDayIap);
        platform::Debug::Log(Tagged("start next cycle immediately (labor day)"));
        manager->ProcessCycleOnHomeEnter(EventIds::LaborDayIap, &Recurring1Plus1Service::InitRecurring1Plus1Payload);
        return;
    }
    manager->EnsureJoined(EventIds::Recurring1Plus1);
    if (!IsTriggerRecurring1Plus1()) return;
    platform::Debug::Log(Tagged("start next cycle immediately"));
    manager->ProcessCycleOnHomeEnter(EventIds::Recurring1Plus1, &Recurring1Plus1Service::InitRecurring1Plus1Payload);
}

namespace {

std::string PackName(int32_t index) { return Recurring1Plus1Popup::PackNamePrefix + std::to_string(index + 1); }

}  // namespace

bool Recurring1Plus1Service::ClaimFreePack(HomeFrame* homeScreen, bool fromFollowUpStep) {
    const auto payload = FindPayload();
    // The claimed flag makes this a one-time claim: a repeated request from either flow step gets
    // false and grants nothing.
    if (!payload || !payload->isPurchasePack || payload->isClaimFree) return false;
    const Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
    // The second argument picks the side of the package: true for the free pack, false for the
    // paid one.
    std::vector<Reward> rewards = config ? config->GetRewards(payload->currentPackId, true) : std::vector<Reward>{};
    // Claimed first: the session may end once nothing is owed, whatever the presentation does.
    payload->isClaimFree = true;
    SavePayload(payload);
    TimedOffer::PurchasePresentation presentation;
    presentation.rewards = std::move(rewards);
    presentation.packName = PackName(payload->currentPackId);
    presentation.banner = Recurring1Plus1Popup::GetBigRewardType(payload->isLaborDay, GetVisualId());
    presentation.stampCard = false;
    // The flow waits for the presentation at the step that asked for the claim.
    presentation.pauseFlow = fromFollowUpStep
                                 ? TimedOffer::PauseFor<Recurring1Plus1FollowUpStepSO>("recurring_1plus1_free")
                                 : TimedOffer::PauseFor<Recurring1Plus1StepSO>("recurring_1plus1_free");
    presentation.afterGrant = [] { GameConst::InvokeChangeRecurring1Plus1(ChangeRecurring1Plus1Args{}); };
    if (fromFollowUpStep) {
        // The session is over and nothing is owed any more: the home screen ends it before the
        // flow goes on.
        platform::Ref<HomeFrame> home(homeScreen);
        // The screen is held through a Ref because this runs after the presentation, when the
        // screen may already be gone. The flow's own resume is captured along with it.
        presentation.resumeFlow = [home, resume = TimedOffer::ResumeFor<Recurring1Plus1FollowUpStepSO>(
                                             "recurring_1plus1_free")] {
            // Only the expiry check depends on a live, active home screen. The resume below runs
            // in either case, otherwise the paused flow would stay stuck.
            if (home && home->gameObject().activeInHierarchy()) CheckRecurring1Plus1ExpiredOffer(*home);
            resume();
        };
    } else {
        presentation.resumeFlow = TimedOffer::ResumeFor<Recurring1Plus1StepSO>("recurring_1plus1_free");
    }
    TimedOffer::Present(homeScreen, std::move(presentation));
    platform::Debug::Log(Tagged("free pack claimed"));
    return true;
}

bool Recurring1Plus1Service::PurchaseSuccess(HomeFrame* homeScreen, const std::string& productId) {
    // An open popup takes its own store button's completion: granting here too would pay twice.
    if (const Recurring1Plus1Popup* popup = platform::FindObjectOfType<Recurring1Plus1Popup>();
        popup && popup->gameObject().activeSelf()) {
        platform::Debug::Log(Tagged("purchase of " + productId + " left to the open popup"));
        return true;
    }
    const auto payload = FindPayload();
    const Recurring1Plus1Config* config = Recurring1Plus1Config::Instance();
    const Recurring1Plus1Package* package =
        payload && config ? config->GetRecurring1Plus1Package(payload->currentPackId) : nullptr;
    // Example: the session sells index 2 and a purchase of index 4's product arrives. Index 4's
    // paid rewards are granted under the name ending in 5, and the payload is left untouched, so
    // the session's free pack stays locked.
    if (!payload || payload->isPurchasePack || !package || package->productId != productId) {
        // Paid and verified, but no open paid pack takes it (no session, or its pack was bought
        // already): the product's own paid pack from the configuration is granted, as the other
        // timed offers grant theirs; a product no pack sells grants nothing and stays unconfirmed.
        std::optional<std::vector<Reward>> rewards;
        // Only a fallback label. It is replaced by the numbered pack name once a package matches,
        // and the first match wins.
        std::string packName = productId;
        if (config) {
            for (size_t i = 0; i < config->recurring1Plus1Packages.size(); ++i) {
                if (config->recurring1Plus1Packages[i].productId != productId) continue;
                const auto index = static_cast<int32_t>(i);
                rewards = config->GetRewards(index, false);
                packName = PackName(index);
                break;
            }
        }
        return TimedOffer::GrantWithoutPayload(
            "Recurring1Plus1Service", homeScreen, rewards, packName,
            Recurring1Plus1Popup::GetBigRewardType(payload && payload->isLaborDay, GetVisualId()), {});
    }
    // Stored before the presentation, so the free pack remains claimable even if the presentation
    // is cut short.
    payload->isPurchasePack = true;
    SavePayload(payload);
    TimedOffer::PurchasePresentation presentation;
    // The configuration cannot be null here, because the package checked above came from it.
    presentation.rewards = config->GetRewards(payload->currentPackId, false);
    presentation.packName = PackName(payload->currentPackId);
    presentation.banner = Recurring1Plus1Popup::GetBigRewardType(payload->isLaborDay, GetVisualId());
    presentation.pauseFlow = TimedOffer::PauseFor<Recurring1Plus1StepSO>("recurring_1plus1_purchased");
    presentation.afterGrant = [] { GameConst::InvokeChangeRecurring1Plus1(ChangeRecurring1Plus1Args{}); };
    // The step type and the key match those of the pause above, so the resume addresses the same
    // wait.
    presentation.resumeFlow = TimedOffer::ResumeFor<Recurring1Plus1StepSO>("recurring_1plus1_purchased");
    TimedOffer::Present(homeScreen, std::move(presentation));
    platform::Debug::Log(Tagged("paid pack bought: the free pack can be claimed"));
    return true;
}
