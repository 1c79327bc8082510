/*
 * Pairs each public event with a raise function that forwards its argument and does nothing else:
 * no check, no stored state, no guard. Coin, heart and star changes carry their numbers; many
 * others carry an empty record, so their listeners must read the new state from its owner. The
 * purchase bonus differs, because its record travels by reference and collects work from the
 * listeners on the way. The events are independent lists, so raising one does not raise a related
 * one.
 */
#pragma once
// The static hub of game-wide change notifications. Data mutators (chiefly the player record),
// the purchase manager and a few popups raise its events synchronously right after a change;
// bars, buttons, popups and feature services listen to refresh themselves.
//
// Each event is a list of callbacks: Add appends (twice added runs twice), Remove takes out the
// last equal entry. Registration is safe from any thread (each change swaps in a new list by
// compare-and-swap, so none is lost); a raise calls the list as it was when the raise began, in
// the order added. There is no guard: a callback that throws stops the raise and the exception
// reaches the raiser.
#include <cstdint>
#include <string>

#include "framework/events/IapLogicId.h"
#include "framework/events/LevelModeType.h"
#include "platform/bus/Event.h"

// The three values are stored as given and not compared with each other, so the raiser must pass a
// consistent set.
struct ChangeCoinArgs {
    bool IsAddition = false;
    int32_t CurrentCoin = 0;
    int32_t DeltaCoin = 0;
    // Declared because the constructor below suppresses the implicit one; it leaves false, 0, 0.
    ChangeCoinArgs() = default;
    // The current amount comes before the change, and both are int32_t, so swapped arguments still
    // compile. ChangeCoinArgs(true, 150, 50) stores CurrentCoin 150 and DeltaCoin 50.
    ChangeCoinArgs(bool isAddition, int32_t currentCoin, int32_t deltaCoin)
        : IsAddition(isAddition), CurrentCoin(currentCoin), DeltaCoin(deltaCoin) {}
};

// Same shape as the coin record but a type of its own, so a coin record cannot be raised on the
// heart event by mistake.
struct ChangeHeartArgs {
    bool IsAddition = false;
    int32_t CurrentHeart = 0;
    int32_t DeltaHeart = 0;
    ChangeHeartArgs() = default;
    ChangeHeartArgs(bool isAddition, int32_t currentHeart, int32_t deltaHeart)
        : IsAddition(isAddition), CurrentHeart(currentHeart), DeltaHeart(deltaHeart) {}
};

struct ChangeStarArgs {
    bool IsAddition = false;
    int32_t CurrentStar = 0;
    int32_t DeltaStar = 0;
    ChangeStarArgs() = default;
    ChangeStarArgs(bool isAddition, int32_t currentStar, int32_t deltaStar)
        : IsAddition(isAddition), CurrentStar(currentStar), DeltaStar(deltaStar) {}
};

// Passed by reference: listeners add to OnFinishAll the work that must run once the purchase
// presentation has finished; the purchase manager invokes it after its success presentation.
struct PurchasedIapBonusArgs {
    // Callbacks added here run after the listener that added them has returned, so they must not
    // capture its local variables by reference.
    platform::Event<> OnFinishAll;
    std::string ProductId;
    ::IapLogicId IapLogicId{};
};

// Records without fields: the event itself carries the news.
struct ReloadBanner {};
// A separate type for each event keeps their signatures apart, and a field can be added later
// without changing the signature of the raise function.
struct ChangeBoosterArgs {};
struct RemoveAdsArgs {};
struct NoAdsTimeChangedArgs {};
struct ChangeInfiHeartArgs {};
struct FailOfferArgs {};
struct SpecialDealArgs {};
struct MasterPassArgs {};
struct CollectDailyArgs {};
struct ClaimChainOfferArgs {};
struct FinishCoinOffersArgs {};
struct ChangeProfileArgs {};
struct ChangeNameArgs {};
struct ChangeThanksGivingArgs {};
struct CheckShowButtonWishlistArgs {};
// Neither this record nor its unblock partner carries a count or an owner, so a listener that must
// cope with overlapping blocks has to count them itself.
struct HomeBlockInputArgs {};
struct HomeUnblockInputArgs {};
struct ChangeWinterTrinketsArgs {};
struct CloseChristmasEndlessPopupArgs {};
struct ChangePiggyBankArgs {};
struct ChangeAddBoxBonusTimeArgs {};
struct ChangeDoubleKeyTimeArgs {};
struct PurchaseHardLevelKitArgs {};
struct PurchaseSuperHardLevelKitArgs {};
struct ChangeWomenDay {};
struct ChangeRecurring1Plus1Args {};

// All members are static, so no instance is needed; inline gives the whole program one copy of
// each list without a definition in a source file.
class GameConst {
  public:
    // A raise works on the list it started with. If A and B are registered and A removes B during
    // a raise, B still runs this time; a callback added meanwhile waits for the next raise.
    static inline platform::AtomicEvent<ChangeCoinArgs> OnChangeCoin;
    // Separate from the win list in CommonHook: raising one does not reach callbacks registered on
    // the other.
    static inline platform::AtomicEvent<LevelModeType> OnWinLevel;
    static inline platform::AtomicEvent<ChangeHeartArgs> OnChangeHeart;
    static inline platform::AtomicEvent<ReloadBanner> OnReloadBanner;
    static inline platform::AtomicEvent<ChangeBoosterArgs> OnChangeBooster;
    static inline platform::AtomicEvent<RemoveAdsArgs> OnRemoveAds;
    // Not raised by OnRemoveAds or the other way round, so a listener that depends on both must
    // register on both.
    static inline platform::AtomicEvent<NoAdsTimeChangedArgs> OnNoAdsTimeChanged;
    // The payload is one bare number, without the direction flag and delta that coins, hearts and
    // stars carry.
    static inline platform::AtomicEvent<int32_t> OnRvTicketChanged;
    // A listener that shows both hearts and this state needs OnChangeHeart as well.
    static inline platform::AtomicEvent<ChangeInfiHeartArgs> OnChangeInfiHeart;
    static inline platform::AtomicEvent<FailOfferArgs> OnBuyFailOffer;
    static inline platform::AtomicEvent<SpecialDealArgs> OnBuySpecialDeal;
    static inline platform::AtomicEvent<MasterPassArgs> OnBuyMasterPass;
    static inline platform::AtomicEvent<CollectDailyArgs> OnCollectDaily;
    static inline platform::AtomicEvent<ClaimChainOfferArgs> OnClaimChainOffer;
    static inline platform::AtomicEvent<FinishCoinOffersArgs> OnFinishCoinOffers;
    static inline platform::AtomicEvent<ChangeProfileArgs> OnChangeProfile;
    static inline platform::AtomicEvent<ChangeNameArgs> OnChangeName;
    static inline platform::AtomicEvent<ChangeThanksGivingArgs> OnChangeThanksGiving;
    // The reference in the type makes all listeners work on one record, so later ones see what
    // earlier ones added or changed.
    static inline platform::AtomicEvent<PurchasedIapBonusArgs&> OnPurchasedIapBonus;
    static inline platform::AtomicEvent<CheckShowButtonWishlistArgs> OnCheckShowButtonWishlist;
    static inline platform::AtomicEvent<HomeBlockInputArgs> OnHomeBlockInput;
    static inline platform::AtomicEvent<HomeUnblockInputArgs> OnHomeUnblockInput;
    static inline platform::AtomicEvent<ChangeWinterTrinketsArgs> OnChangeWinterTrinkets;
    static inline platform::AtomicEvent<CloseChristmasEndlessPopupArgs> OnCloseChristmasEndlessPopup;
    static inline platform::AtomicEvent<ChangePiggyBankArgs> OnChangePiggyBank;
    static inline platform::AtomicEvent<ChangeAddBoxBonusTimeArgs> OnChangeAddBoxBonusTime;
    static inline platform::AtomicEvent<ChangeDoubleKeyTimeArgs> OnChangeDoubleKeyTime;
    static inline platform::AtomicEvent<PurchaseHardLevelKitArgs> OnPurchaseHardLevelKit;
    static inline platform::AtomicEvent<PurchaseSuperHardLevelKitArgs> OnPurchaseSuperHardLevelKit;
    static inline platform::AtomicEvent<ChangeWomenDay> OnChangeWomenDay;
    static inline platform::AtomicEvent<ChangeRecurring1Plus1Args> OnChangeRecurring1Plus1;
    static inline platform::AtomicEvent<ChangeStarArgs> OnChangeStar;
    static inline platform::AtomicEvent<> OnClickHomeBarButton;

    // A callback that changes coins again nests a second raise inside the first. If the first
    // carries 150 and listener A brings coins to 120 and raises that, listener B, registered after
    // A, gets 120 first and then 150 when the outer raise goes on.
    static void InvokeChangeCoin(ChangeCoinArgs args) { OnChangeCoin.Invoke(args); }
    static void InvokeWinLevel(LevelModeType args) { OnWinLevel.Invoke(args); }
    static void InvokeChangeHeart(ChangeHeartArgs args) { OnChangeHeart.Invoke(args); }
    // The empty records can be passed as {}, as in InvokeReloadBanner({}).
    static void InvokeReloadBanner(ReloadBanner args) { OnReloadBanner.Invoke(args); }
    static void InvokeChangeBooster(ChangeBoosterArgs args) { OnChangeBooster.Invoke(args); }
    static void InvokeRemoveAds(RemoveAdsArgs args) { OnRemoveAds.Invoke(args); }
    static void InvokeNoAdsTimeChanged(NoAdsTimeChangedArgs args) { OnNoAdsTimeChanged.Invoke(args); }
    static void InvokeRvTicketChanged(int32_t args) { OnRvTicketChanged.Invoke(args); }
    static void InvokeChangeInfiHeart(ChangeInfiHeartArgs args) { OnChangeInfiHeart.Invoke(args); }
    static void InvokeBuyFailOffer(FailOfferArgs args) { OnBuyFailOffer.Invoke(args); }
    static void InvokeBuySpecialDeal(SpecialDealArgs args) { OnBuySpecialDeal.Invoke(args); }
    static void InvokeBuyMasterPass(MasterPassArgs args) { OnBuyMasterPass.Invoke(args); }
    static void InvokeCollectDaily(CollectDailyArgs args) { OnCollectDaily.Invoke(args); }
    static void InvokeClaimChainOffer(ClaimChainOfferArgs args) { OnClaimChainOffer.Invoke(args); }
    static void InvokeFinishCoinOffers(FinishCoinOffersArgs args) { OnFinishCoinOffers.Invoke(args); }
    static void InvokeChangeProfile(ChangeProfileArgs args) { OnChangeProfile.Invoke(args); }
    static void InvokeChangeName(ChangeNameArgs args) { OnChangeName.Invoke(args); }
    static void InvokeChangeThanksGiving(ChangeThanksGivingArgs args) { OnChangeThanksGiving.Invoke(args); }
    // Needs a named record, since a temporary does not bind to this reference. It does not run
    // OnFinishAll: the caller keeps the record alive and invokes that itself once the presentation
    // is over.
    static void InvokePurchasedIapBonus(PurchasedIapBonusArgs& args) { OnPurchasedIapBonus.Invoke(args); }
    static void InvokeCheckShowButtonWishlist(CheckShowButtonWishlistArgs args) {
        OnCheckShowButtonWishlist.Invoke(args);
    }
    // Nothing here remembers that input was blocked, so the raiser must reach the matching unblock
    // on every path, early returns and exceptions included.
    static void InvokeHomeBlockInput(HomeBlockInputArgs args) { OnHomeBlockInput.Invoke(args); }
    static void InvokeHomeUnblockInput(HomeUnblockInputArgs args) { OnHomeUnblockInput.Invoke(args); }
    static void InvokeChangeWinterTrinkets(ChangeWinterTrinketsArgs args) {
        OnChangeWinterTrinkets.Invoke(args);
    }
    static void InvokeCloseChristmasEndlessPopup(CloseChristmasEndlessPopupArgs args) {
        OnCloseChristmasEndlessPopup.Invoke(args);
    }
    static void InvokeChangePiggyBank(ChangePiggyBankArgs args) { OnChangePiggyBank.Invoke(args); }
    static void InvokeChangeAddBoxBonusTime(ChangeAddBoxBonusTimeArgs args) {
        OnChangeAddBoxBonusTime.Invoke(args);
    }
    static void InvokeChangeDoubleKeyTime(ChangeDoubleKeyTimeArgs args) {
        OnChangeDoubleKeyTime.Invoke(args);
    }
    static void InvokePurchaseHardLevelKit(PurchaseHardLevelKitArgs args) {
        OnPurchaseHardLevelKit.Invoke(args);
    }
    static void InvokePurchaseSuperHardLevelKit(PurchaseSuperHardLevelKitArgs args) {
        OnPurchaseSuperHardLevelKit.Invoke(args);
    }
    static void InvokeChangeWomenDay(ChangeWomenDay args) { OnChangeWomenDay.Invoke(args); }
    static void InvokeChangeRecurring1Plus1(ChangeRecurring1Plus1Args args) {
        OnChangeRecurring1Plus1.Invoke(args);
    }
    static void InvokeChangeStar(ChangeStarArgs args) { OnChangeStar.Invoke(args); }
    // Passes no argument, so listeners learn of the click but not which button it was.
    static void InvokeClickHomeBarButton() { OnClickHomeBarButton.Invoke(); }
};
