#pragma once
// How the host answers the anniversary board, as a player does. The board opens in the home flow
// from the start popup's Play (or the end popup's last chance), or at a later home visit from the
// home anniversary button, which the host taps once a visit when the board has a pickaxe to spend
// or a stage reward to open. On the board: the rules popup is closed as it shows; the remaining
// blocks are tapped in block order while pickaxes last, each tap waited out (its gift animation and
// a completed stage's flow); then each stage reward the track offers is opened and its
// presentation awaited; then Close. Lines:
//   "anniversary: hit 4, gift 1 revealed, stage 1 complete"   (per tap that broke a block; the gift
//                                                              and stage numbers as a player reads
//                                                              them, from 1; the two tails only when
//                                                              they happened)
//   "anniversary: stage 1 reward +100 coins +3 pickaxes"       (per stage reward opened; "not
//                                                              claimed" when the claim was refused)
//   "home: anniversary board"                                  (the host tapped the home button)
// Internal to the host (HostHome.cpp).
#include <set>
#include <vector>

#include "platform/engine/Object.h"

class AnniversaryPopup;
class FrameBase;

namespace tanglory {

class AnniversaryBoardAnswer {
  public:
    enum class Step { Idle, Busy };

    // Whether the popup is the anniversary board (either template).
    static bool Answers(const FrameBase& popup);
    // One look at the board; the caller paces the looks and bounds the whole answer.
    void Answer(double now, FrameBase& popup);
    // At a home visit, once the screen is ready: taps the home button when the board is due (once
    // a visit); busy until the board shows. Idle when nothing is to be done.
    Step PollHome(double now, bool homeReady);
    // A new home visit.
    void Arrived() { looked_ = false; }
    // Whether a player would open the board: its button shows and it has a pickaxe to spend on a
    // stage left or a stage reward to open.
    static bool BoardDue();

  private:
    void AnswerBoard(double now, AnniversaryPopup& board);
    // Taps block blockId (its cell's button; the board's own tap handler where no cell is drawn).
    bool TapBlock(AnniversaryPopup& board, int blockId);
    bool TapOpenReward(AnniversaryPopup& board, int stageId);
    void ReportHit(double now);
    void ReportClaim(double now, bool force);

    static constexpr double kTapGapSeconds = 0.3;
    static constexpr double kLandSeconds = 3.0;
    // The looks come every tap gap while the board shows; a longer gap means it was closed.
    static constexpr double kReopenGapSeconds = 2.0;

    platform::Ref<AnniversaryPopup> board_;
    double lastLook_ = -1e9;
    double tapAt_ = 0;
    // The tap being waited on: the block and the record before it.
    int hitBlock_ = -1;
    double hitAt_ = 0;
    std::vector<int> remainingBefore_;
    std::vector<int> collectedBefore_;
    int stageBefore_ = 0;
    std::set<int> skipped_;      // blocks whose tap did not land or that stayed covered
    double coveredSince_ = -1;  // the next block's cell has not taken a tap since then
    // The stage reward being opened.
    int claimingStage_ = -1;
    double claimAt_ = 0;
    std::set<int> settled_;  // stages answered in this opening
    bool standInSaid_ = false;
    bool looked_ = false;
    bool opening_ = false;  // the home button was tapped; the board has not shown yet
    double openedAt_ = 0;
};

}  // namespace tanglory
