/*
 * Loads the packages of the one-or-all offer from JSON and answers which product and which rewards
 * belong to a pack. Loading goes through plain record copies, so a failed read leaves the live
 * configuration unchanged. Lookups start from a package index; the saved session's flag then picks
 * the base or the card-album list, and the pack type picks the reward lists to merge. The type's
 * reader has to be registered before the instance is asked for, which Instance does itself.
 */
#include "shop/offers/recurring/RecurringOneOrAllConfig.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "events/cards/CardConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "remote_config/CV_Data.h"
#include "shop/offers/OfferPackRewards.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"

namespace {

// The JSON form of a package: its field names are the asset's keys, and the previews are held in
// their storable form.
struct StoredPackage {
    std::string packageName;
    std::string productIdFirstPack;
    std::string productIdSecondPack;
    std::string productIdThirdPack;
    std::string productIdAllPack;
    std::vector<StoredOfferPreview> firstPack;
    std::vector<StoredOfferPreview> secondPack;
    std::vector<StoredOfferPreview> thirdPack;
};
PLATFORM_RECORD(StoredPackage, packageName, productIdFirstPack, productIdSecondPack, productIdThirdPack,
                productIdAllPack, firstPack, secondPack, thirdPack)

struct StoredConfig {
    std::vector<StoredPackage> Packages;
    std::vector<StoredPackage> PackagesCA;
    std::string cardConfig;
};
PLATFORM_RECORD(StoredConfig, Packages, PackagesCA, cardConfig)

std::vector<StoredPackage> StoreAll(const std::vector<RecurringOneOrAllPackage>& packages) {
    using OfferPreviewStore::Store;
    std::vector<StoredPackage> stored;
    // The values are filled in by position, so they must follow the field order of StoredPackage;
    // two swapped product ids would still compile.
    for (const RecurringOneOrAllPackage& p : packages)
        stored.push_back({p.packageName, p.productIdFirstPack, p.productIdSecondPack, p.productIdThirdPack,
                          p.productIdAllPack, Store(p.firstPack), Store(p.secondPack), Store(p.thirdPack)});
    return stored;
}

std::vector<RecurringOneOrAllPackage> TakeAll(const std::vector<StoredPackage>& stored) {
    using OfferPreviewStore::Restore;
    std::vector<RecurringOneOrAllPackage> packages;
    for (const StoredPackage& s : stored)
        packages.push_back({s.packageName, s.productIdFirstPack, s.productIdSecondPack, s.productIdThirdPack,
                            s.productIdAllPack, Restore(s.firstPack), Restore(s.secondPack), Restore(s.thirdPack)});
    return packages;
}

// Keys present replace their field; a malformed asset keeps what the record had and logs why.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<RecurringOneOrAllConfig&>(target);
    // Starts from the current values because the read only overwrites the keys it finds: an asset
    // with just cardConfig leaves both package lists as they were.
    StoredConfig stored{StoreAll(config.Packages), StoreAll(config.PackagesCA), config.cardConfig};
    try {
        platform::JsonUtility::FromJsonOverwrite(json, stored);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[RecurringOneOrAllConfig] the asset could not be read: ") +
                                  error.what());
        return;
    }
    // Reached only after a read without an exception, so a half-filled copy is dropped and the
    // three fields change together.
    config.Packages = TakeAll(stored.Packages);
    config.PackagesCA = TakeAll(stored.PackagesCA);
    config.cardConfig = std::move(stored.cardConfig);
    // A card-album cycle looks its package up at the base list's positions, so a shorter card-album
    // list would leave such a cycle without a package: say so at load instead of at the purchase.
    if (config.PackagesCA.size() < config.Packages.size())
        platform::Debug::LogError("[RecurringOneOrAllConfig] PackagesCA holds " +
                                  std::to_string(config.PackagesCA.size()) + " packages, fewer than the " +
                                  std::to_string(config.Packages.size()) + " of Packages");
}

}  // namespace

OneOrAllPackType RecurringOneOrAllPackage::GetPackType(const std::string& productId) const {
    // When two packs carry the same id the earlier one wins, so the test order is part of the
    // result.
    if (productId == productIdFirstPack) return OneOrAllPackType::FirstPack;
    if (productId == productIdSecondPack) return OneOrAllPackType::SecondPack;
    if (productId == productIdThirdPack) return OneOrAllPackType::ThirdPack;
    if (productId == productIdAllPack) return OneOrAllPackType::FullPack;
    return OneOrAllPackType::FirstPack;
}

std::string RecurringOneOrAllPackage::GetProductId(OneOrAllPackType type) const {
    switch (type) {
        case OneOrAllPackType::FirstPack:
            return productIdFirstPack;
        case OneOrAllPackType::SecondPack:
            return productIdSecondPack;
        case OneOrAllPackType::ThirdPack:
            return productIdThirdPack;
        case OneOrAllPackType::FullPack:
            return productIdAllPack;
    }
    // Reached by a number cast to the enum from outside 0 to 3.
    return {};
}

void RecurringOneOrAllConfig::EnsureRegistered() {
    // A static local is initialised once, even with several first callers at the same time, so
    // repeated calls register nothing more.
    static const bool registered = [] {
        platform::TypeRegistry::Register<RecurringOneOrAllConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

RecurringOneOrAllConfig* RecurringOneOrAllConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<RecurringOneOrAllConfig>::Instance();
}

int32_t RecurringOneOrAllConfig::GetOptionRemoteConfig() { return CV_Data::GetIntData(RECURRING_ONE_OR_ALL_OPTION); }

bool RecurringOneOrAllConfig::IsCardCollectionFeature() const {
    // A set probe replaces the check entirely; the card configuration is then not consulted.
    if (cardCollectionProbe_) return cardCollectionProbe_();
    const CardConfigSO* card = CardConfig::Config();
    return card && card->IsCardEventEnabled() && card->IsInEvent();
}

bool RecurringOneOrAllConfig::IsAvailableToShowRewardCA() const {
    if (GetOptionRemoteConfig() != 1) return false;
    // Without a card configuration there is no card collection to show packs of.
    return !cardConfig.empty() && IsCardCollectionFeature();
}

const RecurringOneOrAllPackage* RecurringOneOrAllConfig::GetPackage(int32_t packageIndex) const {
    // The base list bounds the index whichever list answers.
    if (!OfferPackRewards::At(Packages, packageIndex)) return nullptr;
    const auto payload = RecurringOneOrAllService::FindPayload();
    // With 6 base packages, index 6 has already stopped above even if PackagesCA holds 7; index 5
    // with the flag set and only 5 card-album packages gives null. The pointer refers into the
    // lists, so a new read of the asset ends its validity.
    if (payload && payload->isShowRewardCA) return OfferPackRewards::At(PackagesCA, packageIndex);
    return OfferPackRewards::At(Packages, packageIndex);
}

std::vector<Reward> RecurringOneOrAllConfig::MergeByType(const std::vector<const std::vector<RewardPreview>*>& lists) {
    // Flattens the lists in the order given, then folds equal types together: coins 100, hearts 5,
    // coins 50 become coins 150, hearts 5. Null lists and previews without rewards add nothing.
    std::vector<Reward> flat;
    for (const auto* list : lists) {
        if (!list) continue;
        for (const RewardPreview& preview : *list)
            if (preview.rewards) flat.insert(flat.end(), preview.rewards->begin(), preview.rewards->end());
    }
    std::vector<Reward> merged;
    for (const Reward& reward : flat) {
        bool seen = false;
        for (Reward& entry : merged) {
            // Only the type is compared; rewards of one type with different event ids still become
            // one entry.
            if (entry.type != reward.type) continue;
            // Summed wide and clamped, as the other offers total: a slip of huge amounts must not wrap.
            const int64_t sum = static_cast<int64_t>(entry.amount) + reward.amount;
            // Two amounts of 2,000,000,000 sum to 4,000,000,000 and are held at 2,147,483,647.
            entry.amount = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
            seen = true;
            break;
        }
        if (!seen) merged.emplace_back(reward.type, reward.amount, reward.eventId);
    }
    return merged;
}

std::optional<std::vector<Reward>> RecurringOneOrAllConfig::GetEachPackReward(int32_t packageIndex,
                                                                              OneOrAllPackType type) const {
    const RecurringOneOrAllPackage* package = GetPackage(packageIndex);
    // No value means the package is missing, which callers can tell from an empty list, the answer
    // for a package whose chosen packs hold nothing.
    if (!package) return std::nullopt;
    switch (type) {
        case OneOrAllPackType::FirstPack:
            return MergeByType({&package->firstPack});
        case OneOrAllPackType::SecondPack:
            return MergeByType({&package->secondPack});
        case OneOrAllPackType::ThirdPack:
            return MergeByType({&package->thirdPack});
        case OneOrAllPackType::FullPack:
            // One merge over all three lists, so coins of 100, 200 and 300 in the single packs
            // come out as one entry of 600.
            return MergeByType({&package->firstPack, &package->secondPack, &package->thirdPack});
    }
    return std::vector<Reward>{};
}
