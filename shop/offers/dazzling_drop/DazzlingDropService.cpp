#include "shop/offers/dazzling_drop/DazzlingDropService.h"

#include <utility>

#include "events/EventIds.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "shop/offers/OfferLoginDay.h"

void DazzlingDropService::TriggerLoginGame() {
    const auto payload = FindPayload();
    if (!payload || !OfferLoginDay::IsEarlierDay(payload->lastLoginUnixTime, "DazzlingDropService")) return;
    payload->dailyOpenPopup = false;
    SavePayload(payload);
}

std::shared_ptr<DazzlingDropPayload> DazzlingDropService::FindPayload() {
    return EventService::FindPayload<DazzlingDropPayload>(EventIds::DazzlingDrop);
}

void DazzlingDropService::SavePayload(std::shared_ptr<DazzlingDropPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[DazzlingDropService] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::DazzlingDrop, std::move(payload));
}
