#include "gameplay/level_data/GeneralConfig.h"

#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

void GeneralConfig::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<GeneralConfig>();
}

GeneralConfig* GeneralConfig::Current() {
    EnsureRegistered();
    return platform::Resources::Load<GeneralConfig>(Path);
}

void GeneralConfig::OnMapValue() {
    cacheLevels_.clear();
    levelById_.clear();
    cacheLevelOrder_.clear();
    orderByIndex_.clear();
    activeOrderSetId_ = "Default";
    for (const LevelData& level : levels) {
        if (!levelById_.emplace(level.id, cacheLevels_.size()).second) {
            platform::Debug::LogError("[GeneralConfig] Level id " + std::to_string(level.id) +
                                      " is listed twice in levels; the rest of the list is not mapped.");
            break;
        }
        cacheLevels_.push_back(level);
    }
    for (const LevelOrder& order : levelOrder) {
        if (!orderByIndex_.emplace(order.index, cacheLevelOrder_.size()).second) {
            platform::Debug::LogError("[GeneralConfig] Order position " + std::to_string(order.index) +
                                      " is listed twice in levelOrder; the rest of the list is not mapped.");
            break;
        }
        cacheLevelOrder_.push_back(order);
    }
}

int32_t GeneralConfig::TotalLevel() const {
    return static_cast<int32_t>(cacheLevelOrder_.size());
}

int32_t GeneralConfig::GetRealLevelByOrder(int32_t levelIndex) const {
    auto found = orderByIndex_.find(levelIndex);
    if (found == orderByIndex_.end()) {
        platform::Debug::LogWarning("[GeneralConfig] No level at order position " +
                                    std::to_string(levelIndex));
        return 0;
    }
    return cacheLevelOrder_[found->second].levelId;
}

int32_t GeneralConfig::GetOrderByRealLevel(int32_t realLevelId) const {
    for (const LevelOrder& order : cacheLevelOrder_)
        if (order.levelId == realLevelId) return order.index;
    return 1;
}

const GeneralConfig::LevelData* GeneralConfig::GetLevelData(int32_t levelId) const {
    auto found = levelById_.find(levelId);
    return found == levelById_.end() ? nullptr : &cacheLevels_[found->second];
}
