/*
 * Prints the umbrella missions' progress after a won level, and the rewards the event's end step
 * grants. Mission ids gather in one list from the update event: LevelStarted empties it,
 * LevelEnded marks a win as waiting, and WinSettled prints it once, so the three belong in that
 * order. The counters are read only when the line is built, so they include what came in after the
 * level ended.
 */
#include "HostUmbrella.h"

#include <algorithm>
#include <fmt/format.h>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaEndStepSO.h"
#include "events/seasonal/umbrella/UmbrellaEvents.h"
#include "events/seasonal/umbrella/UmbrellaPayload.h"
#include "events/seasonal/umbrella/UmbrellaServiceOps.h"

namespace tanglory {

std::string UmbrellaMissionLabel(const UmbrellaConfigSO* config, int32_t missionId) {
    const UmbrellaMissionDefinition* mission = config ? config->GetMissionDefinition(missionId) : nullptr;
    const std::string path = mission ? mission->trackEventPath : "";
    if (path == UmbrellaConfigSO::CoinChannelPath) return "coins";
    if (path == UmbrellaConfigSO::HardLevelChannelPath) return "hard levels";
    if (path == UmbrellaConfigSO::CardChannelPath) return "cards";
    if (path == UmbrellaConfigSO::AnniversaryChannelPath) return "pickaxes";
    // A mission whose path matches none of the channels, or an id the config does not define, goes
    // by its number, as "mission 7".
    return fmt::format("mission {}", missionId);
}

UmbrellaLevelLines::UmbrellaLevelLines()
    : updated_([this](int32_t missionId) {
          // Keeps the order of first counting and drops repeats: updates for 2, 1, 2 leave 2, 1.
          if (std::find(counted_.begin(), counted_.end(), missionId) == counted_.end()) counted_.push_back(missionId);
      }) {
    UmbrellaEvents::OnMissionUpdate.Add(updated_);
}

// The callback writes to this object's list, so it must be off the event before the object goes.
UmbrellaLevelLines::~UmbrellaLevelLines() { UmbrellaEvents::OnMissionUpdate.Remove(updated_); }

void UmbrellaLevelLines::LevelStarted() {
    counted_.clear();
    pending_ = false;
}

void UmbrellaLevelLines::LevelEnded(bool won) {
    // After a win the list stays open, so missions counted before WinSettled still join the line.
    pending_ = won;
    if (!won) counted_.clear();
}

void UmbrellaLevelLines::WinSettled() {
    if (!pending_) return;
    pending_ = false;
    const std::string line = Line(counted_);
    counted_.clear();
    if (!line.empty()) Print(line);
}

std::string UmbrellaLevelLines::Line(const std::vector<int32_t>& missionIds) {
    UmbrellaServiceOps& ops = UmbrellaServiceOps::Current();
    const UmbrellaConfigSO* config = ops.Config();
    const auto payload = ops.GetPayLoad();
    // A config without stages must leave here: the clamp below needs an upper bound of at least 0.
    if (!config || !payload || config->stages.empty()) return "";
    // Past the last stage the counters are measured against the last one.
    const int32_t stage = std::clamp(payload->currentStage, 0, config->StageCount() - 1);
    // With 4 stages, a currentStage of 4 has been clamped to 3, so the lookup stays within the
    // list.
    const UmbrellaStageConfig& current = *config->GetStage(stage);
    std::string text;
    for (int32_t id : missionIds) {
        // An id the config does not define is skipped, while a defined one without a progress
        // entry or a target shows 0 in that place.
        if (!config->GetMissionDefinition(id)) continue;
        int32_t amount = 0;
        for (const MissionProgressData& progress : payload->progresses)
            if (progress.missionId == id) amount = progress.currentAmount;
        const UmbrellaMissionTarget* target = current.GetTarget(id);
        text += fmt::format("{}{} {}/{}", text.empty() ? "" : ", ", UmbrellaMissionLabel(config, id), amount,
                            target ? target->targetAmount : 0);
    }
    return text.empty() ? "" : "umbrella: " + text;
}

UmbrellaLines::UmbrellaLines()
    : granted_([](const std::vector<Reward>& rewards) {
          std::string text;
          for (const Reward& reward : rewards) text += (text.empty() ? "" : ", ") + RewardText(reward);
          Print("umbrella: end rewards " + text);
      }) {
    UmbrellaEndStepSO::OnEndRewardsGranted.Add(granted_);
}

UmbrellaLines::~UmbrellaLines() { UmbrellaEndStepSO::OnEndRewardsGranted.Remove(granted_); }

}  // namespace tanglory
