/*
 * Feeds the season pass's key reward into the pre-level talk box. Install hands the manager a
 * function that attaches this component, and the icon and count queries both go through
 * RunningPass, so they share one idea of a running pass. The count takes the level from the given
 * context, while the icon query reads it from the player record.
 */
#include "events/streaks/streak_assist/MasterPassPreLevelRewardsProvider.h"

#include "events/EventService.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "player_data/record/GameData.h"

namespace {

// The pass runs for a player of this level: its keys are earned by a win.
const MasterPassPayload* RunningPass(int32_t playerLevel) {
    // Level 19 gives null and level 20 goes on; the 0 that PlayerLevel gives for a missing record
    // ends here too.
    if (playerLevel <= MasterPassPreLevelRewardsProvider::LastLevelWithoutKeys) return nullptr;
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload || !payload->startedSession || payload->endedSession) return nullptr;
    return EventService::IsMasterPassEnabled() ? payload : nullptr;
}

int32_t PlayerLevel() {
    const GameData* record = GameData::Instance();
    return record ? record->Level() : 0;
}

}  // namespace

std::string MasterPassPreLevelRewardsProvider::GetPreLevelTalkBoxItemPrefab(LevelModeType /*levelMode*/) const {
    // With no running pass this still names the master icon; the manager leaves it out because the
    // count is 0.
    const MasterPassPayload* payload = RunningPass(PlayerLevel());
    return payload && MasterPassService::IsFestivePassEvent(payload) ? talkBoxItemFestivePrefab
                                                                     : talkBoxItemMasterPrefab;
}

int32_t MasterPassPreLevelRewardsProvider::GetPreLevelTalkBoxRewardCount(const LevelContext& context) const {
    return RunningPass(context.Level) ? PreLevelManager::RewardCountForMode(context.LevelMode) : 0;
}

void MasterPassPreLevelRewardsProvider::Install() {
    PreLevelManager::AddProviderInstaller(Key, [](platform::GameObject& host) {
        if (!host.GetComponent<MasterPassPreLevelRewardsProvider>()) host.AddComponent<MasterPassPreLevelRewardsProvider>();
    });
}

void MasterPassPreLevelRewardsProvider::Uninstall() { PreLevelManager::RemoveProviderInstaller(Key); }
