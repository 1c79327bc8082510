#pragma once
// What the seasonal offer configurations (Valentine, the two summer offers, the secret deal, the
// special deal, the spring day and the starter pack) share: their packages keep reward previews,
// and a completed purchase grants the package's previews flattened and totalled into the six coin
// and booster kinds every one of these offers sells. One routine for all of them, so the order of
// the six entries cannot drift apart between offers. Read-only; main thread only.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "platform/json/Record.h"

class OfferPackRewards {
  public:
    using Previews = std::vector<RewardPreview>;

    // The kinds totalled, in the order of the result: MagicBox before Clean on purpose (the offers'
    // screens read the list by position), not in type-number order.
    static constexpr Reward::Type TotalledTypes[] = {Reward::Type::Coins,   Reward::Type::HeartTime,
                                                     Reward::Type::AddSlot, Reward::Type::MagicBox,
                                                     Reward::Type::Clean,   Reward::Type::AddBoxTime};

    // Every reward of every preview of the lists (list after list, in order), summed into exactly
    // six new rewards of TotalledTypes, zeros included and without event ids. Every other kind
    // (no-ads, event currency, avatars, frames, card packs ...) is dropped. A null list counts as
    // empty.
    static std::vector<Reward> Total(std::initializer_list<const Previews*> lists);

    // The entry at index, or none when the index is negative or not below the list's length
    // (no clamping).
    template <class Package>
    static const Package* At(const std::vector<Package>& packages, int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= packages.size()) return nullptr;
        return &packages[static_cast<size_t>(index)];
    }
};

// A preview as the configuration assets store it (the engine serializer's form: a list is always
// present). The record reader has no optional fields, so assets read these and turn them into
// RewardPreview.
struct StoredOfferPreview {
    ChestType chestType = ChestType::None;
    std::vector<Reward> rewards;
};
PLATFORM_RECORD(StoredOfferPreview, chestType, rewards)

namespace OfferPreviewStore {
std::vector<StoredOfferPreview> Store(const OfferPackRewards::Previews& previews);
OfferPackRewards::Previews Restore(const std::vector<StoredOfferPreview>& stored);
}  // namespace OfferPreviewStore

// The package shape three offers share (a name and one reward list), as their assets store it.
struct StoredSinglePackPackage {
    std::string packageName;
    std::vector<StoredOfferPreview> pack;
};
PLATFORM_RECORD(StoredSinglePackPackage, packageName, pack)

struct StoredSinglePackConfig {
    std::vector<StoredSinglePackPackage> Packages;
};
PLATFORM_RECORD(StoredSinglePackConfig, Packages)

namespace OfferPreviewStore {
// Reads an asset of the shared shape over the current packages (the record assets' rule: keys the
// text lacks keep what is there). Package needs `packageName` and `pack`.
template <class Package>
void ReadSinglePackConfig(std::string_view json, std::vector<Package>& packages) {
    StoredSinglePackConfig stored;
    for (const Package& p : packages) stored.Packages.push_back({p.packageName, Store(p.pack)});
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    packages.clear();
    for (const StoredSinglePackPackage& s : stored.Packages) {
        Package package;
        package.packageName = s.packageName;
        package.pack = Restore(s.pack);
        packages.push_back(std::move(package));
    }
}
}  // namespace OfferPreviewStore
