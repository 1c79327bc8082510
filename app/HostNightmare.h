#pragma once
// The Nightmare event's screens in a host run, answered as a player who takes part does, with
// their lines:
//   "nightmare start popup: Start"                    the invitation accepted
//   "nightmare leaderboard: rank 50 → 12"             the board seen: from the rank last seen (the
//                                                      bottom on a first look) to the player's rank
//   "nightmare lose popup: home"                       a lost nightmare level's popup left for Home
//   "nightmare icon: #12"                              the home icon's rank, when it changes
//   "nightmare final: rank 12, granted Coins 500, …"   the final board claimed and the end flow over
//                                                      (what its rank and milestone rewards granted)
// The tutorial closes through its close button with the flow's other popups; the win popup's line
// and Claim are the play loop's. Internal to the host.
#include <memory>

class FrameBase;

namespace tanglory {

class NightmareScreenLines {
  public:
    NightmareScreenLines();
    ~NightmareScreenLines();
    NightmareScreenLines(const NightmareScreenLines&) = delete;
    NightmareScreenLines& operator=(const NightmareScreenLines&) = delete;

    // After every frame: the icon's rank and the end flow's completion.
    void Poll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The start popup, the boards and the finish board at home.
class NightmareHomeAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    // Taps what a player taps once the popup takes it (a board once its animations ended).
    static void Answer(FrameBase& popup);
};

// In the level: the lose popup's Home; true once it was pressed.
bool AnswerNightmareLosePopup();

}  // namespace tanglory
