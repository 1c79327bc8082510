/*
 * Loads the strategies asset, puts the steps of each strategy in order and answers which step
 * applies at a streak level. OnEnable validates the strategies before it checks their ids, and
 * GetStepConfig relies on the order this leaves. Steps below level 1 are removed, while repeated
 * levels and bad ids are only logged and stay in the lists.
 */
#include "events/streaks/streak_assist/StreakAssistConfig.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"
#include "platform/text/Format.h"

StreakAssistStepConfig StreakAssistStrategySO::GetStepConfig(int32_t streakLevel) const {
    StreakAssistStepConfig reached;
    // With steps at 1, 3 and 5, level 4 passes 1 and 3, stops at 5 and returns a copy of step 3.
    // Level 0 stops at once and returns the default step. Of two steps with the same level the
    // later one wins, as it overwrites the earlier.
    for (const StreakAssistStepConfig& step : stepConfigs) {
        if (step.streakLevel > streakLevel) break;
        reached = step;
    }
    return reached;
}

void StreakAssistStrategySO::Validate() {
    const size_t before = stepConfigs.size();
    std::erase_if(stepConfigs, [](const StreakAssistStepConfig& step) { return step.streakLevel < 1; });
    if (stepConfigs.size() != before)
        platform::Debug::LogWarning(platform::Format(
            "[StreakAssistStrategySO] Removed {0} invalid stepConfigs (streakLevel <= 0) in '{1}'.",
            static_cast<int32_t>(before - stepConfigs.size()), name));
    // Leaves before back() is called below, which needs at least one step.
    if (stepConfigs.empty()) return;
    // Stable, so steps of equal level keep their order from the asset, and that order decides
    // which of them GetStepConfig returns.
    std::stable_sort(stepConfigs.begin(), stepConfigs.end(),
                     [](const StreakAssistStepConfig& a, const StreakAssistStepConfig& b) {
                         return a.streakLevel < b.streakLevel;
                     });
    // Sorted, so a repeated level sits next to its twin; each is named once.
    std::string repeated;
    for (size_t i = 1; i < stepConfigs.size(); ++i) {
        const int32_t level = stepConfigs[i].streakLevel;
        if (level != stepConfigs[i - 1].streakLevel) continue;
        // Skips the third and later steps of a run: for levels 2, 2, 2 the index 1 adds "2" and
        // index 2 stops here.
        if (i >= 2 && stepConfigs[i - 2].streakLevel == level) continue;
        if (!repeated.empty()) repeated += ", ";
        repeated += std::to_string(level);
    }
    if (!repeated.empty())
        platform::Debug::LogWarning("[StreakAssistStrategySO] Duplicate streakLevel(s) detected in '" + name +
                                    "': " + repeated);
    if (streakThreshold < 1)
        platform::Debug::LogWarning(platform::Format(
            "[StreakAssistStrategySO] streakThreshold is non-positive in '{0}' (value: {1}).", name, streakThreshold));
    else if (stepConfigs.back().streakLevel < streakThreshold)
        platform::Debug::LogWarning(platform::Format(
            "[StreakAssistStrategySO] streakThreshold ({0}) is greater than max configured streakLevel ({1}) in '{2}'.",
            streakThreshold, stepConfigs.back().streakLevel, name));
}

StreakAssistConfig* StreakAssistConfig::Load() {
    platform::EnsureRecordAssetRegistered<StreakAssistConfig>();
    return platform::Resources::Load<StreakAssistConfig>(ConfigPath);
}

void StreakAssistConfig::OnEnable() {
    SetDontUnloadUnusedAsset(true);
    for (StreakAssistStrategySO& strategy : strategies) strategy.Validate();
    for (size_t i = 0; i < strategies.size(); ++i) {
        const StreakAssistStrategySO& strategy = strategies[i];
        if (strategy.id < 1) {
            platform::Debug::LogError(platform::Format(
                "StreakAssistConfig: Strategy '{0}' has invalid id {1}. IDs must be > 0.", strategy.name, strategy.id));
            // An invalid id gets no duplicate check, so two strategies with id 0 log two invalid
            // ids and no duplicate.
            continue;
        }
        for (size_t j = 0; j < i; ++j)
            if (strategies[j].id == strategy.id) {
                platform::Debug::LogError(platform::Format("StreakAssistConfig: Duplicate id {0} for strategy '{1}'.",
                                                           strategy.id, strategy.name));
                // One error per later strategy is enough: ids 2, 2, 2 log two errors, for the
                // second and the third.
                break;
            }
    }
}

// A scan of the handful of strategies as they stand; the first of two equal ids is found.
const StreakAssistStrategySO* StreakAssistConfig::GetStrategyById(int32_t id) const {
    if (id < 1) return nullptr;
    // The result points into the strategies vector, so it stays good only while that vector is not
    // changed.
    for (const StreakAssistStrategySO& strategy : strategies)
        if (strategy.id == id) return &strategy;
    return nullptr;
}
