#pragma once
// The claim chain the home screen waits for: pending rewards presented one after another (the card
// album's packs, stamp-card steps and album rewards). The card feature's configuration asset is
// one, and its home entry hands it to the screen when the template is built (HomeFrame::cardConfig);
// the screen only starts the chain, follows its claims and waits for its end.
//
// Main thread only.
#include "platform/bus/Event.h"
#include "platform/engine/ScriptableObject.h"

class HomeClaimChain : public platform::ScriptableObject {
  public:
    // Whether the chain's event (an album season) runs now.
    virtual bool IsInEvent() const = 0;
    // Unless the chain runs, presents the next pending claim; with nothing left invokes
    // ActionCompleteClaim and clears it.
    virtual void CheckClaimReward() = 0;
    // Raised after each presented claim.
    platform::Event<> EventCheckClaimReward;
    // Invoked once when the chain has nothing left, then emptied.
    platform::Event<> ActionCompleteClaim;
};
