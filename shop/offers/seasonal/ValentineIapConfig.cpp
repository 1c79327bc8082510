/*
 * Loads the Valentine offer's packages from JSON and gives out one package or the total of its
 * three reward lists. The JSON is read into plain stored records and then converted, since the
 * config keeps its previews in another form. The reader must be registered before the singleton is
 * fetched, which Instance takes care of.
 */
#include "shop/offers/seasonal/ValentineIapConfig.h"

#include <string>
#include <utility>

#include "framework/util/LogUtils.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "shop/offers/OfferPackRewards.h"

namespace {

// The JSON shape of one package: the same four fields, with previews in their stored form. Store
// and Restore convert between the two.
struct StoredPackage {
    std::string packageName;
    std::vector<StoredOfferPreview> iapPack;
    std::vector<StoredOfferPreview> firstBonusPack;
    std::vector<StoredOfferPreview> secondBonusPack;
};
PLATFORM_RECORD(StoredPackage, packageName, iapPack, firstBonusPack, secondBonusPack)

struct StoredConfig {
    std::vector<StoredPackage> Packages;
};
PLATFORM_RECORD(StoredConfig, Packages)

// The asset's text is read over the asset's current values, like every record asset.
void ReadConfig(std::string_view json, platform::Object& target) {
    using namespace OfferPreviewStore;
    // Unchecked cast: it holds because EnsureRegistered ties this reader to ValentineIapConfig
    // alone.
    auto& config = static_cast<ValentineIapConfig&>(target);
    StoredConfig stored;
    // The current packages are copied in first, so that what the JSON leaves out keeps its value.
    for (const auto& p : config.Packages)
        stored.Packages.push_back(
            {p.packageName, Store(p.iapPack), Store(p.firstBonusPack), Store(p.secondBonusPack)});
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    // Without the clear, the packages would be appended to the old ones. It also ends the life of
    // the old elements, so a pointer from GetPackage must not be kept across a reload.
    config.Packages.clear();
    for (const StoredPackage& s : stored.Packages)
        config.Packages.push_back(
            {s.packageName, Restore(s.iapPack), Restore(s.firstBonusPack), Restore(s.secondBonusPack)});
}

}  // namespace

void ValentineIapConfig::EnsureRegistered() {
    // A function-local static is initialised once, so repeated calls register nothing more.
    static const bool registered = [] {
        platform::TypeRegistry::Register<ValentineIapConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

ValentineIapConfig* ValentineIapConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<ValentineIapConfig>::Instance();
}

const ValentineIapPackage* ValentineIapConfig::GetPackage(int32_t packageId) const {
    return OfferPackRewards::At(Packages, packageId);
}

std::optional<std::vector<Reward>> ValentineIapConfig::GetFullPackageReward(int32_t packageId) const {
    const ValentineIapPackage* package = GetPackage(packageId);
    // GetPackage gives null for an id it cannot find; the caller gets nullopt, not an empty list.
    if (!package) return std::nullopt;
    std::vector<Reward> totals =
        OfferPackRewards::Total({&package->iapPack, &package->firstBonusPack, &package->secondBonusPack});
    // Positions of OfferPackRewards::TotalledTypes: coins, heart time, add slot, magic box, clean.
    LogUtils::Log("[ValentineIapConfig] GetFullPackageReward packageId: " + std::to_string(packageId) +
                      " => coin: " + std::to_string(totals[0].amount) + ", heartTime: " +
                      std::to_string(totals[1].amount) + ", hammer: " + std::to_string(totals[2].amount) +
                      ", scissors: " + std::to_string(totals[3].amount) +
                      ", broom: " + std::to_string(totals[4].amount),
                  LogUtils::Color{0, 1, 1, 1});
    return totals;
}
