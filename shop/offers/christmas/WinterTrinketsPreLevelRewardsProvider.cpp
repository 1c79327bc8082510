/*
 * Answers the pre-level talk box with the number of trinkets a win would give, and adds itself to
 * the manager's host through an installer stored under Key.
 */
#include "shop/offers/christmas/WinterTrinketsPreLevelRewardsProvider.h"

#include "shop/offers/christmas/ChristmasIapService.h"

int32_t WinterTrinketsPreLevelRewardsProvider::GetPreLevelTalkBoxRewardCount(const LevelContext& context) const {
    // The switch first: while it is off the stored record is never read.
    if (!ChristmasIapService::IsMinigameSwitchOn() || context.Level < FirstLevel) return 0;
    const WinterTrinketsPayload* payload = ChristmasIapService::FindMinigamePayload();
    // A session must be running: started, not ended and not finished. At level 19 the code has
    // already returned 0 above.
    if (!payload || !payload->startedSession || payload->endedSession || payload->finishSession) return 0;
    return PreLevelManager::RewardCountForMode(context.LevelMode);
}

void WinterTrinketsPreLevelRewardsProvider::Install() {
    PreLevelManager::AddProviderInstaller(Key, [](platform::GameObject& host) {
        // A host that already carries the provider is left alone, so running the installer twice
        // adds no second one.
        if (!host.GetComponent<WinterTrinketsPreLevelRewardsProvider>())
            host.AddComponent<WinterTrinketsPreLevelRewardsProvider>();
    });
}

void WinterTrinketsPreLevelRewardsProvider::Uninstall() { PreLevelManager::RemoveProviderInstaller(Key); }
