#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"

#include <algorithm>
#include <span>
#include <utility>

#include "analytics/Metricove.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "platform/text/Format.h"
#include "player_data/record/MiniGameData1.h"

namespace {

// The stored forms the record reader fills; reward previews are kept as the engine serializer
// writes them and turned into RewardPreview after the read.
struct StoredPreview {
    ChestType chestType = ChestType::None;
    std::vector<Reward> rewards;
};
PLATFORM_RECORD(StoredPreview, chestType, rewards)

struct StoredStage {
    int32_t id = 0;
    int32_t tokenBonus = 0;
    ChristmasItemType itemType = ChristmasItemType::Free;
    std::string iapProductId;
    std::vector<StoredPreview> rewardInfo;
};
PLATFORM_RECORD(StoredStage, id, tokenBonus, itemType, iapProductId, rewardInfo)

struct StoredSnowflake {
    int32_t id = 0;
    int32_t tokenRequire = 0;
    StoredPreview rewardInfo1;
};
PLATFORM_RECORD(StoredSnowflake, id, tokenRequire, rewardInfo1)

struct StoredConfig {
    std::vector<StoredStage> stages;
    std::vector<StoredSnowflake> snowflakes;
};
PLATFORM_RECORD(StoredConfig, stages, snowflakes)

StoredPreview Store(const RewardPreview& preview) {
    return {preview.chestType, preview.rewards.value_or(std::vector<Reward>{})};
}
RewardPreview Take(StoredPreview&& stored) {
    RewardPreview preview;
    preview.chestType = stored.chestType;
    preview.rewards = std::move(stored.rewards);
    return preview;
}

// Keeps only the ladder the offer can run (see the header): cut before the first IAP stage whose
// product id has no pack name after the store prefix, and nothing at all when fewer than three
// stages are left.
void KeepUsableLadder(std::vector<ChristmasIapEndlessStage>& stages) {
    for (size_t position = 0; position < stages.size(); ++position) {
        const ChristmasIapEndlessStage& stage = stages[position];
        if (stage.itemType != ChristmasItemType::IAP ||
            stage.iapProductId.size() > ChristmasIapEndlessStage::PackNameOffset)
            continue;
        platform::Debug::LogError(platform::Format(
            "christmas_iap: endless: stage {0}: product id '{1}' is too short for a pack name: the ladder ends "
            "before it",
            stage.id, stage.iapProductId));
        stages.resize(position);
        break;
    }
    if (stages.size() < static_cast<size_t>(ChristmasIapEndlessConfig::MinStages)) {
        platform::Debug::LogError(platform::Format(
            "christmas_iap: endless: {0} usable stages, the ladder needs {1}: the offer is unavailable",
            stages.size(), ChristmasIapEndlessConfig::MinStages));
        stages.clear();
    }
}

// The asset's text is read over the asset's current values, like every record asset.
void ReadConfig(std::string_view json, platform::Object& target) {
    auto& config = static_cast<ChristmasIapEndlessConfig&>(target);
    StoredConfig stored;
    for (const auto& stage : config.stages) {
        StoredStage s{stage.id, stage.tokenBonus, stage.itemType, stage.iapProductId, {}};
        for (const auto& preview : stage.rewardInfo) s.rewardInfo.push_back(Store(preview));
        stored.stages.push_back(std::move(s));
    }
    for (const auto& milestone : config.snowflakes)
        stored.snowflakes.push_back({milestone.id, milestone.tokenRequire, Store(milestone.rewardInfo1)});
    platform::JsonUtility::FromJsonOverwrite(json, stored);

    config.stages.clear();
    for (auto& s : stored.stages) {
        ChristmasIapEndlessStage stage{s.id, s.tokenBonus, s.itemType, std::move(s.iapProductId), {}};
        for (auto& preview : s.rewardInfo) stage.rewardInfo.push_back(Take(std::move(preview)));
        config.stages.push_back(std::move(stage));
    }
    KeepUsableLadder(config.stages);
    config.snowflakes.clear();
    for (auto& m : stored.snowflakes)
        config.snowflakes.push_back({m.id, m.tokenRequire, Take(std::move(m.rewardInfo1))});
}

}  // namespace

void ChristmasIapEndlessConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<ChristmasIapEndlessConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

ChristmasIapEndlessConfig* ChristmasIapEndlessConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<ChristmasIapEndlessConfig>::Instance();
}

ChristmasIapEndlessConfig::Walk ChristmasIapEndlessConfig::WalkMilestones(int32_t snowflakeCount) const {
    Walk walk;
    if (snowflakes.empty()) return walk;
    // 64-bit, so that large counts and requirements cannot wrap.
    int64_t left = snowflakeCount;
    for (const auto& milestone : snowflakes) {
        if (left - milestone.tokenRequire < 0) {
            walk.stage = &milestone;
            walk.progress = static_cast<int32_t>(left);
            walk.target = milestone.tokenRequire;
            return walk;
        }
        left -= milestone.tokenRequire;
    }
    walk.stage = &snowflakes.back();
    return walk;
}

const ChristmasIapEndlessSnowflakeStage* ChristmasIapEndlessConfig::GetSnowflakeStage(int32_t snowflakeCount) const {
    return WalkMilestones(snowflakeCount).stage;
}

int32_t ChristmasIapEndlessConfig::GetSnowflakeCurrentStageProgress(int32_t snowflakeCount) const {
    return WalkMilestones(snowflakeCount).progress;
}

int32_t ChristmasIapEndlessConfig::GetSnowflakeCurrentStageTarget(int32_t snowflakeCount) const {
    return WalkMilestones(snowflakeCount).target;
}

float ChristmasIapEndlessConfig::GetSnowflakeProgressFill(int32_t snowflakeCount) const {
    const Walk walk = WalkMilestones(snowflakeCount);
    // No requirement left (every milestone reached, or none configured) is a full bar, never a
    // division by zero.
    if (walk.target <= 0) return 1.f;
    return std::clamp(static_cast<float>(walk.progress) / static_cast<float>(walk.target), 0.f, 1.f);
}

void ChristmasIapEndlessConfig::CheckClaimSnowflakesBonusReward(int32_t before, int32_t after) const {
    int64_t sum = 0;
    for (const auto& milestone : snowflakes) {
        sum += milestone.tokenRequire;
        if (sum <= before || sum > after) continue;
        const RewardPreview& rewards = milestone.rewardInfo1;
        if (!rewards.rewards) continue;
        auto rest = rewards.rewards->begin();
        if (const Reward* first = rewards.Primary(); first && first->type == Reward::Type::Event) {
            // A grant that did not happen (no mini-game record, or a count that cannot move) is
            // not reported as earned.
            MiniGameData1* miniGame = MiniGameData1::Instance();
            if (miniGame && miniGame->GrandPickaxes(first->amount))
                ResourceEvents::PushEventResourceEarn(ResourceType::item, PickaxeResourceName, first->amount, "reward",
                                                      Placement);
            // Paid here as pickaxes: the common grant would pay a "christmas_minigame" reward a
            // second time while the mini-game shows.
            ++rest;
        }
        RewardUtils::GrantRewards(std::span<const Reward>(rest, rewards.rewards->end()), "reward", Placement, true,
                                  false, true);
    }
}
