// The home-flow step types: each feature registers its own step classes under the names the
// shipped flow profile lists, in the order the flow's steps were first listed (the season pass's
// end step, home's own prompts, then the offers and deals). The flow asks the registry by name and
// knows no feature. Then the hooks home's widgets, profile and settings ask of the features.
#include <algorithm>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "events/cards/CardAlbumHomeHooks.h"
#include "events/cards/CardAlbumStepSO.h"
#include "events/cards/ui/CardRewardScreenHooks.h"
#include "events/cards/card_rush/CardRushHomeFlowSteps.h"
#include "events/cards/chest_drop/ui/ChestDropHomeFlowSteps.h"
#include "events/cards/stamp_card/StampCardStepSO.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "events/nightmare/DizivUdedaruveHomeFlowSteps.h"
#include "events/nightmare/NightmareHomeHooks.h"
#include "events/seasonal/anniversary/AnniversaryEventHomeFlowSteps.h"
#include "events/seasonal/ThanksGivingHomeFlowSteps.h"
#include "events/seasonal/umbrella/UmbrellaHomeFlowSteps.h"
#include "events/seasonal/TokenCollectionStepSO.h"
#include "events/seasonal/welcome_back/WelcomeBackHomeFlowSteps.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsHomeFlowSteps.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/SeasonPassHomeFlowSteps.h"
#include "events/streaks/season_pass/SeasonPassHomeHooks.h"
#include "events/streaks/streak_assist/StreakAssistHomeHooks.h"
#include "events/streaks/win_streak/WinStreakHomeFlowSteps.h"
#include "events/swamp_quest/ui/SwampQuestHomeFlowSteps.h"
#include "home/HomeFeatureHooks.h"
#include "home/widgets/LevelHomeNightmare.h"
#include "home/flow/HomeFlowSteps.h"
#include "home/flow/UtilitySteps.h"
#include "notifications/NotificationsHomeFlowSteps.h"
#include "shop/deals/anniversary/AnniversaryHomeFlowSteps.h"
#include "shop/deals/anniversary/AnniversaryHomeHooks.h"
#include "shop/deals/card_treasures/CardTreasuresHomeFlowSteps.h"
#include "shop/deals/pick_your_poison/PickYourPoisonHomeFlowSteps.h"
#include "shop/deals/pick_your_poison/PickYourPoisonHomeHooks.h"
#include "shop/deals/purchase_bonus/PurchaseBonusHomeFlowSteps.h"
#include "shop/deals/purchase_bonus/PurchaseBonusHomeHooks.h"
#include "shop/offers/black_friday/BlackFridayHomeFlowSteps.h"
#include "shop/offers/card_packs/CardPacksHomeFlowSteps.h"
#include "shop/offers/chain_offer/ChainOfferHomeFlowSteps.h"
#include "shop/offers/christmas/ChristmasHomeFlowSteps.h"
#include "shop/offers/dazzling_drop/DazzlingDropHomeFlowSteps.h"
#include "shop/offers/halloween/HalloweenIapHomeFlowSteps.h"
#include "shop/offers/level_kits/LevelKitsHomeFlowSteps.h"
#include "shop/offers/piggy_bank/PiggyBankHomeFlowSteps.h"
#include "shop/offers/recurring/RecurringHomeFlowSteps.h"
#include "shop/offers/rotation/RotationHomeFlowSteps.h"
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizeHomeFlowSteps.h"
#include "shop/offers/seasonal/SeasonalOffersHomeFlowSteps.h"
#include "shop/offers/secret_deal/SecretDealHomeFlowSteps.h"
#include "shop/special_deal/SpecialDealHomeFlowSteps.h"
#include "shop/offers/starter_pack/StarterPackHomeFlowSteps.h"
#include "shop/offers/womens_day/WomenDayHomeFlowSteps.h"
#include "shop/vip/NoAdsHomeFlowSteps.h"

namespace wiring {

namespace {
// A second wiring before the unwiring does nothing (the hooks' lists would run twice).
bool wired = false;
// The names this wiring added, so the unwiring removes those and no test's own.
std::vector<std::string>& Wired() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

void HomeFlow() {
    if (wired) return;
    wired = true;
    const std::vector<std::string> before = HomeFlowSteps::Names();
    RegisterSeasonPassHomeFlowSteps();
    RegisterHalloweenIapHomeFlowSteps();
    RegisterWinStreakHomeFlowSteps();
    RegisterUtilityHomeFlowSteps();
    RegisterNotificationsHomeFlowSteps();
    RegisterWelcomeBackHomeFlowSteps();
    RegisterThanksGivingHomeFlowSteps();
    RegisterUmbrellaHomeFlowSteps();
    RegisterNoAdsHomeFlowSteps();
    RegisterLevelKitsHomeFlowSteps();
    RegisterWomenDayHomeFlowSteps();
    RegisterSeasonalOffersHomeFlowSteps();
    RegisterStarterPackHomeFlowSteps();
    RegisterSecretDealHomeFlowSteps();
    RegisterPurchaseBonusHomeFlowSteps();
    RegisterCardTreasuresHomeFlowSteps();
    RegisterAnniversaryHomeFlowSteps();
    RegisterAnniversaryEventHomeFlowSteps();
    RegisterTokenCollectionHomeFlowSteps();
    RegisterPickYourPoisonHomeFlowSteps();
    RegisterRecurringHomeFlowSteps();
    RegisterRotationHomeFlowSteps();
    RegisterChainOfferHomeFlowSteps();
    RegisterPiggyBankHomeFlowSteps();
    RegisterSpecialDealHomeFlowSteps();
    RegisterBlackFridayHomeFlowSteps();
    RegisterCardRushHomeFlowSteps();
    RegisterSamePriceBiggerPrizeHomeFlowSteps();
    RegisterDazzlingDropHomeFlowSteps();
    RegisterChristmasHomeFlowSteps();
    RegisterWinterTrinketsHomeFlowSteps();
    RegisterCardPacksHomeFlowSteps();
    RegisterChestDropHomeFlowSteps();
    RegisterStampCardHomeFlowSteps();
    RegisterCardAlbumHomeFlowSteps();
    RegisterSwampQuestHomeFlowSteps();
    RegisterNightmareHomeFlowSteps();
    for (const std::string& name : HomeFlowSteps::Names())
        if (std::find(before.begin(), before.end(), name) == before.end()) Wired().push_back(name);

    // The anniversary's work on the way back to the home tab goes before the card album's.
    RegisterPurchaseBonusHomeHooks();
    RegisterAnniversaryHomeHooks();
    RegisterCardAlbumHomeHooks();
    RegisterCardRewardScreenHooks();
    RegisterSeasonPassHomeHooks();
    RegisterNightmareHomeHooks();
    RegisterPickYourPoisonHomeHooks();
    RegisterStreakAssistHomeHooks();
    // The season pass's popup is a reward source the stamp card waits for before it shows.
    StampCardPopupFlow::AddRewardSourceFrame(
        [](const FrameBase& frame) { return dynamic_cast<const MasterPassPopup*>(&frame) != nullptr; });
}

void UnwireHomeFlow() {
    if (!wired) return;
    wired = false;
    for (const std::string& name : Wired()) HomeFlowSteps::Unregister(name);
    Wired().clear();
    HomeFeatureHooks::Clear();
    UnregisterCardRewardScreenHooks();
    UnregisterStampCardHomeFlowSteps();
    StampCardPopupFlow::ClearRewardSourceFrames();
    LevelHomeNightmare::InstallDefault(nullptr);
}

}  // namespace wiring
