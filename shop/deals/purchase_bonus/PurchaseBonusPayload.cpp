/*
 * Turns the record's stored time texts into DateTime values and back, and uses them to judge
 * whether the device clock has gone backwards.
 */
#include "shop/deals/purchase_bonus/PurchaseBonusPayload.h"

namespace {

platform::DateTime ReadTime(const std::string& text) {
    if (text.empty()) return platform::DateTime::MinValue();
    platform::DateTime parsed;
    if (!platform::DateTime::TryParse(text, parsed)) return platform::DateTime::MinValue();
    return parsed;
}

}  // namespace

platform::DateTime PurchaseBonusPayload::StartShowPopupTime() const { return ReadTime(startShowPopupTime); }

void PurchaseBonusPayload::SetStartShowPopupTime(platform::DateTime value) { startShowPopupTime = value.ToString("O"); }

platform::DateTime PurchaseBonusPayload::LastSeenLocalTime() const { return ReadTime(lastSeenLocalTimeIso); }

void PurchaseBonusPayload::SetLastSeenLocalTime(platform::DateTime value) {
    lastSeenLocalTimeIso = value.ToString("O");
}

int64_t PurchaseBonusPayload::LastValidLoginUnixTime() const {
    if (lastValidLoginUnixTime > 0) return lastValidLoginUnixTime;
    // Without a stored unix time the local text decides; MinValue must be caught before conversion
    // so that it means no guard and not a time far before 1970.
    const platform::DateTime seen = LastSeenLocalTime();
    if (seen == platform::DateTime::MinValue()) return 0;
    return seen.ToUnixTimeSeconds();
}

bool PurchaseBonusPayload::IsValidLoginTime() const {
    const int64_t last = LastValidLoginUnixTime();
    // Without a guard there is nothing to compare, so a fresh record passes.
    if (last < 1) return true;
    return platform::DateTime::Now().ToUnixTimeSeconds() >= last;
}
