#pragma once
// One item of the chain-offer popup's list. Least form: its place in the list, which the reward
// cells read; the item's stage, price and claim come with the chain offer.
#include <cstdint>

#include "platform/engine/GameObject.h"

class ChainOfferItem : public platform::Behaviour {
  public:
    // Set by the popup as it lays out its list.
    int32_t indexInPopup = -1;
    int32_t GetIndexInPopup() const { return indexInPopup; }
};
