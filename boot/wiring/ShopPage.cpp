#include "boot/wiring/Wiring.h"

#include "events/cards/CardConfig.h"
#include "events/cards/CardPurchaseSuccessHooks.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/MasterPassContinueBanner.h"
#include "events/streaks/season_pass/MasterPassShopEntries.h"
#include "framework/events/CommonHook.h"
#include "gameplay/level/PurchaseSuccessLevelHooks.h"
#include "home/widgets/PurchaseSuccessHomeHooks.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "shop/HomeShop.h"
#include "shop/HomeShopEntries.h"
#include "shop/deals/pick_your_poison/NightmareContinueBanner.h"
#include "shop/deals/purchase_bonus/PurchaseBonusShopEntries.h"
#include "shop/offers/card_packs/CardPackShopEntries.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/ChristmasShopEntries.h"
#include "shop/offers/level_kits/LevelKitContinueBanners.h"
#include "shop/offers/level_kits/LevelKitShopEntries.h"
#include "shop/offers/piggy_bank/PiggyBankShopEntries.h"
#include "shop/offers/rotation/RotationShopEntries.h"
#include "shop/presentation/PurchaseSuccessKitHooks.h"
#include "shop/presentation/PurchaseSuccessPopupSources.h"
#include "shop/special_deal/SpecialDealContinueBanner.h"
#include "shop/special_deal/SpecialDealPurchaseSuccessContinuation.h"
#include "shop/special_deal/SpecialDealShopEntries.h"
#include "shop/vip/NoAdsPurchaseSuccessContinuations.h"
#include "shop/vip/NoAdsVipPassShopEntries.h"

namespace wiring {

namespace {

constexpr const char* kExtraConditions = "extra_conditions";

platform::Ref<ResourcesBar> BuildShopCoinBar(platform::GameObject& pageRoot) {
    // The page is part of the home screen, which already keeps to the safe area.
    return ResourcesBar::BuildPopupCoinBar(pageRoot, false);
}

}  // namespace

void ShopPage() {
    HomeShop::coinBarBuilder = &BuildShopCoinBar;
    // The shop page's cards and groups in page order: the carousel's special-deal card first, then
    // the pack managers on the limited-offer group, then the VIP group.
    RegisterSpecialDealShopEntries();
    RegisterMasterPassShopEntries();
    RegisterChristmasShopEntries();
    RegisterRotationShopEntries();
    RegisterCardPackShopEntries();
    RegisterLevelKitShopEntries();
    RegisterPiggyBankShopEntries();
    RegisterPurchaseBonusShopEntries();
    RegisterNoAdsVipPassShopEntries();
    // The conditions registered through the common hook, between the Christmas bonus and the kits.
    LimitedOfferConditions().Add(
        kExtraConditions, [] { return CommonHook::Shop::ShouldShowLimitedOfferByExtraConditions(); }, 50);
    // The continue screen's feature banners (the carousel builds them in kind order).
    RegisterNightmareContinueBanner();
    RegisterLevelKitContinueBanners();
    RegisterSpecialDealContinueBanner();
    RegisterMasterPassContinueBanner();
    // What the purchase-success popup asks of the events: their tokens and the album's season.
    PurchaseSuccessPopupSources::answers = {
        [] { return TokenCollectionService::IsEventAvailable(); },
        [] { return ChristmasIapService::CanShowChristmasMinigame(); },
        [] { return HalloweenService::IsUnlockFeature(); },
        [](const CardConfigSO* cards) { return cards && cards->IsInEvent(); },
    };
    // The home-flow steps a closing purchase-success showing resumes (each moment keeps its order).
    RegisterNoAdsPurchaseSuccessContinuations();
    RegisterSpecialDealPurchaseSuccessContinuation();
    // The screens and the card album the popup's coins, keys and card packs go to.
    InstallPurchaseSuccessHomeHooks();
    InstallPurchaseSuccessLevelHooks();
    InstallCardPurchaseSuccessHooks();
    // The offers' lock buttons wait for the popup to close.
    InstallPurchaseSuccessKitHooks();
}

void UnwireShopPage() {
    UninstallPurchaseSuccessKitHooks();
    UninstallCardPurchaseSuccessHooks();
    UninstallPurchaseSuccessLevelHooks();
    UninstallPurchaseSuccessHomeHooks();
    UnregisterSpecialDealPurchaseSuccessContinuation();
    UnregisterNoAdsPurchaseSuccessContinuations();
    PurchaseSuccessPopupSources::answers = {};
    UnregisterMasterPassContinueBanner();
    UnregisterSpecialDealContinueBanner();
    UnregisterLevelKitContinueBanners();
    UnregisterNightmareContinueBanner();
    LimitedOfferConditions().Remove(kExtraConditions);
    UnregisterNoAdsVipPassShopEntries();
    UnregisterPurchaseBonusShopEntries();
    UnregisterPiggyBankShopEntries();
    UnregisterLevelKitShopEntries();
    UnregisterCardPackShopEntries();
    UnregisterRotationShopEntries();
    UnregisterChristmasShopEntries();
    UnregisterMasterPassShopEntries();
    UnregisterSpecialDealShopEntries();
    HomeShop::coinBarBuilder = nullptr;
}

}  // namespace wiring
