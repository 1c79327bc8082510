#pragma once
// The pick-your-poison pack's lines, in every run. Internal to the host (Host.cpp polls it per
// frame).
//
// "popup: NightmareIapPopup placement <placement>, packs left <n>, <countdown>" each time its popup
// shows (the countdown as the popup shows it).
//
// `--nightmare-joined` stands in for the Nightmare event's join, which the game does not have yet:
// once the boot has loaded the save and before the first home entry, the host stores the joined
// record of the current leaderboard event as the event's join would ("nightmare: joined (host
// stand-in for the event's join)"). It does nothing when a joined record is already stored. It
// neither switches the event on (its remote configuration does) nor moves its clock or window.
#include <memory>

class FrameBase;

namespace tanglory {

class PickYourPoisonLines {
  public:
    explicit PickYourPoisonLines(bool nightmareJoined);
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
