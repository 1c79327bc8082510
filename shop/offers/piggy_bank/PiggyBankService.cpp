#include "shop/offers/piggy_bank/PiggyBankService.h"

#include <utility>

#include "events/EventIds.h"
#include "events/EventService.h"
#include "framework/kit/KitInt.h"
#include "platform/engine/Debug.h"

namespace {

KitInt& PurchaseCount() {
    static KitInt value{PiggyBankService::IapCountKey, 0};
    return value;
}

}  // namespace

std::shared_ptr<PiggyBankPayload> PiggyBankService::FindPayload() {
    return EventService::FindPayload<PiggyBankPayload>(EventIds::PiggyBank);
}

void PiggyBankService::SavePayLoad(std::shared_ptr<PiggyBankPayload> payload) {
    if (!payload) {
        platform::Debug::LogError("[PiggyBankService] no payload to save");
        return;
    }
    EventService::SavePayload(EventIds::PiggyBank, std::move(payload));
}

void PiggyBankService::PiggyBankPurchased() { PurchaseCount().Set(PurchaseCount().Get() + 1); }

bool PiggyBankService::IsPiggyBankPurchased() { return PurchaseCount().Get() > 0; }
