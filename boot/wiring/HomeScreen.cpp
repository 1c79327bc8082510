/*
 * Connects the home screen to the deals, offers and live-ops events that appear on it, so that the
 * calls naming each feature sit in this one place. HomeScreen calls one registration function per
 * feature, and UnwireHomeScreen calls the matching removal for each. Both share one file-level
 * flag, so wiring and unwiring take turns and a repeated call of either returns at once. The
 * functions hold no other state here: what a registration adds is kept by the feature or by
 * whatever it registers with.
 */
#include "boot/wiring/Wiring.h"

#include "events/cards/CardHomeEntries.h"
#include "events/cards/chest_drop/ui/ChestDropHomeEntries.h"
#include "events/cards/stamp_card/ui/StampCardUiWiring.h"
#include "events/seasonal/AnniversaryHomeEntries.h"
#include "events/seasonal/ThanksGivingHomeEntries.h"
#include "events/seasonal/TokenCollectionHomeEntries.h"
#include "events/seasonal/UmbrellaHomeEntries.h"
#include "events/streaks/season_pass/HalloweenHomeEntries.h"
#include "events/streaks/season_pass/MasterPassHomeEntries.h"
#include "events/streaks/win_streak/WinStreakHomeEntries.h"
#include "events/nightmare/ui/NightmareHomeEntries.h"
#include "events/swamp_quest/ui/SwampQuestHomeEntries.h"
#include "shop/deals/anniversary/Anniversary1Plus2HomeEntries.h"
#include "shop/deals/card_treasures/BirthdayIap2HomeEntries.h"
#include "shop/deals/pick_your_poison/NightmareIapHomeEntries.h"
#include "shop/deals/purchase_bonus/PurchaseBonusHomeEntries.h"
#include "shop/offers/card_packs/CardPackHomeEntries.h"
#include "shop/offers/chain_offer/ChainOfferHomeEntries.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "shop/offers/halloween/HalloweenIapHomeHooks.h"
#include "shop/offers/dazzling_drop/DazzlingDropHomeEntries.h"
#include "shop/offers/level_kits/HardLevelKitHomeEntries.h"
#include "shop/offers/out_of_coins/SOOCHomeEntries.h"
#include "shop/offers/piggy_bank/PiggyBankHomeEntries.h"
#include "shop/offers/recurring/RecurringOfferHomeEntries.h"
#include "shop/offers/rotation/RotationHomeEntries.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "shop/offers/secret_deal/SecretDealHomeEntries.h"
#include "shop/offers/starter_pack/StarterPackHomeEntries.h"
#include "shop/offers/womens_day/WomenDayHomeEntries.h"
#include "shop/vip/NoAdsVipPassHomeEntries.h"

namespace {
// Tests wire the home screen by hand as well as through the boot; the second call does nothing.
bool wired = false;
}  // namespace

namespace wiring {

// Runs in three blocks: deals and offers, then timed and seasonal offers, then live-ops events. A
// feature added here needs its removal in UnwireHomeScreen too, or its registration stays behind
// after unwiring and runs a second time at the next wiring.
void HomeScreen() {
    if (wired) return;
    // Set before the first registration, so a call that came back in here during the registrations
    // would return at the check above.
    wired = true;
    RegisterDazzlingDropHomeEntries();
    RegisterHardLevelKitHomeEntries();
    RegisterSOOCHomeEntries();
    RegisterNoAdsVipPassHomeEntries();
    RegisterPurchaseBonusHomeEntries();
    RegisterBirthdayIap2HomeEntries();
    RegisterAnniversary1Plus2HomeEntries();
    RegisterNightmareIapHomeEntries();
    RegisterSecretDealHomeEntries();

    // Timed and seasonal offers
    RegisterChainOfferHomeEntries();
    RegisterPiggyBankHomeEntries();
    RegisterStarterPackHomeEntries();
    RegisterRecurringOfferHomeEntries();
    RegisterSeasonalOfferHomeEntries();
    RegisterWomenDayHomeEntries();
    RegisterRotationHomeEntries();
    RegisterCardPackHomeEntries();
    RegisterChristmasHomeEntries();
    RegisterHalloweenIapHomeHooks();

    // Live-ops events
    RegisterCardHomeEntries();
    RegisterChestDropHomeEntries();
    RegisterStampCardHomeEntries();
    RegisterThanksGivingHomeEntries();
    RegisterUmbrellaHomeEntries();
    RegisterAnniversaryHomeEntries();
    RegisterWinStreakHomeEntries();
    RegisterHalloweenHomeEntries();
    RegisterTokenCollectionHomeEntries();
    RegisterMasterPassHomeEntries();
    RegisterSwampQuestHomeEntries();
    RegisterNightmareHomeEntries();
}

// Takes the blocks down in the opposite order, events first and the first-registered deals last.
// Called without a wiring before it, it does nothing, so no removal runs for entries that were not
// added from here.
void UnwireHomeScreen() {
    if (!wired) return;
    // Clearing the flag lets a later HomeScreen call register everything again, for example when
    // tests wire, unwire and wire once more.
    wired = false;
    // Live-ops events
    UnregisterSwampQuestHomeEntries();
    // The swamp quest and nightmare pair goes in the order it was registered; the other removals
    // mirror their registrations in reverse.
    UnregisterNightmareHomeEntries();
    UnregisterMasterPassHomeEntries();
    UnregisterTokenCollectionHomeEntries();
    UnregisterHalloweenHomeEntries();
    UnregisterWinStreakHomeEntries();
    UnregisterAnniversaryHomeEntries();
    UnregisterUmbrellaHomeEntries();
    UnregisterThanksGivingHomeEntries();
    UnregisterStampCardHomeEntries();
    UnregisterChestDropHomeEntries();
    UnregisterCardHomeEntries();

    // Timed and seasonal offers
    UnregisterHalloweenIapHomeHooks();
    UnregisterChristmasHomeEntries();
    UnregisterCardPackHomeEntries();
    UnregisterRotationHomeEntries();
    UnregisterWomenDayHomeEntries();
    UnregisterSeasonalOfferHomeEntries();
    UnregisterRecurringOfferHomeEntries();
    UnregisterStarterPackHomeEntries();
    UnregisterPiggyBankHomeEntries();
    UnregisterChainOfferHomeEntries();

    // The block HomeScreen registers first, from the secret deal back to the dazzling drop.
    UnregisterSecretDealHomeEntries();
    UnregisterNightmareIapHomeEntries();
    UnregisterAnniversary1Plus2HomeEntries();
    UnregisterBirthdayIap2HomeEntries();
    UnregisterPurchaseBonusHomeEntries();
    UnregisterNoAdsVipPassHomeEntries();
    UnregisterSOOCHomeEntries();
    UnregisterHardLevelKitHomeEntries();
    UnregisterDazzlingDropHomeEntries();
}

}  // namespace wiring
