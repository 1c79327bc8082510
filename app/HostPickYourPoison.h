#pragma once
// The pick-your-poison pack's lines, in every run. Internal to the host (Host.cpp polls it per
// frame).
//
// "popup: NightmareIapPopup placement <placement>, packs left <n>, <countdown>" each time its popup
// shows (the countdown as the popup shows it). The pack is sold to players who joined the Nightmare
// event (`--join diziv_udedaruve`, HostLeaderboard.h).
#include <memory>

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

// Closes the pick-your-poison popup through its close button's path; false for any other popup.
bool ClosePickYourPoisonPopup(FrameBase& popup);

}  // namespace tanglory
