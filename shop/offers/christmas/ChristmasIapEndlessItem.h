#pragma once
// One item of the Christmas endless-offer popup. Least form: its position in the popup, which the
// reward cells read; the item's price, lock and claim come with the Christmas offers.
#include <cstdint>

#include "platform/engine/GameObject.h"

class ChristmasIapEndlessItem : public platform::Behaviour {
  public:
    int32_t currentIndexInPopup = 0;
};
