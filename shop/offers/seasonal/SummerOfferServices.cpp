// The two summer offers' session rules. They differ in length (24 h, 48 h), in how the package is
// chosen and in how many purchases a session allows; the shapes of the end check, the gates and
// the purchase presentation are the timed offers' shared ones.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/UserEventCycleSnapshot.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "platform/engine/Debug.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/seasonal/SummerOffer1Config.h"
#include "shop/offers/seasonal/SummerOffer1Popup.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer1StepSO.h"
#include "shop/offers/seasonal/SummerOffer2Config.h"
#include "shop/offers/seasonal/SummerOffer2Popup.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/SummerOffer2StepSO.h"

namespace {

// The offer's event id, the log line for an ended session and the start of the line for a running
// one, which ends in a colon and a space to take the time left.
constexpr TimedOffer::EndCheckTexts Summer1Texts{"summer_offer1", "summer_offer_1: the event ended",
                                                 "summer_offer_1: the event remaining time: "};
constexpr TimedOffer::EndCheckTexts Summer2Texts{"summer_offer2", "summer_offer_2: the event ended",
                                                 "summer_offer_2: the event remaining time: "};

// Step 1 and 2 of the end check, then the shared judgement.
template <class Service, class Payload>
void CheckEnd(bool switchOn, const TimedOffer::EndCheckTexts& texts) {
    std::shared_ptr<Payload> payload = Service::FindPayload();
    // Comes before the switch and ended checks, so the last login rises even while the offer is
    // off or over. It is saved only when it really rose.
    if (payload && TimedOffer::RaiseLastLogin(*payload)) Service::SavePayload(payload);
    if (!payload || !switchOn || payload->endedSession) return;
    // The callback holds its own shared pointer, so the payload lives as long as the callback
    // does.
    TimedOffer::EndSessionIfDue(*payload, texts, true, [payload] { Service::SavePayload(payload); });
}

// The joined snapshot is fetched as the cycle framework expects, though the session's end does not
// depend on it.
void TouchJoinedSnapshot(const char* eventId) {
    // The result and the snapshot are dropped; a missing manager is simply skipped.
    UserEventCycleSnapshot snapshot;
    if (EventCycleManager* manager = EventCycleManager::Instance()) manager->TryGetJoinedSnapshot(eventId, snapshot);
}

// A missing config gives nullopt, which OnPurchaseComplete reports as a package that is not
// configured.
std::optional<std::vector<Reward>> Summer1Package(int32_t packId) {
    const SummerOffer1Config* config = SummerOffer1Config::Instance();
    return config ? config->GetEachPackReward(packId) : std::nullopt;
}

std::optional<std::vector<Reward>> Summer2Package(int32_t packId) {
    const SummerOffer2Config* config = SummerOffer2Config::Instance();
    return config ? config->GetEachPackReward(packId) : std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- summer offer 2

void SummerOffer2Service::InitPayload() {
    TouchJoinedSnapshot(EventId);
    auto payload = std::make_shared<SummerOffer2Payload>();
    // Read once for both times, so the end lies exactly 48 hours, or 172800 seconds, after the
    // stored login.
    const int64_t now = TimedOffer::NowUnix();
    payload->endedSession = false;
    payload->isClosedSession = false;
    payload->lastLoginUnixTime = now;
    payload->endEventUnixTime = now + TimedOffer::Hours(EVENT_DURATION_HOURS);
    payload->firstOpenPopup = false;
    // Chosen once and kept for the whole session: a later change in the player's spend changes
    // neither the price button nor the reward.
    payload->packId = GetPackID();
    // Must be above zero, or the first IsClosedSession call would close the new session.
    payload->availablePack = StartAvailablePack;
    SavePayload(payload);
    platform::Debug::Log("summer_offer_2: init payload data done!");
}

// Tested from the highest bound down, each bound exclusive: 5001 gives 3, 5000 gives 2, 1000 gives
// 1 and 999 gives 0.
int32_t SummerOffer2Service::GetPackID() {
    const int32_t spend = UserSegmentData::AvgCoinSpendLast7Days();
    if (spend > 5000) return 3;
    if (spend > 2999) return 2;
    if (spend > 999) return 1;
    return 0;
}

// The id counts from 0 and the name from 1: package 3 is "summer2_offer4". The name goes to the
// show event and to the purchase presentation.
std::string SummerOffer2Service::GetPackName(int32_t packId) { return "summer2_offer" + std::to_string(packId + 1); }

void SummerOffer2Service::CheckEndSession() {
    CheckEnd<SummerOffer2Service, SummerOffer2Payload>(EventService::IsSummerOffer2(), Summer2Texts);
}

// Not a pure query: it is here that a sold-out session gets its closed mark, as the purchase
// itself only lowers the count. A payload that is not the stored object is marked but not saved.
bool SummerOffer2Service::IsClosedSession(SummerOffer2Payload& payload) {
    if (payload.isClosedSession) return true;
    if (payload.availablePack > 0) return false;
    payload.isClosedSession = true;
    // Saved through the store's own record: FindPayload hands out that same object.
    if (auto stored = FindPayload(); stored && stored.get() == &payload) SavePayload(stored);
    return true;
}

bool SummerOffer2Service::CanInteractButton() {
    std::shared_ptr<SummerOffer2Payload> payload = FindPayload();
    if (!payload) return false;
    // Called before the ended and switch checks, so a sold-out session is marked closed even when
    // one of them then refuses it.
    const bool open = !IsClosedSession(*payload);
    const bool switchOn = EventService::IsSummerOffer2();
    if (payload->endedSession) return false;
    const int64_t remembered = TimedOffer::RememberAndRaiseCachedLogin(*payload);
    // The comparison is strict: with an end at E and a margin of 3 seconds, a remembered login of
    // E - 4 still passes and E - 3 does not. The remembered time never falls, so setting the clock
    // back does not make a refused session pass.
    return open && switchOn && remembered < payload->endEventUnixTime - TimedOffer::EndMarginSeconds;
}

bool SummerOffer2Service::CanShow() {
    std::shared_ptr<SummerOffer2Payload> payload = FindPayload();
    // The realtime test comes first, so past the end CanInteractButton is not called, and neither
    // its closed mark nor its raise of the cached login takes place.
    return payload && !TimedOffer::IsRealtimeEndSession(*payload) && CanInteractButton();
}

// The flag stays set until InitPayload makes a new payload, so the step's FirstTime reason is
// given at most once a session.
void SummerOffer2Service::OnFirstOpenPopup() {
    std::shared_ptr<SummerOffer2Payload> payload = FindPayload();
    if (!payload || payload->firstOpenPopup) return;
    payload->firstOpenPopup = true;
    SavePayload(payload);
}

void SummerOffer2Service::OnPurchaseComplete(HomeFrame* homeScreen) {
    std::shared_ptr<SummerOffer2Payload> payload = FindPayload();
    // Nothing is counted down or saved on this path, as there is no session to count in; GetPackID
    // works from the spend as it is now.
    if (!payload) {
        const int32_t packId = GetPackID();
        TimedOffer::GrantWithoutPayload("SummerOffer2Service", homeScreen, Summer2Package(packId), GetPackName(packId),
                                        BigRewardType::SummerOffer2,
                                        TimedOffer::ResumeFor<SummerOffer2StepSO>("summer_offer2_no_session"));
        return;
    }
    // Taken by the package stored at opening, not by GetPackID, so the player gets what the window
    // offered even if the spend has moved to another tier since.
    std::optional<std::vector<Reward>> rewards = Summer2Package(payload->packId);
    if (!rewards) {
        // The session stays as it was: no purchase is counted for a grant that did nothing.
        platform::Debug::LogError("[SummerOffer2Service] package " + std::to_string(payload->packId) +
                                  " is not configured: nothing granted");
        // Invoked at once: the popup's PurchaseSuccess hides without resuming, so a paused flow
        // would otherwise stay stopped.
        TimedOffer::ResumeFor<SummerOffer2StepSO>("summer_offer2_no_package")();
        return;
    }
    // The home screen may be gone by the time the grant is done, so the callback holds a reference
    // and asks it again instead of keeping the raw pointer.
    platform::Ref<HomeFrame> home(homeScreen);
    TimedOffer::PurchasePresentation presentation;
    presentation.rewards = std::move(*rewards);
    presentation.packName = GetPackName(payload->packId);
    presentation.banner = BigRewardType::SummerOffer2;
    presentation.pauseFlow = TimedOffer::PauseFor<SummerOffer2StepSO>("summer_offer2_purchased");
    presentation.afterGrant = [payload, home] {
        // Two purchases take the count from 2 to 1 to 0; a further confirmed one is still granted
        // and leaves it at 0, not at -1.
        payload->availablePack = std::max(payload->availablePack - 1, 0);
        // Saved before the home entry is refreshed, so the entry is judged by the new count.
        SavePayload(payload);
        if (HomeFrame* frame = home.Get()) CheckShowButtonSummerOffer2(*frame);
    };
    // After the first purchase one is left, so the popup reopens if the time allows, and its own
    // OnClose resumes the flow. After the second, CanShow finds the count at 0, the session is
    // marked closed and resumeFlow runs instead.
    presentation.canReopen = &SummerOffer2Service::CanShow;
    presentation.reopen = TimedOffer::ReopenWithHomePopup<SummerOffer2Popup>();
    presentation.resumeFlow = TimedOffer::ResumeFor<SummerOffer2StepSO>("summer_offer2_reward_closed");
    TimedOffer::Present(homeScreen, std::move(presentation));
}

// ---------------------------------------------------------------- summer offer 1

void SummerOffer1Service::InitPayload() {
    TouchJoinedSnapshot(EventId);
    // The flags not set below keep the defaults of a new payload.
    auto payload = std::make_shared<SummerOffer1Payload>();
    const int64_t now = TimedOffer::NowUnix();
    payload->lastLoginUnixTime = now;
    payload->endEventUnixTime = now + TimedOffer::Hours(EVENT_DURATION_HOURS);
    payload->packId = GetPackID();
    SavePayload(payload);
    platform::Debug::Log("summer_offer_1: init payload data done!");
}

// Chosen by the player's segment tier, not by coin spend as in the second offer. S and SS share
// package 4, and a tier not listed falls to package 0.
int32_t SummerOffer1Service::GetPackID() {
    switch (UserSegmentUtils::GetUserSegmentTier()) {
        case UserSegmentTier::C:
            return 1;
        case UserSegmentTier::B:
            return 2;
        case UserSegmentTier::A:
            return 3;
        case UserSegmentTier::S:
        case UserSegmentTier::SS:
            return 4;
        default:
            return 0;
    }
}

std::string SummerOffer1Service::GetPackName(int32_t packId) { return "summer1_offer" + std::to_string(packId + 1); }

void SummerOffer1Service::CheckEndSession() {
    CheckEnd<SummerOffer1Service, SummerOffer1Payload>(EventService::IsSummerOffer1(), Summer1Texts);
}

bool SummerOffer1Service::CanInteractButton() {
    std::shared_ptr<SummerOffer1Payload> payload = FindPayload();
    if (!payload) return false;
    // Only reads the flag: this offer has no purchase count, and its closed mark is set by the
    // purchase itself or by the popup's close after the end.
    const bool open = !payload->isClosedSession;
    const bool switchOn = EventService::IsSummerOffer1();
    if (payload->endedSession) return false;
    const int64_t remembered = TimedOffer::RememberAndRaiseCachedLogin(*payload);
    return open && switchOn && remembered < payload->endEventUnixTime - TimedOffer::EndMarginSeconds;
}

bool SummerOffer1Service::CanShow() {
    std::shared_ptr<SummerOffer1Payload> payload = FindPayload();
    return payload && !TimedOffer::IsRealtimeEndSession(*payload) && CanInteractButton();
}

void SummerOffer1Service::OnFirstOpenPopup() {
    std::shared_ptr<SummerOffer1Payload> payload = FindPayload();
    if (!payload || payload->firstOpenPopup) return;
    payload->firstOpenPopup = true;
    SavePayload(payload);
}

void SummerOffer1Service::OnPurchaseComplete(HomeFrame* homeScreen) {
    std::shared_ptr<SummerOffer1Payload> payload = FindPayload();
    if (!payload) {
        const int32_t packId = GetPackID();
        TimedOffer::GrantWithoutPayload("SummerOffer1Service", homeScreen, Summer1Package(packId), GetPackName(packId),
                                        BigRewardType::SummerOffer1,
                                        TimedOffer::ResumeFor<SummerOffer1StepSO>("summer_offer1_no_session"));
        return;
    }
    // As in the second offer, the package fixed at opening decides the reward, not the player's
    // tier at the time of purchase.
    std::optional<std::vector<Reward>> rewards = Summer1Package(payload->packId);
    if (!rewards) {
        platform::Debug::LogError("[SummerOffer1Service] package " + std::to_string(payload->packId) +
                                  " is not configured: nothing granted");
        TimedOffer::ResumeFor<SummerOffer1StepSO>("summer_offer1_no_package")();
        return;
    }
    platform::Ref<HomeFrame> home(homeScreen);
    TimedOffer::PurchasePresentation presentation;
    presentation.rewards = std::move(*rewards);
    presentation.packName = GetPackName(payload->packId);
    presentation.banner = BigRewardType::SummerOffer1;
    presentation.pauseFlow = TimedOffer::PauseFor<SummerOffer1StepSO>("summer_offer1_purchased");
    // Closes the session instead of counting down, and saves before the refresh so that the home
    // entry sees it closed.
    presentation.afterGrant = [payload, home] {
        payload->isClosedSession = true;
        SavePayload(payload);
        if (HomeFrame* frame = home.Get()) CheckShowButtonSummerOffer1(*frame);
    };
    // One purchase closes the session: nothing to reopen.
    presentation.resumeFlow = TimedOffer::ResumeFor<SummerOffer1StepSO>("summer_offer1_reward_closed");
    TimedOffer::Present(homeScreen, std::move(presentation));
}
