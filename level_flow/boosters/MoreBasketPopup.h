#pragma once
// The popup that sells one more box during a level. Least form: the buy action (its price and the
// coin spend, the popup's template and texts come with the booster purchases).
#include "home/frames/FrameBase.h"

class MoreBasketPopup : public FrameBase {
  public:
    // The bought box: two more boxes come from the easy end of the colour choice, then the next
    // box opens. Answers whether a box opened; nothing without a running level.
    bool OnBuySuccess();
};
