// The login checks and payload access of the offers whose payload records the latest device time
// seen: a login on a new local day moves that time on to now, so the session's end-by-time test
// sees the day that passed; a clock set back (a last login after now) is left alone.
#include <memory>
#include <string>
#include <utility>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "shop/offers/OfferLoginDay.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/secret_deal/SecretDealService.h"

namespace {

// The payload is taken by value and moved on into the event service. An empty pointer stops here
// with an error under the caller's tag, so it does not reach the service in place of a payload.
template <class Payload>
void SaveOrRefuse(const char* eventId, const char* tag, std::shared_ptr<Payload> payload) {
    if (!payload) {
        platform::Debug::LogError(std::string("[") + tag + "] no payload to save");
        return;
    }
    EventService::SavePayload(eventId, std::move(payload));
}

// Moves the recorded time only when the local date has changed. A last login at 23:50 yesterday,
// seen at 00:10, becomes 00:10 today; one at 08:00 seen at 20:00 the same day stays 08:00. Nothing
// is written without a payload.
template <class Payload>
void RaiseLastLoginOnNewDay(const char* eventId, const char* tag) {
    const auto payload = EventService::FindPayload<Payload>(eventId);
    if (!payload || !OfferLoginDay::IsEarlierDay(payload->lastLoginUnixTime, tag)) return;
    // Can only move the time forward, because IsEarlierDay has just required the old value to lie
    // before now.
    payload->lastLoginUnixTime = OfferLoginDay::NowUnixSeconds();
    EventService::SavePayload(eventId, payload);
}

}  // namespace

void SummerOffer1Service::TriggerLoginGame() {
    RaiseLastLoginOnNewDay<SummerOffer1Payload>(EventIds::SummerOffer1, "SummerOffer1Service");
    // Set on every login, whether or not the day changed or a payload exists.
    NewSessionOpenPopup = true;
}
// May return null when the event has no payload; the users of this pointer have to test it.
std::shared_ptr<SummerOffer1Payload> SummerOffer1Service::FindPayload() {
    return EventService::FindPayload<SummerOffer1Payload>(EventIds::SummerOffer1);
}
void SummerOffer1Service::SavePayload(std::shared_ptr<SummerOffer1Payload> payload) {
    SaveOrRefuse(EventIds::SummerOffer1, "SummerOffer1Service", std::move(payload));
}

void SummerOffer2Service::TriggerLoginGame() {
    // The payload type and the event id go together: FindPayload and SavePayload below must name
    // the same pair, or the login check would work on another record than they do.
    RaiseLastLoginOnNewDay<SummerOffer2Payload>(EventIds::SummerOffer2, "SummerOffer2Service");
    NewSessionOpenPopup = true;
}
std::shared_ptr<SummerOffer2Payload> SummerOffer2Service::FindPayload() {
    return EventService::FindPayload<SummerOffer2Payload>(EventIds::SummerOffer2);
}
void SummerOffer2Service::SavePayload(std::shared_ptr<SummerOffer2Payload> payload) {
    SaveOrRefuse(EventIds::SummerOffer2, "SummerOffer2Service", std::move(payload));
}

void SpringDayIapService::TriggerLoginGame() {
    // The tag only labels log lines; the record is chosen by the event id.
    RaiseLastLoginOnNewDay<SpringDayIapPayload>(EventIds::SpringDay, "SpringDayIapService");
    NewSessionOpenPopup = true;
}
std::shared_ptr<SpringDayIapPayload> SpringDayIapService::FindPayload() {
    return EventService::FindPayload<SpringDayIapPayload>(EventIds::SpringDay);
}
void SpringDayIapService::SavePayload(std::shared_ptr<SpringDayIapPayload> payload) {
    SaveOrRefuse(EventIds::SpringDay, "SpringDayIapService", std::move(payload));
}

void SecretDealService::TriggerLoginGame() {
    RaiseLastLoginOnNewDay<SecretDealPayload>(EventIds::SecretDeal, "SecretDealService");
    NewSessionOpenPopup = true;
}
std::shared_ptr<SecretDealPayload> SecretDealService::FindPayload() {
    return EventService::FindPayload<SecretDealPayload>(EventIds::SecretDeal);
}
// Replaces the event's stored payload as a whole, so change the one FindPayload returned instead
// of building a partial one.
void SecretDealService::SavePayload(std::shared_ptr<SecretDealPayload> payload) {
    SaveOrRefuse(EventIds::SecretDeal, "SecretDealService", std::move(payload));
}
