#pragma once
// What a win of the next level brings in the running events, gathered from registered reward
// providers for the pre-level popup's talk box, and the pool of items that show it.
//
// The providers are components of the manager's own object (kept for the run): each event feature
// adds an installer at boot, the manager runs them when it is made, and each provider registers
// itself as it is created and leaves when it is destroyed. The pre-level popup asks the manager,
// so its providers are there before it asks.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/bases/CV_Singleton.h"
#include "framework/events/LevelModeType.h"
#include "platform/engine/Object.h"

class PreLevelTalkBoxItem;

struct LevelContext {
    LevelModeType LevelMode = LevelModeType::Normal;
    int32_t Level = 0;
};

class IPreLevelTalkBoxRewardsProvider {
  public:
    virtual ~IPreLevelTalkBoxRewardsProvider() = default;
    virtual std::string RewardItemKey() const = 0;
    // The icon template of the reward for the mode.
    virtual std::string GetPreLevelTalkBoxItemPrefab(LevelModeType levelMode) const = 0;
    virtual int32_t GetPreLevelTalkBoxRewardCount(const LevelContext& context) const = 0;
};

// A provider that is a component: registered from its creation until it is destroyed.
class PreLevelTalkBoxRewardsProviderBehaviour : public platform::Behaviour, public IPreLevelTalkBoxRewardsProvider {
  public:
    void Awake() override;
    void OnDestroy() override;
};

// An icon template and how many a win gives.
using PreLevelTalkBoxReward = std::pair<std::string, int32_t>;

class PreLevelManager : public CV_Singleton<PreLevelManager> {
  public:
    static constexpr const char* ItemTemplateName = "PreLevelTalkBoxItem";
    // Items made when the pool is first used.
    static constexpr int kPoolSize = 3;

    std::string preLevelTalkBoxItemKey = ItemTemplateName;

    // Kept across scene loads with its pool, like the other feature managers.
    void Awake() override;
    const std::string& PreLevelTalkBoxItemKey() const { return preLevelTalkBoxItemKey; }

    // What a win gives by level mode: Normal 1, Hard 2, VeryHard 3; 0 for any other value.
    static int32_t RewardCountForMode(LevelModeType levelMode);

    // Adds a provider's component to the manager's object: to the manager of the run when it
    // exists, else when it is made. One installer per key (a second with the same key replaces
    // it for managers made later, and is not run on the manager of the run); installers run in the order they were first added, which is
    // the providers' registration order. Removing stops it for managers made later.
    using ProviderInstaller = std::function<void(platform::GameObject&)>;
    static void AddProviderInstaller(const std::string& key, ProviderInstaller install);
    static void RemoveProviderInstaller(const std::string& key);

    // Added once (a provider already present is not added again); removed when present.
    static void RegisterPreLevelTalkBoxRewardsProvider(IPreLevelTalkBoxRewardsProvider* provider);
    static void UnregisterPreLevelTalkBoxRewardsProvider(IPreLevelTalkBoxRewardsProvider* provider);

    // The mode of the player's current level in the level catalogue (Normal without one). The
    // value is the catalogue's own and may lie outside the enumeration: callers check it.
    LevelModeType GetLevelModeType() const;
    // For each provider in registration order, its icon for the mode and its count for (mode,
    // player level); pairs with a count above 0 only.
    std::vector<PreLevelTalkBoxReward> GetTalkBoxRewards(LevelModeType levelMode) const;
    // Some provider gives a count above 0.
    bool AnyThingToShowInTalkBox(LevelModeType levelMode) const;

    // An item from the pool (made on first use, grown when it runs dry), told it was taken.
    PreLevelTalkBoxItem* GetPreLevelTalkBoxItem();
    // Gives the item back: told it was returned and parked under the manager.
    void ReturnPreLevelTalkBoxItem(PreLevelTalkBoxItem* item);

  private:
    static LevelContext ContextFor(LevelModeType levelMode);
    PreLevelTalkBoxItem* MakeItem();

    static inline std::vector<IPreLevelTalkBoxRewardsProvider*> providers_;
    static inline std::vector<std::pair<std::string, ProviderInstaller>> installers_;
    std::vector<platform::Ref<PreLevelTalkBoxItem>> pool_;
    bool isInitialized_ = false;
};
