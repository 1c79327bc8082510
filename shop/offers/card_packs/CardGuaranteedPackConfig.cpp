/*
 * Loads the guaranteed card packs' configuration from its JSON asset and answers what a variant
 * sells and how it is printed. The live structs are copied into plain stored records, the JSON is
 * laid over those, and the result is copied back only when the whole read succeeded.
 * EnsureRegistered must have run before the asset is loaded, which Instance sees to. Lookups then
 * go from a pack to its first variant serving the player's tier.
 */
#include "shop/offers/card_packs/CardGuaranteedPackConfig.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/OfferPackRewards.h"

namespace {

// The value texts are the store's own figures, so they never follow the device language.
const platform::CultureInfo& ValueCulture() {
    // Looked up once, on first use; a platform without en-US falls back to the invariant culture.
    static const platform::CultureInfo& culture = []() -> const platform::CultureInfo& {
        const platform::CultureInfo* found = platform::CultureInfo::Find("en-US");
        return found ? *found : platform::CultureInfo::InvariantCulture();
    }();
    return culture;
}

std::string_view PackTypeName(ECardGuaranteedPackType type) {
    switch (type) {
        case ECardGuaranteedPackType::Gold:
            return "Gold";
        case ECardGuaranteedPackType::Rainbow:
            return "Rainbow";
    }
    // Reached only by a value outside the enum, such as a number cast to it.
    return "Unknown";
}

// The stored twin of UserSegmentRewardCardGuaranteedPack. Store and Take fill both by position, so
// the two structs must keep the same field order, and a new field has to be added to the record
// macro, Store and Take or it is lost on the way.
struct StoredVariant {
    std::string packageName;
    std::string productIapId;
    std::string strikeThroughProductIapId;
    float dollarValue = 0;
    float trueValue = 0;
    float discountPercent = 0;
    std::vector<UserSegmentTier> tiersGroup;
    StoredOfferPreview rewards;
};
PLATFORM_RECORD(StoredVariant, packageName, productIapId, strikeThroughProductIapId, dollarValue, trueValue,
                discountPercent, tiersGroup, rewards)

struct StoredPack {
    ECardGuaranteedPackType packType = ECardGuaranteedPackType::Gold;
    std::string popupTemplateName;
    std::vector<StoredVariant> rewardsByTier;
};
PLATFORM_RECORD(StoredPack, packType, popupTemplateName, rewardsByTier)

struct StoredConfig {
    StoredPack goldPackConfig;
    StoredPack rainbowPackConfig;
};
PLATFORM_RECORD(StoredConfig, goldPackConfig, rainbowPackConfig)

StoredPack Store(const CardGuaranteedPackConfig& pack) {
    StoredPack stored{pack.packType, pack.popupTemplateName, {}};
    // The preview store works on lists, so each preview goes in as a list of one and front() takes
    // the single result out.
    for (const UserSegmentRewardCardGuaranteedPack& v : pack.rewardsByTier)
        stored.rewardsByTier.push_back({v.packageName, v.productIapId, v.strikeThroughProductIapId, v.dollarValue,
                                        v.trueValue, v.discountPercent, v.tiersGroup,
                                        OfferPreviewStore::Store({v.rewards}).front()});
    return stored;
}

// The way back from Store, field by field in the same order.
CardGuaranteedPackConfig Take(const StoredPack& stored) {
    CardGuaranteedPackConfig pack{stored.packType, stored.popupTemplateName, {}};
    for (const StoredVariant& v : stored.rewardsByTier)
        pack.rewardsByTier.push_back({v.packageName, v.productIapId, v.strikeThroughProductIapId, v.dollarValue,
                                      v.trueValue, v.discountPercent, v.tiersGroup,
                                      OfferPreviewStore::Restore({v.rewards}).front()});
    return pack;
}

// Keys present replace their field; a malformed asset keeps what the record had and logs why.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<CardGuaranteedPackServiceConfig&>(target);
    // Starts from the current values, so a key the asset leaves out writes the old value back
    // instead of a default.
    StoredConfig stored{Store(config.goldPackConfig), Store(config.rainbowPackConfig)};
    try {
        platform::JsonUtility::FromJsonOverwrite(json, stored);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[CardGuaranteedPackServiceConfig] the asset could not be read: ") +
                                  error.what());
        return;
    }
    // Reached only after a complete read, so a failed one never leaves one pack new and the other
    // old. The variant lists are replaced here, which ends the life of pointers handed out by
    // GetRewardByUserSegment.
    config.goldPackConfig = Take(stored.goldPackConfig);
    config.rainbowPackConfig = Take(stored.rainbowPackConfig);
}

}  // namespace

bool UserSegmentRewardCardGuaranteedPack::IsContainTier(UserSegmentTier tier) const {
    return std::find(tiersGroup.begin(), tiersGroup.end(), tier) != tiersGroup.end();
}

std::string UserSegmentRewardCardGuaranteedPack::GetDollarValueString() const {
    return platform::ToString(dollarValue, "G", ValueCulture());
}

std::string UserSegmentRewardCardGuaranteedPack::GetTrueValueString() const {
    return platform::ToString(trueValue, "G", ValueCulture());
}

std::string UserSegmentRewardCardGuaranteedPack::GetPackageDisplayName() const {
    if (productIapId.empty()) return packageName;
    IAPRewardCatalogService::Entry entry;
    const IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
    // A catalogue that does not exist yet is treated like an unknown product: a warning and the
    // variant's own name.
    if (catalog && catalog->TryGetByProductId(productIapId, entry)) return entry.packName;
    platform::Debug::LogWarning("[CardGuaranteedPack] Unknown productId: " + productIapId);
    return packageName;
}

// The pointer leads into rewardsByTier, so it must not be kept across a reload; BeginPurchase
// copies the variant for that reason. When two variants list the same tier, the earlier one wins.
const UserSegmentRewardCardGuaranteedPack* CardGuaranteedPackConfig::GetRewardByUserSegment(
    UserSegmentTier tier) const {
    for (const UserSegmentRewardCardGuaranteedPack& variant : rewardsByTier)
        if (variant.IsContainTier(tier)) return &variant;
    platform::Debug::LogError("[CardGuaranteedPack] " + std::string(PackTypeName(packType)) +
                              ": thiếu data cho tier " + std::string(ToString(tier)));
    return nullptr;
}

// The static's initializer runs once, so repeated calls register nothing more.
void CardGuaranteedPackServiceConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<CardGuaranteedPackServiceConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

CardGuaranteedPackServiceConfig* CardGuaranteedPackServiceConfig::Instance() {
    // The reader has to be known before the singleton loads its asset.
    EnsureRegistered();
    return Quickfen::SingletonSO<CardGuaranteedPackServiceConfig>::Instance();
}
