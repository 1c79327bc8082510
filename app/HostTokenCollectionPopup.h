#pragma once
// How the host answers the token collection's stage list, as a player does: when it shows (from
// the home's token bar, or from the start popup's Play) the host reads where the player stands,
// closes the help first when it comes over a first opening, then closes the list. Line, once per
// showing:
//   "token collection: stage <reached> of <n>"   (the stages the total has met, of the list's items)
// In a played home visit the host taps the home's active token bar once a visit, when the player
// has reached another stage since the list last showed (the first time too). Internal to the host
// (HostHome.cpp).
#include <cstdint>

#include "platform/bus/Event.h"

class FrameBase;

namespace tanglory {

class TokenCollectionPopupAnswer {
  public:
    enum class Step { Idle, Busy };

    TokenCollectionPopupAnswer();
    ~TokenCollectionPopupAnswer();
    TokenCollectionPopupAnswer(const TokenCollectionPopupAnswer&) = delete;
    TokenCollectionPopupAnswer& operator=(const TokenCollectionPopupAnswer&) = delete;

    // The stage list or its help.
    static bool Answers(const FrameBase& popup);
    // One look at the popup (at each tap gap while it is the one answered); the caller bounds the
    // whole answer in time.
    void Answer(double now, FrameBase& popup);
    // At a home visit, once the screen is ready: taps the active token bar (once a visit) when
    // another stage was reached, and waits until the list shows; it is then answered as any shown
    // popup.
    Step PollHome(double now, bool homeReady);
    void Arrived() { looked_ = false; }

  private:
    // How long the tapped list may take to show, and the help to come over a first opening, in
    // game seconds.
    static constexpr double kLandSeconds = 3.0;
    static constexpr double kHelpSeconds = 2.0;

    bool looked_ = false;
    bool opening_ = false;
    double openedAt_ = 0;
    // The showing being answered: printed, and since when it is looked at (negative: not yet).
    bool printed_ = false;
    double since_ = -1;
    // The stage the list showed last, once it has shown.
    int32_t lastStage_ = 0;
    bool shownOnce_ = false;
    platform::Delegate<FrameBase*> onShown_;
};

}  // namespace tanglory
