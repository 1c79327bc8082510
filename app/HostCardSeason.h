#pragma once
// The album's seasons at home, as a player meets them. Internal to the host (HostHome.cpp answers
// the popups, HomeVisit polls the tutorial).
//
// The album's home-flow step opens them:
// - the season's start popup: its Continue ("card season: start, continue"), which gives the free
//   start pack (its "card pack earned" line and the pack screen, answered as any opening);
// - the album tutorial: the hand points at the menu bar's Card tab, which the player taps; on the
//   card page the information popup opens in its tutorial form and is closed
//   ("card tutorial: info closed"); the page scrolls to its top by itself; once the tutorial is
//   saved as done, "card tutorial: done", and the player goes back to the Home tab when nothing
//   else shows;
// - the season's end popup: its Continue ("card season: end, continue");
// - the unclaimed reward popup: "season end: 12 stars → 12 coins" and "season end rewards: +2000
//   coins, badge CANormal" (or "season end rewards: none") when it first shows, then Continue at
//   each step once it takes a tap (never while a step animates).
// Every wait is bounded by the caller (the flow popup's bound, the tutorial's below).
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"

class HomeCardTutorial;
namespace platform {
class Button;
}

namespace tanglory {

// The start, end (either look) and unclaimed reward popups of the album's seasons.
bool IsCardSeasonPopup(const FrameBase& popup);
// The button a player taps next on such a popup (nullptr: not yet: it animates, or it closes);
// lines: what to print once the popup's first tap is made.
platform::Button* CardSeasonTap(FrameBase& popup, std::vector<std::string>& lines);

// The album tutorial played through, frame by frame, from HomeVisit.
class CardTutorialPlayer {
  public:
    // The whole tutorial, from the hand's first showing to the flag saved, in game seconds: the
    // waits of the game's own (0.5 s + 1 s, the 2 s scroll) and the player's taps fit well inside.
    static constexpr double kBoundSeconds = 60.0;

    // A new home visit.
    void Arrived();
    enum class Step { Idle, Busy, Failed };
    // Called every frame at "Home" before the flow's popups are answered: Busy while the
    // tutorial runs (the hand, the information popup, the scroll); the caller waits. failure: set
    // when the tutorial ran past its bound.
    Step PollTutorial(double now, std::string& failure);
    // Called after the flow's popups are answered, before the Play tap: Busy while the way back
    // to the Home tab after the tutorial is under way.
    Step PollBackHome(double now, std::string& failure);

  private:
    platform::Ref<HomeCardTutorial> tutorial_;
    std::optional<double> since_;  // when the tutorial was first seen running
    bool wasDone_ = true;          // the record's flag when last looked at
    bool backHome_ = false;        // the tutorial ended on the card page: the Home tab is due
    std::optional<double> backSince_;
    double tapAt_ = 0;
    bool infoClosed_ = false;
};

}  // namespace tanglory
