#pragma once
// The anniversary one-plus-two deal's designer content (asset "Anniversary1Plus2/Anniversary1Plus2Configs"):
// one strategy per deal segment (1 to 6), each listing its reward stages: the paid pack (store
// product, pack name, default price, rewards) and the two free gifts the purchase unlocks.
// Read-only at run time; pictures are loaded by resource path on first use. Main thread only.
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
class Sprite;
}  // namespace platform

enum class Anniversary1Plus2RewardStageType : int32_t { Paid = 0, Free1 = 1, Free2 = 2 };
const char* ToString(Anniversary1Plus2RewardStageType type);

class Anniversary1Plus2RewardStage {
  public:
    // Informational: the segment the stage was written for.
    int32_t segment = 0;
    Anniversary1Plus2RewardStageType stageType = Anniversary1Plus2RewardStageType::Paid;
    // Paid stage only; a store callback must carry exactly this id.
    std::string productId;
    // The reward placement and the purchase analytics' pack name.
    std::string packName;
    // Shown by the popup only; the deal's logic never reads it.
    float discount = 0;
    // The buy button's text until the store's price is known.
    std::string defaultPrice;
    // Absent (nullopt) is not the same as an empty list: an absent list aggregates to nothing.
    std::optional<std::vector<RewardPreview>> rewards;
    std::string chestIconResourcePath;

    int32_t Segment() const { return segment; }
    Anniversary1Plus2RewardStageType StageType() const { return stageType; }
    const std::string& ProductId() const { return productId; }
    const std::string& PackName() const { return packName; }
    float Discount() const { return discount; }
    const std::string& DefaultPrice() const { return defaultPrice; }
    const std::string& ChestIconResourcePath() const { return chestIconResourcePath; }
    // Empty when the list is absent.
    const std::vector<RewardPreview>& Rewards() const;
    // Through ResourcesAssetCache; null for an empty path or a missing picture.
    platform::Sprite* ChestIcon() const;

    // Summed amount per reward type over every preview's list, in array order. Sums saturate at
    // the 32-bit limits: an asset can never wrap an amount. False without an array or an entry.
    bool TryAggregateRewardMap(std::map<Reward::Type, int32_t>& map) const;
    // One reward per summed type (no event id), in the order each type first appears.
    bool TryAggregateRewards(std::vector<Reward>& rewards) const;
    // The aggregated amount (0 first); true when it is above zero.
    bool TryGetCoins(int32_t& amount) const;      // Coins
    bool TryGetHeartTime(int32_t& amount) const;  // HeartTime (unlimited-heart minutes)
    // The previews whose chest type is not None, in order.
    bool TryGetChestPreviews(std::vector<RewardPreview>& previews) const;
    bool TryGetChestPreviews(int32_t chestIndex, RewardPreview& preview) const;
    std::string ToString() const;

  private:
    bool TryGetAmount(Reward::Type type, int32_t& amount) const;
};

class Anniversary1Plus2SegmentStrategy {
  public:
    int32_t segment = 0;
    // nullopt = the array is missing from the asset (behaves as empty).
    std::optional<std::vector<Anniversary1Plus2RewardStage>> rewardStages;

    int32_t Segment() const { return segment; }
    // Empty when the array is absent.
    const std::vector<Anniversary1Plus2RewardStage>& RewardStages() const;
    // The first stage of the type in array order, or null.
    const Anniversary1Plus2RewardStage* GetStage(Anniversary1Plus2RewardStageType type) const;
};

class Anniversary1Plus2Configs : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Anniversary1Plus2/Anniversary1Plus2Configs";
    static constexpr int32_t FallbackSegment = 2;

    // The asset's reader for Resources::Load (idempotent).
    static void EnsureRegistered();
    // Resources::Load of Path (registered first); null with a logged error when missing or broken.
    static Anniversary1Plus2Configs* Load();

    std::optional<std::vector<Anniversary1Plus2SegmentStrategy>> strategies;

    // Empty when the array is absent.
    const std::vector<Anniversary1Plus2SegmentStrategy>& Strategies() const;
    // The strategy of the segment, else the one of FallbackSegment (warned), else null (warned).
    // The lookup table is built on first use; duplicates are warned once per build, first wins.
    Anniversary1Plus2SegmentStrategy* GetStrategyBySegment(int32_t segment);
    // Editor validation and the asset reader: an absent array becomes empty, the table is dropped.
    void OnValidate();

  private:
    void BuildCache();
    std::unique_ptr<std::map<int32_t, Anniversary1Plus2SegmentStrategy*>> _strategiesBySegment;
};
