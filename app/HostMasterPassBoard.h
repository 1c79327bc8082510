#pragma once
// How the host answers the season pass board, as a player does. The board opens in the home flow
// from the unlock popup's Play, or at a later home visit from the home pass button, which the host
// taps once a visit when the pass has a reward to claim or tokens won since the board last counted
// them in. On the board: the first-time tutorial's two targets are tapped as they show; a count-in
// is watched to its end; then each claimable reward is tapped (the list scrolled to its row first)
// and its claim awaited; then Close. Lines:
//   "pass board: count-in stage <P> → <C>"        (once, when the opening counts tokens in; the
//                                                   stages before and after the tokens won)
//   "pass claim: stage <S> free +20 coins"         (once the claim landed; "premium" for the other
//                                                   track; S the stage index of the row, as in the
//                                                   claim's placement; several rewards comma
//                                                   separated; "not claimed" when refused)
// Internal to the host (HostHome.cpp).
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/Object.h"

class FrameBase;
class MasterPassPopup;

namespace tanglory {

class MasterPassBoardAnswer {
  public:
    enum class Step { Idle, Busy };

    // Whether the popup is the pass board (any skin).
    static bool Answers(const FrameBase& popup);
    // One look at the board (every frame while it shows); the caller bounds the whole answer.
    void Answer(double now, FrameBase& popup);
    // At a home visit, once the screen is ready: answers a board the host opened from the home
    // button, or opens it when it is due (once a visit). Idle when nothing is to be done.
    Step PollHome(double now, bool homeReady);
    // A new home visit.
    void Arrived() { looked_ = false; }

    // The pass's explanation or activate popup showing over the board: answered as a popup of its
    // own (the board waits under it).
    static FrameBase* PopupOver();
    // A spender who means to buy the pass (buys() says so now) and has not bought it taps the
    // board's activate button once a run, before closing the board: a purchase the store refused
    // at the season's start is tried again ("pass board: activate").
    void SetBuysPass(std::function<bool()> buys) { buysPass_ = std::move(buys); }
    // The activate popup that tap opened, while it shows; none otherwise.
    FrameBase* ActivateOpened() const;
    // Whether the stored pass has a reward the board would offer or tokens to count in.
    static bool BoardDue();

  private:
    void AnswerBoard(double now, MasterPassPopup& board);
    // How long a claim tap may take to land, and a board opened from home may stay open, in game
    // seconds.
    static constexpr double kClaimLandSeconds = 3.0;
    static constexpr double kBoardBoundSeconds = 120.0;
    static constexpr double kTapGapSeconds = 0.3;
    // A board that shows neither a count-in nor its close button is left after this long.
    static constexpr double kNoCloseSeconds = 10.0;

    platform::Ref<MasterPassPopup> board_;
    bool boardShown_ = false;  // the board was seen showing since it was last met hidden
    bool countInPrinted_ = false;
    std::optional<std::pair<int, int>> countIn_;  // the stages the tapped opening counts between
    std::set<std::pair<int, int>> settled_;        // (stage, track) answered in this opening
    int claimingStage_ = -1;
    int claimingTrack_ = 0;
    double claimTappedAt_ = 0;
    double tapAt_ = 0;
    std::string claimLine_;
    std::function<bool()> buysPass_;
    bool activateTapped_ = false;  // the board's activate button was tapped in this run
    bool looked_ = false;    // the home button was considered in this visit
    bool fromHome_ = false;  // the board showing was opened by the host's home tap
    double openedAt_ = 0;
    double noCloseSince_ = -1;
};

}  // namespace tanglory
