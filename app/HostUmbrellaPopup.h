#pragma once
// How the host answers the umbrella popup, as a player does: the help overlay closed when it
// shows, then every claimable mission row tapped, one at a time (the focused stage first, then a
// later stage focused with its stage button when one of its missions can be claimed ahead), each
// flight and stage change waited out, every openable box tapped, the final reward when it waits,
// then the popup closed. Each tap is tried once a home visit, so a tap that does nothing never
// keeps the popup open. The reward presentations are tapped away by the success-popup lines.
// Lines:
//   "umbrella: claimed <label> stage <s>"    (label by the mission's channel: coins, hard levels,
//                                            cards, pickaxes; s as the player reads it)
//   "umbrella: stage <s> complete"           (each stage the popup finished)
//   "umbrella: box <s> +<rewards>"           (a box presented)
//   "umbrella: final reward +<rewards>"      (the final reward presented)
// In a played home visit the host also taps the home umbrella button once, when its badge shows:
//   "home: umbrella popup"
// Internal to the host (HostHome.cpp).
class FrameBase;

namespace tanglory {

class UmbrellaPopupAnswer {
  public:
    enum class Step { Idle, Busy };

    static bool Answers(const FrameBase& popup);
    // One look at the popup (at each tap gap while it is the one answered); the caller bounds the
    // whole answer in time.
    static void Answer(FrameBase& popup);
    // At a home visit, once the screen is ready: taps the home button when its badge shows (once a
    // visit) and waits until the popup shows; the popup is then answered as any shown popup.
    static Step PollHome(double now, bool homeReady);
    // A new home visit: the button may be looked at again and every tap tried anew.
    static void Arrived();
};

}  // namespace tanglory
