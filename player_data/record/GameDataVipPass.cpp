// The no-ads VIP pass record of GameData; the rules it follows are NoAdsVipPassRules'.
#include <algorithm>

#include "player_data/record/GameData.h"
#include "player_data/record/SaturatingMath.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassRules.h"

void GameData::RecordVipPassPurchase(int32_t pack, int32_t days, int64_t now) {
    if (pack < 0 || days <= 0) return;
    const bool running = NoAdsVipPassRules::IsActive(VipPassPack(), vipPassExpiryUtc, now);
    const int32_t carriedGifts = running ? vipPassGiftsRemaining : 0;
    const int64_t base = running ? vipPassExpiryUtc : 0;
    // Computed before anything changes: an overflow leaves the record as it was.
    const int64_t expiry = NoAdsVipPassRules::Extend(base, now, days);
    vipPassExpiryUtc = expiry;
    vipPassLastGrantSeconds = SaturatingSub(expiry, now);
    vipPassGiftsRemaining = SaturatingSub(SaturatingAdd(days, carriedGifts), 1);
    vipPassLastClaimDay = NoAdsVipPassRules::Day(now);
    vipPassSlot = pack + 1;
    vipPassPurchaseCount = SaturatingAdd(vipPassPurchaseCount, 1);
    Save(true);
    DispatchRewardEffect([] { NoAdsVipPass::NotifyChanged(); });
}

void GameData::ClaimVipPassGift(int64_t now) {
    if (vipPassGiftsRemaining <= 0) return;
    --vipPassGiftsRemaining;
    vipPassLastClaimDay = NoAdsVipPassRules::Day(now);
    Save(true);
    DispatchRewardEffect([] { NoAdsVipPass::NotifyChanged(); });
}

bool GameData::ClampVipPass(int64_t trustedNow) {
    const int64_t granted = vipPassLastGrantSeconds;
    int64_t latestEnd = 0;
    if (granted < 1 || __builtin_add_overflow(trustedNow, granted, &latestEnd) || latestEnd >= vipPassExpiryUtc)
        return false;
    vipPassExpiryUtc = latestEnd;
    vipPassLastClaimDay = std::min(vipPassLastClaimDay, NoAdsVipPassRules::Day(trustedNow));
    Save(true);
    DispatchRewardEffect([] { NoAdsVipPass::NotifyChanged(); });
    return true;
}

void GameData::ClearVipPassPack() {
    vipPassSlot = 0;
    vipPassGiftsRemaining = 0;
    Save(true);
    DispatchRewardEffect([] { NoAdsVipPass::NotifyChanged(); });
}
