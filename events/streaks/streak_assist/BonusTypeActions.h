#pragma once
// The level-start bonuses of the win streak and streak assist, as routines the streak-bonus flow
// runs one after the other. AddBox opens extra boxes through the level manager. Least form: the
// Hammer and Scissors bonuses do nothing yet (their booster actions come with the boosters), so
// their routines end at once.
#include <cstdint>

#include "platform/engine/Routine.h"

enum class BonusType : int32_t { Hammer = 0, Scissors = 1, AddBox = 2 };

struct BonusItem {
    BonusType type = BonusType::Hammer;
    int32_t count = 0;
};

class BonusTypeActions {
  public:
    // The time the add-box bonus waits after each box it opens (its animation).
    static constexpr float AddBoxDelay = 0.4f;

    // AddBox: opens count boxes one after another (GameManager.UnlockNextBox, Normal), waiting
    // AddBoxDelay after each; nothing without a running level.
    static platform::Routine YieldDoAction(BonusType type, int32_t count);
    // Waits for the bonus animation (AddBoxDelay for AddBox).
    static platform::Routine WaitBonusType(BonusType type, int32_t count);
};
