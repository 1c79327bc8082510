// The purchase hand-overs of the offers that finish their purchases themselves. Least forms: the
// offers' payloads and screens come with the offers, so each only logs that the purchase arrived
// and changes nothing (the purchase manager has granted the pack already).
#include <string>

#include "events/EventIds.h"
#include "events/EventService.h"
#include "platform/engine/Debug.h"
#include "shop/offers/halloween/HalloweenIapService.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/womens_day/WomenDayConfig.h"
#include "shop/offers/womens_day/WomenDayService.h"

namespace {

void LogHandover(const std::string& tag, const std::string& what) {
    platform::Debug::Log("[" + tag + "] purchase complete" + what + "; the offer's own screens are not built yet");
}

}  // namespace

void ValentineIapService::OnPurchaseComplete(HomeFrame*) { LogHandover("ValentineIapService", ""); }
void SummerOffer1Service::OnPurchaseComplete(HomeFrame*) { LogHandover("SummerOffer1Service", ""); }
void SummerOffer2Service::OnPurchaseComplete(HomeFrame*) { LogHandover("SummerOffer2Service", ""); }
void SecretDealService::OnPurchaseComplete(HomeFrame*) { LogHandover("SecretDealService", ""); }

void SpringDayIapService::ReceiveReward(HomeFrame*, MinorPackType pack, const std::string& reason) {
    LogHandover("SpringDayIapService",
                std::string(pack == MinorPackType::SecondPack ? " SecondPack" : " FirstPack") + " (" + reason + ")");
}

void StarterPackIapService::OnPurchaseComplete(HomeFrame*, StarterPackType pack) {
    const char* name = pack == StarterPackType::SecondPack  ? " SecondPack"
                       : pack == StarterPackType::ThirdPack ? " ThirdPack"
                                                            : " FirstPack";
    LogHandover("StarterPackIapService", name);
}

void RecurringOneOrAllService::PurchaseSuccess(HomeFrame*, const std::string& productId) {
    LogHandover("RecurringOneOrAllService", " " + productId);
}

std::shared_ptr<WomenDayPayload> WomenDayService::FindPayload() {
    return EventService::FindPayload<WomenDayPayload>(EventIds::WomenDayIap);
}

void WomenDayService::BuyPack() { LogHandover("WomenDayService", ""); }

void WomenDayConfig::ShowPurchaseSuccess(int32_t packageId, bool /*isFree*/,
                                         const std::function<void()>& finishAction) {
    platform::Debug::Log("[WomenDayConfig] package " + std::to_string(packageId) +
                         ": no package table yet, nothing to show");
    if (finishAction) finishAction();
}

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
