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
#include <cstdint>
#include <memory>

#include "Host.h"
#include "platform/bus/Event.h"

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

// "anniversary: +<n> pickaxes (<balance>)" after the line of a won level that earned pickaxes on the
// anniversary board (from level 20 while its event runs: 1, 2 or 3 by the level's mode), the
// balance being the board's pickaxes after the grant. Earns outside a level (stage rewards) are
// not level lines. "home: anniversary button +<n>" when the home button plays the collect
// animation of the pickaxes the last won level brought. The play session holds one.
class AnniversaryPickaxeLines {
  public:
    AnniversaryPickaxeLines();
    ~AnniversaryPickaxeLines();
    AnniversaryPickaxeLines(const AnniversaryPickaxeLines&) = delete;
    AnniversaryPickaxeLines& operator=(const AnniversaryPickaxeLines&) = delete;

    // After a level's line: prints what the level earned when it was won, and forgets it.
    void LevelEnded(bool won);

  private:
    int32_t pending_ = 0;
    platform::AtomicEvent<int32_t>::Callback earned_;
    platform::Delegate<int32_t> collected_;
};

// The anniversary popup the home flow waits on, bought as a player buys it: the store is scripted
// to give the answer, "anniversary: buy <product>" is printed and the paid pack's buy button is
// tapped. False for any other popup, when that button cannot be tapped (already bought), or when
// buys refuses its product.
bool BuyAnniversary(FrameBase& popup, StoreAnswer answer, const ProductFilter& buys = {});
// Closes the anniversary popup through its close button's path; false for any other popup.
bool CloseAnniversaryPopup(FrameBase& popup);

}  // namespace tanglory
