#include "boot/wiring/Wiring.h"

#include "events/cards/CardLevelSeam.h"
#include "events/cards/chest_drop/ChestDropHooks.h"
#include "events/nightmare/NightmareLevelSeam.h"
#include "events/seasonal/SeasonalLevelWinGrants.h"
#include "events/seasonal/ThanksGivingLevelSeam.h"
#include "events/seasonal/TokenCollectionKeySeam.h"
#include "events/streaks/season_pass/SeasonPassLevelWinGrants.h"
#include "events/streaks/streak_assist/AnniversaryPreLevelRewardsProvider.h"
#include "events/streaks/streak_assist/MasterPassPreLevelRewardsProvider.h"
#include "events/streaks/streak_assist/StreakAssistLevelSeam.h"
#include "events/streaks/win_streak/WinStreakCardAlbumSync.h"
#include "events/streaks/win_streak/WinStreakLevelWinGrants.h"
#include "gameplay/level/LevelWinGrants.h"
#include "home/profile/ProfileLevelWinGrants.h"
#include "level_flow/boosters/BoosterLevelSeam.h"
#include "level_flow/outcome/OutcomeLevelSeam.h"
#include "level_flow/tutorials/TutorialLevelSeam.h"
#include "notifications/NotificationLevelWinGrants.h"
#include "shop/offers/christmas/ChristmasLevelWinGrants.h"
#include "shop/offers/christmas/WinterTrinketsPreLevelRewardsProvider.h"
#include "shop/offers/christmas/WinterTrinketsSessionHooks.h"
#include "shop/offers/piggy_bank/PiggyBankLevelWinGrants.h"

namespace wiring {

void Gameplay() {
    // The level flow's booster manager behind the puzzle core's booster seam.
    InstallBoosterLevelSeam();
    // The level flow's tutorials.
    InstallTutorialLevelSeam();
    // The nightmare leaderboard behind the leaderboard levels.
    InstallNightmareLevelSeam();
    // The end-of-level popups, and what Thanksgiving counts of a win.
    InstallOutcomeLevelSeam();
    InstallThanksGivingLevelSeam();
    // The token collection's key tokens.
    InstallTokenCollectionKeySeam();
    // The streak assist's level-start bonuses.
    InstallStreakAssistLevelSeam();
    // What a win brings in the running events, in the pre-level popup's talk box, in this order.
    AnniversaryPreLevelRewardsProvider::Install();
    MasterPassPreLevelRewardsProvider::Install();
    WinterTrinketsPreLevelRewardsProvider::Install();
    RegisterWinterTrinketsSessionHooks();
    // The card model in the level scene.
    RegisterCardLevelSeam();
    // The chest drop's level results (once the first scene is there) and its join on home entry.
    RegisterChestDropHooks();
    // The win streak follows the album's season resets.
    RegisterWinStreakCardAlbumSync();
    // The level-win grants; their order is the registry's order values, not this one.
    LevelWinGrants::RegisterGameplayGrants();
    RegisterNotificationLevelWinGrants();
    RegisterWinStreakLevelWinGrants();
    RegisterSeasonalLevelWinGrants();
    RegisterSeasonPassLevelWinGrants();
    RegisterProfileLevelWinGrants();
    RegisterChristmasLevelWinGrants();
    RegisterPiggyBankLevelWinGrants();
}

void UnwireGameplay() {
    UnregisterPiggyBankLevelWinGrants();
    UnregisterChristmasLevelWinGrants();
    UnregisterProfileLevelWinGrants();
    UnregisterSeasonPassLevelWinGrants();
    UnregisterSeasonalLevelWinGrants();
    UnregisterWinStreakLevelWinGrants();
    UnregisterNotificationLevelWinGrants();
    LevelWinGrants::UnregisterGameplayGrants();
    UnregisterWinStreakCardAlbumSync();
    UnregisterChestDropHooks();
    UnregisterCardLevelSeam();
    WinterTrinketsPreLevelRewardsProvider::Uninstall();
    UnregisterWinterTrinketsSessionHooks();
    MasterPassPreLevelRewardsProvider::Uninstall();
    AnniversaryPreLevelRewardsProvider::Uninstall();
    UninstallStreakAssistLevelSeam();
    UninstallTokenCollectionKeySeam();
    UninstallThanksGivingLevelSeam();
    UninstallOutcomeLevelSeam();
    UninstallNightmareLevelSeam();
    UninstallTutorialLevelSeam();
    UninstallBoosterLevelSeam();
}

}  // namespace wiring
