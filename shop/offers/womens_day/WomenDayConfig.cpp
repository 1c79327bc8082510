#include "shop/offers/womens_day/WomenDayConfig.h"

#include <string>
#include <utility>

#include "gameplay/TempData.h"
#include "home/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "shop/offers/OfferPackRewards.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

struct StoredPackage {
    std::string packName;
    std::vector<StoredOfferPreview> iapPack;
    std::vector<StoredOfferPreview> freePack;
};
PLATFORM_RECORD(StoredPackage, packName, iapPack, freePack)

struct StoredConfig {
    std::vector<StoredPackage> womenDayPackages;
};
PLATFORM_RECORD(StoredConfig, womenDayPackages)

// The asset's text is read over the asset's current values, like every record asset.
void ReadConfig(std::string_view json, platform::Object& target) {
    using namespace OfferPreviewStore;
    auto& config = static_cast<WomenDayConfig&>(target);
    StoredConfig stored;
    for (const auto& p : config.womenDayPackages)
        stored.womenDayPackages.push_back({p.packName, Store(p.iapPack), Store(p.freePack)});
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    config.womenDayPackages.clear();
    for (const StoredPackage& s : stored.womenDayPackages)
        config.womenDayPackages.push_back({s.packName, Restore(s.iapPack), Restore(s.freePack)});
}

// The most free packs a session can hold (two per level); bounds the claim loop on a corrupted record.
constexpr int32_t kMaxClaims = 64;

}  // namespace

void WomenDayConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<WomenDayConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

WomenDayConfig* WomenDayConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<WomenDayConfig>::Instance();
}

int32_t WomenDayConfig::GetMaxPackage() {
    const WomenDayConfig* config = Instance();
    return config ? static_cast<int32_t>(config->womenDayPackages.size()) : 0;
}

std::string WomenDayConfig::GetPackName(int32_t level) {
    const WomenDayConfig* config = Instance();
    const WomenDayPackage* package = config ? OfferPackRewards::At(config->womenDayPackages, level) : nullptr;
    if (level < 1 || level > 4 || !package) return DefaultPackName;
    return package->packName;
}

std::optional<std::vector<Reward>> WomenDayConfig::GetPackReward(int32_t level, bool isFree) {
    const WomenDayConfig* config = Instance();
    const WomenDayPackage* package = config ? OfferPackRewards::At(config->womenDayPackages, level) : nullptr;
    if (!package) return std::nullopt;
    return OfferPackRewards::Total({isFree ? &package->freePack : &package->iapPack});
}

std::optional<std::vector<Reward>> WomenDayConfig::GetAllRewardAvailable() {
    const auto payload = WomenDayService::FindPayload();
    if (!payload) return std::nullopt;
    std::vector<Reward> sum = OfferPackRewards::Total({});
    for (int32_t claims = 0; payload->freePackAvailable > 0 && claims < kMaxClaims; ++claims) {
        const std::optional<std::vector<Reward>> pack = GetPackReward(payload->freeId, true);
        if (!pack) {
            platform::Debug::LogError("[WomenDayConfig] free pack pending on level " + std::to_string(payload->freeId) +
                                      ", which is not in the ladder: left unclaimed");
            break;
        }
        for (size_t i = 0; i < sum.size() && i < pack->size(); ++i) sum[i].amount += (*pack)[i].amount;
        WomenDayService::RewardFree();
        WomenDayService::UpdateFreePack();
    }
    return sum;
}

void WomenDayConfig::ShowPurchaseSuccess(int32_t packageId, bool isFree, const std::function<void()>& finishAction) {
    const std::optional<std::vector<Reward>> rewards = GetPackReward(packageId, isFree);
    FrameManager* frames = rewards ? FrameManager::Instance() : nullptr;
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        platform::Debug::Log("[WomenDayConfig] package " + std::to_string(packageId) + ": nothing to show");
        if (finishAction) finishAction();
        return;
    }
    TempData::IsPauseUpdateCoinBar = true;
    popup->Init(*rewards, BigRewardType::WomenDayIap, nullptr, true, finishAction, "", false, false);
}
