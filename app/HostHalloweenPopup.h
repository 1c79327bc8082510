#pragma once
// How the host answers the Halloween candy event's pumpkin screen, as a player does. The screen
// opens in the home flow (the feature's daily step), or at a later home visit from the home
// Halloween button, which the host taps once a visit when a reached pumpkin is still unclaimed. On
// the screen: a stage-up animation is watched to its end; then each reached, unclaimed pumpkin is
// tapped, in stage order, and smashed in the smash popup (five taps, once its button takes them);
// the reward presentation that follows is answered by the success-popup lines; then Close (Play
// is never tapped: it would start a level). Lines:
//   "pumpkin: popup open, <c> candies, stage <s> of <m>"   (once an opening shows)
//   "pumpkin: stage <s> claimed +100 coins"                (once the claim landed; several rewards
//                                                           comma separated; "not claimed" when
//                                                           the claim did not land)
//   "pumpkin: closed"                                      (the close tap)
// Internal to the host (HostHome.cpp).
#include <set>
#include <string>

#include "platform/engine/Object.h"

class FrameBase;
class HalloweenPopup;

namespace tanglory {

class HalloweenPopupAnswer {
  public:
    enum class Step { Idle, Busy };

    static bool Answers(const FrameBase& popup);
    // A popup the pumpkin screen's claim opened over it that is answered as one of its own (a
    // card pack's opening); none otherwise.
    static FrameBase* PopupOver();
    // Whether the stored event has a reached, unclaimed pumpkin the screen would offer.
    static bool SmashDue();

    // One look at the screen the flow waits on (every tap gap); the caller bounds the answer.
    void Answer(double now, FrameBase& popup);
    // At a home visit, once the screen is ready: answers a screen the host opened from the home
    // button, or opens it when a pumpkin is due (once a visit). Idle when nothing is to be done.
    Step PollHome(double now, bool homeReady);
    void Arrived() { looked_ = false; }

  private:
    void AnswerScreen(double now, HalloweenPopup& screen);
    // How long a smash may take from its first tap to its claim, and a screen opened from home
    // may stay open, in game seconds.
    static constexpr double kClaimLandSeconds = 10.0;
    static constexpr double kScreenBoundSeconds = 120.0;
    static constexpr double kTapGapSeconds = 0.3;

    platform::Ref<HalloweenPopup> screen_;
    bool screenShown_ = false;
    std::set<int> settled_;  // stages answered in this opening
    int smashingStage_ = -1;
    double smashStartedAt_ = 0;
    double tapAt_ = 0;
    bool looked_ = false;
    bool fromHome_ = false;
    double openedAt_ = 0;
    bool closed_ = false;
};

}  // namespace tanglory
