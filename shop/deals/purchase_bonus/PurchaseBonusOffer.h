#pragma once
// The purchase bonus's offer as shown now: which set and tier, the pinned product when the live
// session's pin still holds, and whether it is that pin. A plain value.
#include <cstdint>
#include <string>

struct PurchaseBonusOffer {
    int32_t Set = 0;
    int32_t Tier = 0;
    // Empty = none (no pinned product to sell).
    std::string ProductId;
    bool IsPinned = false;

    bool IsValid() const { return Set >= 1 && Tier > 0; }
    // "set={0}, tier={1}, productId={2}, pinned={3}" (pinned as True / False).
    std::string ToString() const;
    bool operator==(const PurchaseBonusOffer&) const = default;
};
