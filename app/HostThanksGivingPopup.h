#pragma once
// How the host answers the Thanksgiving popup, as a player does: the tutorial panel closed when it
// shows, then each claimable mission of the current stage tapped, one at a time, each flight and
// stage presentation waited out (the presentation itself is tapped away by the success-popup
// lines), then the popup closed. Lines:
//   "thanksgiving: mission <id> claimed, stage <s> <k>/<n>"   (the stage as the player reads it,
//                                                            its claimed missions of all)
//   "thanksgiving: stage <s> reward +<rewards>"             (when a finished stage is presented)
// Internal to the host (HostHome.cpp).
class FrameBase;

namespace tanglory {

class ThanksGivingPopupAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    // One look at the popup (at each tap gap while it is the one answered); the caller bounds the
    // whole answer in time.
    static void Answer(FrameBase& popup);
};

}  // namespace tanglory
