/*
 * Looks up packs by logic id, derives their placement names and expected purchase rewards, and
 * loads the asset that holds them. The index IndexOf returns is the one ExpectedIapRewards takes.
 */
#include "shop/vip/NoAdsVipPassConfigSO.h"

#include <algorithm>

#include "framework/util/SaturatingMath.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

std::string NoAdsVipPassConfigSO::Pack::PackName() const {
    // "shop.vip.week" gives "week"; an id without a dot is returned whole.
    const auto dot = productId.rfind('.');
    return dot == std::string::npos ? productId : productId.substr(dot + 1);
}

int32_t NoAdsVipPassConfigSO::IndexOf(IapLogicId logicId) const {
    for (size_t i = 0; i < packs.size(); ++i)
        if (packs[i].logicId == logicId) return static_cast<int32_t>(i);
    return -1;
}

std::vector<Reward> NoAdsVipPassConfigSO::ExpectedIapRewards(int32_t pack) const {
    if (pack < 0 || pack >= static_cast<int32_t>(packs.size())) return {};
    const Pack& p = packs[static_cast<size_t>(pack)];
    // Days become minutes: 7 days give 7 * 1440 = 10080. With the default gift the list is then
    // 10080 no-ads minutes, 100 coins and 3 tickets.
    std::vector<Reward> rewards{Reward(Reward::Type::NoAdTime, SaturatingMul<int32_t>(p.days, 1440))};
    for (const Reward& daily : p.dailyRewards) {
        auto same = std::find_if(rewards.begin(), rewards.end(), [&](const Reward& r) { return r.type == daily.type; });
        // The search includes the first entry, so a daily gift of 60 no-ads minutes would raise
        // 10080 to 10140.
        if (same != rewards.end())
            same->amount = SaturatingAdd(same->amount, daily.amount);
        else
            rewards.push_back(daily.Clone());
    }
    return rewards;
}

void NoAdsVipPassConfigSO::EnsureRegistered() { platform::EnsureRecordAssetRegistered<NoAdsVipPassConfigSO>(); }

NoAdsVipPassConfigSO* NoAdsVipPassConfigSO::Load(const std::string& path) {
    // The record type must be registered before the asset of that type is loaded.
    EnsureRegistered();
    return platform::Resources::Load<NoAdsVipPassConfigSO>(path);
}
