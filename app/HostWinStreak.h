#pragma once
// How the host answers the win-streak board and its unlock popup, as a player does. The board:
// its opening is watched until its animation has played and the input lock has lifted, each
// claimable star is tapped and its claim awaited, then Close. Lines, once per opening:
//   "win streak board: <prev> → <cur>"              (the streaks the opening animates between)
//   "win streak board: milestone <N> claimable"     (each star claimable once it settled; N the
//                                                    milestone's index, as its claim placement)
//   "win streak milestone <N>: +<amount> coins"     (once its claim landed; other rewards as
//                                                    "+<amount> <Type>", comma separated)
// In a session the seed picks (SetChestLook), once every claim is settled, the player taps the chest
// of one milestone still to claim it shows (the seed picks which) and reads its reward tooltip
// ("win streak chest <N> tooltip: +<rewards>", HostTooltips.h) before Close.
// The unlock popup hides its Close: the player goes on with Play ("win streak unlock: play"), which
// opens the board. Internal to the host (HostHome.cpp).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "HostTooltips.h"
#include "platform/engine/Object.h"

class FrameBase;
class WinStreakHomeBtn;
class WinStreakPopup;
class WinStreakStar;

namespace tanglory {

// Once per home visit, when the screen's active win-streak button shows and its first progression
// animation has played: "home: win streak ring 1.50, rewards 1" (the ring value the button shows,
// milestones reached plus the share of the way to the next, to two decimals, and the rewards its
// badge counts). Nothing in a visit whose button stays hidden. Polled after every frame.
class WinStreakRingLines {
  public:
    void Poll();

  private:
    // The button of the visit already printed (each visit makes a new home screen).
    platform::Ref<WinStreakHomeBtn> printed_;
};

class WinStreakBoardAnswer {
  public:
    // Whether the popup is the board or the unlock popup.
    static bool Answers(const FrameBase& popup);
    // One look at the popup (every frame while it is the one answered): true while the host waits
    // or has tapped; the caller bounds the whole answer in time.
    void Answer(double now, FrameBase& popup);
    // Whether the session's player looks at a chest's tooltip (pick 0: never) and, by the pick,
    // which of the chests in reach.
    void SetChestLook(uint64_t pick) { chestPick_ = LookPick(pick); }

  private:
    // The session's chest look, once the claims are settled: true while it has the board.
    bool LookAtChest(double now, WinStreakPopup& board);
    void AnswerBoard(double now, WinStreakPopup& board);
    // How long a claim tap may take to land before the claim counts as refused, in game seconds.
    static constexpr double kClaimLandSeconds = 3.0;

    platform::Ref<WinStreakPopup> board_;
    int opening_ = -1;
    std::set<int> announced_;
    std::set<int> settled_;
    int claiming_ = -1;
    double claimTappedAt_ = 0;
    // A claimable star scrolled out of sight: the board is scrolled to it first, as a player
    // drags it into view; one still out of reach after the bound is left unclaimed.
    int scrolledFor_ = -1;
    double scrolledAt_ = 0;
    platform::Ref<WinStreakStar> claimingStar_;
    std::string claimLine_;
    LookPick chestPick_;
    TooltipLook chestLook_;
};

}  // namespace tanglory
