// The home buttons' clock test of the timed offers: a device clock set earlier than the last
// login the offer recorded is refused, so a player cannot reopen an offer by winding the clock
// back. Without a payload there is no recorded login and no offer to open: refused.
#include <memory>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "shop/offers/OfferLoginDay.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"

namespace {

template <class Payload>
bool NotEarlierThanLastLogin(const std::shared_ptr<Payload>& payload) {
    return payload && OfferLoginDay::NowUnixSeconds() >= payload->lastLoginUnixTime;
}

}  // namespace

bool SecretDealService::IsValidLoginTime() {
    return NotEarlierThanLastLogin(FindPayload());
}
bool SummerOffer1Service::IsValidLoginTime() {
    return NotEarlierThanLastLogin(FindPayload());
}
bool SummerOffer2Service::IsValidLoginTime() {
    return NotEarlierThanLastLogin(FindPayload());
}
bool StarterPackIapService::IsValidLoginTime() {
    return NotEarlierThanLastLogin(FindPayload());
}
