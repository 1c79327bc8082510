#pragma once
// The run's lookup over the reward catalogue: entries by store product id and by logical pack,
// the shop lists per category, and reward amounts of an entry. Created and initialised once by
// the purchase manager; it holds copies taken at initialisation, so later edits of the asset's
// entries are not seen (reward-change switches stay on the asset and are asked there).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "shop/IAPRewardCatalogSO.h"

class IAPRewardCatalogService {
  public:
    using Entry = IAPRewardCatalogSO::Entry;

    // The one initialised service; null before the purchase manager has made one.
    static IAPRewardCatalogService* Instance();
    // Test seam: forgets the initialised service (the run itself never tears it down).
    static void ResetInstanceForTests();

    IAPRewardCatalogService() = default;
    ~IAPRewardCatalogService();
    IAPRewardCatalogService(const IAPRewardCatalogService&) = delete;
    IAPRewardCatalogService& operator=(const IAPRewardCatalogService&) = delete;

    // Builds the lookups. A second service's Init only warns and stays empty. Rewards of packs
    // whose offer grants itself are refused on the asset first (with an error each).
    void Init(IAPRewardCatalogSO* catalogSO);

    bool TryGetByProductId(const std::string& productId, Entry& entry) const;
    bool TryGetByLogicId(IapLogicId logicId, Entry& entry) const;

    // Special: the service's own list (catalogue order), the same object on every call. Bundle
    // and Coin: a new list sorted by displayOrder, ties in catalogue order. Otherwise null.
    std::shared_ptr<std::vector<Entry>> GetByCategory(IapCategory category) const;

    // The amount of the first reward of that type (not summed); 0 when there is none.
    static int32_t GetRewardAmount(const Entry& entry, Reward::Type type);
    // GetRewardAmount of the product's entry; 0 for an unknown product.
    int32_t GetAmountByProduct(const std::string& productId, Reward::Type type) const;
    // One key per extractor type (the 15 types purchases grant), each GetRewardAmount.
    std::map<Reward::Type, int32_t> GetAllRewardAmounts(const Entry& entry) const;
    // The sum per type over the list, logging "<type name> <amount>" per reward; only types that
    // occur get a key.
    std::map<Reward::Type, int32_t> GetAllRewardAmounts(const std::vector<Reward>& rewards) const;

    // The 15 extractor types, in their fixed order.
    static const std::vector<Reward::Type>& ExtractorTypes();
    static const char* RewardTypeName(Reward::Type type);

  private:
    std::map<std::string, Entry> _byProductId;
    std::map<IapLogicId, Entry> _byLogicId;
    std::map<Reward::Type, std::function<int32_t(const Entry&)>> _rewardExtractors;
    std::vector<Entry> _bundleList;
    std::vector<Entry> _coinList;
    // Shared, because GetByCategory hands out this very list for Special.
    std::shared_ptr<std::vector<Entry>> _specialList = std::make_shared<std::vector<Entry>>();
};
