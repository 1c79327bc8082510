// The no-ads VIP pass record of GameData; the rules it follows are NoAdsVipPassRules'.
#include <algorithm>

#include "framework/util/SaturatingMath.h"
#include "player_data/record/GameData.h"
#include "player_data/record/NoAdsTimeRules.h"
#include "player_data/record/NoAdsVipPassRules.h"
#include "player_data/record/RecordHooks.h"

namespace {

void NotifyVipPassChanged() {
    // The hook may be unset, in which case the change is saved but nobody is told.
    if (RecordHooks::OnVipPassChanged) RecordHooks::OnVipPassChanged();
}

}  // namespace

void GameData::RecordVipPassPurchase(int32_t pack, int32_t days, int64_t now) {
    if (pack < 0 || days <= 0) return;
    const bool running = NoAdsVipPassRules::IsActive(VipPassPack(), vipPassExpiryUtc, now);
    // Unclaimed gifts and remaining time carry over only while the pass is active; a lapsed pass
    // leaves neither.
    const int32_t carriedGifts = running ? vipPassGiftsRemaining : 0;
    const int64_t base = running ? vipPassExpiryUtc : 0;
    // Computed before anything changes: an overflow leaves the record as it was.
    const int64_t expiry = NoAdsVipPassRules::Extend(base, now, days);
    vipPassExpiryUtc = expiry;
    // Measured from now rather than from days, so time carried over from a running pass is within
    // the limit that ClampVipPass applies.
    vipPassLastGrantSeconds = SaturatingSub(expiry, now);
    // One gift counts as taken on the day of purchase, which is why the claim day is set to today.
    // Buying 30 days leaves 29 gifts, or 34 with 5 carried over.
    vipPassGiftsRemaining = SaturatingSub(SaturatingAdd(days, carriedGifts), 1);
    vipPassLastClaimDay = NoAdsVipPassRules::Day(now);
    // Stored one higher than the pack, because 0 means no pack: pack 0 is slot 1.
    vipPassSlot = pack + 1;
    vipPassPurchaseCount = SaturatingAdd(vipPassPurchaseCount, 1);
    Save(true);
    DispatchRewardEffect(NotifyVipPassChanged);
}

// Checks only that a gift is left, not whether one was already claimed today; the caller decides
// that.
void GameData::ClaimVipPassGift(int64_t now) {
    if (vipPassGiftsRemaining <= 0) return;
    --vipPassGiftsRemaining;
    // A clock set back cannot lower the claim day: with day 100 stored, a claim on day 98 keeps
    // 100.
    vipPassLastClaimDay = std::max(vipPassLastClaimDay, NoAdsVipPassRules::Day(now));
    Save(true);
    DispatchRewardEffect(NotifyVipPassChanged);
}

bool GameData::ClampVipPass(int64_t trustedNow) {
    // The same clamp as timed no-ads: no more than the granted length from trusted now.
    if (!NoAdsTimeRules::TryClamp(vipPassExpiryUtc, vipPassLastGrantSeconds, trustedNow)) return false;
    // Pulls back a claim day recorded by a clock that ran ahead: 105 becomes 100 when the trusted
    // day is 100.
    vipPassLastClaimDay = std::min(vipPassLastClaimDay, NoAdsVipPassRules::Day(trustedNow));
    Save(true);
    DispatchRewardEffect(NotifyVipPassChanged);
    return true;
}

// Expiry, last claim day and purchase count are kept; only the pack and its gifts go.
void GameData::ClearVipPassPack() {
    vipPassSlot = 0;
    vipPassGiftsRemaining = 0;
    Save(true);
    DispatchRewardEffect(NotifyVipPassChanged);
}

void GameData::MarkVipPassFirstPopupShown() {
    vipPassFirstPopupShown = true;
    Save(true);
}

void GameData::DebugClearVipPass() {
    vipPassSlot = 0;
    vipPassExpiryUtc = 0;
    vipPassLastGrantSeconds = 0;
    vipPassLastClaimDay = 0;
    vipPassGiftsRemaining = 0;
    vipPassFirstPopupShown = false;
    Save(true);
    // Called directly, so listeners hear at once even inside a reward transaction.
    NotifyVipPassChanged();
}

void GameData::DebugShiftVipPass(int64_t seconds) {
    vipPassExpiryUtc = SaturatingSub(vipPassExpiryUtc, seconds);
    // Whole days only: a shift of a day and a half moves the expiry by all of it but the claim day
    // by 1.
    vipPassLastClaimDay = SaturatingSub(vipPassLastClaimDay, seconds / NoAdsVipPassRules::DaySeconds);
    Save(true);
    NotifyVipPassChanged();
}
