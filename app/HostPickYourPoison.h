#pragma once
// The pick-your-poison pack's lines, in every run. Internal to the host (Host.cpp polls it per
// frame).
//
// "popup: NightmareIapPopup placement <placement>, packs left <n>, <countdown>" each time its popup
// shows (the countdown as the popup shows it). The pack is sold to players who joined the Nightmare
// event (`--join diziv_udedaruve`, HostLeaderboard.h).
#include <cstdint>
#include <memory>

#include "platform/engine/Object.h"

class FrameBase;

namespace tanglory {

class PickYourPoisonLines {
  public:
    PickYourPoisonLines();
    ~PickYourPoisonLines();
    PickYourPoisonLines(const PickYourPoisonLines&) = delete;
    PickYourPoisonLines& operator=(const PickYourPoisonLines&) = delete;

    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The rewards a player picks on the pick-your-poison popup before the pack can be bought: a player
// about to buy it fills the three picks first (its buy button only shows then); a player who is not
// buying picks only when the session's draw says so, to see what the pack would hold. The seed's
// draw orders the slots tapped, and now and then one pick is taken back and another made, as a
// player changing their mind does. Each tap goes through the slot's own button, at the visit's tap
// gap; once the picks stand, "pick your poison: picked <slot>: <rewards>, ..." (slots from 1) and
// the popup is answered as before: bought by a buyer, closed by anyone else. Picks already made
// (they are kept with the pack) are not made again.
class PickYourPoisonPicker {
  public:
    // draw: the session's draw of slots; browses: whether a player who is not buying picks, once in
    // the session, to look.
    PickYourPoisonPicker() = default;
    PickYourPoisonPicker(uint64_t draw, bool browses) : draw_(draw), browses_(browses) {}
    // Whether the popup is the pick-your-poison popup and the player is still picking on it (the
    // visit waits); buys: the player buys the pack at this showing.
    bool Picking(double now, FrameBase& popup, bool buys);

  private:
    uint64_t draw_ = 0;
    bool browses_ = false;
    platform::Ref<FrameBase> picking_;  // the showing being picked on
    bool done_ = false;                 // for picking_
    bool browsed_ = false;              // the session's one pick only to look was made
    bool tookBack_ = false;             // for picking_
    int32_t returned_ = -1;             // the slot taken back on picking_, not picked again at once
    int taps_ = 0;                      // slot taps made on picking_
    double tapAt_ = 0;
};

// Closes the pick-your-poison popup through its close button's path; false for any other popup.
bool ClosePickYourPoisonPopup(FrameBase& popup);

}  // namespace tanglory
