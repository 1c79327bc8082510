/*
 * Turns the rotation packs' JSON asset into the packages held in memory and answers lookups on
 * them by position, user tier and price text. Reading goes through a set of Stored records that
 * mirror the live ones: Store copies the current values into them, the JSON is written over that
 * copy, and Take turns the result back. Instance registers ReadConfig with the type registry
 * before it asks the singleton for the asset. The lookups keep no position of their own; the
 * caller passes it in and gets back pointers into the configuration's own lists.
 */
#include "shop/offers/rotation/RotationIAPRandomConfig.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/OfferPackRewards.h"

namespace {

// The value texts are printed as the store's own figures, so they never follow the device language.
const platform::CultureInfo& ValueCulture() {
    // Looked up once, on the first call, and kept by reference. If en-US is not found the
    // invariant culture stands in, which also writes a decimal point, so 4.99 does not turn into
    // 4,99.
    static const platform::CultureInfo& culture = [] () -> const platform::CultureInfo& {
        const platform::CultureInfo* found = platform::CultureInfo::Find("en-US");
        return found ? *found : platform::CultureInfo::InvariantCulture();
    }();
    return culture;
}

// One product of a tier entry, in the shape used for the JSON. Store and Take fill their records
// by position, and three floats in a row would swap without a compile error, so the field order
// must agree on both sides. A new field belongs in PLATFORM_RECORD, Store and Take alike; left out
// of Store, it would drop to its default whenever the JSON lacks the key.
struct StoredVariant {
    StoredOfferPreview rewards;
    float dollarValue = 0;
    float trueValue = 0;
    float discountPercent = 0;
    std::string productIapId;
};
PLATFORM_RECORD(StoredVariant, rewards, dollarValue, trueValue, discountPercent, productIapId)

struct StoredTierEntry {
    std::string packageName;
    int32_t availabilitiesForBuy = 0;
    double eventDurationHours = 0;
    double eventResetDurationHours = 0;
    std::vector<UserSegmentTier> tiersGroup;
    std::vector<StoredVariant> rewards;
};
PLATFORM_RECORD(StoredTierEntry, packageName, availabilitiesForBuy, eventDurationHours, eventResetDurationHours,
                tiersGroup, rewards)

struct StoredPackage {
    ERotationIAPPackage packageType = ERotationIAPPackage::LuckyChance;
    EConcept iapConcept = EConcept::CC1;
    std::vector<StoredTierEntry> rewardsByTier;
};
PLATFORM_RECORD(StoredPackage, packageType, iapConcept, rewardsByTier)

struct StoredRotation {
    std::vector<StoredPackage> packages;
};
PLATFORM_RECORD(StoredRotation, packages)

struct StoredConfig {
    StoredRotation oddFailureRandomConfig;
    StoredRotation evenFailureRandomConfig;
};
PLATFORM_RECORD(StoredConfig, oddFailureRandomConfig, evenFailureRandomConfig)

StoredRotation Store(const RotationIAPRandomConfig& rotation) {
    StoredRotation stored;
    for (const RotationIAPPackage& package : rotation.packages) {
        StoredPackage p{package.packageType, package.iapConcept, {}};
        for (const UserSegmentRewardRotationPackage& entry : package.rewardsByTier) {
            StoredTierEntry e{entry.packageName, entry.availabilitiesForBuy, entry.eventDurationHours,
                              entry.eventResetDurationHours, entry.tiersGroup, {}};
            // The preview store works on lists, so each product's rewards go in as a list of one
            // and front takes the single result. This relies on one entry coming back for one
            // given.
            for (const RewardRotationPackage& v : entry.rewards)
                e.rewards.push_back({OfferPreviewStore::Store({v.rewards}).front(), v.dollarValue, v.trueValue,
                                     v.discountPercent, v.productIapId});
            p.rewardsByTier.push_back(std::move(e));
        }
        stored.packages.push_back(std::move(p));
    }
    return stored;
}

// The inverse of Store. Entries keep their order, which matters because a package is found by its
// position and the first matching tier entry wins.
RotationIAPRandomConfig Take(const StoredRotation& stored) {
    RotationIAPRandomConfig rotation;
    for (const StoredPackage& p : stored.packages) {
        RotationIAPPackage package{p.packageType, p.iapConcept, {}};
        for (const StoredTierEntry& e : p.rewardsByTier) {
            UserSegmentRewardRotationPackage entry{e.packageName, e.availabilitiesForBuy, e.eventDurationHours,
                                                   e.eventResetDurationHours, e.tiersGroup, {}};
            for (const StoredVariant& v : e.rewards)
                entry.rewards.push_back({OfferPreviewStore::Restore({v.rewards}).front(), v.dollarValue, v.trueValue,
                                         v.discountPercent, v.productIapId});
            package.rewardsByTier.push_back(std::move(entry));
        }
        rotation.packages.push_back(std::move(package));
    }
    return rotation;
}

// Keys present replace their field; a malformed asset keeps what the record had and logs why.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<RotationIAPRandomServiceConfig&>(target);
    // Starting from the current values is what lets an asset that holds only one of the two
    // rotations leave the other as it was.
    StoredConfig stored{Store(config.oddFailureRandomConfig), Store(config.evenFailureRandomConfig)};
    try {
        platform::JsonUtility::FromJsonOverwrite(json, stored);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[RotationIAPRandomServiceConfig] the asset could not be read: ") +
                                  error.what());
        return;
    }
    // Reached only after the whole text was parsed, so an error halfway touches just the local
    // copy and cannot leave one rotation new and the other old. The assignments replace the
    // package lists, so pointers from earlier lookups must not be kept across a read.
    config.oddFailureRandomConfig = Take(stored.oddFailureRandomConfig);
    config.evenFailureRandomConfig = Take(stored.evenFailureRandomConfig);
}

}  // namespace

// Asks the reward catalog by product id. A missing catalog and an unknown id end the same way,
// with a warning and an empty name.
std::string RewardRotationPackage::GetPackageName() const {
    IAPRewardCatalogService::Entry entry;
    const IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
    if (catalog && catalog->TryGetByProductId(productIapId, entry)) return entry.packName;
    platform::Debug::LogWarning("[IAPManager] Unknown productId: " + productIapId);
    return {};
}

std::string RewardRotationPackage::GetDollarValueString() const {
    return platform::ToString(dollarValue, "G", ValueCulture());
}

std::string RewardRotationPackage::GetTrueValueString() const {
    return platform::ToString(trueValue, "G", ValueCulture());
}

bool UserSegmentRewardRotationPackage::IsContainTier(UserSegmentTier tier) const {
    return std::find(tiersGroup.begin(), tiersGroup.end(), tier) != tiersGroup.end();
}

// If two entries list the same tier, the later one is not reached. Null when no entry lists it.
// The pointer is into rewardsByTier and lasts only as long as that list is unchanged.
const UserSegmentRewardRotationPackage* RotationIAPPackage::GetRewardByUserSegment(UserSegmentTier tier) const {
    for (const UserSegmentRewardRotationPackage& entry : rewardsByTier)
        if (entry.IsContainTier(tier)) return &entry;
    return nullptr;
}

const RotationIAPPackage* RotationIAPRandomConfig::GetPackageAtIndex(int32_t index) const {
    return OfferPackRewards::At(packages, index);
}

// With three packages, position 7 gives 1 and position 2 stays 2. The empty check has to come
// before the remainder, since dividing by a length of zero is undefined.
int32_t RotationIAPRandomConfig::GetIndexAvailable(int32_t index) const {
    if (index < 0) return -1;
    if (packages.empty()) return index;
    return index % static_cast<int32_t>(packages.size());
}

// With three packages, position 2 and step 2 give 4 % 3 = 1. Stepping back past the start does not
// wrap: position 1 and step -3 give -2, which GetPackageAtIndex answers with null.
int32_t RotationIAPRandomConfig::GetNextIndexOfIndex(int32_t index, int32_t step) const {
    if (index < 0) return -1;
    // Summed wide: a huge step must not overflow into a wrong position.
    const int64_t sum = static_cast<int64_t>(index) + step;
    // There is no length to wrap by, so the sum itself is returned, held to the 32-bit range:
    // INT32_MAX plus 1 stays INT32_MAX.
    if (packages.empty()) return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    // The remainder of C++ takes the sign of the dividend, here the sum.
    return static_cast<int32_t>(sum % static_cast<int64_t>(packages.size()));
}

const RotationIAPPackage* RotationIAPRandomConfig::GetNextPackageAtIndex(int32_t index, int32_t step,
                                                                         int32_t& nextIndex) const {
    // Written even when the result is null, for instance -1 for a negative start.
    nextIndex = GetNextIndexOfIndex(index, step);
    return GetPackageAtIndex(nextIndex);
}

void RotationIAPRandomServiceConfig::EnsureRegistered() {
    // A static's initialiser runs once, so repeated calls register the reader a single time.
    static const bool registered = [] {
        platform::TypeRegistry::Register<RotationIAPRandomServiceConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

RotationIAPRandomServiceConfig* RotationIAPRandomServiceConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<RotationIAPRandomServiceConfig>::Instance();
}
