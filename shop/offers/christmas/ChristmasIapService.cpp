#include "shop/offers/christmas/ChristmasIapService.h"

#include <algorithm>

#include "ads/RuzIRE.h"
#include "events/EventIds.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "platform/time/DateTimeOffset.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"

std::shared_ptr<ChristmasIapBonusPayload> ChristmasIapService::FindIapBonusPayload() {
    return EventService::FindPayload<ChristmasIapBonusPayload>(EventIds::ChristmasIapBonus);
}

void ChristmasIapService::SetNewIapBonusPackage(const std::shared_ptr<ChristmasIapBonusPayload>& payload) {
    if (!payload) return;
    payload->currentPackageId = -1;
    if (const ChristmasIapBonusConfig* config = ChristmasIapBonusConfig::Instance()) {
        for (const auto& package : config->packages) {
            if (payload->IsPurchased(package.Id())) continue;
            payload->currentPackageId = package.Id();
            break;
        }
    } else {
        platform::Debug::LogError("christmas_iap: bonus: no package configuration");
    }
    EventService::SavePayload(EventIds::ChristmasIapBonus, payload);
}

void ChristmasIapService::CloseIapBonusEvent(const std::shared_ptr<ChristmasIapBonusPayload>& payload) {
    if (!payload) return;
    payload->isClosed = true;
    payload->endedSession = true;
    EventService::SavePayload(EventIds::ChristmasIapBonus, payload);
}

bool ChristmasIapService::CanOpenChristmasIapBonus(const ChristmasIapBonusPayload* payload) {
    if (!payload) return false;
    const bool switchOn = bonusSwitchOverride_.value_or(EventService::IsChristmasIapBonus());
    return switchOn && payload->startedSession && !payload->endedSession && !payload->isClosed &&
           payload->lastLoginUnixTime < payload->expiredOfferUnixTime;
}

bool ChristmasIapService::CanOpenChristmasIapBonus() {
    return CanOpenChristmasIapBonus(FindIapBonusPayload());
}

std::shared_ptr<ChristmasIapWishListPayload> ChristmasIapService::FindIapWishListPayload() {
    return EventService::FindPayload<ChristmasIapWishListPayload>(EventIds::ChristmasIapWishList);
}

bool ChristmasIapService::CanShowChristmasIapWishlist() {
    const auto payload = FindIapWishListPayload();
    if (!payload) return false;
    return payload->canClaimReward ||
           (EventService::IsChristmasIapWishList() && payload->startedSession && !payload->endedSession);
}

void ChristmasIapService::UpdateChristmasIapWishlistProgress(const std::string& productId) {
    if (!CanShowChristmasIapWishlist()) return;
    const auto payload = FindIapWishListPayload();
    if (platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds() >= payload->endEventUnixTime) return;
    auto& ids = payload->purchasedIapIds;
    if (productId.empty() || std::find(ids.begin(), ids.end(), productId) != ids.end()) return;
    ids.push_back(productId);
    const auto count = static_cast<int32_t>(ids.size());
    if (count <= 3) RuzIRE::AddTrackingEventFirebase(platform::Format("christmas_iap_santa_wishlist_{0}", count));
    if (count == 3) payload->canClaimReward = true;
    EventService::SavePayload(EventIds::ChristmasIapWishList, payload);
}

void ChristmasIapService::ShowChrismasIapWishlistPopupAfterReward(HomeFrame* /*home*/,
                                                                  std::function<void()>& /*onHide*/,
                                                                  std::function<void()>& /*onFinishSplash*/) {
    platform::Debug::Log("christmas_iap: wishlist: no wishlist popup to follow the reward yet");
}
