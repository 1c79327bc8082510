// The purchase routes by logic id and the purchase pipeline's hooks: each offer, deal and pass
// adds its route (the routes keep their numbers' order whatever the order of the calls here), and
// the layers above the pipeline answer what it asks around a purchase.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/wiring/Wiring.h"

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackReward.h"
#include "events/streaks/season_pass/IAPManagerPassRoute.h"
#include "gameplay/TempData.h"
#include "gameplay/level_data/UserScoringData.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Object.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/CardPackType.h"
#include "remote_config/UserSegmentData.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "shop/IAPItemView.h"
#include "shop/IAPPurchaseHooks.h"
#include "shop/NoAdsPopup.h"
#include "shop/offers/black_friday/BlackFridayPurchaseRoute.h"
#include "shop/offers/card_packs/CardGuaranteedPurchaseRoute.h"
#include "shop/offers/chain_offer/ChainOfferPurchaseHooks.h"
#include "shop/offers/christmas/ChristmasPurchaseRoute.h"
#include "shop/offers/dazzling_drop/DazzlingDropPurchaseRoute.h"
#include "shop/offers/halloween/HalloweenPurchaseRoute.h"
#include "shop/offers/level_kits/LevelKitPurchaseRoutes.h"
#include "shop/offers/piggy_bank/PiggyBankPurchaseRoute.h"
#include "shop/offers/recurring/RecurringPurchaseRoutes.h"
#include "shop/offers/rotation/RotationPurchaseRoute.h"
#include "shop/offers/seasonal/SeasonalPurchaseRoutes.h"
#include "shop/offers/secret_deal/SecretDealPurchaseRoute.h"
#include "shop/offers/starter_pack/StarterPackPurchaseRoute.h"
#include "shop/offers/womens_day/WomenDayPurchaseRoute.h"
#include "shop/presentation/IAPPurchaseFailedPopUp.h"
#include "shop/special_deal/SpecialDealPurchaseRoute.h"
#include "shop/vip/NoAdsVipPassPurchaseRoute.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// The key under which the reload step is added and later removed; both calls must use the same
// name for the removal to find it.
constexpr const char* kOwnedNoAdsStep = "IAPManager owned no-ads";

// What the layers above the pipeline answer.
void WireGameHooks() {
    // Like the hooks below, this looks up its objects when it is called, not at wiring, so they
    // need not exist yet while the boot is wiring.
    IAPPurchaseHooks::UpdateScoring = [] {
        if (auto* scoring = UserScoringData::Instance())
            scoring->SetIapPrivilege(UserSegmentData::LastestRevenueIAP());
    };
    // Turns the reward's type into the card album's own pack type and queues the packs to be
    // opened later, passing amount and reason on unchanged.
    IAPPurchaseHooks::GrantCardPack = [](Reward::Type pack, int32_t amount, const std::string& reason) {
        // For example, an amount of 3 with a reward type that maps to None is added as 3 gold
        // packs, so None never reaches CardConfig.
        const CardPackType type = ToCardPackType(pack);
        // Any other kind handed here has always counted as the gold pack.
        CardConfig::AddCardPackWaitOpen(type == CardPackType::None ? CardPackType::Gold : type, amount, reason, true,
                                        true);
    };
    // Only raises the flag; nothing in this wiring lowers it again.
    IAPPurchaseHooks::HoldCoinBar = [] { TempData::IsPauseUpdateCoinBar = true; };
    // Searches anew on each call, so no pointer to a home screen that has since been destroyed is
    // kept here.
    IAPPurchaseHooks::FindHomeScreen = [] { return platform::FindObjectOfType<HomeFrame>(); };
    // Works in two stages: calling the hook creates a recorder, and calling the function it
    // returns hands over the rewards recorded and lets the recorder go. Call the hook before the
    // granting starts and the returned function once, after it has ended.
    IAPPurchaseHooks::HearGrants = [] {
        auto recorder = std::make_shared<RewardUtils::GrantRecorder>();
        // The recorder sits in a shared pointer because std::function needs a copyable callable,
        // and the lambda is mutable so that it can reset its own pointer.
        return std::function<std::vector<Reward>()>([recorder]() mutable {
            // The list is copied out before the reset, which may destroy the recorder. After that
            // the captured pointer is null, so the same function object must not be called a
            // second time.
            std::vector<Reward> granted = recorder->Granted();
            recorder.reset();
            return granted;
        });
    };
    // Reading the override also uses it up, as the name of the call says, so ask once per purchase
    // and keep the answer.
    IAPPurchaseHooks::ConsumeCardPlacementOverride = [] {
        return TempData::ConsumeForceOverrideIAPCardPlacementFlag();
    };
    // Passes the value straight through, so the caller that blocks the reward popup with true also
    // has to release it with false.
    ButtonIAPSupport::BlockRewardPopUp = [](bool blocked) { TempData::IsBlockRewardPopUp = blocked; };
    // The result tells the caller whether the popup is up. On true, onHide has been handed to the
    // popup; on false it is dropped without being run, so the caller has to carry on by itself.
    ButtonIAPSupport::ShowPurchaseFailed = [](std::function<void()> onHide) {
        auto* popup = FrameManager::Instance()->Push<IAPPurchaseFailedPopUp>();
        if (!popup) return false;
        popup->SetOnHide(std::move(onHide));
        return true;
    };
    IAPItemView::FormatAmount = [](Reward::Type type, int32_t amount) {
        return RewardUtils::FormatAmount(type, amount);
    };
    // Closing the no-ads popup only raises a flag; the level sequence is not started from here.
    NoAdsPopup::OnClosed = [] { TempData::ShouldStartPlayLevelSequence = true; };
    // Answers false when there is no IAPManager, so a missing shop reads as a purchase not granted
    // again; otherwise the manager's own result is returned.
    CloudSyncService::RegrantPurchase = [](const std::string& productId, const std::string& transactionId) {
        return IAPManager::Instance && IAPManager::Instance->GrantAgainFromCatalogue(productId, transactionId);
    };
    // A record replaced within the run (an erased save, a restored cloud copy, another account's
    // sign-in) carries no-ads only as that record had it; the store still owns what the player
    // paid for, and no store start follows to give it back. After the player record's reload.
    CloudSyncService::ReloadSteps().Add(
        kOwnedNoAdsStep,
        [] {
            // A reload can run while no IAPManager exists; the step then does nothing and leaves
            // the record as it was loaded.
            if (IAPManager::Instance) IAPManager::Instance->ApplyOwnedNoAdsFromStore();
        },
        80);
}

// Empties each slot WireGameHooks filled and does not bring back what a slot held before. A hook
// added there needs its line here, or it goes on answering after the unwiring.
void UnwireGameHooks() {
    IAPPurchaseHooks::UpdateScoring = nullptr;
    IAPPurchaseHooks::GrantCardPack = nullptr;
    IAPPurchaseHooks::HoldCoinBar = nullptr;
    IAPPurchaseHooks::FindHomeScreen = nullptr;
    IAPPurchaseHooks::HearGrants = nullptr;
    IAPPurchaseHooks::ConsumeCardPlacementOverride = nullptr;
    ButtonIAPSupport::BlockRewardPopUp = nullptr;
    ButtonIAPSupport::ShowPurchaseFailed = nullptr;
    IAPItemView::FormatAmount = nullptr;
    NoAdsPopup::OnClosed = nullptr;
    CloudSyncService::RegrantPurchase = nullptr;
    // The reload steps are a list shared with others, so this one is taken out by name and the
    // rest stay.
    CloudSyncService::ReloadSteps().Remove(kOwnedNoAdsStep);
}

}  // namespace

namespace wiring {

// The game hooks go in before the first route, so a route is never registered while the pipeline's
// questions are still unanswered. No flag guards against a second call.
void PurchaseRoutes() {
    WireGameHooks();
    RegisterChainOfferPurchaseHooks();
    RegisterHalloweenPurchaseRoute();
    RegisterPassPurchaseRoute();
    RegisterBlackFridayPurchaseRoute();
    RegisterChristmasPurchaseRoute();
    RegisterPiggyBankPurchaseRoute();
    RegisterDazzlingDropPurchaseRoute();
    RegisterSeasonalPurchaseRoutes();
    RegisterStarterPackPurchaseRoute();
    RegisterSpecialDealPurchaseRoute();
    RegisterWomenDayPurchaseRoute();
    RegisterRotationPurchaseRoute();
    RegisterCardGuaranteedPurchaseRoute();
    RegisterRecurringPurchaseRoutes();
    RegisterLevelKitPurchaseRoutes();
    RegisterSecretDealPurchaseRoute();
    RegisterNoAdsVipPassPurchaseRoute();
}

// Exact reverse of PurchaseRoutes: the routes go first and the game hooks last, so the hooks stay
// in place for as long as a route is registered.
void UnwirePurchaseRoutes() {
    UnregisterNoAdsVipPassPurchaseRoute();
    UnregisterSecretDealPurchaseRoute();
    UnregisterLevelKitPurchaseRoutes();
    UnregisterRecurringPurchaseRoutes();
    UnregisterCardGuaranteedPurchaseRoute();
    UnregisterRotationPurchaseRoute();
    UnregisterWomenDayPurchaseRoute();
    UnregisterSpecialDealPurchaseRoute();
    UnregisterStarterPackPurchaseRoute();
    UnregisterSeasonalPurchaseRoutes();
    UnregisterDazzlingDropPurchaseRoute();
    UnregisterPiggyBankPurchaseRoute();
    UnregisterChristmasPurchaseRoute();
    UnregisterBlackFridayPurchaseRoute();
    UnregisterPassPurchaseRoute();
    UnregisterHalloweenPurchaseRoute();
    UnregisterChainOfferPurchaseHooks();
    UnwireGameHooks();
}

}  // namespace wiring
