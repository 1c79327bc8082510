/*
 * Plugs the events, offers and profile into the level flow: reward handlers, out-of-coin offers,
 * lives, outcome screens, booster counting and the tutorial text box. LevelFlow registers these
 * one after another and then fills two function slots on TutorialUIManager; UnwireLevelFlow undoes
 * it all in exact reverse. No flag is kept here, so each call runs its whole list again and the
 * caller has to pair the two.
 */
#include "boot/wiring/Wiring.h"

#include "events/cards/CardRewardHandlers.h"
#include "events/cards/chest_drop/ChestDropOutcomeHooks.h"
#include "events/nightmare/NightmareOutcomeHooks.h"
#include "events/seasonal/SeasonalRewardHandlers.h"
#include "events/seasonal/ThanksGivingBoosterHooks.h"
#include "events/streaks/season_pass/HalloweenRewardHandlers.h"
#include "events/streaks/season_pass/SeasonPassLivesHooks.h"
#include "events/streaks/streak_assist/StreakAssistOutcomeHooks.h"
#include "events/streaks/win_streak/WinStreakOutcomeHooks.h"
#include "home/profile/ProfileRewardHandlers.h"
#include "ads/FitPositionWithAds.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "shop/deals/pick_your_poison/NightmareRewardHandlers.h"
#include "shop/offers/christmas/ChristmasOutOfCoinHooks.h"
#include "shop/offers/christmas/ChristmasRewardHandlers.h"
#include "shop/offers/out_of_coins/OOCSOOCOutOfCoinHooks.h"
#include "shop/offers/rotation/RotationOutOfCoinHooks.h"
#include "shop/offers/starter_pack/StarterPackOutOfCoinHooks.h"

namespace wiring {

void LevelFlow() {
    // The reward-type handlers and the events' answers to "Event" rewards.
    RegisterProfileRewardHandlers();
    RegisterSeasonalRewardHandlers();
    RegisterCardRewardHandlers();
    RegisterNightmareRewardHandlers();
    RegisterHalloweenRewardHandlers();
    RegisterChristmasRewardHandlers();
    // The offers of the out-of-coin chain.
    RegisterStarterPackOutOfCoinHooks();
    RegisterOOCSOOCOutOfCoinHooks();
    RegisterRotationOutOfCoinHooks();
    RegisterChristmasOutOfCoinHooks();
    // The season pass's side of the hearts.
    RegisterSeasonPassLivesHooks();
    // The level features' part in the outcome screens.
    RegisterWinStreakOutcomeHooks();
    RegisterChestDropOutcomeHooks();
    RegisterStreakAssistOutcomeHooks();
    RegisterNightmareOutcomeHooks();
    // The live-ops that count booster uses.
    RegisterThanksGivingBoosterHooks();
    // The tutorials' text box above the bottom banner.
    TutorialUIManager::fitAboveBanner = [](platform::GameObject& object, int yNoAds, int yWithAds) {
        // Adds a new component on each call, so it is meant for the first placement of an object;
        // later changes go through refitAboveBanner. Both heights are stored, the one without ads
        // and the one with ads, and the component can choose between them later.
        auto* fit = object.AddComponent<FitPositionWithAds>();
        fit->positionYWithNoAds = yNoAds;
        fit->positionYWithAds = yWithAds;
    };
    TutorialUIManager::refitAboveBanner = [](platform::GameObject& object) {
        // An object that never went through fitAboveBanner has no such component and is left where
        // it is.
        if (auto* fit = object.GetComponent<FitPositionWithAds>()) fit->UpdatePositionBarBottom();
    };
}

// A step added to LevelFlow belongs at the mirrored place here: the tutorial slots are filled last
// and so are emptied first.
void UnwireLevelFlow() {
    // An empty slot must be tested before it is called, since calling an empty function object
    // throws and calling a null pointer is undefined.
    TutorialUIManager::refitAboveBanner = nullptr;
    TutorialUIManager::fitAboveBanner = nullptr;
    UnregisterThanksGivingBoosterHooks();
    UnregisterNightmareOutcomeHooks();
    UnregisterStreakAssistOutcomeHooks();
    UnregisterChestDropOutcomeHooks();
    UnregisterWinStreakOutcomeHooks();
    UnregisterSeasonPassLivesHooks();
    UnregisterChristmasOutOfCoinHooks();
    UnregisterRotationOutOfCoinHooks();
    UnregisterOOCSOOCOutOfCoinHooks();
    UnregisterStarterPackOutOfCoinHooks();
    UnregisterChristmasRewardHandlers();
    UnregisterHalloweenRewardHandlers();
    UnregisterNightmareRewardHandlers();
    UnregisterCardRewardHandlers();
    UnregisterSeasonalRewardHandlers();
    UnregisterProfileRewardHandlers();
}

}  // namespace wiring
