#pragma once
// The chain offer on the home screen: its button in the left column (with the sale mark of a paid
// stage and the notice dot of a free one), its join and its cycle on a home entry, the button's
// refreshes (the show, a claimed stage on the hub, the event's expiry), its tap, the popup it
// opens by itself when the player reaches home, and the leftover free stages of an ended chain.
#include <cstdint>

#include "home/screen/HomeEntries.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/BigRewardType.h"

class ChainOfferConfig;

// The entry's calls to the chain's service.
class ChainOfferHomeOps : public HomeEntrySeam<ChainOfferHomeOps> {
  public:
    virtual void ChainOfferInitPayload();
    // Whether a chain runs (clears the last chain-popup date when the joined cycle finished by time).
    virtual bool ChainOfferCheckChainRunningNoRule();
    // The chain's current stage (ChainOfferService.GetPayLoad().currentStage).
    virtual int32_t ChainOfferCurrentStage();
    virtual UserSegmentTier ChainOfferGetPendingRewardTier();
    virtual void ChainOfferClearPendingRewardTier();
    // Pushes the chain-offer popup; false when none was shown.
    virtual bool ChainOfferShowChainOffer();
    // Whether the chain has any stage to show (ChainOfferService.HasStages).
    virtual bool ChainOfferHasStages();
    // The endless-offer configuration for option 1, else the chain-offer configuration; none
    // without one.
    virtual ChainOfferConfig* ChainOfferGetConfig(int32_t option);
    virtual BigRewardType ChainOfferGetChainOfferTypeReward(int32_t option);
};

void RegisterChainOfferHomeEntries();
void UnregisterChainOfferHomeEntries();

// From level 25 while the joined cycle runs; with the piggy bank on, the two share the weeks (see
// the .cpp); never for a chain without stages.
void CheckShowChainOfferButton(HomeFrame& frame);
// The marks of the current stage: the sale mark for a paid one (or none known), the dot for a
// free one.
void RefreshChainOfferButton(HomeFrame& frame);
// The chain-offer popup (at most once a day) or the leftover free rewards of an ended chain; true
// when something was shown.
bool CheckOpenChainOfferPopup(HomeFrame& frame);
