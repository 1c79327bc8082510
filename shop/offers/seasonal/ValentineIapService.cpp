/*
 * Keeps a Valentine session as one saved record and moves it along the package ladder. State
 * passes between calls through that record, which is loaded with FindPayload and stored with
 * SavePayload. A ladder move takes two calls in order: CanSwitchPack decides whether a move is
 * due, then ShowNextPack picks the package and starts its window. The popup makes this pair of
 * calls on closing, and OnPurchaseComplete makes it after the grant.
 */
#include "shop/offers/seasonal/ValentineIapService.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "events/EventCycleManager.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "platform/engine/Debug.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/seasonal/ValentineIapConfig.h"
#include "shop/offers/seasonal/ValentineIapPopup.h"
#include "shop/offers/seasonal/ValentineIapStepSO.h"

namespace {

constexpr const char* Tag = "ValentineIapService";

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A missing config and a missing package both give no value, so callers treat them alike.
std::optional<std::vector<Reward>> PackageRewards(int32_t packageId) {
    const ValentineIapConfig* config = ValentineIapConfig::Instance();
    if (!config) return std::nullopt;
    return config->GetFullPackageReward(packageId);
}

}  // namespace

std::shared_ptr<ValentineIapPayload> ValentineIapService::FindPayload() {
    return EventService::FindPayload<ValentineIapPayload>(EventIds::ValentineIap);
}

void ValentineIapService::SavePayload(std::shared_ptr<ValentineIapPayload> payload) {
    if (!payload) {
        platform::Debug::LogError(std::string("[") + Tag + "] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::ValentineIap, std::move(payload));
}

void ValentineIapService::InitPayload() {
    // The session's own end counts from its opening, not from the cycle window.
    if (EventCycleManager* cycles = EventCycleManager::Instance()) {
        UserEventCycleSnapshot snapshot;
        cycles->TryGetJoinedSnapshot(EventIds::ValentineIap, snapshot);
    }
    // One clock reading serves both windows. With now at 1,000,000 the session ends at 1,259,200
    // (72 hours) and the first package at 1,086,400 (24 hours).
    const int64_t now = TimedOffer::NowUnix();
    const UserSegmentType segment = UserSegmentUtils::CurrentSegmentType();
    // The new record replaces the old one whole: the bought list starts empty and
    // isIgnoreFirstPack is false, so purchases from an earlier session do not block a package.
    auto payload = std::make_shared<ValentineIapPayload>();
    payload->isInitialized = true;
    payload->startedSession = true;
    payload->lastLoginUnixTime = now;
    payload->endEventUnixTime = now + TimedOffer::Hours(EVENT_DURATION_HOURS);
    payload->expiredOfferUnixTime = now + TimedOffer::Hours(PACKAGE_DURATION_HOURS);
    payload->offerSegment = static_cast<int32_t>(segment);
    payload->currentPackId = GetStarterPackageId(segment);
    SavePayload(payload);
    platform::Debug::Log("valentine_iap: init payload data done!");
}

void ValentineIapService::CheckEndSession() {
    const auto payload = FindPayload();
    // Runs before the other tests, so the login time keeps up even while the offer is switched off
    // or its session has ended.
    if (payload && payload->isInitialized && TimedOffer::RaiseLastLogin(*payload)) SavePayload(payload);
    if (!payload || !EventService::IsValentineIapEnabled() || payload->endedSession || !payload->startedSession)
        return;
    static constexpr TimedOffer::EndCheckTexts texts{EventIds::ValentineIap, "valentine_iap: the event ended",
                                                     "valentine_iap: the event remaining time: "};
    TimedOffer::EndSessionIfDue(*payload, texts, TimedOffer::IsRealtimeExpiredOffer(*payload),
                                [payload] { SavePayload(payload); });
}

bool ValentineIapService::CanInteractButton() {
    const auto payload = FindPayload();
    if (!payload) return false;
    const bool open = payload->startedSession && !payload->endedSession && !payload->isClosedSession;
    const bool enabled = EventService::IsValentineIapEnabled();
    if (payload->endedSession) return false;
    const int64_t remembered = TimedOffer::RememberAndRaiseCachedLogin(*payload);
    // Strictly below: in the very second the window ends, the answer is already false.
    return open && enabled && remembered < payload->expiredOfferUnixTime;
}

// Tests the window twice, by the clock and by the highest time remembered. If it ends at
// 1,086,400, the device has seen 1,090,000 and the clock is set back to 1,050,000, the first test
// passes but CanInteractButton still refuses.
bool ValentineIapService::CanShow() {
    const auto payload = FindPayload();
    return payload && !TimedOffer::IsRealtimeExpiredOffer(*payload) && CanInteractButton();
}

bool ValentineIapService::IsValidLoginTime() {
    const auto payload = FindPayload();
    return payload && TimedOffer::IsValidLoginTime(*payload);
}

void ValentineIapService::OnFirstOpenPopup() {
    const auto payload = FindPayload();
    if (!payload || payload->firstOpenPopup) return;
    payload->firstOpenPopup = true;
    SavePayload(payload);
}

// ---------------------------------------------------------------- the ladder

bool ValentineIapService::CanSwitchPack(bool isUpgrade, bool isSave) {
    const auto payload = FindPayload();
    if (!payload || !payload->startedSession || payload->endedSession) return false;
    const bool candidate = EventService::IsValentineIapEnabled() && !payload->isClosedSession &&
                           (isUpgrade || TimedOffer::IsRealtimeExpiredOffer(*payload));
    // A package's window can outlast the session: one started at hour 60 would run to hour 84. A
    // purchase at hour 73 therefore gets false and, with isSave, closes the session.
    if (TimedOffer::IsRealtimeEndSession(*payload)) {
        // The session's own time is over: a due change closes it instead of offering more.
        if (candidate && isSave) {
            payload->isClosedSession = true;
            SavePayload(payload);
        }
        return false;
    }
    return candidate;
}

bool ValentineIapService::ShowNextPack(bool isBuy, bool isSave) {
    const auto payload = FindPayload();
    if (!payload) return false;
    const int32_t next = GetNextPackId(*payload, isBuy);
    if (next < 0) {
        if (isSave) {
            payload->isClosedSession = true;
            SavePayload(payload);
        }
        return false;
    }
    if (isSave) {
        payload->currentPackId = next;
        // Counts from the change, not from the old end: a package replaced at hour 30 gives its
        // successor until hour 54. With the old end left in place, CanSwitchPack would find the
        // new package expired at once.
        payload->expiredOfferUnixTime = TimedOffer::NowUnix() + TimedOffer::Hours(PACKAGE_DURATION_HOURS);
        SavePayload(payload);
    }
    return true;
}

int32_t ValentineIapService::GetNextPackId(ValentineIapPayload& payload, bool isBuy) {
    // Uses the segment stored at the opening, so a segment change during the session does not
    // switch ladders.
    if (payload.offerSegment != static_cast<int32_t>(UserSegmentType::PayerWhale))
        return GetNextForOtherSegment(payload, isBuy);
    // Must run first, because the whale step reads the flag set here.
    UpdateIgnoreFirstPackFlag(payload, isBuy);
    return GetNextForPayerWhale(payload);
}

// Takes one step and never skips: a bought or out-of-range neighbour ends the ladder. Buying 2
// leads to 3, and from 3 the answer is -1. Letting 2 run out leads to 1, then 0.
int32_t ValentineIapService::GetNextForPayerWhale(ValentineIapPayload& payload) {
    const int32_t next = payload.isIgnoreFirstPack ? payload.currentPackId - 1 : payload.currentPackId + 1;
    return IsValidPackageId(next, payload.purchased) ? next : -1;
}

// Skips bought packages, unlike the whale step. With 0 and 1 bought, buying 0 last searches 1 to 3
// and gives 2; if 2 then runs out, the search from 1 down gives -1.
int32_t ValentineIapService::GetNextForOtherSegment(const ValentineIapPayload& payload, bool isBuy) {
    const int32_t current = payload.currentPackId;
    if (current >= MAX_PACKAGE_ID) return -1;
    return isBuy ? FindMinExclude(current + 1, MAX_PACKAGE_ID, payload.purchased)
                 : FindMaxExclude(MIN_PACKAGE_ID, current - 1, payload.purchased);
}

bool ValentineIapService::IsValidPackageId(int32_t id, const std::vector<int32_t>& purchased) {
    return id >= MIN_PACKAGE_ID && id <= MAX_PACKAGE_ID && !Contains(purchased, id);
}

int32_t ValentineIapService::FindMinExclude(int32_t min, int32_t max, const std::vector<int32_t>& purchased) {
    for (int32_t id = std::max(min, MIN_PACKAGE_ID); id <= std::min(max, MAX_PACKAGE_ID); ++id)
        if (!Contains(purchased, id)) return id;
    return -1;
}

// From package 0 the upper bound is -1, so the loop does not run and the answer is -1.
int32_t ValentineIapService::FindMaxExclude(int32_t min, int32_t max, const std::vector<int32_t>& purchased) {
    for (int32_t id = std::min(max, MAX_PACKAGE_ID); id >= std::max(min, MIN_PACKAGE_ID); --id)
        if (!Contains(purchased, id)) return id;
    return -1;
}

// Written at package 2 alone, so the direction set there holds: a whale going down who buys
// package 1 still moves to 0.
void ValentineIapService::UpdateIgnoreFirstPackFlag(ValentineIapPayload& payload, bool isBuy) {
    if (payload.currentPackId == 2) payload.isIgnoreFirstPack = !isBuy;
}

void ValentineIapService::UpdatePurchased(ValentineIapPayload& payload) {
    if (payload.currentPackId >= 0 && !Contains(payload.purchased, payload.currentPackId))
        payload.purchased.push_back(payload.currentPackId);
}

int32_t ValentineIapService::GetStarterPackageId(UserSegmentType segment) {
    switch (segment) {
        case UserSegmentType::PayerDolphin:
            return 1;
        case UserSegmentType::PayerWhale:
            return 2;
        default:
            return 0;
    }
}

// Id 0 and unknown ids such as -1 share the default name.
std::string ValentineIapService::GetPackagePlacement(int32_t packageId) {
    switch (packageId) {
        case 1:
            return "valentine_medium";
        case 2:
            return "valentine_large";
        case 3:
            return "valentine_extra_large";
        default:
            return "valentine_small";
    }
}

// ---------------------------------------------------------------- purchase

void ValentineIapService::OnPurchaseComplete(HomeFrame* homeScreen, int32_t boughtPackageId) {
    const auto payload = FindPayload();
    if (!payload) {
        // Paid for, but the session record is gone: the bought product's own package.
        const bool known = IsValidPackageId(boughtPackageId, {});
        TimedOffer::GrantWithoutPayload(Tag, homeScreen, known ? PackageRewards(boughtPackageId) : std::nullopt,
                                        GetPackagePlacement(boughtPackageId), BigRewardType::ValentineIap,
                                        TimedOffer::ResumeFor<ValentineIapStepSO>("valentine_iap_purchase"));
        return;
    }
    // Copied now, because afterGrant moves currentPackId on while the rewards and pack name must
    // stay those of this package.
    const int32_t packageId = payload->currentPackId;
    if (boughtPackageId >= 0 && boughtPackageId != packageId)
        platform::Debug::LogWarning(std::string("[") + Tag + "] product of package " + std::to_string(boughtPackageId) +
                                    " bought while package " + std::to_string(packageId) + " is offered");
    std::optional<std::vector<Reward>> rewards = PackageRewards(packageId);
    if (!rewards) {
        platform::Debug::LogError(std::string("[") + Tag + "] no rewards configured for package " +
                                  std::to_string(packageId));
        // Goes on with an empty list instead of returning, so the purchase is still recorded and
        // the ladder can still move.
        rewards.emplace();
    }

    // Shared by two callbacks that run after this function has set them up: afterGrant writes it,
    // canReopen reads it.
    auto canShowNext = std::make_shared<bool>(false);
    platform::Ref<HomeFrame> home(homeScreen);
    TimedOffer::PurchasePresentation presentation;
    presentation.rewards = std::move(*rewards);
    presentation.packName = GetPackagePlacement(packageId);
    presentation.banner = BigRewardType::ValentineIap;
    presentation.afterGrant = [payload, canShowNext, home] {
        // Must come before ShowNextPack, which replaces the currentPackId recorded here. A dolphin
        // buying package 1 gets 1 stored as bought, then 2 as the current package.
        UpdatePurchased(*payload);
        // Saved at once: with no switch due, nothing below would store the bought package.
        SavePayload(payload);
        // Once the 72 hours are over, CanSwitchPack closes the session here and canReopen answers
        // false.
        if (CanSwitchPack(true, true)) *canShowNext = ShowNextPack(true, true);
        if (*canShowNext)
            if (HomeFrame* frame = home.Get()) RefreshValentineTimerEvent(*frame);
    };
    presentation.canReopen = [canShowNext] { return *canShowNext; };
    presentation.reopen = TimedOffer::ReopenWithHomePopup<ValentineIapPopup>();
    presentation.resumeFlow = TimedOffer::ResumeFor<ValentineIapStepSO>("valentine_iap_purchase");
    TimedOffer::Present(homeScreen, std::move(presentation));
}
