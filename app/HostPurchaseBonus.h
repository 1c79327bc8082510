#pragma once
// The purchase bonus's lines, in every run. Internal to the host (Host.cpp polls it per frame).
//
// "popup: PurchaseBonusPopup set <S> tier <T> <pack name> <countdown>" each time its popup shows
// (the countdown as the popup shows it, "24:00:00" for a pack just started); "purchase bonus:
// granted <rewards>, session end Bought, progression <before> → <after>" when a purchase of the
// pack is granted; "purchase bonus: session end Expired, progression <before> → <after>" when a
// session ends unbought.
#include <memory>
#include <optional>

#include "Host.h"

class FrameBase;

namespace tanglory {

class PurchaseBonusLines {
  public:
    PurchaseBonusLines();
    ~PurchaseBonusLines();
    PurchaseBonusLines(const PurchaseBonusLines&) = delete;
    PurchaseBonusLines& operator=(const PurchaseBonusLines&) = delete;

    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The purchase-bonus popup the home flow waits on, bought as a player buys it: the store is
// scripted to give the answer, "purchase bonus: buy <product>" is printed and the popup's buy button
// is tapped. False for any other popup, when its buy button cannot be tapped, or when buys refuses its
// product (nothing printed).
bool BuyPurchaseBonus(FrameBase& popup, StoreAnswer answer, const ProductFilter& buys = {});

}  // namespace tanglory
