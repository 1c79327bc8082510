#pragma once
// The anniversary one-plus-two deal's lines, in every run. Internal to the host (Host.cpp polls it
// per frame).
//
// "popup: Anniversary1Plus2Popup segment <S> <pack name>: paid <for sale|bought>, gift 1 <state>,
// gift 2 <state>, <countdown>" each time its popup shows, a gift's state being what the player sees
// ("locked" before the purchase, "open" once it may be claimed, "claimed"); "anniversary: buy
// <product>" when the host taps the paid pack; "anniversary: granted paid <rewards>" when the paid
// pack is granted and "anniversary: granted gift <n> <rewards>" per gift granted (claimed in the
// popup or granted by the end step); "anniversary: session end <reason>" and "anniversary:
// finalized" as the session ends and the cycle's offer closes.
#include <memory>

#include "Host.h"

class FrameBase;

namespace tanglory {

class AnniversaryLines {
  public:
    AnniversaryLines();
    ~AnniversaryLines();
    AnniversaryLines(const AnniversaryLines&) = delete;
    AnniversaryLines& operator=(const AnniversaryLines&) = delete;

    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The anniversary popup the home flow waits on, bought as a player buys it: the store is scripted
// to give the answer, "anniversary: buy <product>" is printed and the paid pack's buy button is
// tapped. False for any other popup, when that button cannot be tapped (already bought), or when
// buys refuses its product.
bool BuyAnniversary(FrameBase& popup, StoreAnswer answer, const ProductFilter& buys = {});
// Closes the anniversary popup through its close button's path; false for any other popup.
bool CloseAnniversaryPopup(FrameBase& popup);

}  // namespace tanglory
