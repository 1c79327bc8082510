#pragma once
// The Swamp Quest reward popup. Stand-in until it is built.
#include "events/swamp_quest/ui/SwampQuestFrame.h"

class SwampQuestRewardPopup : public SwampQuestFrame {
  public:
    // Coins still flying to the balance after the popup hid.
    virtual bool IsFlyingCoins() const { return false; }
};
