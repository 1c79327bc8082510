/*
 * Reads the package asset through private mirror records and answers package and reward queries
 * from its two lists. ReadConfig is the reader registered for the type, so Instance registers it
 * before asking the singleton base for the asset. The package, preview and reward queries all end
 * in ResolvePackage. Previews and rewards are handed out as clones, so a caller can change its
 * result without touching the shared asset.
 */
#include "shop/offers/recurring/Recurring1Plus1Config.h"

#include <exception>

#include "events/cards/CardConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "remote_config/CV_Data.h"
#include "shop/offers/OfferPackRewards.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"

namespace {

// Mirror of Recurring1Plus1Package that holds the previews in the form OfferPreviewStore converts
// to and from. A field added to one of the two must also be carried by StoreAll and TakeAll, or it
// is lost on reading.
struct StoredPackage {
    std::string packageName;
    std::string productId;
    std::vector<StoredOfferPreview> iapPack;
    std::vector<StoredOfferPreview> freePack;
};
PLATFORM_RECORD(StoredPackage, packageName, productId, iapPack, freePack)

struct StoredConfig {
    std::string cardConfig;
    std::vector<StoredPackage> recurring1Plus1Packages;
    std::vector<StoredPackage> recurring1Plus1CA;
};
PLATFORM_RECORD(StoredConfig, cardConfig, recurring1Plus1Packages, recurring1Plus1CA)

std::vector<StoredPackage> StoreAll(const std::vector<Recurring1Plus1Package>& packages) {
    std::vector<StoredPackage> stored;
    for (const Recurring1Plus1Package& p : packages)
        stored.push_back({p.packageName, p.productId, OfferPreviewStore::Store(p.iapPack),
                          OfferPreviewStore::Store(p.freePack)});
    return stored;
}

std::vector<Recurring1Plus1Package> TakeAll(const std::vector<StoredPackage>& stored) {
    std::vector<Recurring1Plus1Package> packages;
    for (const StoredPackage& s : stored)
        packages.push_back({s.packageName, s.productId, OfferPreviewStore::Restore(s.iapPack),
                            OfferPreviewStore::Restore(s.freePack)});
    return packages;
}

// Keys present replace their field; a malformed asset keeps what the record had and logs why.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<Recurring1Plus1Config&>(target);
    // Starts from the current values because the overwrite leaves absent keys alone: a text with
    // only cardConfig keeps both package lists as they were.
    StoredConfig stored{config.cardConfig, StoreAll(config.recurring1Plus1Packages), StoreAll(config.recurring1Plus1CA)};
    try {
        platform::JsonUtility::FromJsonOverwrite(json, stored);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[Recurring1Plus1Config] the asset could not be read: ") + error.what());
        return;
    }
    // Reached only after the whole text has been read, so a failure halfway cannot leave the asset
    // partly updated.
    config.cardConfig = std::move(stored.cardConfig);
    config.recurring1Plus1Packages = TakeAll(stored.recurring1Plus1Packages);
    config.recurring1Plus1CA = TakeAll(stored.recurring1Plus1CA);
}

}  // namespace

void Recurring1Plus1Config::EnsureRegistered() {
    // The initialiser of the static runs on the first call only; later calls find it done.
    static const bool registered = [] {
        platform::TypeRegistry::Register<Recurring1Plus1Config>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

Recurring1Plus1Config* Recurring1Plus1Config::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<Recurring1Plus1Config>::Instance();
}

int32_t Recurring1Plus1Config::GetOptionRemoteConfig() { return CV_Data::GetIntData(RECURRING_1PLUS1_OPTION); }

bool Recurring1Plus1Config::IsCardCollectionFeature() const {
    // An installed probe decides alone, and the card configuration is not asked.
    if (cardCollectionProbe_) return cardCollectionProbe_();
    const CardConfigSO* card = CardConfig::Config();
    return card && card->IsCardEventEnabled() && card->IsInEvent();
}

bool Recurring1Plus1Config::IsUsingCardAlbumPackages() const {
    if (cardConfig.empty()) return false;
    if (!IsCardCollectionFeature()) return false;
    return GetOptionRemoteConfig() == 1;
}

const Recurring1Plus1Package* Recurring1Plus1Config::ResolvePackage(
    bool useCardAlbum, const std::vector<Recurring1Plus1Package>* baseList,
    const std::vector<Recurring1Plus1Package>* cardAlbumList, int32_t packageIndex) {
    // Only the chosen list is tested for null, so a caller that passes false may leave the
    // card-album list out, as the popup does for its Labor Day buttons.
    const std::vector<Recurring1Plus1Package>* list = useCardAlbum ? cardAlbumList : baseList;
    if (!list) return nullptr;
    return OfferPackRewards::At(*list, packageIndex);
}

const Recurring1Plus1Package* Recurring1Plus1Config::GetRecurring1Plus1Package(int32_t packageIndex) const {
    // Uses the choice stored for the cycle, not IsUsingCardAlbumPackages, whose live answer can
    // change while a cycle runs.
    return GetRecurring1Plus1Package(packageIndex, Recurring1Plus1Service::IsUsingCardAlbumPack());
}

const Recurring1Plus1Package* Recurring1Plus1Config::GetRecurring1Plus1Package(int32_t packageIndex,
                                                                               bool useCardAlbum) const {
    return ResolvePackage(useCardAlbum, &recurring1Plus1Packages, &recurring1Plus1CA, packageIndex);
}

std::vector<RewardPreview> Recurring1Plus1Config::GetRewardPreviews(int32_t packageIndex, bool isFreePack) const {
    const Recurring1Plus1Package* package = GetRecurring1Plus1Package(packageIndex);
    if (!package) return {};
    std::vector<RewardPreview> previews;
    for (const RewardPreview& preview : isFreePack ? package->freePack : package->iapPack)
        previews.push_back(preview.Clone());
    return previews;
}

std::vector<Reward> Recurring1Plus1Config::GetRewards(int32_t packageIndex, bool isFreePack) const {
    std::vector<Reward> rewards;
    for (const RewardPreview& preview : GetRewardPreviews(packageIndex, isFreePack)) {
        // A preview without a reward list adds nothing, and the rest still count.
        if (!preview.rewards) continue;
        // Previews holding two rewards and one reward give three entries, even when two of them
        // have the same type.
        for (const Reward& reward : *preview.rewards) rewards.push_back(reward.Clone());
    }
    return rewards;
}
