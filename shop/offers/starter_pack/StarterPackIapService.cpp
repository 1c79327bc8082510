/*
 * Keeps the starter pack's session, from the check that may open it to the purchase that closes
 * it. The state lives in one payload fetched through FindPayload and written back through
 * SavePayload, and a missing payload means no session. EnsureJoinEvent may create it,
 * CheckEndSession closes it after the deadline once the last chance is spent, and CanShow and
 * CanShowSpecialDeal read it. A finished purchase grants the pack first and then marks the session
 * bought and closed.
 */
#include "shop/offers/starter_pack/StarterPackIapService.h"

#include <utility>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/starter_pack/StarterPackHomeEntries.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/Feature.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/OfferLoginDay.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/starter_pack/StarterPackIapConfig.h"
#include "shop/offers/starter_pack/StarterPackIapPopup.h"
#include "shop/offers/starter_pack/StarterPackIapStepSO.h"

namespace {

// The special deal has ended (its end before now) while it is in its last chance. The end is
// compared on the clock of its own kind, so a start stored in local time is not shifted by the
// zone offset.
bool SpecialDealEndedInLastChance(GameData& data) {
    if (!data.IsSpecialLastChance()) return false;
    const platform::DateTime end = data.GetSpecialDealEndTime();
    const platform::DateTime now =
        end.Kind() == platform::DateTimeKind::Utc ? platform::DateTime::UtcNow() : platform::DateTime::Now();
    // Strict: a deal ending exactly now has not ended yet.
    return end < now;
}

void ClearSpecialDealForcedMark() {
    if (GameData* data = GameData::Instance()) data->ClearForced(Feature::SpecialDeal);
}

// Gives an empty list when the configuration cannot be had, so callers need no null check.
std::vector<Reward> PackRewards(StarterPackType pack) {
    const StarterPackIapConfig* config = StarterPackIapConfig::Instance();
    if (!config) return {};
    return config->GetEachPackReward(pack).value_or(std::vector<Reward>{});
}

}  // namespace

void StarterPackIapService::TriggerLoginGame() {
    const auto payload = FindPayload();
    if (!payload) return;
    // Compares with the stored login time, so it must run before that time is moved forward below.
    if (OfferLoginDay::IsEarlierDay(payload->lastLoginUnixTime, "StarterPackIapService")) {
        payload->dailyOpenPopup = false;
        SavePayload(payload);
    }
    const int64_t now = OfferLoginDay::NowUnixSeconds();
    // Only moves forward: a device clock set back leaves the later time in place.
    if (now >= payload->lastLoginUnixTime) payload->lastLoginUnixTime = now;
}

// All conditions must hold: a recorded level of at most 20 (21 fails), the offer enabled, no
// purchase made so far, and a special deal that ended in its last chance.
bool StarterPackIapService::CanInitStarterPack() {
    GameData* data = GameData::Instance();
    if (!data) return false;
    // Read first: the first consultation fixes the level the rule is judged at.
    if (data->MinLevelWhenUpdateStarterPackIapLogic() > 20) return false;
    return EventService::IsStarterPackIapEnabled() && UserSegmentData::IsNotPurchaseIAP() &&
           SpecialDealEndedInLastChance(*data);
}

// Works in two steps: the first may spend the last chance, the second closes the session if the
// deadline is past and none is left. Spending comes first so that one call can do both.
void StarterPackIapService::CheckEndSession(bool initSpecialDeal) {
    const auto payload = FindPayload();
    if (!payload) return;
    const int64_t now = OfferLoginDay::NowUnixSeconds();
    // Spends the last chance only for a caller that passes true on a return from gameplay, and
    // only after the deadline.
    if (TempData::FromGamePlay && initSpecialDeal && payload->IsRealtimeEndSession(now)) {
        payload->hasLastChance = false;
        SavePayload(payload);
    }
    if (!payload->closeSession && payload->IsRealtimeEndSession(now) && !payload->hasLastChance) {
        payload->closeSession = true;
        SavePayload(payload);
    }
}

bool StarterPackIapService::CanShowSpecialDeal() {
    GameData* data = GameData::Instance();
    // A player who has already purchased gets no further special deal once theirs has ended in its
    // last chance.
    if (data && !UserSegmentData::IsNotPurchaseIAP() && SpecialDealEndedInLastChance(*data)) return false;
    // If the starter pack is off or could not be opened for this player, it does not hold the
    // special deal back.
    if (!EventService::IsStarterPackIapEnabled() || !CanInitStarterPack()) return true;
    const auto payload = FindPayload();
    // Here the starter pack has precedence: the special deal waits until a session exists and has
    // closed without a purchase. No payload yet therefore means false.
    return payload && !payload->purchased && payload->closeSession;
}

bool StarterPackIapService::IsPurchase() {
    const auto payload = FindPayload();
    return payload && payload->purchased;
}

std::shared_ptr<StarterPackIapPayload> StarterPackIapService::FindPayload() {
    return EventService::FindPayload<StarterPackIapPayload>(EventIds::StarterPackIap);
}

void StarterPackIapService::SavePayload(std::shared_ptr<StarterPackIapPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[StarterPackIapService] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::StarterPackIap, std::move(payload));
}

// An existing payload is never replaced, even a closed one, so a finished session does not start
// over; at most the special deal's forced mark is cleared.
void StarterPackIapService::TryInitPayload() {
    if (FindPayload()) {
        GameData* data = GameData::Instance();
        if (RuzIRE::IsBuySpecialDeal() || (data && data->IsSpecialLastChance())) ClearSpecialDealForcedMark();
        return;
    }
    if (CanInitStarterPack()) InitPayload();
}

void StarterPackIapService::InitPayload() {
    const int64_t now = TimedOffer::NowUnix();
    auto payload = std::make_shared<StarterPackIapPayload>();
    payload->purchased = false;
    payload->closeSession = false;
    payload->lastLoginUnixTime = now;
    // The deadline is fixed at opening and stored, so later logins do not extend it.
    payload->endEventUnixTime = now + TimedOffer::Hours(EVENT_DURATION_HOURS);
    payload->firstOpenPopup = false;
    payload->dailyOpenPopup = false;
    // The price point is copied into the session, so a later change of the configured value does
    // not alter a running offer.
    payload->firstPackId = CV_Data::GetIntData(PriceKey);
    // Starts as true, so CanShow holds past the deadline until the last chance is spent.
    payload->hasLastChance = true;
    SavePayload(payload);
    ClearSpecialDealForcedMark();
    platform::Debug::Log("starter_pack_iap: init payload data done!");
}

void StarterPackIapService::EnsureJoinEvent() {
    GameData* data = GameData::Instance();
    // Strictly above the minimum: a player exactly at MinHomeEntryLevel does not join.
    if (data && data->Level() > MinHomeEntryLevel) TryInitPayload();
}

bool StarterPackIapService::CanShow() {
    const auto payload = FindPayload();
    if (!payload || payload->closeSession) return false;
    // Tested before the event switch and the deadline, so an owed last chance shows the offer even
    // when either would hide it.
    if (payload->hasLastChance) return true;
    return EventService::IsStarterPackIapEnabled() && !TimedOffer::EndSessionByTime(*payload);
}

// Marks both the first and the daily showing as done; TriggerLoginGame clears only the daily one.
void StarterPackIapService::OnOpenPopup() {
    const auto payload = FindPayload();
    if (!payload) return;
    payload->firstOpenPopup = true;
    payload->dailyOpenPopup = true;
    SavePayload(payload);
}

bool StarterPackIapService::ShowBeforeOutOfCoin(const std::function<void()>& onHide) {
    // Set before the push, so it is in place for whatever the showing sets off.
    Metricove::Data().IAPPlacement = IAPPlacement::out_of_coin_ingame;
    FrameManager* frames = FrameManager::Instance();
    StarterPackIapPopup* popup = frames ? frames->Push<StarterPackIapPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogError(std::string(LogTag) + "the starter-pack popup could not open");
        return false;
    }
    // The mark makes the close button spend an overdue last chance; Hide drops it again.
    popup->SetOutOfCoinShow(true);
    // Set only for a non-empty callback, since calling an empty std::function throws.
    if (onHide) popup->onHidden = [onHide](FrameBase*) { onHide(); };
    return true;
}

std::string StarterPackIapService::GetPackName(int32_t packId, StarterPackType type) {
    switch (type) {
        case StarterPackType::SecondPack:
            return "starterpackmedium";
        case StarterPackType::ThirdPack:
            return "starterpackbig";
        case StarterPackType::FirstPack:
            break;
    }
    // Ids count from 0 and names from 1, so 1 gives "starterpacksmall2"; any id other than 1 or 2
    // falls back to "starterpacksmall1". The medium and big packs ignore the id.
    if (packId == 1) return "starterpacksmall2";
    if (packId == 2) return "starterpacksmall3";
    return "starterpacksmall1";
}

void StarterPackIapService::OnPurchaseComplete(HomeFrame* homeScreen, StarterPackType pack) {
    const auto payload = FindPayload();
    // Made before the branch because both ways need it; only one of them runs and moves it on.
    auto resume = TimedOffer::ResumeFor<StarterPackIapStepSO>("starter_pack_purchased");
    if (!payload) {
        // Paid for, with no session to finish: the pack the product stands for is the player's.
        TimedOffer::GrantWithoutPayload("StarterPackIapService", homeScreen, PackRewards(pack),
                                        GetPackName(CV_Data::GetIntData(PriceKey), pack), BigRewardType::Iap,
                                        std::move(resume));
        return;
    }
    TimedOffer::PurchasePresentation presentation;
    presentation.rewards = PackRewards(pack);
    presentation.packName = GetPackName(payload->firstPackId, pack);
    presentation.banner = BigRewardType::Iap;
    // Held as a Ref and looked up again in the callback, since the home screen may be gone by
    // then.
    platform::Ref<HomeFrame> home(homeScreen);
    // The lambda shares ownership of the payload, which keeps it alive until the callback has run.
    // Saving comes before the button's refresh, because CanShow fetches the payload anew and must
    // find it closed.
    presentation.afterGrant = [payload, home] {
        payload->hasLastChance = false;
        payload->purchased = true;
        payload->closeSession = true;
        SavePayload(payload);
        if (HomeFrame* frame = home.Get()) CheckShowButtonStarterPackIap(*frame);
    };
    presentation.resumeFlow = std::move(resume);
    TimedOffer::Present(homeScreen, std::move(presentation));
}
