/*
 * Prints what a treats purchase or a home entry did to two stored counts, the event's candies and
 * the offer's owed candies. Changes are measured against the values last seen, kept in Impl: Heard
 * compares when a treats purchase is reported, Poll compares each frame, and both then store the
 * new values so that no change is told twice.
 */
#include "HostHalloweenOffer.h"

#include <fmt/format.h>

#include <string>

#include "HostSupport.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/HalloweenPayload.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "framework/events/IapLogicId.h"
#include "platform/bus/Event.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/halloween/HalloweenIapPayload.h"
#include "shop/offers/halloween/HalloweenIapService.h"

namespace tanglory {
namespace {

bool IsTreatsPack(const std::string& productId) {
    const IAPRewardCatalogService* catalogue = IAPRewardCatalogService::Instance();
    IAPRewardCatalogSO::Entry entry;
    if (!catalogue || !catalogue->TryGetByProductId(productId, entry)) return false;
    const auto id = static_cast<int32_t>(entry.logicId);
    // Relies on the treats ids being consecutive in IapLogicId: an id inserted between the first
    // and the last would count as a treats pack too.
    return id >= static_cast<int32_t>(IapLogicId::WickedTreats1) && id <= static_cast<int32_t>(IapLogicId::WickedTreats4);
}

// Asked every frame: the memos spare a read of the stored text while no record exists.
int32_t Candies(EventPayloadStorage::FindMemo& memo) {
    const auto candy = EventService::FindPayload<HalloweenPayload>(HalloweenService::EventId, memo);
    return candy ? candy->candies : 0;
}

int32_t Owed(EventPayloadStorage::FindMemo& memo) {
    const auto offer = EventService::FindPayload<HalloweenIapPayload>(HalloweenIapService::EventId, memo);
    return offer ? offer->owedCandies : 0;
}

}  // namespace

struct HalloweenOfferLines::Impl {
    // As the last frame ended: what a purchase or a home entry changed is told against these.
    int32_t candies = 0;
    int32_t owed = 0;
    EventPayloadStorage::FindMemo candyMemo, offerMemo;

    // The namespace is spelled out because the member hides the free function of the same name.
    int32_t Candies() { return tanglory::Candies(candyMemo); }
    int32_t Owed() { return tanglory::Owed(offerMemo); }

    void Heard(const IAPManager::PurchaseReport& report) {
        if (!IsTreatsPack(report.productId)) return;
        const int32_t candiesNow = Candies(), owedNow = Owed();
        if (report.outcome == "granted") {
            // Going from 40 to 90 candies prints +50 candies (90). The two counts are tested
            // apart, so a grant that raised both would print both lines.
            if (candiesNow > candies)
                Print(fmt::format("halloween offer: +{} candies ({})", candiesNow - candies, candiesNow));
            if (owedNow > owed)
                Print(fmt::format("halloween offer: {} candies owed ({}), no candy event to take them",
                                  owedNow - owed, owedNow));
        } else if (report.outcome == "unresolved") {
            const auto offer = HalloweenIapService::FindPayload();
            Print(offer && !offer->packagePurchase.empty()
                      ? "halloween offer: refused, " + offer->packagePurchase + " was bought this cycle"
                      : std::string("halloween offer: refused, no offer running"));
        }
        candies = candiesNow;
        owed = owedNow;
    }
    // Bound to this Impl's address, so Impl must stay where it is; the unique_ptr sees to that.
    platform::Delegate<const IAPManager::PurchaseReport&> report{this, &Impl::Heard};
};

HalloweenOfferLines::HalloweenOfferLines() : impl_(std::make_unique<Impl>()) {
    // Read before subscribing, so that candies already held are not told as gains.
    impl_->candies = impl_->Candies();
    impl_->owed = impl_->Owed();
    IAPManager::PurchaseProcessed.Add(impl_->report);
}

HalloweenOfferLines::~HalloweenOfferLines() {
    IAPManager::PurchaseProcessed.Remove(impl_->report);
}

void HalloweenOfferLines::Poll() {
    Impl& impl = *impl_;
    const int32_t candiesNow = impl.Candies(), owedNow = impl.Owed();
    // A credit shows as owed falling while candies rise between two polls. The amount is the fall
    // in owed, since candies may have risen for other reasons too: owed 30 to 0 with candies 10 to
    // 45 prints +30 and the total 45.
    if (owedNow < impl.owed && candiesNow > impl.candies)
        Print(fmt::format("halloween offer: +{} owed candies credited ({})", impl.owed - owedNow, candiesNow));
    impl.candies = candiesNow;
    impl.owed = owedNow;
}

}  // namespace tanglory
