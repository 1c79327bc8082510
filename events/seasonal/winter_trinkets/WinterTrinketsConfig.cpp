/*
 * Reads the stage list from its JSON asset and pays out stages that were completed but left
 * unclaimed. The reader registered with the type registry fills the list, and the static methods
 * reach it through Instance, where an installed override wins over the shared asset. The claim
 * methods compare list indexes with the board record's layout and claim flags, so a stage counts
 * by its place in the list, not by its stage number. The end step checks whether something is due,
 * pauses the home flow, then starts the payout, whose popup callback resumes the flow.
 */
#include "events/seasonal/winter_trinkets/WinterTrinketsConfig.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "events/seasonal/winter_trinkets/ChristmasWinterTrinketsEndStepSO.h"
#include "home/flow/HomeFlowManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "player_data/record/MiniGameData1.h"
#include "shop/BigRewardType.h"

namespace {

using nlohmann::json;

constexpr const char* kRewardReason = "reward";

// A key present replaces the list; a malformed asset keeps what the object had and logs why.
void ReadConfig(std::string_view text, platform::Object& target) {
    auto& config = static_cast<WinterTrinketsConfig&>(target);
    try {
        const json root = json::parse(text);
        auto stages = root.find("stages");
        if (stages == root.end() || !stages->is_array()) return;
        // Filled aside and moved in only after the whole loop, so an exception halfway leaves the
        // earlier stages untouched.
        std::vector<WinterTrinketsStageEntry> read;
        for (const json& item : *stages) {
            if (!item.is_object()) continue;
            WinterTrinketsStageEntry entry;
            // A missing key gives 0, but a value of a non-numeric type throws and abandons the
            // whole read.
            entry.stage = item.value("stage", 0);
            // The label the asset's editor gives every entry, from its stage number.
            entry.name = "Stage_" + std::to_string(entry.stage);
            // The preview has no record form of its own: it is read through its reader.
            if (auto preview = item.find("rewardPreview"); preview != item.end() && preview->is_object())
                entry.rewardPreview = RewardPreview::FromJson(preview->dump());
            read.push_back(std::move(entry));
        }
        config.stages = std::move(read);
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[WinterTrinketsConfig] the asset could not be read: ") + error.what());
    }
}

}  // namespace

void WinterTrinketsConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<WinterTrinketsConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

WinterTrinketsConfig* WinterTrinketsConfig::Instance() {
    if (override_) return override_;
    EnsureRegistered();
    return Quickfen::SingletonSO<WinterTrinketsConfig>::Instance();
}

// A negative index becomes a huge size_t, so at() throws std::out_of_range for it just as for one
// past the end.
const WinterTrinketsStageEntry& WinterTrinketsConfig::GetWinterTrinketsStageEntry(int32_t index) const {
    return stages.at(static_cast<size_t>(index));
}

int32_t WinterTrinketsConfig::GetMaxStage() {
    const WinterTrinketsConfig* config = Instance();
    return config ? static_cast<int32_t>(config->stages.size()) : 0;
}

bool WinterTrinketsConfig::FinishedClaimAllStageAvailable() {
    const MiniGameData1* record = MiniGameData1::Instance();
    // Without a board record no stage was ever completed.
    if (!record) return true;
    const int32_t count = GetMaxStage();
    // With 5 stages and layout 3, only indexes 0 to 2 are checked; at layout 0 the loop is skipped
    // and the answer is true.
    for (int32_t i = 0; i < count && i < record->Layout(); ++i)
        if (!record->IsClaimedStage(i)) return false;
    return true;
}

void WinterTrinketsConfig::ShowRewardSuccessAllStage(std::function<void()> hideAction) {
    const WinterTrinketsConfig* config = Instance();
    MiniGameData1* record = MiniGameData1::Instance();
    if (!config || !record) return;
    std::vector<Reward> rewards;
    int32_t last = -1;
    const auto count = static_cast<int32_t>(config->stages.size());
    for (int32_t i = 0; i < count; ++i) {
        // Only the layouts already completed are due; the stage of the board in play is not.
        if (record->IsClaimedStage(i) || i >= record->Layout()) continue;
        // Marked before the grant, so a repeated call finds the stage claimed and cannot pay it
        // twice. A stage without rewards is marked too.
        record->ClamedStage(i);
        if (const auto& list = config->stages[static_cast<size_t>(i)].rewardPreview.rewards)
            rewards.insert(rewards.end(), list->begin(), list->end());
        last = i;
    }
    if (rewards.empty()) return;
    // Must come before the popup call, which moves the list away. With stages 1 and 2 due, both
    // are granted under the placement ending in 2.
    RewardUtils::GrantRewards(rewards, kRewardReason, StagePlacement(last), /*doCard=*/true,
                              /*participatesInStampCard=*/false, /*showStampCardPopup=*/true);
    RewardUtils::ShowRewardSuccessfulPopup(
        std::move(rewards), BigRewardType::WinterTrinkets,
        [hideAction = std::move(hideAction)](FrameBase*) {
            // Runs before the resume below, so the caller's own work is done when the flow is told
            // to go on.
            if (hideAction) hideAction();
            if (HomeFlowManager::HasInstance())
                HomeFlowManager::Instance()->ResumeFlow<ChristmasWinterTrinketsEndStepSO>("");
        },
        /*overrideCoin=*/false, nullptr, "");
}

std::string WinterTrinketsConfig::StagePlacement(int32_t index) {
    return std::string(StagePlacementPrefix) + std::to_string(index);
}
