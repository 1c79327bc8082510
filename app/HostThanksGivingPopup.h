#pragma once
// How the host answers the Thanksgiving popup, as a player does: the tutorial panel closed when it
// shows, then each claimable mission of the current stage tapped, one at a time, each flight and
// stage presentation waited out (the presentation itself is tapped away by the success-popup
// lines), then the popup closed. Lines:
//   "thanksgiving: mission <id> claimed, stage <s> <k>/<n>"   (the stage as the player reads it,
//                                                            its claimed missions of all)
//   "thanksgiving: stage <s> reward +<rewards>"             (when a finished stage is presented)
// In a played home visit the host also taps the home Thanksgiving button once, when the badge
// shows (a mission of the current stage to claim, or the final reward waiting):
//   "home: thanksgiving popup"
// In a session the seed picks (SetDishLook), once nothing is left to claim, the player taps the
// grand-prize dish and reads its tooltip ("thanksgiving dish tooltip: ...", HostTooltips.h) before
// closing; a dish whose stages are all done presents its prize instead (the stage-reward line).
// Then the next stage's tab is tapped and its missions read, as far as each has come:
//   "thanksgiving: stage <s> read, missions <id> <progress>/<target>, ..."
// Internal to the host (HostHome.cpp).
#include <cstdint>

#include "HostTooltips.h"

class FrameBase;

namespace tanglory {

class ThanksGivingPopupAnswer {
  public:
    enum class Step { Idle, Busy };

    static bool Answers(const FrameBase& popup);
    // One look at the popup (at each tap gap while it is the one answered); the caller bounds the
    // whole answer in time.
    void Answer(double now, FrameBase& popup);
    // Whether the session's player taps the dish (pick 0: never).
    void SetDishLook(uint64_t pick) { dishPick_ = LookPick(pick); }
    // At a home visit, once the screen is ready: taps the home button when its badge shows (once a
    // visit) and waits until the popup shows; the popup is then answered as any shown popup.
    Step PollHome(double now, bool homeReady);
    void Arrived() { looked_ = false; }

  private:
    // How long the tapped popup may take to show, in game seconds.
    static constexpr double kLandSeconds = 3.0;

    LookPick dishPick_;
    TooltipLook dishLook_;
    // The next stage's tab, tapped after the dish; the stage tapped, read once it shows.
    bool browsePending_ = false;
    int browsed_ = -1;
    bool looked_ = false;
    bool opening_ = false;
    double openedAt_ = 0;
};

}  // namespace tanglory
