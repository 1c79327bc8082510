#include "shop/offers/piggy_bank/PiggyBankService.h"

#include <algorithm>
#include <utility>

#include "events/EventIds.h"
#include "events/EventService.h"
#include "framework/kit/KitInt.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTimeOffset.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"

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

bool PiggyBankService::EndSesion() {
    const auto payload = FindPayload();
    if (!payload) return true;
    return platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds() >= payload->endTimeUnix - 3;
}

int32_t PiggyBankService::GetCurrentSegmentPackId() {
    const auto payload = FindPayload();
    return payload && payload->isUsingSegmentOption ? payload->currentSegmentPackId : -1;
}

bool PiggyBankService::IsClaimAllStage() {
    const auto payload = FindPayload();
    if (!payload || payload->iAPBoughtCount < 1) return false;
    const PiggyBankConfig* config = PiggyBankConfig::Instance();
    if (!config) return false;
    for (const PiggyBankStage& stage : config->GetStages())
        if (std::find(payload->claims.begin(), payload->claims.end(), stage.stage) == payload->claims.end()) return false;
    return true;
}

bool PiggyBankService::IsStageClaimed(int32_t stageId) {
    const auto payload = FindPayload();
    return payload && std::find(payload->claims.begin(), payload->claims.end(), stageId) != payload->claims.end();
}
