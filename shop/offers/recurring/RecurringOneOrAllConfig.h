#pragma once
// The one-or-all offer's packages ("Configs/RecurringOneOrAllConfig"): three single packs bought one
// at a time, or all three at once under a fourth product; one package per spending segment index the
// service chooses, and a card-album variant of each at the same position. The cycle's choice of list
// is the payload's `isShowRewardCA`, fixed when the cycle starts. Read-only at run time; main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "framework/bases/SingletonSO.h"

enum class OneOrAllPackType : int32_t { FirstPack = 0, SecondPack = 1, ThirdPack = 2, FullPack = 3 };

struct RecurringOneOrAllPackage {
    // Authoring label; nothing reads it.
    std::string packageName;
    std::string productIdFirstPack;
    std::string productIdSecondPack;
    std::string productIdThirdPack;
    std::string productIdAllPack;
    std::vector<RewardPreview> firstPack;
    std::vector<RewardPreview> secondPack;
    std::vector<RewardPreview> thirdPack;

    // The pack the product id buys (exact text match, first, second, third, all in that order);
    // an id that matches none gives FirstPack.
    OneOrAllPackType GetPackType(const std::string& productId) const;
    // The product of that pack; the empty text for a value outside the four.
    std::string GetProductId(OneOrAllPackType type) const;
};

class RecurringOneOrAllConfig : public Quickfen::SingletonSO<RecurringOneOrAllConfig> {
  public:
    static constexpr const char* Path = "Configs/RecurringOneOrAllConfig";
    static constexpr const char* RECURRING_ONE_OR_ALL_OPTION = "recurring_1_or_all_option";

    static RecurringOneOrAllConfig* Instance();
    static void EnsureRegistered();

    std::vector<RecurringOneOrAllPackage> Packages;
    // The card-album variant of each package, at the same positions; at least as long as Packages.
    std::vector<RecurringOneOrAllPackage> PackagesCA;
    // The resource path of the card configuration; empty when none is set.
    std::string cardConfig;

    // The remote integer "recurring_1_or_all_option".
    static int32_t GetOptionRemoteConfig();
    bool IsCardCollectionFeature() const;
    void SetCardCollectionProbe(std::function<bool()> probe) { cardCollectionProbe_ = std::move(probe); }
    // The option is 1 and the card collection runs for a set card configuration. The service stores
    // the answer in the payload's isShowRewardCA when a cycle starts.
    bool IsAvailableToShowRewardCA() const;

    // None for an index outside Packages; else the PackagesCA entry when the payload's
    // isShowRewardCA is set (none if PackagesCA is too short), else the Packages entry.
    const RecurringOneOrAllPackage* GetPackage(int32_t packageIndex) const;
    // The pack's rewards (FullPack: the three lists together) merged by type in first-appearance
    // order, each entry keeping its first event id; empty when nothing is chosen, none without
    // the package.
    std::optional<std::vector<Reward>> GetEachPackReward(int32_t packageIndex, OneOrAllPackType type) const;
    // The merge itself, for callers that hold previews of their own.
    static std::vector<Reward> MergeByType(const std::vector<const std::vector<RewardPreview>*>& lists);

  private:
    std::function<bool()> cardCollectionProbe_;
};
