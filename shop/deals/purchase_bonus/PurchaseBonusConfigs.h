#pragma once
// The purchase bonus's designer content (asset "PurchaseBonus/PurchaseBonusConfigs"): per set a
// strategy naming, per tier, the product with its rewards and discount, the popup's header and
// body, the home icon and the shop banner. Two tables: normal sessions and card-album-mode
// sessions. Looks are loaded by resource path on first use (ResourcesAssetCache), never from a
// remote text. Read-only at run time; main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "platform/engine/ScriptableObject.h"

namespace platform {
class GameObject;
class Sprite;
}  // namespace platform

// What every stage record carries; only `tier` keys a stage inside its strategy.
class PurchaseBonusStageBase {
  public:
    int32_t set = 0;
    int32_t tier = 0;
    int32_t Set() const { return set; }
    int32_t Tier() const { return tier; }
};

class PurchaseBonusPopupTierStage : public PurchaseBonusStageBase {
  public:
    std::string headerResourcePath;
    std::string bodyResourcePath;
    // Templates at the paths; null for an empty path or a missing template.
    platform::GameObject* Header() const;
    platform::GameObject* Body() const;
    std::string ToString() const;
};

class PurchaseBonusRewardStage : public PurchaseBonusStageBase {
  public:
    std::string productId;
    std::string packName;
    float discount = 0;
    // Absent (nullopt) is not the same as an empty list.
    std::optional<std::vector<RewardPreview>> rewards;
    std::string chestIconResourcePath;

    const std::string& ProductId() const { return productId; }
    const std::string& PackName() const { return packName; }
    float Discount() const { return discount; }
    const std::string& ChestIconResourcePath() const { return chestIconResourcePath; }
    platform::Sprite* ChestIcon() const;
    // Empty when the list is absent.
    const std::vector<RewardPreview>& Rewards() const;

    // Summed amounts per reward type over every preview's list (chests and plain lists alike).
    bool TryAggregateRewardMap(std::map<Reward::Type, int32_t>& map) const;
    // One reward per summed type, in the order the types first appear.
    bool TryAggregateRewards(std::vector<Reward>& rewards) const;
    bool TryGetCoins(int32_t& amount) const;      // Coins
    bool TryGetHeartTime(int32_t& amount) const;  // HeartTime (minutes)
    bool TryGetScissors(int32_t& amount) const;   // MagicBox
    bool TryGetClean(int32_t& amount) const;      // Clean
    bool TryGetHammer(int32_t& amount) const;     // AddSlot
    // The first aggregated card-pack reward.
    bool TryGetCardRewards(Reward& reward) const;
    bool TryGetChestPreviews(std::vector<RewardPreview>& previews) const;
    bool TryGetChestPreviews(int32_t index, RewardPreview& preview) const;
    std::string ToString() const;

  private:
    bool TryGetAmount(Reward::Type type, int32_t& amount) const;
};

class PurchaseBonusHomeIconStage : public PurchaseBonusStageBase {
  public:
    std::string iconResourcePath;
    platform::GameObject* Icon() const;
    std::string ToString() const;
};

class PurchaseBonusShopBannerStage : public PurchaseBonusStageBase {
  public:
    std::string bannerResourcePath;
    platform::GameObject* Banner() const;
    std::string ToString() const;
};

class PurchaseBonusStrategy {
  public:
    template <class Stage>
    using TierTable = std::map<int32_t, const Stage*>;

    int32_t set = 0;
    // nullopt = the array is missing from the asset (logged, behaves as empty).
    std::optional<std::vector<PurchaseBonusPopupTierStage>> stages;
    std::optional<std::vector<PurchaseBonusRewardStage>> rewardStages;
    std::optional<std::vector<PurchaseBonusHomeIconStage>> homeIconStages;
    std::optional<std::vector<PurchaseBonusShopBannerStage>> shopBannerStages;

    int32_t Set() const { return set; }
    // The tier → stage tables. A missing array gives an empty table; a present array holding no
    // stage gives none (null), which the caller treats as a missing stage (logged as an error).
    const TierTable<PurchaseBonusPopupTierStage>* PopupStages() const;
    const TierTable<PurchaseBonusRewardStage>* RewardStages() const;
    const TierTable<PurchaseBonusHomeIconStage>* HomeIconStages() const;
    const TierTable<PurchaseBonusShopBannerStage>* ShopBannerStages() const;
    // Reward stages in configuration order, first stage per tier (the matching walk's order).
    const std::vector<const PurchaseBonusRewardStage*>& RewardStagesInOrder() const;
    bool TryGetRewardStages(const TierTable<PurchaseBonusRewardStage>*& table) const;

    void SetUpDictionaries() const;
    void InvalidateCache() const;
    std::string ToString() const;

  private:
    mutable bool built_ = false;
    mutable std::unique_ptr<TierTable<PurchaseBonusPopupTierStage>> popupTable_;
    mutable std::unique_ptr<TierTable<PurchaseBonusRewardStage>> rewardTable_;
    mutable std::unique_ptr<TierTable<PurchaseBonusHomeIconStage>> homeIconTable_;
    mutable std::unique_ptr<TierTable<PurchaseBonusShopBannerStage>> shopBannerTable_;
    mutable std::vector<const PurchaseBonusRewardStage*> rewardOrder_;

  public:
    PurchaseBonusStrategy() = default;
    PurchaseBonusStrategy(const PurchaseBonusStrategy& other);
    PurchaseBonusStrategy& operator=(const PurchaseBonusStrategy& other);
};

class PurchaseBonusConfigs : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "PurchaseBonus/PurchaseBonusConfigs";

    // The asset's reader for Resources::Load (idempotent).
    static void EnsureRegistered();
    // Resources::Load of Path (registered first); null with an error when missing.
    static PurchaseBonusConfigs* Load();

    std::optional<std::vector<PurchaseBonusStrategy>> strategies;
    std::optional<std::vector<PurchaseBonusStrategy>> caStrategies;

    const std::vector<PurchaseBonusStrategy>& Strategies() const;
    // Sets of the normal table; the card-album table does not count.
    int32_t TotalSets() const;
    // From the current table (GetCurrentStrategies); null with a warning when the set is absent.
    PurchaseBonusStrategy* GetStrategyBySet(int32_t set);
    // The card-album table when the saved payload exists and runs in card-album mode, else normal.
    std::vector<PurchaseBonusStrategy>* GetCurrentStrategies();
    // Candidates for matching a purchase: preferred set of the preferred table, the rest of that
    // table, then the same for the other table.
    std::vector<PurchaseBonusStrategy*> BuildStrategyLookupOrder(int32_t preferredSet, bool preferCardAlbum);

    using SetTable = std::map<int32_t, PurchaseBonusStrategy*>;
    static void AppendStrategies(std::vector<PurchaseBonusStrategy*>& list, std::vector<PurchaseBonusStrategy>* table,
                                 const SetTable* bySet, int32_t preferredSet);
    void BuildCache();
    static std::unique_ptr<SetTable> BuildTable(std::vector<PurchaseBonusStrategy>* array);
    // Editor validation: missing arrays become empty, every cache is dropped, the set tables rebuilt.
    void OnValidate();

  private:
    std::unique_ptr<SetTable> _strategiesBySet;
    std::unique_ptr<SetTable> _caStrategiesBySet;
};
