/*
 * Loads the bonus packages from JSON and answers lookups over them by id, product logic, segment
 * or position. Instance registers ReadConfig with the type registry before it asks the singleton
 * base for the asset. ReadConfig fills plain stored records and converts them into the Package
 * list. The searches scan that list in stored order, so the earlier of two matching entries wins,
 * and the pointers they return point into the list itself.
 */
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"

namespace {

struct StoredPackage {
    int32_t id = 0;
    int32_t index = 0;
    std::vector<UserSegmentType> segmentsType;
    IapLogicId iapLogicId{};
};
PLATFORM_RECORD(StoredPackage, id, index, segmentsType, iapLogicId)

struct StoredConfig {
    std::vector<StoredPackage> packages;
};
PLATFORM_RECORD(StoredConfig, packages)

// The asset's text is read over the asset's current values, like every record asset.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<ChristmasIapBonusConfig&>(target);
    StoredConfig stored;
    // The current packages are copied in first, so whatever the text leaves out has them to fall
    // back on.
    for (const auto& p : config.packages) stored.packages.push_back({p.id, p.index, p.segmentsType, p.iapLogicId});
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    // Rebuilding the list destroys the old packages: a Package pointer obtained from a lookup
    // before this read must not be used after it.
    config.packages.clear();
    for (auto& p : stored.packages) {
        ChristmasIapBonusConfig::Package package;
        package.id = p.id;
        package.index = p.index;
        package.segmentsType = std::move(p.segmentsType);
        package.iapLogicId = p.iapLogicId;
        config.packages.push_back(std::move(package));
    }
}

}  // namespace

void ChristmasIapBonusConfig::EnsureRegistered() {
    // The static's initializer runs once, so repeated calls do not register the type again.
    static const bool registered = [] {
        platform::TypeRegistry::Register<ChristmasIapBonusConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

ChristmasIapBonusConfig* ChristmasIapBonusConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<ChristmasIapBonusConfig>::Instance();
}

bool ChristmasIapBonusConfig::Package::Contains(UserSegmentType segment) const {
    return std::find(segmentsType.begin(), segmentsType.end(), segment) != segmentsType.end();
}

const ChristmasIapBonusConfig::Package* ChristmasIapBonusConfig::FindPackage(int32_t packageId) const {
    for (const Package& package : packages)
        if (package.id == packageId) return &package;
    return nullptr;
}

const ChristmasIapBonusConfig::Package* ChristmasIapBonusConfig::FindPackage(IapLogicId logicId) const {
    for (const Package& package : packages)
        if (package.Contains(logicId)) return &package;
    return nullptr;
}

const ChristmasIapBonusConfig::Package* ChristmasIapBonusConfig::GePackageBySegment(UserSegmentType segment,
                                                                                  int32_t& position) const {
    for (size_t i = 0; i < packages.size(); ++i) {
        if (packages[i].Contains(segment)) {
            position = static_cast<int32_t>(i);
            return &packages[i];
        }
    }
    position = -1;
    return nullptr;
}

const ChristmasIapBonusConfig::Package* ChristmasIapBonusConfig::GetPackageAt(int32_t position) const {
    // An empty list is an authoring fault; answer none with an error rather than read outside it.
    if (packages.empty()) {
        platform::Debug::LogError("[ChristmasIapBonusConfig] GetPackageAt: the package list is empty");
        return nullptr;
    }
    const auto last = static_cast<int32_t>(packages.size()) - 1;
    // With three packages last is 2, so position -4 gives the first package and 7 the third. An
    // empty list would make last -1 and leave the clamp without a valid range, hence the check
    // above.
    return &packages[static_cast<size_t>(std::clamp(position, 0, last))];
}
