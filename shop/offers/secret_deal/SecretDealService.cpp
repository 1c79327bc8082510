/*
 * Runs the life of a deal session: decides when one may start, writes it, tells the screens
 * whether it can be shown or bought, closes it and pays out its pack. State between calls sits in
 * the stored payload and the static NewSessionOpenPopup flag, so methods that need the payload
 * fetch it anew and handle its absence. InitPayload relies on its caller having asked
 * CanInitPayload, as it replaces the stored session without a check.
 */
#include "shop/offers/secret_deal/SecretDealService.h"

#include <optional>
#include <utility>
#include <vector>

#include "events/EventService.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/secret_deal/SecretDealConfig.h"
#include "shop/offers/secret_deal/SecretDealHomeEntries.h"
#include "shop/offers/secret_deal/SecretDealStepSO.h"

namespace {

std::optional<std::vector<Reward>> PackRewards(int32_t packId) {
    const SecretDealConfig* config = SecretDealConfig::Instance();
    if (!config) return std::nullopt;
    return config->GetEachPackReward(packId);
}

}  // namespace

bool SecretDealService::CanInitPayload() {
    if (UserSegmentData::IsNotPurchaseIAP() || !EventService::IsSecretDealEnabled()) return false;
    return CanInitOffer(platform::DateTime::Now());
}

bool SecretDealService::CanInitOffer(const platform::DateTime& localNow) {
    const double daysSincePurchase =
        (localNow.Date() - UserSegmentData::LastPurchasedDate().Date()).TotalDays();
    // Date() drops the time of day, so calendar days count: a purchase on Monday at 23:00 passes
    // from the next Monday at 00:00, after six days and one hour.
    if (daysSincePurchase < PURCHASE_COOLDOWN_DAYS) return false;
    const auto payload = FindPayload();
    if (!payload) return true;
    // Both sides as instants: a local calendar value minus a UTC one would move the wait by the
    // device's zone offset.
    return localNow.ToUnixTimeSeconds() - payload->endEventUnixTime >=
           TimedOffer::Hours(OFFER_COOLDOWN_HOURS);
}

void SecretDealService::InitPayload() {
    const auto previous = FindPayload();
    const int64_t now = TimedOffer::NowUnix();
    auto payload = std::make_shared<SecretDealPayload>();
    payload->isClosedSession = false;
    payload->lastLoginUnixTime = now;
    payload->endEventUnixTime = now + TimedOffer::Hours(EVENT_DURATION_HOURS);
    payload->firstOpenPopup = previous && previous->firstOpenPopup;
    payload->packId = GetPackID();
    SavePayload(payload);
    NewSessionOpenPopup = true;
    platform::Debug::Log("secret_deal: init payload data done!");
}

int32_t SecretDealService::GetPackID() {
    // The id serves as an index into the config's packages and the popup's ProductIds and buttons,
    // so those orders must agree.
    switch (UserSegmentUtils::GetUserSegmentTier()) {
        case UserSegmentTier::B:
            return 1;
        case UserSegmentTier::A:
            return 2;
        case UserSegmentTier::S:
        case UserSegmentTier::SS:
            return 3;
        default:
            return 0;
    }
}

std::string SecretDealService::GetPackName(int32_t packId) {
    return "secret_deal" + std::to_string(packId + 1);
}

void SecretDealService::OnFirstOpenPopup() {
    const auto payload = FindPayload();
    if (!payload || payload->firstOpenPopup) return;
    payload->firstOpenPopup = true;
    SavePayload(payload);
}

bool SecretDealService::CanInteractButton() {
    const auto payload = FindPayload();
    if (!payload) return false;
    const bool open = !payload->isClosedSession;
    const bool switchOn = EventService::IsSecretDealEnabled();
    // Called on its own line rather than inside the condition, so the cached login is raised even
    // when the session is closed or switched off.
    const int64_t remembered = TimedOffer::RememberAndRaiseCachedLogin(*payload);
    return open && switchOn && remembered < payload->endEventUnixTime - TimedOffer::EndMarginSeconds;
}

bool SecretDealService::CanShow() {
    const auto payload = FindPayload();
    // CanInteractButton judges by the earlier login, which may be hours old, so the current clock
    // is checked here as well.
    return payload && !TimedOffer::IsRealtimeEndSession(*payload) && CanInteractButton();
}

void SecretDealService::CheckEndSession() {
    const auto payload = FindPayload();
    if (!payload || payload->isClosedSession || !TimedOffer::IsRealtimeEndSession(*payload)) return;
    payload->isClosedSession = true;
    SavePayload(payload);
}

void SecretDealService::OnPurchaseComplete(HomeFrame* homeScreen) {
    const auto payload = FindPayload();
    // Each of the three exits below uses this once: passed to GrantWithoutPayload, called
    // directly, or moved into the presentation.
    auto resume = TimedOffer::ResumeFor<SecretDealStepSO>("secret_deal_purchased");
    if (!payload) {
        // Paid for, with no session to close: the pack the player would be offered is theirs.
        const int32_t packId = GetPackID();
        TimedOffer::GrantWithoutPayload("SecretDealService", homeScreen, PackRewards(packId),
                                        GetPackName(packId), BigRewardType::SecretDeal, std::move(resume));
        return;
    }
    // The stored id is used, not the present tier, so the player gets the pack that the session
    // had on sale.
    const auto rewards = PackRewards(payload->packId);
    if (!rewards) {
        // A pack outside the catalogue: nothing to give, and the session stays as it was.
        platform::Debug::LogError(std::string(LogTag) + "no pack " + std::to_string(payload->packId) +
                                  " in the catalogue: nothing granted");
        resume();
        return;
    }
    TimedOffer::PurchasePresentation presentation;
    presentation.rewards = *rewards;
    presentation.packName = GetPackName(payload->packId);
    presentation.banner = BigRewardType::SecretDeal;
    presentation.pauseFlow = TimedOffer::PauseFor<SecretDealStepSO>("secret_deal_purchased");
    platform::Ref<HomeFrame> home(homeScreen);
    presentation.afterGrant = [payload, home] {
        // Closed and saved before the button refresh, which reads the session again through
        // CanShow and so hides the button.
        payload->isClosedSession = true;
        SavePayload(payload);
        if (HomeFrame* frame = home.Get()) CheckShowButtonSecretDeal(*frame);
    };
    presentation.resumeFlow = std::move(resume);
    TimedOffer::Present(homeScreen, std::move(presentation));
}
