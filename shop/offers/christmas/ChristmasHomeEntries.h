#pragma once
// The Christmas offers on the home screen: the bonus offer's button with its countdown, the
// wishlist's and the endless offer's buttons with their dots in the left column, their joins and
// the starts of their sessions (with the mini-game's) on a home entry, the end-of-session checks
// of the show, their refreshes (the show, the hub's purchase, wishlist and endless-popup news),
// the wishlist's stamps when no flow step runs, and their taps; each answers for its session
// payload.
#include <cstdint>
#include <functional>

#include "home/screen/HomeEntries.h"

// The entries' calls to the Christmas services (their switches are fixed off in the game; the
// defaults forward to the real services).
class ChristmasHomeOps : public HomeEntrySeam<ChristmasHomeOps> {
  public:
    virtual bool IsChristmasIapEndless();
    virtual bool IsChristmasIapWishList();
    virtual bool IsChristmasIapBonus();
    virtual bool IsChristmasMinigame();
    // The wishlist's stamp popup to play on an idle home, if any.
    virtual std::function<void()> ChristmasShowWishlistPopup();
    virtual void ChristmasIapBonusInitPayload();
    virtual void ChristmasIapWishListInitPayload();
    virtual void ChristmasIapEndlessInitPayload();
    virtual void ChristmasMinigameInitPayload();
    // The bonus offer may open (CanOpenChristmasIapBonus of the stored payload) / its clock test.
    virtual bool ChristmasCanOpenIapBonus();
    virtual bool ChristmasIapBonusIsValidLoginTime();
    // The wishlist may show (CanShowChristmasIapWishlist) / its chest is claimable / its clock test.
    virtual bool ChristmasCanShowWishlist();
    virtual bool ChristmasWishlistCanClaimReward();
    virtual bool ChristmasWishlistIsValidLoginTime();
    // The endless offer's payload, its stage against the ladder, whether the next stage is free,
    // and its clock test.
    virtual bool ChristmasEndlessHasPayload();
    virtual int32_t ChristmasEndlessCurrentStage();
    virtual int32_t ChristmasEndlessStageCount();
    virtual bool ChristmasEndlessNextStageIsFree();
    virtual bool ChristmasEndlessIsValidLoginTime();
};

void RegisterChristmasHomeEntries();
void UnregisterChristmasHomeEntries();

// All three buttons: the bonus offer's, then the wishlist's and the endless offer's.
void CheckShowButtonChristmas(HomeFrame& frame);
void CheckShowButtonChristmasIapWishlist(HomeFrame& frame);
// From level 20 while the joined cycle is active and a stage is left; the dot on a free stage.
void CheckShowChristmasEndlessButton(HomeFrame& frame);
// The endless and wishlist sessions' ends, then the bonus offer's, then the buttons.
void CheckChristmasEndSession(HomeFrame& frame);
// The bonus offer walks down its packages (or ends) and its button and countdown follow.
void CheckChristmasIapBonusEndSession(HomeFrame& frame);
// The mini-game ends by time once no pickaxe is left; then its start is tried again.
void CheckChristmasMinigameEndSession(HomeFrame& frame);
void OnClickChristmasIapBonus(HomeFrame& frame);
void OnClickChristmasIapWishlist();
void OnClickChristmasIapEndless();
