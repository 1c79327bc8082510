/*
 * Reads the spring-day gift's asset into SpringDayIapConfig and totals up what a package's pack
 * gives. ReadConfig is registered with the type registry before the singleton is asked for, and it
 * carries the data through the Stored structs, which the JSON layer fills, and back. The lookups
 * then work by position in the resulting list.
 */
#include "shop/offers/seasonal/SpringDayIapConfig.h"

#include <utility>

#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "shop/offers/OfferPackRewards.h"

namespace {

// A package in the form the JSON layer reads. A new field has to be added here, in the record list
// below and in both copy loops of ReadConfig, or a read loses it.
struct StoredPackage {
    std::string packageName;
    std::vector<StoredOfferPreview> firstPack;
    std::vector<StoredOfferPreview> secondPack;
    std::vector<StoredOfferPreview> bonusPack;
};
PLATFORM_RECORD(StoredPackage, packageName, firstPack, secondPack, bonusPack)

struct StoredConfig {
    std::vector<StoredPackage> Packages;
    std::string chestSprite;
};
PLATFORM_RECORD(StoredConfig, Packages, chestSprite)

// The asset's text is read over the asset's current values, like every record asset.
void ReadConfig(std::string_view json, platform::Object& target) {
    using namespace OfferPreviewStore;
    auto& config = static_cast<SpringDayIapConfig&>(target);
    StoredConfig stored;
    for (const auto& p : config.Packages)
        stored.Packages.push_back(
            {p.packageName, Store(p.firstPack), Store(p.secondPack), Store(p.bonusPack)});
    stored.chestSprite = config.chestSprite;
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    // Clearing destroys the packages, so a pointer obtained from GetPackage must not be kept
    // across a read.
    config.Packages.clear();
    for (const StoredPackage& s : stored.Packages)
        config.Packages.push_back(
            {s.packageName, Restore(s.firstPack), Restore(s.secondPack), Restore(s.bonusPack)});
    config.chestSprite = std::move(stored.chestSprite);
}

}  // namespace

void SpringDayIapConfig::EnsureRegistered() {
    // A static local's initializer runs once, so repeated calls, including the one in each
    // Instance(), register the reader a single time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<SpringDayIapConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

SpringDayIapConfig* SpringDayIapConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<SpringDayIapConfig>::Instance();
}

const SpringDayIapPackage* SpringDayIapConfig::GetPackage(int32_t packageId) const {
    return OfferPackRewards::At(Packages, packageId);
}

std::optional<std::vector<Reward>> SpringDayIapConfig::GetEachPackReward(int32_t packageId,
                                                                         MinorPackType pack) const {
    const SpringDayIapPackage* package = GetPackage(packageId);
    if (!package) return std::nullopt;
    switch (pack) {
        case MinorPackType::FirstPack:
            return OfferPackRewards::Total({&package->firstPack});
        case MinorPackType::SecondPack:
            return OfferPackRewards::Total({&package->secondPack});
        case MinorPackType::BonusPack:
            return OfferPackRewards::Total({&package->bonusPack});
    }
    return OfferPackRewards::Total({});
}
