#pragma once
// The colour of each new box. This is the plain chooser the box row needs today: the first colour,
// in colour order, whose pieces can still fill a whole new box once its open boxes have taken
// theirs. The pacing algorithms (thresholds and phases) replace it with the colour-choice work.
#include "gameplay/model/RuviColor.h"

class GameManager;

class NextBoxColorChooser {
  public:
    // A colour c qualifies when its unboxed pieces number at least missing(c) + 3 (missing(c): the
    // empty slots of its open boxes). forceMinPriority: the easiest qualifying colour instead. None
    // when no colour qualifies.
    static RuviColor Choose(GameManager& gm, bool forceMinPriority);
    // The qualifying colour whose next three pieces lie shallowest (the smallest sum of their
    // priorities), the first in colour order on a tie; None when none qualifies.
    static RuviColor ChooseEasiest(GameManager& gm);
    // The most frequent colour of the waiting area; None without one.
    static RuviColor ChooseRevive();
};
