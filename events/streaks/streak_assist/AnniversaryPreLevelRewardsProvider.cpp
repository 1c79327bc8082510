/*
 * Answers the talk box's question of how many pickaxes a win would give, and registers itself with
 * the pre-level manager under Key.
 */
#include "events/streaks/streak_assist/AnniversaryPreLevelRewardsProvider.h"

#include "events/seasonal/anniversary/AnniversaryService.h"

int32_t AnniversaryPreLevelRewardsProvider::GetPreLevelTalkBoxRewardCount(const LevelContext& context) const {
    if (!AnniversaryService::CanEarnPickaxesFromLevelWin(context.Level)) return 0;
    const int32_t count = AnniversaryService::GetPickaxesRewardForLevelMode(context.LevelMode);
    // A negative count from the service is reported as 0.
    return count > 0 ? count : 0;
}

void AnniversaryPreLevelRewardsProvider::Install() {
    PreLevelManager::AddProviderInstaller(Key, [](platform::GameObject& host) {
        // The check keeps a host at one provider if the installer runs on it again.
        if (!host.GetComponent<AnniversaryPreLevelRewardsProvider>()) host.AddComponent<AnniversaryPreLevelRewardsProvider>();
    });
}

void AnniversaryPreLevelRewardsProvider::Uninstall() { PreLevelManager::RemoveProviderInstaller(Key); }
