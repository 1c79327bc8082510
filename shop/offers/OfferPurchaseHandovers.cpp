// The purchase hand-overs of the offers that finish their purchases themselves. Least forms: the
// offers' payloads and screens come with the offers, so each only logs that the purchase arrived
// and changes nothing (the purchase manager has granted the pack already).
#include <string>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "shop/offers/halloween/HalloweenIapService.h"

namespace {

[[maybe_unused]] void LogHandover(const std::string& tag, const std::string& what) {
    platform::Debug::Log("[" + tag + "] purchase complete" + what + "; the offer's own screens are not built yet");
}

}  // namespace

std::shared_ptr<HalloweenIapPayload> HalloweenIapService::FindPayload() {
    return EventService::FindPayload<HalloweenIapPayload>(EventIds::HalloweenIap);
}

void HalloweenIapService::SavePayload(std::shared_ptr<HalloweenIapPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[HalloweenIapService] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::HalloweenIap, std::move(payload));
}
