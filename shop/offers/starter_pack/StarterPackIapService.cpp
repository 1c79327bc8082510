#include "shop/offers/starter_pack/StarterPackIapService.h"

#include <utility>

#include "events/EventIds.h"
#include "events/EventService.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "shop/offers/OfferLoginDay.h"

namespace {

// The special deal has ended (its end before now) while it is in its last chance. The end is
// compared on the clock of its own kind, so a start stored in local time is not shifted by the
// zone offset.
bool SpecialDealEndedInLastChance(GameData& data) {
    if (!data.IsSpecialLastChance()) return false;
    const platform::DateTime end = data.GetSpecialDealEndTime();
    const platform::DateTime now =
        end.Kind() == platform::DateTimeKind::Utc ? platform::DateTime::UtcNow() : platform::DateTime::Now();
    return end < now;
}

}  // namespace

void StarterPackIapService::TriggerLoginGame() {
    const auto payload = FindPayload();
    if (!payload) return;
    if (OfferLoginDay::IsEarlierDay(payload->lastLoginUnixTime, "StarterPackIapService")) {
        payload->dailyOpenPopup = false;
        SavePayload(payload);
    }
    const int64_t now = OfferLoginDay::NowUnixSeconds();
    if (now >= payload->lastLoginUnixTime) payload->lastLoginUnixTime = now;
}

bool StarterPackIapService::CanInitStarterPack() {
    GameData* data = GameData::Instance();
    if (!data) return false;
    // Read first: the first consultation fixes the level the rule is judged at.
    if (data->MinLevelWhenUpdateStarterPackIapLogic() > 20) return false;
    return EventService::IsStarterPackIapEnabled() && UserSegmentData::IsNotPurchaseIAP() &&
           SpecialDealEndedInLastChance(*data);
}

void StarterPackIapService::CheckEndSession(bool initSpecialDeal) {
    const auto payload = FindPayload();
    if (!payload) return;
    const int64_t now = OfferLoginDay::NowUnixSeconds();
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
    if (data && !UserSegmentData::IsNotPurchaseIAP() && SpecialDealEndedInLastChance(*data)) return false;
    if (!EventService::IsStarterPackIapEnabled() || !CanInitStarterPack()) return true;
    const auto payload = FindPayload();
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
