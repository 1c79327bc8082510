#include "events/EventService.h"
#include "framework/time/TimeCheatingDetector.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "shop/offers/OfferLoginDay.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

bool RotationRandomBoostPackHandler::IsCheatingTimeBackward() const {
    // Find, not the handler's creating read: a guard button asking must leave no payload behind.
    const auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(eventIds_);
    const int64_t start = payload ? payload->startTimeActiveEvent : 0;
    const int64_t now = OfferLoginDay::NowUnixSeconds();
    const bool cheating = now < start || TimeCheatingDetector::IsCheatingTimeBackward();
    platform::Debug::Log(platform::Format("Now Seconds: {0} Start Time Active Event: {1} Is Cheating Time Backward: {2}",
                                          now, start, cheating));
    return cheating;
}
