/*
 * Collects what a win would give from the registered providers and lends out the items that
 * display it. Installers and providers sit in static lists, so a feature can add an installer
 * before a manager exists; Awake then runs the installers, and the components they attach put
 * themselves on the provider list. Both reward queries build their context through ContextFor, so
 * the yes-or-no answer and the list of rewards rest on the same counts. Items move between the
 * pool and a borrower, who has to return them.
 */
#include "events/streaks/streak_assist/PreLevelManager.h"

#include <algorithm>

#include "events/streaks/streak_assist/PreLevelTalkBoxItem.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "player_data/record/GameData.h"

void PreLevelManager::Awake() {
    platform::Object::DontDestroyOnLoad(&gameObject());
    // A copy: an installer may add or remove installers.
    const auto installers = installers_;
    for (const auto& [key, install] : installers)
        if (install) install(gameObject());
}

// The list keeps a plain pointer, so a subclass that overrides Awake or OnDestroy has to call
// these versions too; a component destroyed while still listed would leave a dangling pointer.
void PreLevelTalkBoxRewardsProviderBehaviour::Awake() { PreLevelManager::RegisterPreLevelTalkBoxRewardsProvider(this); }

void PreLevelTalkBoxRewardsProviderBehaviour::OnDestroy() {
    PreLevelManager::UnregisterPreLevelTalkBoxRewardsProvider(this);
}

int32_t PreLevelManager::RewardCountForMode(LevelModeType levelMode) {
    switch (levelMode) {
        case LevelModeType::Normal: return 1;
        case LevelModeType::Hard: return 2;
        case LevelModeType::VeryHard: return 3;
    }
    // Reached when a catalogue value was cast to the enum without matching one of its names; the 0
    // makes the reward drop out.
    return 0;
}

void PreLevelManager::AddProviderInstaller(const std::string& key, ProviderInstaller install) {
    auto found = std::find_if(installers_.begin(), installers_.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != installers_.end()) {
        // The manager of the run already has this provider.
        found->second = std::move(install);
        return;
    }
    installers_.emplace_back(key, install);
    if (Exists() && install) install(Instance()->gameObject());
}

void PreLevelManager::RemoveProviderInstaller(const std::string& key) {
    installers_.erase(std::remove_if(installers_.begin(), installers_.end(),
                                     [&](const auto& entry) { return entry.first == key; }),
                      installers_.end());
}

void PreLevelManager::RegisterPreLevelTalkBoxRewardsProvider(IPreLevelTalkBoxRewardsProvider* provider) {
    if (!provider) return;
    // A second entry would put the same reward in the talk box twice.
    if (std::find(providers_.begin(), providers_.end(), provider) != providers_.end()) return;
    providers_.push_back(provider);
}

void PreLevelManager::UnregisterPreLevelTalkBoxRewardsProvider(IPreLevelTalkBoxRewardsProvider* provider) {
    auto found = std::find(providers_.begin(), providers_.end(), provider);
    if (found != providers_.end()) providers_.erase(found);
}

LevelModeType PreLevelManager::GetLevelModeType() const {
    const GameData* record = GameData::Instance();
    const GeneralConfig* config = GeneralConfig::Current();
    if (!record || !config) return LevelModeType::Normal;
    // The player's level is first turned into a catalogue level. The cast does not check the
    // result, which is why the popup does.
    return static_cast<LevelModeType>(
        config->GetLevelModeType(TempData::GetRealLevelByOrder(record->Level(), true)));
}

LevelContext PreLevelManager::ContextFor(LevelModeType levelMode) {
    const GameData* record = GameData::Instance();
    // Without a record the level is 0, below the pass's first earning level of 20.
    return LevelContext{levelMode, record ? record->Level() : 0};
}

std::vector<PreLevelTalkBoxReward> PreLevelManager::GetTalkBoxRewards(LevelModeType levelMode) const {
    const LevelContext context = ContextFor(levelMode);
    std::vector<PreLevelTalkBoxReward> rewards;
    // A copy: a provider may register or leave while it is asked.
    const std::vector<IPreLevelTalkBoxRewardsProvider*> providers = providers_;
    for (IPreLevelTalkBoxRewardsProvider* provider : providers) {
        std::string icon = provider->GetPreLevelTalkBoxItemPrefab(levelMode);
        const int32_t count = provider->GetPreLevelTalkBoxRewardCount(context);
        // On a Hard level, a pass running at player level 25 yields its icon with 2; at level 19
        // the count is 0 and the icon is discarded.
        if (count > 0) rewards.emplace_back(std::move(icon), count);
    }
    return rewards;
}

bool PreLevelManager::AnyThingToShowInTalkBox(LevelModeType levelMode) const {
    const LevelContext context = ContextFor(levelMode);
    const std::vector<IPreLevelTalkBoxRewardsProvider*> providers = providers_;
    for (IPreLevelTalkBoxRewardsProvider* provider : providers)
        if (provider->GetPreLevelTalkBoxRewardCount(context) > 0) return true;
    return false;
}

PreLevelTalkBoxItem* PreLevelManager::MakeItem() {
    PreLevelTalkBoxItem::RegisterTemplates();
    platform::GameObject* object = platform::Instantiate(preLevelTalkBoxItemKey, &transform());
    PreLevelTalkBoxItem* item = object ? object->GetComponent<PreLevelTalkBoxItem>() : nullptr;
    if (!item) {
        platform::Debug::LogError("[PreLevelManager] no talk-box item template \"" + preLevelTalkBoxItemKey + "\"");
        return nullptr;
    }
    // Puts a new item in the same returned state as a pooled one, so OnSpawned follows OnDespawned
    // for both.
    item->OnDespawned();
    return item;
}

PreLevelTalkBoxItem* PreLevelManager::GetPreLevelTalkBoxItem() {
    if (!isInitialized_) {
        // Set before the items are made, so a missing template does not cause the whole batch to
        // be tried again; later calls try one item through the fallback below.
        isInitialized_ = true;
        for (int i = 0; i < kPoolSize; ++i)
            if (PreLevelTalkBoxItem* item = MakeItem()) pool_.emplace_back(item);
    }
    PreLevelTalkBoxItem* item = nullptr;
    // Items destroyed with a scene they were lent to are gone: skip them.
    while (!pool_.empty() && !item) {
        item = pool_.back().Get();
        pool_.pop_back();
    }
    if (!item) item = MakeItem();
    if (item) item->OnSpawned();
    return item;
}

void PreLevelManager::ReturnPreLevelTalkBoxItem(PreLevelTalkBoxItem* item) {
    if (!item) return;
    for (const auto& pooled : pool_)
        if (pooled.Get() == item) return;  // already back: a second return must not lend it twice
    item->OnDespawned();
    item->transform().SetParent(&transform(), false);
    pool_.emplace_back(item);
}
