/*
 * Combines the player record, the pack configuration, the remote switches and the clock, and
 * leaves the decisions on them to NoAdsVipPassRules. RecordPurchase writes a pack index, its days
 * and the time into the record; the running pack, the daily gift and the run-out state are later
 * worked out from that record instead of being stored here. Reads that depend on the expiry clamp
 * the record first, so they may write to it. The chain flag and the held action are static and are
 * emptied by the call that reads them. Changes to the record do not raise Changed here; that is
 * NotifyChanged's job.
 */
#include "shop/vip/NoAdsVipPass.h"

#include <utility>

#include "ads/RuzIRE.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "player_data/record/NoAdsVipPassRules.h"

NoAdsVipPassConfigSO* NoAdsVipPass::Config() {
    // The reference is weak, so it also reads as empty once the asset is gone, and the next call
    // loads again.
    if (!config_) config_ = NoAdsVipPassConfigSO::Load();
    return config_.Get();
}

void NoAdsVipPass::SetConfig(NoAdsVipPassConfigSO* config) { config_ = config; }

int32_t NoAdsVipPass::PackCount() {
    const auto* config = Config();
    return config ? static_cast<int32_t>(config->packs.size()) : 0;
}

int64_t NoAdsVipPass::Now() {
    // Only while the game quits is there no provider; the device clock then, never trusted.
    auto* provider = TrustTimeProvider::Instance();
    return provider ? provider->Now().ToUnixTimeSeconds() : platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
}

bool NoAdsVipPass::IsTrusted() {
    const auto* provider = TrustTimeProvider::Instance();
    return provider && provider->IsTrusted();
}

bool NoAdsVipPass::PermanentNoAds() {
    const auto* data = GameData::Instance();
    return RuzIRE::IsNoAds() || (data && data->IsRemoveAds());
}

bool NoAdsVipPass::RemoteEnabled() { return CV_Data::GetBoolData("no_ads_limited_time_wtix_packs_eligible"); }

// Governs selling only. ActivePack does not ask it, so a pass already bought keeps running when
// the remote switch goes off or the player gains permanent no-ads.
bool NoAdsVipPass::FeatureEligible() {
    if (!RemoteEnabled()) return false;
    const auto* data = GameData::Instance();
    // The no-ads offers' level gate: the player level reached the remote "lv_no_ads_eligible".
    if (!data || data->Level() < CV_Data::GetIntData("lv_no_ads_eligible")) return false;
    return !PermanentNoAds() && PackCount() > 0;
}

void NoAdsVipPass::ClampIfTrusted(GameData& data) {
    if (IsTrusted()) data.ClampVipPass(Now());
}

int32_t NoAdsVipPass::ActivePack() {
    auto* data = GameData::Instance();
    // IsActive compares with a literal -1, so NoPack must keep that value.
    if (!data || data->VipPassPack() == NoAdsVipPassRules::NoPack) return NoAdsVipPassRules::NoPack;
    ClampIfTrusted(*data);
    // Read after the clamp, like the expiry below, so both come from the corrected record. A
    // run-out pass answers NoPack here while its slot stays recorded until ConsumeExpiry clears
    // it.
    const int32_t pack = data->VipPassPack();
    return NoAdsVipPassRules::IsActive(pack, data->VipPassExpiryUtc(), Now()) ? pack : NoAdsVipPassRules::NoPack;
}

int64_t NoAdsVipPass::RemainingSeconds() {
    // A true answer also proves that the player record exists and that its expiry is already
    // clamped, which the next line relies on.
    if (!IsActive()) return 0;
    return NoAdsVipPassRules::Remaining(GameData::Instance()->VipPassExpiryUtc(), Now());
}

bool NoAdsVipPass::CanSell(int32_t pack) {
    // PackCount is 0 without a configuration, so every index is refused then.
    if (pack < 0 || pack >= PackCount()) return false;
    return NoAdsVipPassRules::CanSell(FeatureEligible(), ActivePack(), pack);
}

bool NoAdsVipPass::CanSellAny() {
    const int32_t count = PackCount();
    for (int32_t i = 0; i < count; ++i)
        if (CanSell(i)) return true;
    return false;
}

bool NoAdsVipPass::IsVipPassLogicId(IapLogicId logicId) {
    const auto* config = Config();
    return config && config->IndexOf(logicId) >= 0;
}

bool NoAdsVipPass::RecordPurchase(IapLogicId logicId) {
    // The record keeps the position in the pack list, not the logic id: buying the third pack
    // stores 2. A missing configuration gives -1, so the early return also covers the later use of
    // config.
    const auto* config = Config();
    const int32_t pack = config ? config->IndexOf(logicId) : -1;
    auto* data = GameData::Instance();
    if (pack < 0 || !data) return false;
    data->RecordVipPassPurchase(pack, config->packs[static_cast<size_t>(pack)].days, Now());
    return true;
}

bool NoAdsVipPass::CanClaimToday() {
    auto* data = GameData::Instance();
    if (!data || data->VipPassPack() == NoAdsVipPassRules::NoPack) return false;
    ClampIfTrusted(*data);
    // Untrusted time is passed on as an argument, not refused here, so the rule has the whole
    // decision in one place.
    return NoAdsVipPassRules::CanClaimToday(IsTrusted(), data->VipPassPack(), data->VipPassExpiryUtc(),
                                            data->VipPassGiftsRemaining(), data->VipPassLastClaimDay(), Now());
}

std::optional<std::vector<Reward>> NoAdsVipPass::ClaimToday() {
    auto* data = GameData::Instance();
    const auto* config = Config();
    if (!data || !config) return std::nullopt;
    const int32_t pack = data->VipPassPack();
    // The stored index may not fit the configuration now loaded: with two packs, a recorded 2
    // gives no gift. The same check catches -1, no pack.
    if (pack < 0 || pack >= static_cast<int32_t>(config->packs.size())) return std::nullopt;
    ClampIfTrusted(*data);
    const auto& recorded = config->packs[static_cast<size_t>(pack)];
    return ClaimToday(*data, Now(), IsTrusted(), recorded.dailyRewards, recorded.PackName());
}

std::optional<std::vector<Reward>> NoAdsVipPass::ClaimToday(GameData& data, int64_t now, bool trusted,
                                                            const std::vector<Reward>& dailyRewards,
                                                            const std::string& placement) {
    // Checked again here, so a caller need not ask CanClaimToday first and a second claim on the
    // same day meets the rule too.
    if (!NoAdsVipPassRules::CanClaimToday(trusted, data.VipPassPack(), data.VipPassExpiryUtc(),
                                          data.VipPassGiftsRemaining(), data.VipPassLastClaimDay(), now))
        return std::nullopt;
    std::vector<Reward> rewards;
    rewards.reserve(dailyRewards.size());
    // Builds new rewards from type and amount, so what is granted and returned is separate from
    // the configuration's list.
    for (const Reward& daily : dailyRewards) rewards.emplace_back(daily.type, daily.amount);
    // One step: a grant that fails gives the gift back.
    data.CommitRewardMutation([&] {
        // The gift is marked as taken inside the same transaction that grants it; outside it, a
        // failed grant would still use up the day. The exception reaches the caller, and no
        // rewards are returned.
        data.ClaimVipPassGift(now);
        RewardUtils::GrantRewards(rewards, "reward", placement, true, false, true);
    });
    return rewards;
}

void NoAdsVipPass::RegisterHooks() {
    // Removing first keeps a repeated call from hooking the claim twice.
    CommonHook::UnregisterOnStartLevel(&NoAdsVipPass::ClaimOnForcedGameplay);
    CommonHook::RegisterOnStartLevel(&NoAdsVipPass::ClaimOnForcedGameplay);
}

void NoAdsVipPass::UnregisterHooks() { CommonHook::UnregisterOnStartLevel(&NoAdsVipPass::ClaimOnForcedGameplay); }

void NoAdsVipPass::ClaimOnForcedGameplay() {
    const auto* data = GameData::Instance();
    // From level 10 on the gift comes through the home flow, where it is presented.
    if (!data || !NoAdsVipPassRules::SkipsHomeAfterWin(data->Level(), Configs::LEVEL_BACK_HOME)) return;
    // A level start must not fail with the gift: the transaction has put the record back.
    try {
        // The rewards are dropped on purpose: they are already granted, and a level start has no
        // place to present them.
        if (CanClaimToday()) (void)ClaimToday();
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[NoAdsVipPass] Level-start gift failed: ") + error.what());
    }
}

bool NoAdsVipPass::HasPendingExpiry() {
    auto* data = GameData::Instance();
    if (!data || data->VipPassPack() == NoAdsVipPassRules::NoPack) return false;
    ClampIfTrusted(*data);
    return NoAdsVipPassRules::HasPendingExpiry(IsTrusted(), data->VipPassPack(), data->VipPassExpiryUtc(), Now());
}

bool NoAdsVipPass::CanShowExpiredPopup() { return HasPendingExpiry() && CanSellAny(); }

// Unlike CanShowExpiredPopup, this ends the run-out state. False can also mean that the pass was
// cleared but no pack is for sale.
bool NoAdsVipPass::ConsumeExpiry() {
    if (!HasPendingExpiry()) return false;
    // Cleared before the sale check, so CanSellAny answers for a player without a recorded pack.
    // HasPendingExpiry has already proved that the record exists.
    GameData::Instance()->ClearVipPassPack();
    return CanSellAny();
}

bool NoAdsVipPass::TryConsumeChainAfterBundle() {
    // The flag is spent even when nothing can be sold, so an old bundle purchase cannot open the
    // offer later.
    const bool armed = std::exchange(chainAfterBundle_, false);
    return armed && CanSellAny();
}

void NoAdsVipPass::RunAfterPurchaseFlow() {
    // Taken out before it runs, so IsHoldingFlow is already false inside the action, and an action
    // it sets for later is not wiped afterwards.
    auto action = std::exchange(afterPurchaseFlow_, nullptr);
    if (action) action();
}

void NoAdsVipPass::NotifyChanged() {
    if (!Changed.Empty()) Changed.Invoke();
}

std::string NoAdsVipPass::FormatTooltip(int64_t seconds) {
    // Localizes in two steps: the rule picks the time terms and the callback translates each with
    // its number, then the finished text becomes the parameter of the surrounding sentence.
    const std::string remaining = NoAdsVipPassRules::FormatRemaining(seconds, [](std::string_view term, int64_t value) {
        return TMPLocalizeUtils::GetLocalizedString(term, std::to_string(value));
    });
    return TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_REMAINING", remaining);
}

void NoAdsVipPass::ResetState() {
    // Subscribers of Changed are kept; only the values below are reset.
    config_ = nullptr;
    chainAfterBundle_ = false;
    afterPurchaseFlow_ = nullptr;
}
