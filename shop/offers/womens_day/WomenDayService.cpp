/*
 * Keeps the offer's saved session: it creates the payload, answers whether the offer may be shown
 * or used, and moves the two-sided ladder. BuyPack counts a purchase and adds a pending free pack,
 * and RewardFree turns a pending pack into a claimed one. UpdateFreePack then moves the free side
 * on, and through UpdatePackId the paid side. Methods that change the payload find it and save it
 * themselves, and do nothing when there is none.
 */
#include "shop/offers/womens_day/WomenDayService.h"

#include <algorithm>
#include <string>
#include <utility>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/womens_day/WomenDayConfig.h"

std::shared_ptr<WomenDayPayload> WomenDayService::FindPayload() {
    return EventService::FindPayload<WomenDayPayload>(EventIds::WomenDayIap);
}

void WomenDayService::SavePayload(std::shared_ptr<WomenDayPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[WomenDayService] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::WomenDayIap, std::move(payload));
}

// Starts from a fresh payload, so counts and flags of an earlier session do not carry over. Both
// sides begin on the same level.
void WomenDayService::InitPayload() {
    platform::Debug::Log("Wonmen Day: init payload data");
    const int64_t now = TimedOffer::NowUnix();
    const UserSegmentType segment = UserSegmentUtils::CurrentSegmentType();
    auto payload = std::make_shared<WomenDayPayload>();
    payload->isInitialized = true;
    payload->startedSession = true;
    payload->lastLoginUnixTime = now;
    payload->endEventUnixTime = now + TimedOffer::Hours(EVENT_DURATION_HOURS);
    payload->expiredOfferUnixTime = now + TimedOffer::Hours(OFFER_DURATION_HOURS);
    payload->segmentType = static_cast<int32_t>(segment);
    payload->packageId = payload->freeId = GetPackId(segment);
    SavePayload(payload);
}

// The start level for the segment. A whale starts on 4 with revenue above 70 and on 3 at exactly
// 70 or less. The ladder only moves up, so levels below the start are not offered in that session.
int32_t WomenDayService::GetPackId(UserSegmentType currentSegment) {
    switch (currentSegment) {
        case UserSegmentType::PayerMinnow:
            return 1;
        case UserSegmentType::PayerDolphin:
            return 2;
        case UserSegmentType::PayerWhale:
            return UserSegmentData::TotalRevenueIAP() > 70.f ? 4 : 3;
        default:
            return 0;
    }
}

void WomenDayService::CheckEndSession() {
    const auto payload = FindPayload();
    // The raised login time is saved before the checks below, so it is kept even when the offer is
    // switched off or the session has ended.
    if (payload && payload->isInitialized && TimedOffer::RaiseLastLogin(*payload)) SavePayload(payload);
    if (!payload || !EventService::IsWomenDayIapEnabled() || payload->endedSession || !payload->startedSession)
        return;
    static constexpr TimedOffer::EndCheckTexts texts{EventIds::WomenDayIap, "wonmen_day_iap: the event ended",
                                                     "wonmen_day_iap: the event remaining time: "};
    // Free packs still to claim keep the session: the follow-up step hands them out first.
    TimedOffer::EndSessionIfDue(*payload, texts,
                                TimedOffer::IsRealtimeExpiredOffer(*payload) && payload->freePackAvailable < 1,
                                [payload] { SavePayload(payload); });
}

bool WomenDayService::CanInteractButton() {
    const auto payload = FindPayload();
    if (!payload) return false;
    const bool open = payload->startedSession && !payload->endedSession && !payload->isClosedSession;
    const bool enabled = EventService::IsWomenDayIapEnabled();
    // An ended session returns before the remembered login time is touched; a closed or disabled
    // one still updates it.
    if (payload->endedSession) return false;
    const int64_t remembered = TimedOffer::RememberAndRaiseCachedLogin(*payload);
    // The bound is strict: at the very second of expiry the button is already unusable.
    return open && enabled && remembered < payload->expiredOfferUnixTime;
}

bool WomenDayService::CanShow() {
    const auto payload = FindPayload();
    // The offer must be unexpired both by the realtime check and by the remembered login time
    // inside CanInteractButton.
    return payload && !TimedOffer::IsRealtimeExpiredOffer(*payload) && CanInteractButton();
}

bool WomenDayService::IsValidLoginTime() {
    const auto payload = FindPayload();
    return payload && TimedOffer::IsValidLoginTime(*payload);
}

void WomenDayService::OnFirstOpenPopup() {
    const auto payload = FindPayload();
    if (!payload || payload->firstOpenPopup) return;
    payload->firstOpenPopup = true;
    SavePayload(payload);
}

void WomenDayService::BuyPack() {
    const auto payload = FindPayload();
    if (!payload) return;
    // The purchase count stops at two, which is the value the ladder's moves test for.
    payload->buyPackNum = std::clamp(payload->buyPackNum + 1, 0, PacksPerLevel);
    payload->freePackAvailable += 1;
    SavePayload(payload);
}

// Does not check that a pack is pending: the caller must, as FreeReward does, or the count would
// fall below zero.
void WomenDayService::RewardFree() {
    const auto payload = FindPayload();
    if (!payload) return;
    payload->freePackAvailable -= 1;
    payload->freePackNum = std::clamp(payload->freePackNum + 1, 0, PacksPerLevel);
    SavePayload(payload);
}

void WomenDayService::UpdateFreePack() {
    const auto payload = FindPayload();
    if (!payload) return;
    const int32_t last = WomenDayConfig::GetMaxPackage() - 1;
    // A side already done (-1) stays done: it is not "below the last level".
    if (payload->freeId >= 0 && payload->freeId < last && payload->freePackNum == PacksPerLevel) {
        payload->freePackNum = 0;
        payload->freeId += 1;
        UpdatePackId();
    }
    if (payload->freeId == last && payload->freePackNum == PacksPerLevel) {
        // The claim count is left at two, so the popup goes on drawing the finished side as fully
        // claimed.
        payload->freeId = -1;
        UpdatePackId();
    }
    SavePayload(payload);
}

void WomenDayService::UpdatePackId() {
    const auto payload = FindPayload();
    if (!payload) return;
    // A free pack still to claim keeps the paid side where it is.
    if (payload->freePackAvailable >= 1) return;
    const int32_t last = WomenDayConfig::GetMaxPackage() - 1;
    // Same pattern as the free side: with two purchases on level 3 the paid side goes to level 4
    // with none, and only two more purchases there can set it to -1.
    if (payload->packageId >= 0 && payload->packageId < last && payload->buyPackNum == PacksPerLevel) {
        payload->buyPackNum = 0;
        payload->packageId += 1;
    }
    if (payload->packageId == last && payload->buyPackNum == PacksPerLevel) payload->packageId = -1;
    SavePayload(payload);
}

// Both sides have to be done: a finished paid side with a free pack still open does not count.
bool WomenDayService::IsBuyFinalPack() {
    const auto payload = FindPayload();
    return !payload || (payload->freeId < 0 && payload->packageId < 0);
}
